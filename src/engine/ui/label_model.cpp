#include "engine/ui/label_model.h"

#include <algorithm>
#include <cmath>

namespace engine {

float FittedFontSize(const LabelModel& label, glm::vec2 box, const TextMeasure& measure) {
    if (label.overflow != TextOverflow::Shrink || label.text.empty() || !measure) {
        return label.fontSize;
    }
    const auto fits = [&](float size) {
        const glm::vec2 extent = measure(size, box.x);
        return extent.x <= box.x && extent.y <= box.y;
    };
    if (fits(label.fontSize)) {
        return label.fontSize;
    }
    int low = std::max(1, static_cast<int>(std::ceil(std::min(label.minFontSize, label.fontSize))));
    int high = std::max(low, static_cast<int>(std::ceil(label.fontSize)) - 1);
    // Text extent grows with the font size, so the largest fitting size is found by bisection.
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (fits(static_cast<float>(middle))) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return static_cast<float>(low);
}

}  // namespace engine
