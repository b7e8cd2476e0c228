#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "runner/character_kit.h"

// The features most characters share: a soft body, eyes with a glint, blushing cheeks, a bead
// smile, ears, bands and tails. Each skin combines them with pieces of its own.
namespace runner::features {

inline constexpr uint32_t INK = 0x2B2238;  // pupils, mouths: a soft near-black with a hint of plum
inline constexpr uint32_t WHITE = 0xFFFFFF;
inline constexpr uint32_t BLUSH = 0xFF8FA3;
// The front face of the body is at z = 0.5; features sit just proud of it.
inline constexpr float FACE = 0.5f;

struct EyeStyle {
    float spacing = 0.19f;
    float height = 0.6f;
    float size = 1.0f;
    uint32_t iris = INK;
    bool whites = true;
};

void Eyes(LookBuilder& look, const EyeStyle& style = {});
void Cheeks(LookBuilder& look, uint32_t rgb = BLUSH, float height = 0.45f);
// A small arc of beads: reads as a smile at any distance and needs no texture.
void Smile(LookBuilder& look, float height = 0.42f, float width = 0.075f, uint32_t rgb = INK);
void OpenMouth(LookBuilder& look, float height = 0.4f);
void Body(LookBuilder& look, uint32_t rgb, float gloss = 0.25f);
// A band around the body (stripes, scarves, belts), slightly proud of its sides.
void Band(LookBuilder& look, uint32_t rgb, float height, float thickness);
// Two ears on top, hidden while running; pointed ones are pyramids, round ones spheres.
void Ears(LookBuilder& look, uint32_t outer, uint32_t inner, bool pointed, float spread = 0.3f);
// A tail out of the back, hidden while running.
void Tail(LookBuilder& look, uint32_t rgb, glm::vec3 scale, float tilt, float height = 0.35f);

}  // namespace runner::features
