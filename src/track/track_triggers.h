#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

namespace track {

// Tag of the runner's character; every track trigger ignores bodies without it.
inline constexpr std::string_view PLAYER_TAG = "Player";
inline bool IsPlayer(std::string_view tag) {
    return tag == PLAYER_TAG;
}

// Event numbers the track's triggers raise (the EVENT_TYPE values; items store theirs by number).
inline constexpr int32_t EVENT_ON_ENTER_CORNER = 8;
inline constexpr int32_t EVENT_ON_ENTER_GOAL = 9;
inline constexpr int32_t EVENT_ON_PLAYER_HIT = 11;
inline constexpr int32_t EVENT_ON_PLAYER_PASS = 12;
inline constexpr int32_t EVENT_ON_GET_BOOST = 13;
inline constexpr int32_t EVENT_ON_GET_MONEY = 15;

// A trigger that reacts to the runner once until it is re-armed. The flag is set before the caller
// raises its event, so a listener that re-enters the volume cannot make it fire twice.
class OnceTrigger {
public:
    // True when the caller should react: the body is the runner and the trigger is armed.
    bool Enter(std::string_view tag) {
        if (solved || !IsPlayer(tag)) return false;
        solved = true;
        return true;
    }
    void Rearm() { solved = false; }
    bool IsSolved() const { return solved; }

    bool solved = false;
};

// The push a block gets when the runner touches it.
struct BlockKick {
    glm::vec3 impulse{0.0f};
    glm::vec3 torqueImpulse{0.0f};
};

// One wall block: frozen until the runner touches it, then kicked away once.
class ObstacleUnitState {
public:
    static constexpr float HIT_IMPULSE = 10.0f;
    static constexpr float HIT_TORQUE = 5.0f;

    // On the runner's first touch: the kick to apply after releasing the constraints and raising
    // ON_PLAYER_HIT. Draws the torque direction. A runner exactly at the block gives no push.
    std::optional<BlockKick> OnTriggerEnter(std::string_view tag, const glm::vec3& runnerPosition,
                                            const glm::vec3& blockPosition);
    // Taken back by the pool: the component also zeroes the body's velocities, resets its rotation and
    // freezes every axis again.
    void OnDeactivated() { trigger.Rearm(); }

    OnceTrigger trigger;
};

// The volume behind a wall that counts a pass. Re-armed by Obstacle.OnCreate when the wall is built.
struct PassState {
    bool OnTriggerEnter(std::string_view tag) { return trigger.Enter(tag); }
    void OnCreate() { trigger.Rearm(); }

    OnceTrigger trigger;
};

// A floating pick-up, jewel or booster.
class ItemState {
public:
    enum class Type : int32_t { MONEY = 0, BOOSTER = 1 };

    static ItemState Money() { return ItemState(Type::MONEY, EVENT_ON_GET_MONEY); }
    static ItemState Booster() { return ItemState(Type::BOOSTER, EVENT_ON_GET_BOOST); }

    // True when the item is collected: raise onEventType, then deactivate the item's object.
    bool OnTriggerEnter(std::string_view tag) { return trigger.Enter(tag); }
    // Base height on activation; a jewel draws it, a booster always floats at the same height.
    float OnActivatedHeight() const;
    void OnDeactivated() { trigger.Rearm(); }

    Type type;
    int32_t onEventType;
    OnceTrigger trigger;

private:
    ItemState(Type type, int32_t onEventType) : type(type), onEventType(onEventType) {}
};

// The goal tile's trigger: raises ON_ENTER_GOAL once. The component is destroyed with the tile's
// deactivation and added anew by the generator, so it never needs re-arming.
struct GoalPointState {
    bool OnTriggerEnter(std::string_view tag) { return trigger.Enter(tag); }

    OnceTrigger trigger;
};

// The corner tile's trigger has no flag: it raises ON_ENTER_CORNER on every physics step the runner
// stays inside, and the runner decides when it is close enough to turn.
inline bool CornerRaises(std::string_view tag) {
    return IsPlayer(tag);
}

}  // namespace track
