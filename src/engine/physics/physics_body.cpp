/*
 * Creates, removes and steers rigid bodies through handles; a call whose handle finds no record
 * changes nothing or returns a neutral value. Each body pairs a record, which holds the wanted
 * settings and pose, with a Bullet body. Pose changes are only stored and marked dirty, and reach
 * Bullet at the next Flush, which Step and RayCast run first. Velocities and impulses go straight
 * to the Bullet body and are taken only in Dynamic mode, while changed flags pass through
 * Configure.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

using bullet::ToBt;
using bullet::ToGlm;

namespace {

// Bullet misbehaves with massless simulated bodies; a tiny mass keeps the ratios sane.
constexpr float MIN_MASS = 1e-4f;

}  // namespace

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    BodyRecord record;
    // A mass of 0 or below becomes 1e-4, while NaN or infinity becomes 1.
    record.mass = std::isfinite(desc.mass) ? std::max(desc.mass, MIN_MASS) : 1.0f;
    record.useGravity = desc.useGravity;
    record.kinematic = desc.kinematic;
    record.allowSleep = desc.allowSleep;
    record.pauseUnseen = desc.pauseUnseen;
    record.constraints = desc.constraints;
    record.linearDamping = desc.linearDamping;
    record.angularDamping = desc.angularDamping;
    // One bad part rejects both, so the body never gets a position without its rotation; the
    // record's default pose stays instead.
    if (bullet::Usable(desc.position) && bullet::Usable(desc.rotation)) {
        record.pose = Pose{desc.position, glm::normalize(desc.rotation)};
    }
    record.compound = std::make_unique<btCompoundShape>();
    // Without a motion state the world transform itself carries the pose, which is what ReadBack
    // reads after a step. The body holds a bare pointer to the compound, so the record has to own
    // both.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, record.compound.get());
    info.m_startWorldTransform = ToTransform(record.pose);
    info.m_friction = FRICTION;
    record.rigid = std::make_unique<btRigidBody>(info);
    if (bullet::Usable(desc.velocity)) record.rigid->setLinearVelocity(ToBt(desc.velocity));
    if (bullet::Usable(desc.angularVelocity)) record.rigid->setAngularVelocity(ToBt(desc.angularVelocity));

    // The slot is known only after Add, and the record has been moved into the pool, so the rest
    // works on the pooled one.
    const BodyId id = impl_->bodies.Add(std::move(record));
    BodyRecord& b = impl_->bodies.At(id.index);
    // Ray casts and trigger collection get from a Bullet object back to its record through these
    // two indices, so they must match the slot and kind.
    b.rigid->setUserIndex(static_cast<int>(id.index));
    b.rigid->setUserIndex2(static_cast<int>(ObjectKind::Body));
    impl_->Configure(id.index);
    // Flush also adds a body that is not yet in the world, so a new one takes part from the next
    // flush.
    impl_->MarkDirty(id.index);
    return id;
}

void PhysicsWorld::RemoveBody(BodyId id) {
    BodyRecord* b = impl_->bodies.Get(id);
    if (!b) return;
    // A copy, because the last loop still needs the slots after Remove has ended the record.
    const std::vector<std::uint32_t> attached = b->volumes;
    // The world keeps a bare pointer, so the body has to leave it before its record goes.
    if (b->rigid->isInWorld()) impl_->world->removeRigidBody(b->rigid.get());
    for (std::uint32_t slot : attached) {
        // The volume keeps its last world transform, which the step keeps current for moved bodies.
        impl_->Unplace(slot);
        // Slot 0 is never used and means no body. Clearing it between Unplace and Place lets the
        // volume be taken out as attached and put back as static.
        impl_->volumes.At(slot).body = 0;
    }
    // ReadBack looks up simulated slots without checking that they are alive, so none may outlast
    // its body.
    std::erase(impl_->simulated, id.index);
    std::erase(impl_->dirtyBodies, id.index);
    std::erase(impl_->moved, id);
    impl_->bodies.Remove(id);
    for (std::uint32_t slot : attached) impl_->Place(slot);
}

bool PhysicsWorld::Contains(BodyId id) const {
    return impl_->bodies.Get(id) != nullptr;
}

void PhysicsWorld::SetTransform(BodyId id, glm::vec3 position, glm::quat rotation) {
    BodyRecord* b = impl_->bodies.Get(id);
    if (!b || !bullet::Usable(position) || !bullet::Usable(rotation)) return;
    // Skipping an unchanged pose also avoids waking the body, which a flushed pose does unless it
    // is Frozen. The stored pose is left alone, so tiny moves add up until they count.
    if (bullet::NearlyEqual(position, b->pose.position) && bullet::NearlyEqual(rotation, b->pose.rotation))
        return;
    b->pose = Pose{position, glm::normalize(rotation)};
    b->poseDirty = true;
    impl_->MarkDirty(id.index);
}

std::optional<Pose> PhysicsWorld::GetPose(BodyId id) const {
    const BodyRecord* b = impl_->bodies.Get(id);
    if (!b) return std::nullopt;
    // This is the record's pose: a SetTransform shows at once, simulated motion only after
    // ReadBack.
    return b->pose;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    BodyRecord* b = impl_->bodies.Get(id);
    if (!b || !std::isfinite(mass)) return;
    b->mass = std::max(mass, MIN_MASS);
    impl_->UpdateMass(*b);
    if (b->mode == BodyMode::Dynamic) b->rigid->activate(true);
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    BodyRecord* b = impl_->bodies.Get(id);
    if (!b || b->useGravity == useGravity) return;
    b->useGravity = useGravity;
    impl_->Configure(id.index);
}

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
    BodyRecord* b = impl_->bodies.Get(id);
    if (!b || b->kinematic == kinematic) return;
    b->kinematic = kinematic;
    impl_->Configure(id.index);
}

void PhysicsWorld::SetAllowSleep(BodyId id, bool allowSleep) {
    BodyRecord* b = impl_->bodies.Get(id);
    if (!b || b->allowSleep == allowSleep) return;
    b->allowSleep = allowSleep;
    impl_->Configure(id.index);
}

void PhysicsWorld::SetConstraints(BodyId id, Constraints constraints) {
    BodyRecord* b = impl_->bodies.Get(id);
    if (!b || b->constraints == constraints) return;
    b->constraints = constraints;
    impl_->Configure(id.index);
}

Constraints PhysicsWorld::GetConstraints(BodyId id) const {
    const BodyRecord* b = impl_->bodies.Get(id);
    return b ? b->constraints : Constraints::None;
}

bool PhysicsWorld::IsDriven(BodyId id) const {
    const BodyRecord* b = impl_->bodies.Get(id);
    return b && b->mode != BodyMode::Dynamic;
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
    const BodyRecord* b = impl_->bodies.Get(id);
    // Bullet also reports a body with disabled simulation as inactive, not just one whose island
    // sleeps.
    return b && !b->rigid->isActive();
}

void PhysicsWorld::WakeUp(BodyId id) {
    BodyRecord* b = impl_->bodies.Get(id);
    if (b && b->mode != BodyMode::Frozen) b->rigid->activate(true);
}

void PhysicsWorld::Sleep(BodyId id) {
    BodyRecord* b = impl_->bodies.Get(id);
    // A body told never to sleep keeps that: Bullet would also forget it once woken.
    if (!b || b->mode != BodyMode::Dynamic || !b->allowSleep) return;
    b->paused = false;
    // Forcing the state leaves velocities as they are, so without this the body would resume its
    // old motion on waking.
    b->rigid->setLinearVelocity(btVector3(0, 0, 0));
    b->rigid->setAngularVelocity(btVector3(0, 0, 0));
    // The plain setter refuses to leave Bullet's states that disable deactivation or simulation;
    // the forced one does not.
    b->rigid->forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::LetSleep(BodyId id) {
    BodyRecord* b = impl_->bodies.Get(id);
    if (!b || b->mode != BodyMode::Dynamic || !b->allowSleep || !b->rigid->isActive()) return;
    // Bullet counts a body's time below its sleeping speeds; past gDeactivationTime the body wants
    // to sleep, and its island sleeps once every body in it does.
    b->rigid->setDeactivationTime(gDeactivationTime);
}

void PhysicsWorld::SetVelocity(BodyId id, glm::vec3 velocity) {
    BodyRecord* b = impl_->bodies.Get(id);
    if (!b || b->mode != BodyMode::Dynamic || !bullet::Usable(velocity)) return;
    // Axes with a zero factor drop out: (3, 4, 0) with factor (1, 0, 1) gives (3, 0, 0). Bullet's
    // setter does not apply the factor itself.
    b->rigid->setLinearVelocity(ToBt(velocity) * b->rigid->getLinearFactor());
    b->rigid->activate(true);
}

glm::vec3 PhysicsWorld::GetVelocity(BodyId id) const {
    const BodyRecord* b = impl_->bodies.Get(id);
    return b ? ToGlm(b->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyId id, glm::vec3 angularVelocity) {
    BodyRecord* b = impl_->bodies.Get(id);
    if (!b || b->mode != BodyMode::Dynamic || !bullet::Usable(angularVelocity)) return;
    b->rigid->setAngularVelocity(ToBt(angularVelocity) * b->rigid->getAngularFactor());
    b->rigid->activate(true);
}

glm::vec3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
    const BodyRecord* b = impl_->bodies.Get(id);
    return b ? ToGlm(b->rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::AddImpulse(BodyId id, glm::vec3 impulse) {
    BodyRecord* b = impl_->bodies.Get(id);
    if (!b || b->mode != BodyMode::Dynamic || !bullet::Usable(impulse)) return;
    // Bullet applies the inverse mass and linear factor here: an impulse of 6 on a mass of 2 adds
    // 3 to the speed along a free axis.
    b->rigid->applyCentralImpulse(ToBt(impulse));
    b->rigid->activate(true);
}

void PhysicsWorld::AddTorqueImpulse(BodyId id, glm::vec3 torqueImpulse) {
    BodyRecord* b = impl_->bodies.Get(id);
    if (!b || b->mode != BodyMode::Dynamic || !bullet::Usable(torqueImpulse)) return;
    // The change in spin depends on the body's inertia in its current orientation, and Bullet
    // applies the angular factor itself.
    b->rigid->applyTorqueImpulse(ToBt(torqueImpulse));
    b->rigid->activate(true);
}

}  // namespace engine
