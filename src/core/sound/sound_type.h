#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// Every one-shot sound effect of the game by role; each member has a clip name (its StringValue).
enum class SOUND_TYPE : std::int32_t {
    BUTTON_TOUCH = 0,
    POPUP_OPEN = 1,
    POPUP_CLOSE = 2,
    UI_SKIN_SELECT = 3,
    UI_SKIN_CIRCULATE = 4,
    UI_SKIN_GET = 5,
    UI_SKIN_GET2 = 6,
    CHARACTER_START = 7,
    CHARACTER_DEAD = 8,
    CHARACTER_GOAL = 9,
    GET_JEWEL = 10,
    GET_BOOST = 11,
    CHARACTER_DEAD_2 = 12,
    UI_OPEN_CLEAR = 13,
    UI_GET_JEWEL = 14,
    UI_TIMER = 15,
    EFF_EXP = 16,
};

inline constexpr int SOUND_TYPE_COUNT = 17;

// The clip name of a member; nothing for a number outside the enumeration. StringEnum reaches it.
std::optional<std::string_view> StringValueOf(SOUND_TYPE value);

// The runner's pass sound for its pass counter (0 to 7): "crt_pass_" followed by the digit.
std::string PassSoundClipName(int passStack);

}  // namespace core
