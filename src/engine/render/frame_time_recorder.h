#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// Keeps every frame time of a run for the exit summary (median, 99th percentile, maximum).
class FrameTimeRecorder {
public:
    void Add(double milliseconds) { samples_.push_back(milliseconds); }
    size_t Count() const { return samples_.size(); }
    void Clear() { samples_.clear(); }

    double Median() const { return Percentile(50.0); }
    // Nearest-rank percentile in [0, 100]; 0 when empty.
    double Percentile(double percent) const;
    double Max() const;
    // Frames that took longer than `milliseconds`.
    size_t CountAbove(double milliseconds) const;

private:
    std::vector<double> samples_;
};

}  // namespace engine
