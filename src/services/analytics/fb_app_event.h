#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/key_value_store.h"

namespace services {

// The vocabulary of the game's analytics app events, and a small store of parameter values kept in
// the plain preference store under the parameter's text.
class FBAppEvent {
public:
    FBAppEvent() = delete;

    // The seven player events; each member's text equals its name.
    enum class Name : std::int32_t {
        LEVEL_STARTED = 0,
        LEVEL_FAILED = 1,
        LEVEL_CLEARED = 2,
        LEVEL_CONTINUED = 3,
        INTERSTITIAL_AD_WATCHED = 4,
        REWARD_AD_WATCHED = 5,
        SKIN_UNLOCK = 6,
    };
    static constexpr int NAME_COUNT = 7;

    // Parameter names of the events; each member's text equals its name.
    enum class PARAM : std::int32_t {
        LEVEL_NUMBER = 0,
        ACQUIRED_JEWEL = 1,
        REWARD_TYPE = 2,
        REWARD_AMOUNT = 3,
        PLAYER_JEWEL_AMOUNT_BEFORE = 4,
        PLAYER_JEWEL_AMOUNT_AFTER = 5,
        SKIN_NUMBER = 6,
        SKIN_COUNT = 7,
        PLAYER_REACHED_LOC = 8,
        HAS_AD_FREE = 9,
        PLATFORM = 10,
        HAD_EVER_WATCHED_REWARD_AD = 11,
        INTERSTITIAL_AD_LOCATION = 12,
        IS_FIRST_TIME_WATCHED = 13,
        REWARD_AD_LOCATION = 14,
    };
    static constexpr int PARAM_COUNT = 15;

    // The kind of value each parameter carries.
    enum class ValueType { Integer, Float, Bool, Text, Platform };

    static ValueType ValueTypeOf(PARAM param);

    // Every app event is summed with this value.
    static constexpr float VALUE_TO_SUM = 1.0f;

    // Persistence of parameter values; nothing in the game reads them yet.
    static void Set(services::KeyValueStore& store, PARAM param, int value);
    static void Set(services::KeyValueStore& store, PARAM param, std::string_view value);
    static int GetInt(const services::KeyValueStore& store, PARAM param);             // 0 when unset
    static std::string GetString(const services::KeyValueStore& store, PARAM param);  // "default" when unset
};

// Texts of the members, for StringEnum; nothing for a number outside the enumeration.
std::optional<std::string_view> StringValueOf(FBAppEvent::Name value);
std::optional<std::string_view> StringValueOf(FBAppEvent::PARAM value);

}  // namespace services
