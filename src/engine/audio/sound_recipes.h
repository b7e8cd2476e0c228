#pragma once

#include <span>
#include <string_view>

#include "engine/audio/pcm_clip.h"

namespace engine {

// How one named clip is made. `variant` tells apart members of a family (the pass scale's step).
struct SoundRecipe {
    std::string_view name;
    PcmClip (*render)(int sampleRate, int variant);
    int variant = 0;
};

// Every clip the game plays, in a fixed order.
std::span<const SoundRecipe> SoundRecipes();

// Number of steps in the rising pass scale ("crt_pass_0" is the lowest).
inline constexpr int PASS_SCALE_STEPS = 8;

}  // namespace engine
