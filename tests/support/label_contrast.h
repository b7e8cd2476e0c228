#pragma once

#include <algorithm>

#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/render/color.h"
#include "engine/scene/scene_object.h"

namespace test_support {

// A label's contrast against what is behind it: the nearest opaque image it sits on, or, over a
// picture that varies (the 3D world, a sky), its own outline when that is a real rim.
inline float ContrastBehind(const engine::UiLabel& label) {
    float best = 0.0f;
    for (const engine::Transform* up = label.GetTransform().Parent(); up != nullptr; up = up->Parent()) {
        const auto* image = up->Object().GetComponent<engine::UiImage>();
        if (image != nullptr && image->color.a >= 0.9f) {
            best = engine::ContrastRatio(label.color, image->color);
            break;
        }
    }
    if (label.outline >= 3.0f && label.outlineColor.a >= 0.6f) {
        const glm::vec4 rim(glm::vec3(label.outlineColor), 1.0f);
        best = std::max(best, engine::ContrastRatio(label.color, rim));
    }
    return best;
}

}  // namespace test_support
