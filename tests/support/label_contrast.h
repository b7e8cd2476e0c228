#pragma once

#include <algorithm>
#include <optional>

#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/render/color.h"
#include "engine/scene/scene_object.h"

namespace test_support {

// The backing a text or icon sits on: the nearest opaque image above it. Without one, the nearest
// translucent pill (at least half opaque) counts at its worst: laid over black or over white,
// whichever reads worse, since anything may show through it. Without either, `screenBackdrop`,
// the opaque colour a screen draws first under everything, when it has one.
inline float ContrastOnBacking(glm::vec4 color, const engine::Transform& transform,
                               std::optional<glm::vec4> screenBackdrop = std::nullopt) {
    const engine::UiImage* translucent = nullptr;
    for (const engine::Transform* up = transform.Parent(); up != nullptr; up = up->Parent()) {
        const auto* image = up->Object().GetComponent<engine::UiImage>();
        if (image == nullptr) continue;
        if (image->color.a >= 0.9f) return engine::ContrastRatio(color, image->color);
        if (translucent == nullptr && image->color.a >= 0.5f) translucent = image;
    }
    if (translucent == nullptr) return screenBackdrop ? engine::ContrastRatio(color, *screenBackdrop) : 0.0f;
    const glm::vec4 pill = translucent->color;
    const auto over = [&pill](glm::vec3 behind) {
        return glm::vec4(glm::vec3(pill) * pill.a + behind * (1.0f - pill.a), 1.0f);
    };
    return std::min(engine::ContrastRatio(color, over(glm::vec3(0.0f))),
                    engine::ContrastRatio(color, over(glm::vec3(1.0f))));
}

// A label's contrast against what is behind it: its backing (above), or, over a picture that
// varies (the 3D world, a sky), its own outline when that is a real rim.
inline float ContrastBehind(const engine::UiLabel& label,
                            std::optional<glm::vec4> screenBackdrop = std::nullopt) {
    float best = ContrastOnBacking(label.color, label.GetTransform(), screenBackdrop);
    if (label.outline >= 3.0f && label.outlineColor.a >= 0.6f) {
        const glm::vec4 rim(glm::vec3(label.outlineColor), 1.0f);
        best = std::max(best, engine::ContrastRatio(label.color, rim));
    }
    return best;
}

// An icon (an image with a sprite) against its backing.
inline float IconContrastBehind(const engine::UiImage& icon) {
    return ContrastOnBacking(icon.color, icon.GetTransform());
}

}  // namespace test_support
