/*
 * Maps the numbers of the event and parameter enums to texts and value types through two tables,
 * and stores parameter values under those same texts. The enum number is the table index, so enums
 * and tables must change together.
 */
#include "services/analytics/fb_app_event.h"

#include <array>
#include <cassert>

namespace services {

namespace {

// The array size stops a surplus text from compiling, while a missing one would leave an empty
// text at the end.
constexpr std::array<std::string_view, FBAppEvent::NAME_COUNT> NAME_TEXTS = {
    "LEVEL_STARTED",           "LEVEL_FAILED",      "LEVEL_CLEARED", "LEVEL_CONTINUED",
    "INTERSTITIAL_AD_WATCHED", "REWARD_AD_WATCHED", "SKIN_UNLOCK",
};

struct ParamEntry {
    std::string_view text;
    FBAppEvent::ValueType type;
};

using VT = FBAppEvent::ValueType;
// Row n belongs to the parameter numbered n: PLATFORM is 10 and sits in the eleventh row.
constexpr std::array<ParamEntry, FBAppEvent::PARAM_COUNT> PARAMS = {{
    {"LEVEL_NUMBER", VT::Integer},
    {"ACQUIRED_JEWEL", VT::Integer},
    {"REWARD_TYPE", VT::Text},
    {"REWARD_AMOUNT", VT::Integer},
    {"PLAYER_JEWEL_AMOUNT_BEFORE", VT::Integer},
    {"PLAYER_JEWEL_AMOUNT_AFTER", VT::Integer},
    {"SKIN_NUMBER", VT::Integer},
    {"SKIN_COUNT", VT::Integer},
    {"PLAYER_REACHED_LOC", VT::Float},
    {"HAS_AD_FREE", VT::Text},
    {"PLATFORM", VT::Platform},
    {"HAD_EVER_WATCHED_REWARD_AD", VT::Text},
    {"INTERSTITIAL_AD_LOCATION", VT::Text},
    {"IS_FIRST_TIME_WATCHED", VT::Bool},
    {"REWARD_AD_LOCATION", VT::Text},
}};

// Needs a declared member: the range is checked by assert, which is gone when NDEBUG is defined.
// StringValueOf tests the range itself and answers nothing instead.
const ParamEntry& EntryOf(FBAppEvent::PARAM param) {
    const auto index = static_cast<std::int32_t>(param);
    assert(index >= 0 && index < FBAppEvent::PARAM_COUNT && "FBAppEvent::PARAM out of range");
    return PARAMS[static_cast<std::size_t>(index)];
}

}  // namespace

std::optional<std::string_view> StringValueOf(FBAppEvent::Name value) {
    const auto index = static_cast<std::int32_t>(value);
    if (index < 0 || index >= FBAppEvent::NAME_COUNT) return std::nullopt;
    return NAME_TEXTS[static_cast<std::size_t>(index)];
}

std::optional<std::string_view> StringValueOf(FBAppEvent::PARAM value) {
    const auto index = static_cast<std::int32_t>(value);
    if (index < 0 || index >= FBAppEvent::PARAM_COUNT) return std::nullopt;
    return PARAMS[static_cast<std::size_t>(index)].text;
}

FBAppEvent::ValueType FBAppEvent::ValueTypeOf(PARAM param) {
    return EntryOf(param).type;
}

// The text is the storage key, so changing it in the table cuts off values stored under the old
// one. Both overloads write to the same key.
void FBAppEvent::Set(services::KeyValueStore& store, PARAM param, int value) {
    store.SetInt(EntryOf(param).text, value);
}

void FBAppEvent::Set(services::KeyValueStore& store, PARAM param, std::string_view value) {
    store.SetString(EntryOf(param).text, value);
}

int FBAppEvent::GetInt(const services::KeyValueStore& store, PARAM param) {
    return store.GetInt(EntryOf(param).text, 0);
}

std::string FBAppEvent::GetString(const services::KeyValueStore& store, PARAM param) {
    return store.GetString(EntryOf(param).text, "default");
}

}  // namespace services
