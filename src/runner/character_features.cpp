/*
 * Builds shared face and body features out of the kit's meshes by adding coloured, scaled parts
 * through a LookBuilder. Face parts are placed around the FACE plane, and small steps in depth
 * decide which one shows in front. Ears and tails hang from accessory pivots, which the builder
 * registers for hiding during a run, while the rest are plain parts that stay visible.
 */
#include "runner/character_features.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/scene/scene_object.h"

namespace runner::features {

using glm::vec3;

// Size scales the parts and their small x and y offsets, but not spacing, height or depth. At size
// 1 the fronts lie at about 0.54 for the white, 0.56 for the iris and 0.565 for the glint, so each
// shows over the one before. The glint shifts towards +x on both eyes, as if lit from one side,
// while the iris shift is mirrored.
void Eyes(LookBuilder& look, const EyeStyle& style) {
    CharacterKit& kit = look.Kit();
    const float s = style.size;
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * style.spacing;
        if (style.whites) {
            look.Part(kit.sphere, WHITE, {x, style.height, FACE - 0.01f}, vec3(0.22f, 0.26f, 0.1f) * s, {},
                      nullptr, 0.5f);
            look.Part(kit.sphere, style.iris, {x + side * 0.01f, style.height - 0.025f * s, FACE + 0.03f},
                      vec3(0.14f, 0.17f, 0.06f) * s, {}, nullptr, 0.6f);
        } else {
            look.Part(kit.sphere, style.iris, {x, style.height, FACE}, vec3(0.12f, 0.16f, 0.07f) * s, {},
                      nullptr, 0.6f);
        }
        // The glint that makes the eyes look wet and alive.
        look.Part(kit.sphere, WHITE, {x + 0.035f * s, style.height + 0.03f * s, FACE + 0.055f},
                  vec3(0.05f, 0.055f, 0.02f) * s, {}, nullptr, 0.8f);
    }
}

void Cheeks(LookBuilder& look, uint32_t rgb, float height) {
    for (float side : {-1.0f, 1.0f})
        look.Part(look.Kit().sphere, rgb, {side * 0.31f, height, FACE - 0.03f}, {0.13f, 0.07f, 0.04f});
}

void Smile(LookBuilder& look, float height, float width, uint32_t rgb) {
    for (int i = 0; i <= 4; ++i) {
        // Five beads from 200 to 340 degrees, the lower part of a circle, so the whole arc hangs
        // below the given height. With the defaults the middle bead, at 270 degrees, sits at 0.42
        // - 0.06 = 0.36.
        const float angle = glm::radians(200.0f + 35.0f * static_cast<float>(i));
        look.Part(look.Kit().sphere, rgb,
                  {width * std::cos(angle), height + width * 0.8f * std::sin(angle), FACE + 0.01f},
                  vec3(0.035f, 0.035f, 0.02f));
    }
}

void OpenMouth(LookBuilder& look, float height) {
    look.Part(look.Kit().sphere, INK, {0.0f, height, FACE}, {0.11f, 0.08f, 0.03f});
    // Set lower and slightly further forward than the dark shape, so it shows inside the mouth
    // instead of vanishing behind it.
    look.Part(look.Kit().sphere, 0xFF6F86, {0.0f, height - 0.018f, FACE + 0.012f}, {0.07f, 0.035f, 0.02f});
}

void Body(LookBuilder& look, uint32_t rgb, float gloss) {
    // Needs no offset, since the kit's body mesh already stands on y = 0.
    look.Part(look.Kit().body, rgb, vec3(0.0f), vec3(1.0f), {}, nullptr, gloss);
}

void Band(LookBuilder& look, uint32_t rgb, float height, float thickness) {
    // The body is 1 wide, so 1.03 stands out by 0.015 on each side; height is the middle of the
    // band.
    look.Part(look.Kit().roundedBox, rgb, {0.0f, height, 0.0f}, {1.03f, thickness, 1.03f});
}

void Ears(LookBuilder& look, uint32_t outer, uint32_t inner, bool pointed, float spread) {
    CharacterKit& kit = look.Kit();
    for (float side : {-1.0f, 1.0f}) {
        // The roll changes sign with the side, so both ears lean outwards by 12 degrees.
        engine::SceneObject& ear =
            look.Accessory("ear", {side * spread, 0.95f, 0.0f}, {0.0f, 0.0f, -side * 12.0f});
        if (pointed) {
            // The pyramid mesh has a corner facing front; the 45 degree turn brings a side there
            // instead.
            look.Part(kit.pyramid, outer, {0.0f, 0.14f, 0.0f}, {0.3f, 0.3f, 0.2f}, {0.0f, 45.0f, 0.0f}, &ear);
            look.Part(kit.pyramid, inner, {0.0f, 0.12f, 0.045f}, {0.17f, 0.2f, 0.1f}, {0.0f, 45.0f, 0.0f},
                      &ear);
        } else {
            look.Part(kit.sphere, outer, {0.0f, 0.1f, 0.0f}, {0.3f, 0.3f, 0.18f}, {}, &ear);
            look.Part(kit.sphere, inner, {0.0f, 0.1f, 0.05f}, {0.17f, 0.17f, 0.1f}, {}, &ear);
        }
    }
}

void Tail(LookBuilder& look, uint32_t rgb, vec3 scale, float tilt, float height) {
    // The pivot sits at the back face of the body, so tilt swings the tail about its root, not its
    // middle.
    engine::SceneObject& tail = look.Accessory("tail", {0.0f, height, -0.5f}, {tilt, 0.0f, 0.0f});
    // The capsule is laid along z and pushed back in proportion to its length, so longer tails
    // reach further out.
    look.Part(look.Kit().capsule, rgb, {0.0f, 0.0f, -scale.y * 0.8f}, scale, {90.0f, 0.0f, 0.0f}, &tail);
}

}  // namespace runner::features
