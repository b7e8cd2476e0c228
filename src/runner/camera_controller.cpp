/*
 * Moves the camera through a run in stages: a snap to an opening pose when the player appears, a
 * glide to the chase offset at the start, a chase as the runner's child, and an orbit after the
 * goal. Each moving stage is a sequence that advances once per physics step and ends when the
 * target is gone. The glide starts the chase itself and stores its handle in tracking_, which the
 * goal handler uses to stop it. Radial blur is switched separately by the boost events.
 */
#include "runner/camera_controller.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "core/events/event_manager.h"
#include "core/game/game_manager.h"
#include "engine/engine.h"
#include "engine/math/rotation.h"
#include "engine/scene/scene_object.h"
#include "engine/world/camera_view.h"
#include "runner/player.h"

namespace runner {
namespace {

using engine::NextPhysicsStep;

// REVIVE shares the boost handler, so a revive also turns the blur on, and it stays on until
// ON_END_BOOST or the goal.
constexpr core::EventSubscription<CameraController> SUBSCRIPTIONS[] = {
    core::Listen<core::EVENT_TYPE::ON_PLAYER_GENERATED, &CameraController::OnPlayerGenerated>(),
    core::Listen<core::EVENT_TYPE::START_GAME, &CameraController::OnStartGame>(),
    core::Listen<core::EVENT_TYPE::ON_ENTER_GOAL, &CameraController::OnEndGame>(),
    core::Listen<core::EVENT_TYPE::ON_GET_BOOST, &CameraController::OnBoost>(),
    core::Listen<core::EVENT_TYPE::REVIVE, &CameraController::OnBoost>(),
    core::Listen<core::EVENT_TYPE::ON_END_BOOST, &CameraController::OnEndBoost>(),
};

// Within this distance of the chase position the glide counts as done.
constexpr float LOCK_DISTANCE = 0.4f;
// The lerp factors are the share of the remaining gap closed per physics step, not per second: at
// 0.1 a gap of 10 shrinks to 9, then 8.1. Changing the physics rate therefore changes how fast the
// camera settles.
constexpr float GLIDE_POSITION_LERP = 0.1f;
constexpr float GLIDE_ROTATION_LERP = 0.25f;
constexpr float CHASE_LERP = 0.1f;
constexpr float CHASE_FIELD_OF_VIEW = 65.0f;
constexpr float ORBIT_FIELD_OF_VIEW = 50.0f;

}  // namespace

// Widens the view with speed above the reference, from 65 up to 80 degrees. With a reference of
// 0.2, a speed of 0.25 gives -5 and so 70; from 0.35 on the clamp holds it at 80. At or below the
// reference it stays 65.
float CameraController::ChaseFieldOfView(float reference, float speed) {
    return CHASE_FIELD_OF_VIEW - std::clamp((reference - speed) * 100.0f, -15.0f, 0.0f);
}

void CameraController::OnCreated() {
    focusModifier = {7.5f, 4.2f, -7.0f};
    SetBlur(false);
    core::EventManager::SubscribeAll(*this, SUBSCRIPTIONS);
}

void CameraController::OnDestroyed() {
    core::EventManager::UnsubscribeAll(*this, SUBSCRIPTIONS);
}

engine::CameraView* CameraController::View() const {
    return GetComponent<engine::CameraView>();
}

void CameraController::SetBlur(bool on) {
    if (engine::CameraView* view = View()) view->filters.radialBlur = on;
}

// A missing target or Player counts as speed 0, which for a positive reference gives the unwidened
// view.
float CameraController::RunnerSpeed() const {
    engine::SceneObject* target = trackTarget.Get();
    Player* player = target != nullptr ? target->GetComponent<Player>() : nullptr;
    return player != nullptr ? player->GetSpeed() : 0.0f;
}

// Makes only a part of the turn, so it has to be called every step to come round. It works on
// world rotation and so serves both the free camera and the one parented to the runner.
void CameraController::TurnTowardsTarget(const glm::vec3& runner, float factor) {
    engine::Transform& camera = GetTransform();
    const glm::quat look = engine::LookRotation(LookTarget(runner) - camera.WorldPosition());
    camera.SetWorldRotation(engine::BlendRotation(camera.WorldRotation(), look, factor));
}

void CameraController::OnPlayerGenerated(core::EVENT_TYPE, engine::Component* sender,
                                         const core::NoPayload&) {
    if (sender == nullptr) return;
    trackTarget = sender->Object().GetHandle();
    const glm::vec3 runner = sender->GetTransform().WorldPosition();
    engine::Transform& camera = GetTransform();
    // Position goes first, as the look direction is measured from it. With the offset (7.5, 4.2,
    // -7.0) that direction is (-7.5, -3.2, 7.0), towards a point one unit above the runner's
    // origin.
    camera.SetWorldPosition(runner + focusModifier);
    camera.SetWorldRotation(
        engine::LookRotation(runner - camera.WorldPosition() + glm::vec3(0.0f, 1.0f, 0.0f)));
}

void CameraController::OnStartGame(core::EVENT_TYPE, engine::Component*, const core::NoPayload&) {
    StartSequence(MoveFocus(trackFocusVector));
}

void CameraController::OnEndGame(core::EVENT_TYPE, engine::Component*, const core::NoPayload&) {
    SetBlur(false);
    // The chase has to stop here: it would go on pulling the field of view towards its own goal
    // while the orbit pulls it to 50.
    StopSequence(tracking_);
    StartSequence(RotateAround());
}

void CameraController::OnBoost(core::EVENT_TYPE, engine::Component*, const core::NoPayload&) {
    SetBlur(true);
}

void CameraController::OnEndBoost(core::EVENT_TYPE, engine::Component*, const core::NoPayload&) {
    SetBlur(false);
}

// The gap to the chase position shrinks by a tenth per step, so with a runner standing still a gap
// of 10 falls below LOCK_DISTANCE after 31 steps. A moving runner makes it longer.
engine::Sequence CameraController::MoveFocus(glm::vec3 trackVector) {
    engine::Transform& camera = GetTransform();
    camera.SetParent(nullptr, true);
    glm::vec3 last = camera.WorldPosition();
    while (true) {
        engine::SceneObject* target = trackTarget.Get();
        if (target == nullptr) co_return;
        const glm::vec3 runner = target->GetTransform().WorldPosition();
        last += (runner + trackVector - last) * GLIDE_POSITION_LERP;
        camera.SetWorldPosition(last);
        TurnTowardsTarget(runner, GLIDE_ROTATION_LERP);
        // Tested before the wait but acted on after it, so the last glide position lasts one step
        // before ON_LOCK is raised and the chase takes over.
        const bool done = glm::length(last - runner - trackVector) < LOCK_DISTANCE;
        co_await NextPhysicsStep();
        if (done) {
            core::EventManager::Raise<core::EVENT_TYPE::ON_LOCK>(this);
            tracking_ = StartSequence(StartTrakcing());
            co_return;
        }
    }
}

engine::Sequence CameraController::StartTrakcing() {
    engine::Transform& camera = GetTransform();
    engine::SceneObject* target = trackTarget.Get();
    if (target == nullptr) co_return;
    // As the runner's child the camera is carried along by the hierarchy, so the loop below only
    // turns it and adjusts the field of view.
    camera.SetParent(&target->GetTransform(), true);
    const float reference = core::GameManager::Instance()->GetCommonValue("defaultSpeed");
    while (true) {
        // Fetched again after every wait, because the runner may have been destroyed in between.
        target = trackTarget.Get();
        if (target == nullptr) co_return;
        TurnTowardsTarget(target->GetTransform().WorldPosition(), CHASE_LERP);
        if (engine::CameraView* view = View()) {
            const float goal = ChaseFieldOfView(reference, RunnerSpeed());
            view->fieldOfView += (goal - view->fieldOfView) * CHASE_LERP;
        }
        co_await NextPhysicsStep();
    }
}

engine::Sequence CameraController::RotateAround() {
    float amount = 10.0f;
    engine::Transform& camera = GetTransform();
    while (true) {
        engine::SceneObject* target = trackTarget.Get();
        if (target == nullptr) co_return;
        const float step = GetEngine().FixedDeltaTime();
        // Sideways speed starts at 10 units a second and loses 2 per second, settling at about 4
        // after 3 seconds. Moving right while turning back to the runner is what bends the path
        // into an orbit.
        if (amount > 4.0f) amount -= 2.0f * step;
        TurnTowardsTarget(target->GetTransform().WorldPosition(), CHASE_LERP);
        camera.SetWorldPosition(camera.WorldPosition() + camera.Right() * (step * amount));
        if (engine::CameraView* view = View())
            view->fieldOfView += (ORBIT_FIELD_OF_VIEW - view->fieldOfView) * CHASE_LERP;
        co_await NextPhysicsStep();
    }
}

}  // namespace runner
