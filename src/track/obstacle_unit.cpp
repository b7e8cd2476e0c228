#include "track/obstacle_unit.h"

#include <glm/geometric.hpp>

#include "core/events/event_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace track {

void ObstacleUnit::OnCreated() {
    if (engine::PhysicsBody* body = GetComponent<engine::PhysicsBody>())
        rigidBody_ = engine::Handle<engine::PhysicsBody>(*body);
}

void ObstacleUnit::OnDeactivated() {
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
    if (body != nullptr) body->SetConstraints(engine::Constraints::None);
    EventManager::Raise(EVENT_TYPE::ON_PLAYER_HIT, this);
    // A listener may have taken the wall away.
    body = rigidBody_.Get();
    if (body == nullptr || !body->IsActiveAndEnabled()) return;
    body->AddImpulse(kick->impulse);
    body->AddTorqueImpulse(kick->torqueImpulse);
    const glm::vec3 spin = body->AngularVelocity();
    const float speed = glm::length(spin);
    if (speed > MAX_ANGULAR_SPEED) body->SetAngularVelocity(spin * (MAX_ANGULAR_SPEED / speed));
}

}  // namespace track
