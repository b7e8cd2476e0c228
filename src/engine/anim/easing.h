#pragma once

#include <cstdint>

namespace engine {

// The easing curves of the tween facility. Without a named easing a tween uses OutQuad.
enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InSine,
    OutSine,
    InOutSine,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InCirc,
    OutCirc,
    InOutCirc,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
};

inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;

// Eased progress for t in [0, 1]: 0 at 0 and 1 at 1; the back curves overshoot in between.
float Evaluate(Ease ease, float t);

}  // namespace engine
