#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"
#include "engine/world/world_context.h"

namespace engine {

// Makes its object a rigid body moved by the simulation (unless kinematic or frozen on every axis,
// when the object's transform drives it). The BoxVolumes on the object and below it are its shape.
// Settings may be changed at any time; they reach the physics world at once while active.
class PhysicsBody : public Component {
public:
    PhysicsBody() = default;

    void SetMass(float mass);
    float Mass() const { return desc_.mass; }
    void SetUseGravity(bool useGravity);
    bool UseGravity() const { return desc_.useGravity; }
    void SetKinematic(bool kinematic);
    bool IsKinematic() const { return desc_.kinematic; }
    void SetConstraints(Constraints constraints);
    Constraints GetConstraints() const { return desc_.constraints; }
    void SetAllowSleep(bool allowSleep);
    // Lets the body pause where no camera can see it (see PhysicsWorld::SetPauseUnseen).
    void SetPauseUnseen(bool pauseUnseen);
    void SetDamping(float linear, float angular);

    void SetVelocity(glm::vec3 velocity);
    glm::vec3 Velocity() const;
    void SetAngularVelocity(glm::vec3 angularVelocity);
    glm::vec3 AngularVelocity() const;
    // Instant changes of momentum; ignored while driven or inactive.
    void AddImpulse(glm::vec3 impulse);
    void AddTorqueImpulse(glm::vec3 torqueImpulse);

    bool IsSleeping() const;
    void WakeUp();
    // Stops the body where it is until something wakes it (see PhysicsWorld::Sleep).
    void Sleep();
    // Lets the body sleep as soon as it and what it touches are slow (see PhysicsWorld::LetSleep).
    void LetSleep();
    // The physics world's id while active; null otherwise.
    BodyId Id() const { return id_; }

    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    friend class WorldContext;

    void Release();
    // Lets every volume at and below this object re-read its body.
    void RefreshVolumes();

    BodyDesc desc_;
    BodyId id_;
    WorldMembership world_;
    int slot_ = -1;
};

}  // namespace engine
