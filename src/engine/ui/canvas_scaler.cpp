/*
 * Works out how many screen pixels one canvas unit covers and derives the canvas size, the
 * inset-free rectangle and the drag threshold from it. Compute produces the CanvasScaling, whose
 * scale SafeRect and ScaledDragThreshold then use.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/common.hpp>

namespace engine {

UiRect CanvasScaling::SafeRect(const SafeAreaInsets& insets) const {
    // Negative insets count as zero, so the result can't reach past the canvas edge. Bottom goes
    // with the low corner because y points up.
    const glm::vec2 lo = ScreenToCanvas({std::max(0.0f, insets.left), std::max(0.0f, insets.bottom)});
    const glm::vec2 hi =
        ScreenToCanvas(screenSize - glm::vec2{std::max(0.0f, insets.right), std::max(0.0f, insets.top)});
    // Insets that overlap give an empty rectangle, not an inverted one: 600 left and 600 right on
    // a 1080-pixel screen at scale 1 put both x edges at 600.
    return UiRect{lo, glm::max(lo, hi)};
}

CanvasScaling CanvasScalerModel::Compute(glm::vec2 screenPixels) const {
    assert(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f &&
           "a canvas scaler needs a positive reference resolution");
    const bool usable = screenPixels.x > 0.0f && screenPixels.y > 0.0f && std::isfinite(screenPixels.x) &&
                        std::isfinite(screenPixels.y);
    const glm::vec2 screen = usable ? screenPixels : referenceResolution;
    const glm::vec2 ratio = screen / referenceResolution;

    float scale = 1.0f;
    switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blending in log space makes 0.5 the geometric mean, so doubling the width and halving the
            // height cancel out.
            const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // The logarithms need positive ratios, which the fallback above and the positive
            // reference ensure. Ratios of 2 and 1 with a match of 0.5 give 2^0.5, about 1.41.
            scale = std::exp2(std::log2(ratio.x) * (1.0f - match) + std::log2(ratio.y) * match);
            break;
        }
        case ScreenMatchMode::Expand:
            // A 1920 x 1080 window against a 1080 x 1920 reference has ratios 1.78 and 0.5625. The
            // smaller gives a canvas of about 3413 x 1920; Shrink's larger one gives 1080 x 607.5.
            scale = std::min(ratio.x, ratio.y);
            break;
        case ScreenMatchMode::Shrink:
            scale = std::max(ratio.x, ratio.y);
            break;
    }

    CanvasScaling scaling;
    scaling.screenSize = screen;
    scaling.scaleFactor = scale;
    scaling.canvasSize = screen / scale;
    return scaling;
}

float ScaledDragThreshold(const CanvasScaling& scaling, float referencePixels) {
    // Keeps at least one pixel of slack on tiny screens: 10 reference pixels at scale 0.05 would
    // be only 0.5.
    return std::max(1.0f, referencePixels * scaling.scaleFactor);
}

}  // namespace engine
