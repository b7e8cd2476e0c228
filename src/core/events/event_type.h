#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace core {

// Every message of the event bus. The numbers are stored in templates (an item's event to raise), so
// they never change, including those of events that nothing raises.
enum class EVENT_TYPE : std::int32_t {
    START_GAME = 0,
    BUILD_STAGE = 1,
    START_STAGE = 2,
    END_STAGE = 3,
    END_GAME = 4,
    GENERATE_GROUNDS = 5,
    GENERATE_PLAYER = 6,
    ON_PLAYER_GENERATED = 7,
    ON_ENTER_CORNER = 8,
    ON_ENTER_GOAL = 9,
    ON_SWIPE_INPUT = 10,
    ON_PLAYER_HIT = 11,
    ON_PLAYER_PASS = 12,
    ON_GET_BOOST = 13,
    ON_END_BOOST = 14,
    ON_GET_MONEY = 15,
    START_PROGRESS_UI = 16,
    UPDATE_PROGRESS_UI = 17,
    UPDATE_MONEY_UI = 18,
    UPDATE_LEVEL_UI = 19,
    CREATE_EFFECT_POSITIVE = 20,
    CREATE_EFFECT_EXPLOSION = 21,
    CREATE_EFFECT_POP = 22,
    CREATE_POP_TEXT = 23,
    DEAD = 24,
    REVIVE = 25,
    RETRY = 26,
    CHANGE_SKIN = 27,
    REQUEST_REVIVE = 28,
    REWARDED_OVER = 29,
    REWARDED_SKIN = 30,
    ON_LOCK = 31,
    SET_BG_COLOR = 32,
    SET_PAGE = 33,
    OPEN_COMPLETE = 34,
    MONEY_UI_POP = 35,
    HIDE_CONTINUE = 36,
    OPEN_SKIN_UI = 37,
    ON_CLOSE_SKIN_UI = 38,
    FB_EVENT_REWARD = 39,
    FB_EVENT_INTERSTITIAL = 40,
    SKIN_UNLOCK = 41,
};

inline constexpr int EVENT_TYPE_COUNT = 42;

// The member's name as written above ("START_GAME"); empty for a number outside the enumeration.
std::string_view EventTypeName(EVENT_TYPE type);

// For event numbers read from templates and data: nothing when the number names no event.
std::optional<EVENT_TYPE> EventTypeFromNumber(std::int32_t number);

}  // namespace core
