/*
 * Moves the runner along the track and turns game events into changes of speed, shape, sound and
 * character. START_GAME starts Move, which advances the runner once per physics step and starts
 * the beam's Projection, while MoveSpeedLerp brings the speed up beside it. A hit or the goal
 * stops Move and Projection, and a revive starts Move again. Boost, Hit and the movement loops
 * share the speed, hitFlag and isBoost, so the order in which handlers set flags and stop
 * sequences matters. The visible model is a separate Character child that can be replaced or
 * absent, so it is looked up through a handle at each use.
 */
#include "runner/player.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "core/functions.h"
#include "core/game/game_manager.h"
#include "core/log.h"
#include "core/sound/game_sound.h"
#include "core/utils/vibration.h"
#include "engine/anim/tween_system.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/world/light_source.h"
#include "engine/world/particle_emitter.h"
#include "engine/world/physics_queries.h"
#include "runner/character.h"
#include "runner/runner_motion.h"

namespace runner {
namespace {

using engine::NextPhysicsStep;
using engine::Seconds;

void SetLayerInHierarchy(engine::SceneObject& object, int layer) {
    object.SetLayer(layer);
    for (int i = 0; i < object.ChildCount(); ++i) SetLayerInHierarchy(object.Child(i), layer);
}

// The listeners the runner keeps for its whole life (the swipe listener comes and goes).
constexpr core::EventSubscription<Player> SUBSCRIPTIONS[] = {
    core::Listen<core::EVENT_TYPE::ON_ENTER_CORNER, &Player::OnChangeDirection>(),
    core::Listen<core::EVENT_TYPE::ON_PLAYER_HIT, &Player::OnHit>(),
    core::Listen<core::EVENT_TYPE::ON_PLAYER_PASS, &Player::OnPass>(),
    core::Listen<core::EVENT_TYPE::ON_GET_BOOST, &Player::OnBoost>(),
    core::Listen<core::EVENT_TYPE::ON_ENTER_GOAL, &Player::OnFinish>(),
    core::Listen<core::EVENT_TYPE::START_GAME, &Player::OnGameStart>(),
    core::Listen<core::EVENT_TYPE::REVIVE, &Player::OnRevive>(),
    core::Listen<core::EVENT_TYPE::CHANGE_SKIN, &Player::OnChangeSkin>(),
};

}  // namespace

void Player::OnCreated() {
    // The game manager must exist before a runner is created, since the pointer is used unchecked.
    core::GameManager& game = *core::GameManager::Instance();
    // The level factor applies to the default speed alone; the maximum and boost speeds are taken
    // as configured.
    defaultSpeed = game.GetCommonValue("defaultSpeed") * LevelSpeedFactor(game.GetLevel());
    maxSpeed = game.GetCommonValue("maxSpeed");
    speedAdder = game.GetCommonValue("accAmount");
    boostSpeed = game.GetCommonValue("boostSpeed");
    boostTime = game.GetCommonValue("boostTime");
    GetTransform().SetWorldPosition({0.0f, RUNNER_START_HEIGHT, 0.0f});
    core::EventManager::SubscribeAll(*this, SUBSCRIPTIONS);
    SetSwipeListening(true);
}

void Player::OnDestroyed() {
    core::EventManager::UnsubscribeAll(*this, SUBSCRIPTIONS);
    SetSwipeListening(false);
}

void Player::OnFirstActive() {
    // Raised before SetCharacter, so a listener that acts at once finds a runner that has no
    // character yet.
    core::EventManager::Raise<core::EVENT_TYPE::ON_PLAYER_GENERATED>(this);
    direction = core::DIRECTION::FORWARD;
    SetSpeed(0.0f);
    SetBeamScale(glm::vec3(0.0f));
    SetCharacter();
    if (engine::SceneObject* collider = onBoostCollider.Get()) collider->SetActive(false);
}

void Player::SetSwipeListening(bool listening) {
    // Makes repeated calls harmless, so a hit, the goal and destruction can each switch swipes off
    // without tracking who did so before, and the handler is never subscribed twice.
    if (listening == swipeListening_) return;
    swipeListening_ = listening;
    if (listening) {
        core::EventManager::Subscribe<core::EVENT_TYPE::ON_SWIPE_INPUT>(*this, &Player::OnSwipeInput);
    } else {
        core::EventManager::Unsubscribe<core::EVENT_TYPE::ON_SWIPE_INPUT>(*this, &Player::OnSwipeInput);
    }
}

// Speed is the distance covered in one physics step, not in a second. Changes go through here so
// the trail's emission follows them; a negative rate is cut to zero.
void Player::SetSpeed(float value) {
    _speed = value;
    if (engine::ParticleEmitter* trail = moveEffect.Get())
        trail->settings.emissionRate = std::max(0.0f, TrailRate(value, defaultSpeed));
}

void Player::SetDeformationAmount(float value) {
    _deformationAmount = std::clamp(value, -1.0f, 1.0f);
    // Replaces the scale of the character's root on all three axes. Projection and OnPass read the
    // runner's shape back from that same scale. Without a character the amount is still stored.
    if (engine::Transform* dummy = DummyTransform()) dummy->SetLocalScale(ShapeScale(_deformationAmount));
}

Character* Player::GetCharacter() const {
    // The cast holds because SetCharacter fills this handle from a Character.
    return static_cast<Character*>(character_.Get());
}

engine::Transform* Player::DummyTransform() const {
    Character* character = GetCharacter();
    return character != nullptr ? &character->GetTransform() : nullptr;
}

void Player::SetCharacter() {
    engine::LightSource* light = crtLight.Get();
    if (Character* old = GetCharacter()) {
        // The light hangs under the old character's body, so it has to move back to the runner
        // before that character is destroyed.
        if (light != nullptr) light->GetTransform().SetParent(&GetTransform());
        old->Object().Destroy();
        character_.Reset();
    }
    if (characterList.empty()) {
        core::Log(core::LogLevel::Error, "runner", "no character templates are set");
        return;
    }
    int skin = core::GameManager::Instance()->GetSelected();
    if (skin < 0 || skin >= static_cast<int>(characterList.size())) {
        // A save from a build with more skins must still start the level.
        core::Log(core::LogLevel::Error, "runner",
                  "selected skin " + std::to_string(skin) + " has no character; showing skin 0");
        skin = 0;
    }
    engine::SceneObject* created =
        GetEngine().Instantiate(characterList[static_cast<size_t>(skin)], &GetTransform());
    Character* character = created != nullptr ? created->GetComponent<Character>() : nullptr;
    if (character == nullptr) {
        core::Log(core::LogLevel::Error, "runner",
                  "character template \"" + characterList[static_cast<size_t>(skin)] + "\" is missing");
        // The old character is already gone at this point, so a failure leaves the runner without
        // one, and the rest of the class copes with GetCharacter returning null.
        if (created != nullptr) created->Destroy();
        return;
    }
    character_ = character->GetHandle();
    engine::Transform& dummy = created->GetTransform();
    // Set in world space, so a new character faces along the track whatever way the runner is
    // turned.
    dummy.SetWorldRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    dummy.SetLocalPosition({0.0f, CHARACTER_OFFSET_Y, 0.0f});
    dummy.SetLocalScale(glm::vec3(1.0f));
    character->SetState(Character::STATE::IDLE);
    // While waiting, the body is turned 160 degrees, almost back along the track. OnGameStart
    // turns it to 0 as the run begins.
    character->Rotate(160.0f, 0.0f);
    if (projectionMaterial != nullptr) {
        const glm::vec4 color = character->projectionColor;
        // The beam takes the skin's red, green and blue but keeps a fixed alpha of 0.2, so the
        // alpha in projectionColor has no effect here.
        projectionMaterial->SetColor("_Color", {color.r, color.g, color.b, 0.2f});
    }
    if (light != nullptr && character->GetBody() != nullptr)
        light->GetTransform().SetParent(character->GetBody(), false);
    // Runs after the light has been attached to the body, so the light's object gets the character
    // layer as well.
    SetLayerInHierarchy(*created, CHARACTER_LAYER);
}

void Player::OnChangeSkin(core::EVENT_TYPE, engine::Component*, const core::NoPayload&) {
    SetCharacter();
}

void Player::OnGameStart(core::EVENT_TYPE, engine::Component*, const core::NoPayload&) {
    if (Character* character = GetCharacter()) character->Rotate(0.0f, 0.2f);
    if (engine::Transform* dummy = DummyTransform())
        GetEngine().Tweens().ScaleAxis(*dummy, 2, 0.4f, 1.0f).SetEase(engine::Ease::OutQuad);
    core::GameSound::Play(core::SOUND_TYPE::CHARACTER_START);
    move_ = StartSequence(Move(0.0f));
    // The ramp's handle is not kept. It ends by itself once RampIsOver holds for the current
    // speed.
    StartSequence(MoveSpeedLerp());
}

void Player::OnSwipeInput(core::EVENT_TYPE, engine::Component*, const glm::vec2& param) {
    const glm::vec2 delta = param;
    // Just the vertical part of a swipe counts, and it adds to the current shape. As the sum is
    // clamped when stored, a swipe back takes effect at once: 0.9 plus 0.3 is kept as 1, and 0.3
    // the other way then gives 0.7.
    SetDeformationAmount(GetDeformationAmount() + delta.y * SWIPE_TO_DEFORMATION);
}

void Player::Translate(const glm::vec3& local) {
    engine::Transform& transform = GetTransform();
    // The offset is turned by the runner's heading, so z means ahead and x means sideways
    // whichever way the track runs.
    transform.SetWorldPosition(transform.WorldPosition() + transform.TransformDirection(local));
}

engine::Sequence Player::Move(float delay) {
    if (Character* character = GetCharacter()) character->SetState(Character::STATE::MOVE);
    co_await Seconds(delay);
    // Projection is a sequence of its own and does not end with Move. Whoever stops move_ must
    // stop projection_ too, as OnHit and OnFinish do.
    projection_ = StartSequence(Projection());
    while (true) {
        // While hitFlag is set, Hit is adjusting moveAmount for its push back, so forward steps
        // are not counted as progress.
        if (!hitFlag) {
            moveAmount += GetSpeed();
            core::EventManager::Raise<core::EVENT_TYPE::UPDATE_PROGRESS_UI>(this, moveAmount);
        }
        Translate({0.0f, 0.0f, GetSpeed()});
        co_await NextPhysicsStep();
    }
}

engine::Sequence Player::MoveSpeedLerp() {
    while (!RampIsOver(GetSpeed(), defaultSpeed)) {
        SetSpeed(RampStep(GetSpeed(), defaultSpeed));
        co_await NextPhysicsStep();
    }
}

// Casts a ray ahead on each physics step and stretches the beam to the point it meets. The beam
// copies the character's width and height, so it shows the current shape on what lies ahead; with
// no hit or no character it is scaled to nothing.
engine::Sequence Player::Projection() {
    while (true) {
        const engine::Transform& transform = GetTransform();
        const auto hit = engine::Physics::RayCast(GetEngine(), transform.WorldPosition(), transform.Forward(),
                                                  PROJECTION_RANGE, PROJECTION_LAYER_MASK);
        engine::Transform* dummy = DummyTransform();
        if (hit && dummy != nullptr) {
            SetBeamScale({dummy->LocalScale().x, dummy->LocalScale().y, hit->distance});
        } else {
            SetBeamScale(glm::vec3(0.0f));
        }
        co_await NextPhysicsStep();
    }
}

void Player::SetBeamScale(const glm::vec3& scale) {
    if (engine::SceneObject* beam = projectionArea.Get()) beam->GetTransform().SetLocalScale(scale);
}

void Player::OnChangeDirection(core::EVENT_TYPE, engine::Component* sender, const core::DIRECTION& param) {
    if (sender == nullptr) return;
    const glm::vec3 runner = GetTransform().WorldPosition();
    const glm::vec3 corner = sender->GetTransform().WorldPosition();
    // Measured along the heading the runner still has, so this must come before `direction` is
    // overwritten: on z while running forward, on x otherwise. A corner further off than the
    // acceptance distance is ignored.
    const float offset = direction == core::DIRECTION::FORWARD ? runner.z - corner.z : runner.x - corner.x;
    if (std::abs(offset) > CORNER_ACCEPTANCE) return;
    direction = param;
    const float duration = TurnDuration(offset, GetSpeed(), GetEngine().FixedDeltaTime());
    // The yaw is absolute, not added to the present one. A heading along +x gives 90, one along -x
    // gives -90, and forward gives 0, so leaving a side stretch turns the runner straight again.
    const float yaw = core::Functions::GetCurrentDirection(direction).x * 90.0f;
    GetEngine().Tweens().Rotate(GetTransform(), {0.0f, yaw, 0.0f}, duration, engine::RotateMode::Shortest);
    // The corner is passed as a handle because it may be gone by the time the sequence resumes.
    StartSequence(CorrectCenter(duration, sender->Object().GetHandle()));
}

// Slides the runner onto the centre line of the new stretch, starting halfway through the turn.
// Each step covers a fixed share of the remaining distance, so the correction fades out smoothly.
// It would never quite reach zero, hence the threshold that ends it.
engine::Sequence Player::CorrectCenter(float delay, engine::Handle<engine::SceneObject> corner) {
    co_await Seconds(delay * 0.5f);
    while (true) {
        engine::SceneObject* target = corner.Get();
        if (target == nullptr) co_return;
        const glm::vec3 tr = target->GetTransform().WorldPosition();
        const glm::vec3 runner = GetTransform().WorldPosition();
        const bool sideways = direction == core::DIRECTION::LEFT || direction == core::DIRECTION::RIGHT;
        const float distance = sideways ? std::abs(tr.z - runner.z) : std::abs(tr.x - runner.x);
        if (distance < CENTRED_DISTANCE) {
            co_await NextPhysicsStep();
            co_return;
        }
        const float step = CENTRE_CORRECTION_RATE * distance;
        if (sideways) {
            // The runner's own x axis points to world -z at a yaw of 90 and to +z at -90.
            // Multiplying by the heading cancels that flip, so one comparison of z works for both
            // sides.
            const glm::vec3 axis = core::Functions::GetCurrentDirection(direction) * step;
            Translate(tr.z > runner.z ? -axis : axis);
        } else {
            Translate({tr.x > runner.x ? step : -step, 0.0f, 0.0f});
        }
        co_await NextPhysicsStep();
    }
}

void Player::OnPass(core::EVENT_TYPE, engine::Component* sender, const core::NoPayload&) {
    // The clip is chosen from the stack as it was before this pass; the stack is updated further
    // down, and not at all during a boost.
    core::GameSound::PlayClip(core::PassSoundClipName(passStack));
    core::Vibration::Vibrate(50);
    SetSpeed(SpeedAfterPass(GetSpeed(), maxSpeed, speedAdder));
    engine::Transform* dummy = DummyTransform();
    const glm::vec3 shape = dummy != nullptr ? dummy->LocalScale() : glm::vec3(1.0f);
    // Raised with the passed object as sender and the runner's present shape as data, so listeners
    // get both. Without a character the shape falls back to full size.
    core::EventManager::Raise<core::EVENT_TYPE::CREATE_EFFECT_POSITIVE>(sender, shape);
    if (isBoost) {
        core::EventManager::Raise<core::EVENT_TYPE::CREATE_EFFECT_EXPLOSION>(sender, shape);
        core::GameSound::Play(core::SOUND_TYPE::CHARACTER_DEAD);
    } else {
        passStack = PassStackAfterPass(passStack, false);
        core::EventManager::Raise<core::EVENT_TYPE::CREATE_POP_TEXT>(sender);
    }
}

void Player::OnBoost(core::EVENT_TYPE, engine::Component*, const core::NoPayload&) {
    if (hitFlag) return;
    core::GameSound::Play(core::SOUND_TYPE::GET_BOOST);
    passStack = 7;
    // A pickup during a boost restarts the timer. Left running, the earlier sequence would end the
    // new boost too soon.
    StopSequence(boost_);
    boost_ = StartSequence(Boost(0.0f));
}

void Player::SetEffectsPlaying(bool playing) {
    for (const auto& handle : {fireEffect, smokeEffect}) {
        engine::ParticleEmitter* effect = handle.Get();
        if (effect == nullptr) continue;
        if (playing) {
            effect->Play();
        } else {
            effect->Stop();
        }
    }
}

engine::Sequence Player::Boost(float delay) {
    // Set before the delay, so OnHit already ignores hits while a revived runner is waiting for
    // its boost.
    isBoost = true;
    co_await Seconds(delay);
    if (engine::SceneObject* collider = onBoostCollider.Get()) collider->SetActive(true);
    // The speed to return to afterwards. When a boost is restarted the current speed is the boost
    // speed, and the clamp limits what is carried over: with a maximum of 0.3 and a boost of 0.5,
    // the runner goes back to 0.3.
    const float last = std::clamp(GetSpeed(), 0.0f, maxSpeed);
    SetSpeed(boostSpeed);
    SetEffectsPlaying(true);
    co_await Seconds(boostTime);
    SetSpeed(last);
    SetEffectsPlaying(false);
    if (engine::SceneObject* collider = onBoostCollider.Get()) collider->SetActive(false);
    core::EventManager::Raise<core::EVENT_TYPE::ON_END_BOOST>(this);
    // Protection from hits lasts another half second after the speed has dropped.
    co_await Seconds(0.5f);
    isBoost = false;
}

void Player::OnHit(core::EVENT_TYPE, engine::Component*, const core::NoPayload&) {
    // Further hits during the push back are ignored, and so are hits during a boost.
    if (hitFlag || isBoost) return;
    core::GameSound::Play(core::SOUND_TYPE::CHARACTER_DEAD);
    passStack = 0;
    hitFlag = true;
    StartSequence(Hit());
    StopSequence(move_);
    StopSequence(projection_);
    core::EventManager::Raise<core::EVENT_TYPE::DEAD>(this);
    SetSwipeListening(false);
    if (Character* character = GetCharacter()) character->SetState(Character::STATE::DEAD);
    // Done after Projection is stopped, since a stopped sequence would leave the beam at its last
    // length.
    SetBeamScale(glm::vec3(0.0f));
}

// Pushes the runner back by a power looked up for each step until that is no longer positive. The
// same amount is taken off moveAmount, so progress stays in line with the position. The speed is
// reset first, so a revived runner sets off at the default speed without a new ramp.
engine::Sequence Player::Hit() {
    SetSpeed(defaultSpeed);
    for (int step = 0; HitPushPower(step) > 0.0f; ++step) {
        const float power = HitPushPower(step);
        Translate({0.0f, 0.0f, -power});
        moveAmount -= power;
        co_await NextPhysicsStep();
    }
    hitFlag = false;
}

void Player::OnRevive(core::EVENT_TYPE, engine::Component*, const core::NoPayload&) {
    SetSwipeListening(true);
    core::GameSound::Play(core::SOUND_TYPE::GET_BOOST);
    // Relies on OnHit having stopped the previous Move. Starting a second one beside it would move
    // the runner twice per step.
    move_ = StartSequence(Move(0.0f));
    StopSequence(boost_);
    boost_ = StartSequence(Boost(0.1f));
    if (Character* character = GetCharacter()) character->OnRevive();
    if (engine::Transform* dummy = DummyTransform())
        dummy->SetLocalPosition({0.0f, CHARACTER_OFFSET_Y, 0.0f});
}

void Player::OnFinish(core::EVENT_TYPE, engine::Component*, const core::NoPayload&) {
    SetSwipeListening(false);
    core::GameSound::Play(core::SOUND_TYPE::CHARACTER_GOAL);
    StopSequence(move_);
    StopSequence(projection_);
    // A boost left running would set the speed again in the middle of the slowdown in Finish.
    StopSequence(boost_);
    StartSequence(Finish());
    if (Character* character = GetCharacter()) character->SetState(Character::STATE::FINISH);
    if (engine::LightSource* light = crtLight.Get()) light->intensity = 0.33f;
}

engine::Sequence Player::Finish() {
    // A stopped Boost does not reach its own clean-up, so the fire and smoke are ended here.
    SetEffectsPlaying(false);
    // Move has been stopped, so this loop carries the runner forward while its speed shrinks and
    // its shape relaxes towards neutral. Both lose a fixed share per step: at a share of 0.1, a
    // speed of 0.2 becomes 0.18, then 0.162. Such a decay never reaches zero, so the loop ends at
    // a small stop speed.
    while (GetSpeed() > FINISH_STOP_SPEED) {
        SetDeformationAmount(GetDeformationAmount() * (1.0f - FINISH_SHAPE_LERP));
        SetSpeed(GetSpeed() * (1.0f - FINISH_SPEED_LERP));
        Translate({0.0f, 0.0f, GetSpeed()});
        co_await NextPhysicsStep();
    }
}

}  // namespace runner
