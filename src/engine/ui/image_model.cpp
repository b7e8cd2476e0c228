/*
 * Works out which part of a rectangle an image covers, through plain functions that keep no state
 * between calls. Fill amounts are clamped to [0, 1] with NaN taken as 0, both when stored and when
 * passed in directly.
 */
#include "engine/ui/image_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

void ImageModel::SetFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void ApplyNativeSize(RectLayout& layout, glm::vec2 spritePixels) {
    // With both anchors at one point the parent adds no span, so sizeDelta is the size itself.
    layout.anchorMax = layout.anchorMin;
    layout.sizeDelta = spritePixels;
}

UiRect PreserveAspectRect(const UiRect& rect, glm::vec2 spritePixels, glm::vec2 pivot) {
    if (spritePixels.x <= 0.0f || spritePixels.y <= 0.0f || rect.Width() <= 0.0f || rect.Height() <= 0.0f) {
        return rect;
    }
    const float spriteRatio = spritePixels.x / spritePixels.y;
    UiRect fitted = rect;
    // A sprite wider in proportion than the rectangle keeps the full width and loses height;
    // otherwise it keeps the height. A square sprite in a 200 x 100 rectangle at the origin with
    // pivot x 0.5 becomes 100 wide, from x 50 to 150.
    if (spriteRatio > rect.Width() / rect.Height()) {
        const float height = rect.Width() / spriteRatio;
        fitted.min.y += (rect.Height() - height) * pivot.y;
        fitted.max.y = fitted.min.y + height;
    } else {
        const float width = rect.Height() * spriteRatio;
        fitted.min.x += (rect.Width() - width) * pivot.x;
        fitted.max.x = fitted.min.x + width;
    }
    return fitted;
}

UiRect HorizontalFillSpan(float amount, HorizontalFillOrigin origin) {
    const float fill = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (origin == HorizontalFillOrigin::Left) {
        return {{0.0f, 0.0f}, {fill, 1.0f}};
    }
    // A right origin keeps the right end: an amount of 0.25 spans x 0.75 to 1.
    return {{1.0f - fill, 0.0f}, {1.0f, 1.0f}};
}

std::vector<glm::vec2> RadialFillPolygon(float amount, bool clockwise) {
    const float fill = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (fill <= 0.0f) {
        return {};
    }
    const float side = clockwise ? 1.0f : -1.0f;
    // A ray from the centre at `angle` (radians clockwise from up) meets the square's edge where its
    // larger component reaches the edge.
    const auto edgePoint = [side](float angle) {
        const glm::vec2 direction{side * std::sin(angle), std::cos(angle)};
        const float reach = 0.5f / std::max(std::abs(direction.x), std::abs(direction.y));
        return glm::vec2{0.5f} + direction * reach;
    };
    constexpr float QUARTER = std::numbers::pi_v<float> * 0.5f;
    const float end = fill * 4.0f * QUARTER;

    std::vector<glm::vec2> polygon{glm::vec2{0.5f}, glm::vec2{0.5f, 1.0f}};
    for (int corner = 0; corner < 4; ++corner) {
        // The corners lie at 45, 135, 225 and 315 degrees, and only those strictly before the end
        // angle are added. A clockwise fill of 0.25 ends at 90 degrees: centre, (0.5, 1), (1, 1),
        // then the edge point (1, 0.5).
        const float angle = QUARTER * (static_cast<float>(corner) + 0.5f);
        if (angle >= end) {
            break;
        }
        const float x = corner < 2 ? 1.0f : 0.0f;
        const float y = corner == 0 || corner == 3 ? 1.0f : 0.0f;
        polygon.push_back({clockwise ? x : 1.0f - x, y});
    }
    // A full fill closes on the exact starting point, free of the rounding in sin and cos.
    polygon.push_back(fill >= 1.0f ? glm::vec2{0.5f, 1.0f} : edgePoint(end));
    return polygon;
}

}  // namespace engine
