/*
 * Mirrors a scene object as a body in the physics world. desc_ holds the settings while no body
 * exists; OnActivated builds the body from it, and Release, shared by deactivation and
 * destruction, takes it down. A non-null id_ marks the time between the two, and both ends make
 * the volumes below re-read their body.
 */
#include "engine/world/physics_body.h"

#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/world/box_volume.h"

namespace engine {

void PhysicsBody::SetMass(float mass) {
    desc_.mass = mass;
    // id_ is set only after the world is joined, so the setters use world_.Get() without a null
    // check once id_ is not null.
    if (!id_.IsNull()) world_.Get()->Physics().SetMass(id_, mass);
}

void PhysicsBody::SetUseGravity(bool useGravity) {
    desc_.useGravity = useGravity;
    if (!id_.IsNull()) world_.Get()->Physics().SetUseGravity(id_, useGravity);
}

void PhysicsBody::SetKinematic(bool kinematic) {
    desc_.kinematic = kinematic;
    if (!id_.IsNull()) world_.Get()->Physics().SetKinematic(id_, kinematic);
}

void PhysicsBody::SetConstraints(Constraints constraints) {
    desc_.constraints = constraints;
    if (!id_.IsNull()) world_.Get()->Physics().SetConstraints(id_, constraints);
}

void PhysicsBody::SetAllowSleep(bool allowSleep) {
    desc_.allowSleep = allowSleep;
    if (!id_.IsNull()) world_.Get()->Physics().SetAllowSleep(id_, allowSleep);
}

void PhysicsBody::SetPauseUnseen(bool pauseUnseen) {
    desc_.pauseUnseen = pauseUnseen;
    if (!id_.IsNull()) world_.Get()->Physics().SetPauseUnseen(id_, pauseUnseen);
}

void PhysicsBody::SetDamping(float linear, float angular) {
    // Bullet takes damping at creation only; it applies from the next activation.
    desc_.linearDamping = linear;
    desc_.angularDamping = angular;
}

void PhysicsBody::SetVelocity(glm::vec3 velocity) {
    // Unlike the settings above, a velocity is kept in desc_ only while there is no body;
    // afterwards the simulation owns it.
    if (id_.IsNull()) {
        desc_.velocity = velocity;
        return;
    }
    world_.Get()->Physics().SetVelocity(id_, velocity);
}

glm::vec3 PhysicsBody::Velocity() const {
    // Release does not copy the simulated velocity back, so a body deactivated while moving at 5
    // reads zero until a new velocity is set.
    return id_.IsNull() ? desc_.velocity : world_.Get()->Physics().GetVelocity(id_);
}

void PhysicsBody::SetAngularVelocity(glm::vec3 angularVelocity) {
    if (id_.IsNull()) {
        desc_.angularVelocity = angularVelocity;
        return;
    }
    world_.Get()->Physics().SetAngularVelocity(id_, angularVelocity);
}

glm::vec3 PhysicsBody::AngularVelocity() const {
    return id_.IsNull() ? desc_.angularVelocity : world_.Get()->Physics().GetAngularVelocity(id_);
}

void PhysicsBody::AddImpulse(glm::vec3 impulse) {
    if (!id_.IsNull()) world_.Get()->Physics().AddImpulse(id_, impulse);
}

void PhysicsBody::AddTorqueImpulse(glm::vec3 torqueImpulse) {
    if (!id_.IsNull()) world_.Get()->Physics().AddTorqueImpulse(id_, torqueImpulse);
}

bool PhysicsBody::IsSleeping() const {
    return !id_.IsNull() && world_.Get()->Physics().IsSleeping(id_);
}

void PhysicsBody::WakeUp() {
    if (!id_.IsNull()) world_.Get()->Physics().WakeUp(id_);
}

void PhysicsBody::Sleep() {
    if (!id_.IsNull()) world_.Get()->Physics().Sleep(id_);
}

void PhysicsBody::LetSleep() {
    if (!id_.IsNull()) world_.Get()->Physics().LetSleep(id_);
}

void PhysicsBody::OnActivated() {
    WorldContext& context = world_.Join(GetEngine());
    const Transform& transform = GetTransform();
    // The pose goes into a copy, leaving desc_ with settings only; each activation reads the
    // transform afresh.
    BodyDesc desc = desc_;
    desc.position = transform.WorldPosition();
    desc.rotation = transform.WorldRotation();
    id_ = context.Physics().CreateBody(desc);
    // A velocity set while inactive is a start velocity, used once.
    desc_.velocity = glm::vec3(0.0f);
    desc_.angularVelocity = glm::vec3(0.0f);
    context.BindBody(id_, *this);
    // A slot that is already held is not added again, which keeps Watch paired with the single
    // Unwatch in Release.
    if (slot_ < 0) {
        context.Bodies().Add(*this, slot_);
        GetTransform().Watch();
    }
    context.ReserveSyncRoom();
    // Must follow the assignment of id_, so that the volumes find the new body when they look for
    // it.
    RefreshVolumes();
}

void PhysicsBody::OnDeactivated() {
    Release();
}

void PhysicsBody::OnDestroyed() {
    Release();
}

void PhysicsBody::Release() {
    WorldContext* context = world_.Get();
    // Makes a second call harmless: when destruction follows deactivation, id_ is already null and
    // nothing is released twice.
    if (context == nullptr || id_.IsNull()) return;
    if (slot_ >= 0) {
        context->Bodies().Remove(slot_);
        GetTransform().Unwatch();
    }
    // Unbound while the id still names a living body; RemoveBody ends that.
    context->UnbindBody(id_);
    // Its volumes stay in the world as static ones until they re-read their body.
    context->Physics().RemoveBody(id_);
    // Cleared before the refresh, or the volumes could pick up the id of the body just removed.
    id_ = {};
    RefreshVolumes();
}

void PhysicsBody::RefreshVolumes() {
    std::vector<BoxVolume*> volumes;
    // Inactive volumes are included because each one stores a body id of its own, which would
    // otherwise go stale.
    Object().GetComponentsInChildren(volumes, /*includeInactive=*/true);
    for (BoxVolume* volume : volumes) volume->RefreshBody();
}

}  // namespace engine
