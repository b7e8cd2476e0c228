/*
 * Maps event numbers to names and to checked enumerators, with EVENT_TYPE_COUNT bounding both
 * directions.
 */
#include "core/events/event_type.h"

#include <array>

namespace core {

namespace {

// A name's position is its event's number: "ON_ENTER_CORNER" sits at index 8 because the
// enumerator is 8. The compiler rejects too many names but not a wrong order, and a missing one
// would shift those after it and leave the last entry empty.
constexpr std::array<std::string_view, EVENT_TYPE_COUNT> NAMES = {
    "START_GAME",
    "BUILD_STAGE",
    "START_STAGE",
    "END_STAGE",
    "END_GAME",
    "GENERATE_GROUNDS",
    "GENERATE_PLAYER",
    "ON_PLAYER_GENERATED",
    "ON_ENTER_CORNER",
    "ON_ENTER_GOAL",
    "ON_SWIPE_INPUT",
    "ON_PLAYER_HIT",
    "ON_PLAYER_PASS",
    "ON_GET_BOOST",
    "ON_END_BOOST",
    "ON_GET_MONEY",
    "START_PROGRESS_UI",
    "UPDATE_PROGRESS_UI",
    "UPDATE_MONEY_UI",
    "UPDATE_LEVEL_UI",
    "CREATE_EFFECT_POSITIVE",
    "CREATE_EFFECT_EXPLOSION",
    "CREATE_EFFECT_POP",
    "CREATE_POP_TEXT",
    "DEAD",
    "REVIVE",
    "RETRY",
    "CHANGE_SKIN",
    "REQUEST_REVIVE",
    "REWARDED_OVER",
    "REWARDED_SKIN",
    "ON_LOCK",
    "SET_BG_COLOR",
    "SET_PAGE",
    "OPEN_COMPLETE",
    "MONEY_UI_POP",
    "HIDE_CONTINUE",
    "OPEN_SKIN_UI",
    "ON_CLOSE_SKIN_UI",
    "FB_EVENT_REWARD",
    "FB_EVENT_INTERSTITIAL",
    "SKIN_UNLOCK",
};

}  // namespace

std::string_view EventTypeName(EVENT_TYPE type) {
    const auto index = static_cast<std::int32_t>(type);
    // A cast can put any number in the enum, so 41 gives "SKIN_UNLOCK" while 42 or -1 gives an
    // empty view.
    if (index < 0 || index >= EVENT_TYPE_COUNT) return {};
    return NAMES[static_cast<std::size_t>(index)];
}

std::optional<EVENT_TYPE> EventTypeFromNumber(std::int32_t number) {
    // The range test is enough only because the enumerators run from 0 to 41 without a gap.
    if (number < 0 || number >= EVENT_TYPE_COUNT) return std::nullopt;
    return static_cast<EVENT_TYPE>(number);
}

}  // namespace core
