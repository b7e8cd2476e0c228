/*
 * Plays the runner model's animations as tweens of two nodes: the root, which falls, hops and
 * spins, and the body pivot, which breathes, pops and turns. SetState stops the running state
 * sequence and starts the one for the new state, while Jump, TurnBack and Turn are started beside
 * it. Tweens run on by themselves, so the sequences pace them by waiting for matching times. Code
 * that touches the pivot first checks GetBody, which gives null when the body handle no longer
 * resolves.
 */
#include "runner/character.h"

#include "core/sound/game_sound.h"
#include "engine/anim/tween_system.h"
#include "engine/engine.h"
#include "engine/scene/object_pool.h"
#include "engine/scene/scene_object.h"
#include "engine/world/box_volume.h"
#include "engine/world/physics_body.h"

namespace runner {
namespace {

using engine::Ease;
using engine::Seconds;

constexpr const char* GOAL_BURSTS[] = {"PopWaveExplosion", "PopLineExplosion"};

void SetLayerInHierarchy(engine::SceneObject& object, int layer) {
    object.SetLayer(layer);
    for (int i = 0; i < object.ChildCount(); ++i) SetLayerInHierarchy(object.Child(i), layer);
}

}  // namespace

void Character::OnCreated() {
    engine::SceneObject& root = Object();
    root.SetTag(PLAYER_TAG);
    // The unit box is raised by half its height, so it stands on the root's origin just as the
    // body mesh does.
    root.AddComponent<engine::BoxVolume>(glm::vec3(1.0f), glm::vec3(0.0f, 0.5f, 0.0f), true);
    // Kinematic as well as gravity-free: the runner's transform carries the box, and a simulated
    // body would write its own pose back over the runner's every step.
    auto& physicsBody = root.AddComponent<engine::PhysicsBody>();
    physicsBody.SetUseGravity(false);
    physicsBody.SetKinematic(true);
    if (engine::Transform* pivot = GetBody()) pivot->SetLocalPosition(glm::vec3(0.0f));
}

engine::Transform* Character::GetBody() const {
    engine::SceneObject* object = body.Get();
    return object != nullptr ? &object->GetTransform() : nullptr;
}

// Setting the current state again restarts its sequence. The old sequence has to be stopped before
// its handle is overwritten, or an endless loop such as Idle would go on scaling the pivot against
// the new state.
void Character::SetState(STATE state) {
    StopSequence(stateSequence_);
    state_ = state;
    switch (state) {
        case STATE::IDLE:
            stateSequence_ = StartSequence(Idle());
            break;
        case STATE::MOVE:
            stateSequence_ = StartSequence(Move());
            break;
        case STATE::DEAD:
            stateSequence_ = StartSequence(Dead(0.3f, 1.0f));
            break;
        case STATE::FINISH:
            stateSequence_ = StartSequence(TrippleJump());
            break;
        case STATE::SHOW:
            stateSequence_ = StartSequence(PopScale(0.3f));
            break;
    }
}

void Character::Rotate(float degree, float duration) {
    if (engine::Transform* pivot = GetBody())
        GetEngine().Tweens().Rotate(*pivot, {0.0f, degree, 0.0f}, duration, engine::RotateMode::Shortest);
}

void Character::OnRevive() {
    GetEngine().Tweens().LocalRotate(GetTransform(), glm::vec3(0.0f), 0.25f).SetEase(Ease::OutQuad);
}

void Character::OnPlay() {
    if (isUI) return;
    for (const auto& node : hideOnPlay) {
        if (engine::SceneObject* object = node.Get())
            GetEngine().Tweens().Scale(object->GetTransform(), glm::vec3(0.0f), 1.0f).SetEase(Ease::OutQuad);
    }
}

engine::Sequence Character::Idle() {
    engine::Transform* pivot = GetBody();
    if (pivot == nullptr) co_return;
    engine::TweenSystem& tweens = GetEngine().Tweens();
    // One breath takes a second. Width and height swap between 1.05 and 0.95, so the model's
    // apparent volume hardly changes (1.05 * 0.95 = 0.9975).
    while (true) {
        tweens.Scale(*pivot, {1.05f, 0.95f, 1.0f}, 0.5f).SetEase(Ease::InOutSine);
        co_await Seconds(0.5f);
        tweens.Scale(*pivot, {0.95f, 1.05f, 1.0f}, 0.5f).SetEase(Ease::InOutSine);
        co_await Seconds(0.5f);
    }
}

engine::Sequence Character::Move() {
    // Comes before the pivot check, so the accessories shrink even on a model without a body.
    OnPlay();
    engine::Transform* pivot = GetBody();
    if (pivot == nullptr) co_return;
    engine::TweenSystem& tweens = GetEngine().Tweens();
    while (true) {
        tweens.Scale(*pivot, {1.02f, 0.98f, 1.0f}, 0.5f).SetEase(Ease::InOutSine);
        co_await Seconds(0.5f);
        tweens.Scale(*pivot, {0.98f, 1.02f, 1.0f}, 0.5f).SetEase(Ease::InOutSine);
        co_await Seconds(0.5f);
    }
}

// Tips the root onto its back while it bounces three times, each hop lower and shorter. The shares
// add up to 1.75, so a duration of 0.3 gives 0.525 s of bouncing: legs of 0.15, 0.15, 0.075,
// 0.075, 0.0375 and 0.0375 s. The root is left at height 0.15, and Player::OnRevive puts it back.
engine::Sequence Character::Dead(float duration, float amount) {
    engine::Transform& root = GetTransform();
    engine::TweenSystem& tweens = GetEngine().Tweens();
    const float y0 = root.LocalPosition().y;
    tweens.LocalRotate(root, {-90.0f, 0.0f, 0.0f}, 0.5f, engine::RotateMode::Shortest);
    // The bounces settle at an absolute rest height, not one relative to where the fall began.
    const struct {
        float height;
        float share;
    } bounces[] = {{y0 + amount, 0.5f}, {0.15f, 0.5f},   {y0 + 0.5f, 0.25f},
                   {0.15f, 0.25f},      {0.25f, 0.125f}, {0.15f, 0.125f}};
    for (const auto& bounce : bounces) {
        tweens.LocalMoveY(root, bounce.height, duration * bounce.share).SetEase(Ease::InCirc);
        // Nothing follows the last bounce, so its tween is left to finish without a wait.
        if (&bounce == &bounces[std::size(bounces) - 1]) break;
        co_await Seconds(duration * bounce.share);
    }
}

void Character::SpawnGoalBurst() {
    const glm::vec3 at = GetTransform().WorldPosition();
    // A name the pool cannot supply is skipped, so the other burst still appears.
    for (const char* name : GOAL_BURSTS) {
        engine::SceneObject* burst = GetEngine().Pool().Spawn(name);
        if (burst == nullptr) continue;
        burst->GetTransform().SetWorldPosition(at);
        burst->GetTransform().SetLocalScale(glm::vec3(10.0f));
        SetLayerInHierarchy(*burst, 0);
    }
}

engine::Sequence Character::TrippleJump() {
    SpawnGoalBurst();
    core::GameSound::Play(core::SOUND_TYPE::EFF_EXP);
    StartSequence(Jump(0.25f, 1.0f, 0.1f, 0.15f, true));
    // The second hop takes its ground height from the root when it starts, so the first must have
    // landed by then. That happens after 0.3 + 0.125 + 0.125 = 0.55 s, within this wait of 0.65 s.
    co_await Seconds(0.65f);
    StartSequence(Jump(0.5f, 4.5f, 0.13f, 0.0f, false));
    co_await Seconds(0.1f);
    SpawnGoalBurst();
    StartSequence(TurnBack(0.4f));
    for (const auto& node : hideOnPlay) {
        if (engine::SceneObject* object = node.Get())
            GetEngine().Tweens().Scale(object->GetTransform(), glm::vec3(1.0f), 1.0f).SetEase(Ease::OutBack);
    }
    co_await Seconds(0.3f);
}

// One hop of the root: wait or crouch, rise, fall, squash. `da` sets the strength of the
// stretching; with 0.13 the crouch is 1.26 wide and 0.74 high. The z scale is read once and passed
// through unchanged, so the hop keeps the runner's thickness.
engine::Sequence Character::Jump(float duration, float amount, float da, float delay, bool first) {
    engine::Transform& root = GetTransform();
    engine::TweenSystem& tweens = GetEngine().Tweens();
    const float y0 = root.LocalPosition().y;
    const float sz = root.LocalScale().z;
    const float k = da;
    const float t = 0.1f;
    if (first) {
        co_await Seconds(0.3f);
    } else {
        tweens.Scale(root, {1.0f + 2.0f * k, 1.0f - 2.0f * k, sz}, 3.0f * t);
        co_await Seconds(3.0f * t);
    }
    tweens.LocalMoveY(root, y0 + amount, duration * 0.5f).SetEase(Ease::InCirc);
    tweens.Scale(root, {1.0f - k, 1.0f + k, sz}, t).SetEase(Ease::OutCirc);
    co_await Seconds(duration * 0.5f);
    tweens.LocalMoveY(root, y0, duration * 0.5f).SetEase(Ease::InCirc);
    // Slightly longer than the fall itself (0.263 s against 0.25 s for a 0.5 s hop), so the
    // landing tween is over before the squash begins.
    co_await Seconds(duration / 1.9f);
    // A hop with a delay ends in its deep squash and does not restore the scale, because the next
    // hop's crouch takes over from there.
    if (delay > 0.0f) {
        tweens.Scale(root, {1.0f + 3.0f * k, 1.0f - 3.0f * k, sz}, t + delay).SetEase(Ease::InQuad);
        co_await Seconds(t);
        co_return;
    }
    tweens.Scale(root, {1.0f + k, 1.0f - k, sz}, t);
    co_await Seconds(t);
    tweens.Scale(root, {1.0f, 1.0f, sz}, t);
}

engine::Sequence Character::TurnBack(float duration) {
    engine::Transform& root = GetTransform();
    // 420 degrees is one full revolution plus 60, which is why the turn needs the Beyond360 mode.
    GetEngine().Tweens().LocalRotate(root, {0.0f, root.LocalEulerAngles().y + 420.0f, 0.0f}, duration,
                                     engine::RotateMode::Beyond360);
    co_return;
}

engine::Sequence Character::Turn() {
    engine::Transform* pivot = GetBody();
    if (pivot == nullptr) co_return;
    engine::TweenSystem& tweens = GetEngine().Tweens();
    // 590 is a full revolution plus 230, so the spin overshoots and the second tween swings back
    // 40 degrees to settle at 190.
    tweens.Rotate(*pivot, {0.0f, 590.0f, 0.0f}, 0.4f, engine::RotateMode::Beyond360)
        .SetEase(Ease::InOutCubic);
    co_await Seconds(0.4f);
    tweens.Rotate(*pivot, {0.0f, 190.0f, 0.0f}, 0.4f, engine::RotateMode::Shortest).SetEase(Ease::InOutCubic);
}

// Pops the model in from nothing through four shrinking squashes. The duration is split into
// thirds but five tweens are started, so 0.3 gives steps of 0.1 s, with MOVE starting at 0.4 s as
// the last tween begins.
engine::Sequence Character::PopScale(float duration) {
    engine::Transform* pivot = GetBody();
    if (pivot == nullptr) co_return;
    engine::TweenSystem& tweens = GetEngine().Tweens();
    const float step = duration / 3.0f;
    pivot->SetLocalScale(glm::vec3(0.0f));
    const glm::vec3 squashes[] = {
        {1.5f, 0.5f, 1.0f}, {0.5f, 1.5f, 1.0f}, {1.25f, 0.75f, 1.0f}, {0.75f, 1.25f, 1.0f}};
    for (const glm::vec3& squash : squashes) {
        tweens.Scale(*pivot, squash, step);
        co_await Seconds(step);
    }
    tweens.Scale(*pivot, glm::vec3(1.0f), step);
    // Stays the last statement: SetState stops the sequence held in stateSequence_, and that is
    // this one when it was started through SHOW.
    SetState(STATE::MOVE);
}

bool Character::StartSequenceByName(std::string_view name) {
    if (name != "Turn") return false;
    // The handle is not kept, so a later SetState does not cut the spin short.
    StartSequence(Turn());
    return true;
}

}  // namespace runner
