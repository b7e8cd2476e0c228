#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/events/event_payload.h"
#include "core/events/event_type.h"
#include "core/game_enums.h"
#include "engine/loop/sequence.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class LightSource;
class ParticleEmitter;
class SceneObject;
class Transform;
}  // namespace engine

namespace runner {

class Character;

// The runner: runs forward by itself, turns at corners, speeds up for every wall passed and during
// a boost, is pushed back by a hit and glides to a stop at the goal. Its shape, changed by vertical
// drags, is the scale of its character's root. It reacts to bus events only.
class Player : public engine::Component {
public:
    static constexpr float deformationFigure = 0.6f;

    // Set where the runner is assembled.
    std::shared_ptr<engine::Material> projectionMaterial;
    engine::Handle<engine::SceneObject> onBoostCollider;
    engine::Handle<engine::SceneObject> projectionArea;
    engine::Handle<engine::ParticleEmitter> moveEffect;
    engine::Handle<engine::ParticleEmitter> fireEffect;
    engine::Handle<engine::ParticleEmitter> smokeEffect;
    engine::Handle<engine::LightSource> crtLight;
    // Character template names, indexed by skin number.
    std::vector<std::string> characterList;

    bool hitFlag = false;
    bool isBoost = false;
    core::DIRECTION direction = core::DIRECTION::FORWARD;
    float moveAmount = 0.0f;
    float defaultSpeed = 0.15f;
    float maxSpeed = 0.27f;
    float boostSpeed = 0.35f;
    float speedAdder = 0.015f;
    float boostTime = 0.0f;
    int passStack = 0;

    // Setting the speed also sets the trail's emission, which shows only above the cruising speed.
    float GetSpeed() const { return _speed; }
    void SetSpeed(float value);
    float GetDeformationAmount() const { return _deformationAmount; }
    // Clamps to -1..1 and reshapes the character's root.
    void SetDeformationAmount(float value);

    Character* GetCharacter() const;
    engine::Transform* DummyTransform() const;

    // Replaces the character with the selected skin's.
    void SetCharacter();

    void OnChangeDirection(core::EVENT_TYPE eventType, engine::Component* sender,
                           const core::DIRECTION& param);
    void OnSwipeInput(core::EVENT_TYPE eventType, engine::Component* sender, const glm::vec2& param);
    void OnHit(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);
    void OnPass(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);
    void OnBoost(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);
    void OnFinish(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);
    void OnGameStart(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);
    void OnRevive(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);
    void OnChangeSkin(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);

    void OnCreated() override;
    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    engine::Sequence Move(float delay);
    engine::Sequence MoveSpeedLerp();
    engine::Sequence Projection();
    engine::Sequence CorrectCenter(float delay, engine::Handle<engine::SceneObject> corner);
    engine::Sequence Boost(float delay);
    engine::Sequence Hit();
    engine::Sequence Finish();

    void SetBeamScale(const glm::vec3& scale);
    void SetEffectsPlaying(bool playing);
    void SetSwipeListening(bool listening);
    // Moves the runner along its own axes (forward is +z).
    void Translate(const glm::vec3& local);

    float _speed = 0.0f;
    float _deformationAmount = 0.0f;
    engine::Handle<engine::Component> character_;
    engine::SequenceHandle move_;
    engine::SequenceHandle projection_;
    engine::SequenceHandle boost_;
    bool swipeListening_ = false;
};

// Layer mask of the surfaces the beam reaches (layer 9 only).
inline constexpr unsigned PROJECTION_LAYER_MASK = 512;
inline constexpr float PROJECTION_RANGE = 50.0f;
// Where every level's runner starts.
inline constexpr float RUNNER_START_HEIGHT = 0.58f;
// The character's root sits this far below the runner's centre.
inline constexpr float CHARACTER_OFFSET_Y = -0.1f;

}  // namespace runner
