/*
 * Answers questions about the recorded frame times by scanning the samples on demand; nothing is
 * cached between calls.
 */
#include "engine/render/frame_time_recorder.h"

#include <algorithm>
#include <cmath>

namespace engine {

double FrameTimeRecorder::Percentile(double percent) const {
    if (samples_.empty()) return 0.0;
    // Sorts a copy, so the samples keep their recorded order.
    std::vector<double> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    const double clamped = std::clamp(percent, 0.0, 100.0);
    // With 4 samples, 50 percent gives rank 2, the second smallest. Rank 0, from 0 percent, is
    // raised to 1 below so that the index stays valid.
    const size_t rank = static_cast<size_t>(std::ceil(clamped / 100.0 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

double FrameTimeRecorder::Max() const {
    return samples_.empty() ? 0.0 : *std::max_element(samples_.begin(), samples_.end());
}

size_t FrameTimeRecorder::CountAbove(double milliseconds) const {
    return static_cast<size_t>(std::count_if(samples_.begin(), samples_.end(),
                                             [milliseconds](double t) { return t > milliseconds; }));
}

}  // namespace engine
