/*
 * Knocks a block loose on an accepted touch and then watches it until it can stop costing physics
 * time. The touch frees the body, raises the hit event, applies the kick and starts a sequence
 * that looks at the block every quarter second. Deactivation stops that sequence before it undoes
 * the hiding, motion and freedom the knock left behind, so the block can be used again.
 */
#include "track/obstacle_unit.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "core/events/event_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/world/mesh_renderer.h"

namespace track {

void ObstacleUnit::OnCreated() {
    if (engine::PhysicsBody* body = GetComponent<engine::PhysicsBody>())
        rigidBody_ = engine::Handle<engine::PhysicsBody>(*body);
}

// The depth needed grows with horizontal distance: at 30 m across it must exceed 2 * 30 + 20 = 80
// m, while within 20 m across FALLEN_DEPTH decides. A block still rising does not qualify, as it
// could come back into view.
bool ObstacleUnit::FallenOutOfSight(glm::vec3 away, glm::vec3 forward, glm::vec3 velocity) {
    const float depth = -away.y;
    const float across = glm::length(glm::vec2(away.x, away.z));
    const bool behind = glm::dot(away, forward) < 0.0f && glm::length(away) >= LEFT_BEHIND_DISTANCE;
    return behind && velocity.y < 0.0f && depth > FALLEN_DEPTH &&
           depth > FALLEN_STEEPNESS * across + CAMERA_REACH;
}

void ObstacleUnit::OnDeactivated() {
    // Stopped first, so the watcher cannot hide the block or put it to sleep after the reset.
    StopSequence(outOfSight_);
    // SleepOnceOutOfSight may have hidden the block in its last use.
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->visible = true;
    state_.OnDeactivated();
    GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (engine::PhysicsBody* body = rigidBody_.Get()) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
        body->SetConstraints(engine::Constraints::FreezeAll);
    }
}

void ObstacleUnit::OnTriggerEnter(engine::Component& other) {
    const auto kick = state_.OnTriggerEnter(other.Object().Tag(), other.GetTransform().WorldPosition(),
                                            GetTransform().WorldPosition());
    if (!kick) return;
    engine::PhysicsBody* body = rigidBody_.Get();
    // Must come before the impulses below, which could not move a fully frozen body.
    if (body != nullptr) body->SetConstraints(engine::Constraints::None);
    core::EventManager::Raise<core::EVENT_TYPE::ON_PLAYER_HIT>(this);
    // A listener may have taken the wall away.
    body = rigidBody_.Get();
    // The body is looked up again after the event, since the pointer taken before it may no longer
    // be valid; a block already put away gets no kick and no watcher.
    if (body == nullptr || !body->IsActiveAndEnabled()) return;
    body->AddImpulse(kick->impulse);
    body->AddTorqueImpulse(kick->torqueImpulse);
    const glm::vec3 spin = body->AngularVelocity();
    const float speed = glm::length(spin);
    // Scales the whole vector, so the spin axis is kept: a speed of 14 is multiplied by 0.5 to
    // give 7.
    if (speed > MAX_ANGULAR_SPEED) body->SetAngularVelocity(spin * (MAX_ANGULAR_SPEED / speed));
    StopSequence(outOfSight_);
    outOfSight_ = StartSequence(SleepOnceOutOfSight(other.Object().GetHandle()));
}

engine::Sequence ObstacleUnit::SleepOnceOutOfSight(engine::Handle<engine::SceneObject> runner) {
    glm::vec3 last = GetTransform().WorldPosition();
    for (;;) {
        co_await engine::Seconds(REST_CHECK_SECONDS);
        const engine::SceneObject* runnerObject = runner.Get();
        engine::PhysicsBody* body = rigidBody_.Get();
        // Handles rather than pointers are kept across the waits, so a runner or body that has
        // gone ends the watch here.
        if (runnerObject == nullptr || body == nullptr) co_return;
        const glm::vec3 position = GetTransform().WorldPosition();
        const float drift = glm::length(position - last);
        // Updated before any of the continues, so drift covers one interval and not the time spent
        // asleep.
        last = position;
        // Keeps looping instead of ending, because another block may wake this one and the checks
        // must then resume.
        if (body->IsSleeping()) continue;
        const engine::Transform& runnerTransform = runnerObject->GetTransform();
        const glm::vec3 away = position - runnerTransform.WorldPosition();
        if (-away.y > OUT_OF_SIGHT_DEPTH) {
            body->Sleep();
            continue;
        }
        if (FallenOutOfSight(away, runnerTransform.Forward(), body->Velocity())) {
            // Hidden as well: hanging where it stopped it could come into a view it would have
            // fallen out of.
            body->Sleep();
            if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->visible = false;
            continue;
        }
        const bool behind =
            glm::dot(away, runnerTransform.Forward()) < 0.0f && glm::length(away) >= LEFT_BEHIND_DISTANCE;
        // Drift catches what a momentary speed misses: a block at the top of a bounce is slow, yet
        // has moved since the last look.
        const bool resting = drift < REST_DRIFT && glm::length(body->Velocity()) < REST_SPEED &&
                             glm::length(body->AngularVelocity()) < REST_SPIN;
        if (behind && resting) body->LetSleep();
    }
}

}  // namespace track
