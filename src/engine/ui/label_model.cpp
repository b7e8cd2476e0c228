/*
 * Picks a label's drawing size by asking the caller's measure whether the text fits the box, then
 * bisecting over whole sizes.
 */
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
    return LargestFittingFontSize(label.fontSize, label.minFontSize, fits);
}

float LargestFittingFontSize(float fontSize, float minFontSize, const std::function<bool(float size)>& fits) {
    if (fits(fontSize)) {
        return fontSize;
    }
    int low = std::max(1, static_cast<int>(std::ceil(std::min(minFontSize, fontSize))));
    int high = std::max(low, static_cast<int>(std::ceil(fontSize)) - 1);
    while (low < high) {
        // Sizes 40 and 12 search 12 to 39. Rounding the middle up keeps the loop moving: with 38
        // and 39 left it tries 39, whereas rounding down would retry 38 forever if it fitted.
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
