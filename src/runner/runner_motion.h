#pragma once

#include <glm/vec3.hpp>

// The runner's numbers that do not need a scene: its shape, its cruising speed per level, the gain
// of a pass, the turn at a corner and the push-back of a hit. Player applies them every physics step.
namespace runner {

// How strongly a drag reshapes the runner.
inline constexpr float DEFORMATION_FIGURE = 0.6f;
// A corner event further than this from the corner's centre, along the axis of travel, is ignored.
inline constexpr float CORNER_ACCEPTANCE = 0.35f;
// Share of the remaining lateral offset removed each physics step after a turn.
inline constexpr float CENTRE_CORRECTION_RATE = 0.2f;
// Below this lateral offset the runner counts as centred on its new lane.
inline constexpr float CENTRED_DISTANCE = 0.02f;
// A drag of one pixel changes the shape by this much: 400 pixels cover the whole range.
inline constexpr float SWIPE_TO_DEFORMATION = 0.005f;
// Trail particles per second for each unit of speed above the cruising speed.
inline constexpr float TRAIL_RATE_PER_SPEED = 200.0f;
// Ramp-up at the start of a run: lerp factor per step and how close to the cruising speed it stops.
inline constexpr float RAMP_LERP = 0.01f;
inline constexpr float RAMP_STOP_MARGIN = 0.01f;

// Local scale of the character's root for a shape value: tall and thin at -1, wide and flat at +1,
// with the stretched side grown a little more so the runner reads as squashed, not merely resized.
glm::vec3 ShapeScale(float deformation);

// Cruising-speed factor of a level: 0.7 at level 0, 0.02 more a level, 1.0 from level 15 on.
float LevelSpeedFactor(int level);

// Speed after passing a wall: the gain applies while below the ceiling, so one pass may overshoot it.
float SpeedAfterPass(float speed, float maxSpeed, float speedAdder);

// One step of the start ramp, or the speed unchanged when the ramp is over (see RampIsOver).
float RampStep(float speed, float defaultSpeed);
bool RampIsOver(float speed, float defaultSpeed);

// Trail emission rate; negative below the cruising speed, which emits nothing.
float TrailRate(float speed, float defaultSpeed);

// Seconds the turn at a corner lasts when accepted `offset` units from the corner's centre: the time
// to run (0.9 - 0.1 * offset) * pi units at `speed` units per step of `stepSeconds`.
float TurnDuration(float offset, float speed, float stepSeconds);

// The pass counter after a pass (it picks the pass sound, digits 0 to 7).
inline int PassStackAfterPass(int passStack, bool boosting) {
    return (!boosting && passStack <= 6) ? passStack + 1 : passStack;
}

// The push-back of a hit: the runner moves back by a falling power each physics step.
inline constexpr float HIT_PUSH_POWER = 0.5f;
inline constexpr float HIT_PUSH_DECAY = 0.025f;
// The power of push-back step `step` (0 first), 0 once it is spent: 20 steps, 5.25 units in all.
// Counted from the step number rather than by repeated subtraction, so rounding cannot add a 21st.
float HitPushPower(int step);

// The goal glide: shape and speed ease towards zero each step until the speed is below the floor.
inline constexpr float FINISH_SHAPE_LERP = 0.05f;
inline constexpr float FINISH_SPEED_LERP = 0.035f;
inline constexpr float FINISH_STOP_SPEED = 0.002f;

}  // namespace runner
