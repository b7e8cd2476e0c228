#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

using bullet::ToBt;

namespace {

// Room around a body's bounds for the viewpoint moving or turning in the step after the check,
// and for the camera's near plane.
constexpr btScalar VIEW_SLACK = 2.0f;

}  // namespace

void PhysicsWorld::SetPauseUnseen(BodyId id, bool pauseUnseen) {
    BodyRecord* b = impl_->bodies.Get(id);
    if (!b || b->pauseUnseen == pauseUnseen) return;
    b->pauseUnseen = pauseUnseen;
    if (pauseUnseen || !b->paused) return;
    for (const PausedBody& paused : impl_->paused) {
        if (paused.body == id) Impl::Resume(*b, paused);
    }
}

bool PhysicsWorld::IsPaused(BodyId id) const {
    const BodyRecord* b = impl_->bodies.Get(id);
    return b && b->paused && !b->rigid->isActive();
}

void PhysicsWorld::SetViewpoints(std::span<const Viewpoint> viewpoints) {
    impl_->viewpoints.assign(viewpoints.begin(), viewpoints.end());
}

bool PhysicsWorld::Impl::Seen(const btRigidBody& rigid, ViewBounds& bounds) const {
    const btBroadphaseProxy* proxy = rigid.getBroadphaseHandle();
    if (proxy == nullptr || !bullet::HasSolids(rigid)) return true;
    bounds.centre = (proxy->m_aabbMin + proxy->m_aabbMax) * btScalar(0.5);
    bounds.radius = (proxy->m_aabbMax - proxy->m_aabbMin).length() * btScalar(0.5) + VIEW_SLACK;
    return Seen(bounds);
}

bool PhysicsWorld::Impl::Seen(const ViewBounds& bounds) const {
    for (const Viewpoint& view : viewpoints) {
        const btVector3 away = bounds.centre - ToBt(view.position);
        if (away.dot(ToBt(view.forward)) < -bounds.radius) continue;
        const btScalar within = view.reach + bounds.radius;
        if (away.length2() > within * within) continue;
        return true;
    }
    return false;
}

void PhysicsWorld::Impl::Resume(BodyRecord& b, const PausedBody& paused) {
    b.paused = false;
    btRigidBody& rigid = *b.rigid;
    rigid.setLinearVelocity(paused.velocity);
    rigid.setAngularVelocity(paused.angularVelocity);
    rigid.activate(true);
    rigid.setActivationState(paused.activation);
    rigid.setDeactivationTime(paused.deactivationTime);
}

void PhysicsWorld::Impl::PauseUnseen() {
    // A paused body goes on once it could be seen. One woken by the caller or by a body landing on
    // it goes on as any woken body does; one put to sleep, taken out or changed is no longer paused.
    std::erase_if(paused, [&](const PausedBody& entry) {
        BodyRecord* b = bodies.Get(entry.body);
        if (b == nullptr || !b->paused) return true;
        if (b->rigid->isActive() || !b->pauseUnseen) {
            b->paused = false;
            return true;
        }
        if (viewpoints.empty() || !Seen(entry.bounds)) return false;
        Resume(*b, entry);
        return true;
    });
    if (viewpoints.empty()) return;
    for (std::uint32_t slot : simulated) {
        BodyRecord& b = bodies.At(slot);
        if (!b.pauseUnseen || b.paused) continue;
        btRigidBody& rigid = *b.rigid;
        const int activation = rigid.getActivationState();
        if (!rigid.isActive() || activation == DISABLE_DEACTIVATION) continue;
        PausedBody entry;
        if (Seen(rigid, entry.bounds)) continue;
        // Bullet puts an island to sleep when none of its bodies is marked active, and this step
        // zeroes the velocities of those it put to sleep.
        entry.body = bodies.IdAt(slot);
        entry.velocity = rigid.getLinearVelocity();
        entry.angularVelocity = rigid.getAngularVelocity();
        entry.activation = activation;
        entry.deactivationTime = rigid.getDeactivationTime();
        rigid.setActivationState(WANTS_DEACTIVATION);
        pausing.push_back(entry);
    }
}

void PhysicsWorld::Impl::SettlePauses() {
    for (const PausedBody& entry : pausing) {
        BodyRecord& b = bodies.At(entry.body.index);
        btRigidBody& rigid = *b.rigid;
        if (rigid.getActivationState() == ISLAND_SLEEPING) {
            b.paused = true;
            paused.push_back(entry);
            continue;
        }
        // Its island held a body that can be seen, so it moved as if never offered. Bullet leaves
        // a body marked wanting sleep once it is: undo what the offer would make of a slow one.
        if (entry.activation == ACTIVE_TAG && rigid.getActivationState() == WANTS_DEACTIVATION &&
            rigid.getDeactivationTime() <= gDeactivationTime)
            rigid.setActivationState(ACTIVE_TAG);
    }
    pausing.clear();
}

}  // namespace engine
