/*
 * Works out the push a wall block receives when it is hit and the height at which an item floats.
 * The results are only returned; applying them is left to the caller.
 */
#include "track/track_triggers.h"

#include <glm/geometric.hpp>

#include "engine/base/random.h"
#include "track/item_float.h"

namespace track {

std::optional<BlockKick> ObstacleUnitState::OnTriggerEnter(std::string_view tag,
                                                           const glm::vec3& runnerPosition,
                                                           const glm::vec3& blockPosition) {
    if (!trigger.Enter(tag)) return std::nullopt;
    // Only the direction counts: an offset of (0, 3, 4) has length 5 and gives (0, 0.6, 0.8) times
    // HIT_IMPULSE. Coinciding positions leave the impulse at its default, but the spin is still
    // drawn.
    const glm::vec3 away = blockPosition - runnerPosition;
    const float distance = glm::length(away);
    BlockKick kick;
    // Normalising a zero vector would give NaNs that poison the physics world.
    if (distance > 1e-6f) kick.impulse = away / distance * HIT_IMPULSE;
    kick.torqueImpulse = engine::Random::InsideUnitSphere() * HIT_TORQUE;
    return kick;
}

// Jewels draw a new height on each call, so call this once per activation and keep the value.
float ItemState::OnActivatedHeight() const {
    return type == Type::MONEY ? item_float::DrawMoneyHeight() : item_float::BOOSTER;
}

}  // namespace track
