#pragma once

#include <glm/vec3.hpp>

#include "core/events/event_payload.h"
#include "core/events/event_type.h"
#include "engine/loop/sequence.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class CameraView;
class SceneObject;
}  // namespace engine

namespace runner {

class Player;

// Drives the main camera through a level: a framing shot of the waiting runner, a glide to the
// chase position when the run starts, a chase that rides with the runner and widens the view with
// speed, and an orbit at the goal. Radial blur is on while a boost lasts.
class CameraController : public engine::Component {
public:
    // The chase offset from the runner.
    static constexpr glm::vec3 trackFocusVector{2.8f, 3.0f, -9.7f};

    engine::Handle<engine::SceneObject> trackTarget;
    glm::vec3 focusModifier{7.5f, 4.2f, -7.0f};

    void OnPlayerGenerated(core::EVENT_TYPE eventType, engine::Component* sender,
                           const core::NoPayload& param);
    void OnStartGame(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);
    void OnEndGame(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);
    void OnBoost(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);
    void OnEndBoost(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);

    void OnCreated() override;
    void OnDestroyed() override;

    // The point the camera keeps its eyes on: one unit above the runner.
    static glm::vec3 LookTarget(const glm::vec3& runner) { return runner + glm::vec3(0.0f, 1.0f, 0.0f); }
    // Field of view the chase tends to at a runner speed, for the raw cruising speed `reference`.
    static float ChaseFieldOfView(float reference, float speed);

private:
    engine::Sequence MoveFocus(glm::vec3 trackVector);
    engine::Sequence StartTrakcing();
    engine::Sequence RotateAround();

    engine::CameraView* View() const;
    void SetBlur(bool on);
    // Eases the camera's rotation towards looking at the runner.
    void TurnTowardsTarget(const glm::vec3& runner, float factor);
    float RunnerSpeed() const;

    engine::SequenceHandle tracking_;
};

}  // namespace runner
