/*
 * Keeps volume and body records in slot pools and mirrors them into a Bullet world, where a
 * record's slot, stored in the collision object's user index, leads the pair filter back to it. An
 * edit that changes how a volume collides takes it out with Unplace, alters the record and puts it
 * back with Place, so that Bullet forms its pairs again under the new values. Solid volumes of a
 * body go into its compound shape, while static volumes and triggers get their own collision
 * object. Changes to a body's volumes only queue the body through MarkDirty, and the next flush
 * applies them.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cassert>

#include "engine/physics/physics_world_impl.h"
#include "engine/physics/steady_world.h"

namespace engine {

using bullet::ToBt;
using bullet::ToGlm;

// The centre is scaled, then rotated, then offset: with localPosition (1,0,0), no rotation, scale
// 2 and centre (0,0.5,0) the origin is (1,1,0). The scale itself is not in the transform because
// the box's half extents carry it. Whoever changes the centre, scale or local placement must call
// ForgetBoxLocal, or the old result is returned.
const btTransform& VolumeRecord::BoxLocal() const {
    if (!boxLocalKnown) {
        boxLocal = btTransform(ToBt(localRotation), ToBt(localPosition + localRotation * (scale * center)));
        boxLocalKnown = true;
    }
    return boxLocal;
}

// Kinematic wins over a full freeze, so a body with both is moved as a kinematic one. A partial
// freeze leaves the body dynamic and is enforced through its linear and angular factors.
BodyMode ModeOf(const BodyRecord& body) {
    if (body.kinematic) return BodyMode::Kinematic;
    if (body.constraints == Constraints::FreezeAll) return BodyMode::Frozen;
    return BodyMode::Dynamic;
}

btTransform ToTransform(const Pose& pose) {
    return btTransform(ToBt(pose.rotation), ToBt(pose.position));
}

// Bullet asks this when it forms a pair and then keeps the pair while the bounds overlap. A change
// to anything read here, such as the mode, trigger flag or layer, therefore takes effect on
// existing pairs only once the object is removed and added again.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    return PhysicsWorld::Impl::PairMatters(world_.Classify(*a), world_.Classify(*b)) &&
           !world_.PairIgnored(*a, *b);
}

// A body is ignored only if every solid volume in its compound is on an ignored layer. With layers
// 1 and 2 ignored, a body with boxes on 1 and 2 is skipped, but one more box on layer 3 makes the
// whole body count. A body without solids falls through to true.
bool PhysicsWorld::Impl::Ignores(const VolumeRecord& trigger, const btCollisionObject& other) const {
    if (!trigger.trigger || trigger.ignoredLayers == 0) return false;
    const auto slot = static_cast<std::uint32_t>(other.getUserIndex());
    if (static_cast<ObjectKind>(other.getUserIndex2()) == ObjectKind::Volume)
        return (trigger.ignoredLayers & LayerBit(volumes.At(slot).layer)) != 0;
    for (std::uint32_t child : bodies.At(slot).volumes) {
        const VolumeRecord& v = volumes.At(child);
        // The body's own triggers are passed over: they have separate collision objects and are
        // judged as pairs of their own.
        if (v.inCompound && (trigger.ignoredLayers & LayerBit(v.layer)) == 0) return false;
    }
    return true;
}

bool PhysicsWorld::Impl::PairIgnored(const btCollisionObject& a, const btCollisionObject& b) const {
    const auto volumeOf = [&](const btCollisionObject& object) -> const VolumeRecord* {
        if (static_cast<ObjectKind>(object.getUserIndex2()) != ObjectKind::Volume) return nullptr;
        return &volumes.At(static_cast<std::uint32_t>(object.getUserIndex()));
    };
    const VolumeRecord* va = volumeOf(a);
    const VolumeRecord* vb = volumeOf(b);
    // Between two triggers, one of them ignoring the other is enough to drop the pair.
    return (va != nullptr && Ignores(*va, b)) || (vb != nullptr && Ignores(*vb, a));
}

bool PairDispatcher::needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) {
    // Place gives triggers CF_NO_CONTACT_RESPONSE, which is what this tests. The pair still stays
    // in the broadphase cache, so its overlap can be found there without contacts being generated.
    if (!body0->hasContactResponse() || !body1->hasContactResponse()) return false;
    return btCollisionDispatcher::needsCollision(body0, body1);
}

PhysicsWorld::Impl::Impl() {
    // Bullet's default pools hold 4096 contact manifolds and as many pair algorithms (about 4 MiB);
    // a level keeps a few dozen of each, a few hundred when a big wall has just burst. Beyond the
    // pools Bullet takes memory from the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = CONTACT_POOL_SIZE;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = CONTACT_POOL_SIZE;
    config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<PairDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    // Knocked-out blocks far from the runner are put to sleep: that must not change how the blocks
    // the runner is among settle, so the world's islands and contact order depend on them alone.
    world =
        std::make_unique<SteadyDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(ToBt(gravity));
    // Resting objects keep their broadphase entries untouched; moved ones are updated where they move.
    world->setForceUpdateAllAabbs(false);
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
}

// Members are destroyed in reverse order of declaration, so the pools, declared after the world,
// would free their objects while the world still held raw pointers to them.
PhysicsWorld::Impl::~Impl() {
    // Bullet's world touches every object still in it when it goes, so take them out first.
    volumes.ForEach([&](std::uint32_t, VolumeRecord& v) {
        if (v.object) world->removeCollisionObject(v.object.get());
    });
    bodies.ForEach([&](std::uint32_t, BodyRecord& b) {
        // A new body joins the world only at a flush, so one may still be outside it here.
        if (b.rigid->isInWorld()) world->removeRigidBody(b.rigid.get());
    });
}

// Body slot 0 means "no body" throughout, which is how the pair tests tell static volumes from
// attached ones. A solid volume with its own object is static, so dynamic stays false for it.
ObjectInfo PhysicsWorld::Impl::Classify(const btCollisionObject& object) const {
    ObjectInfo info;
    const auto slot = static_cast<std::uint32_t>(object.getUserIndex());
    if (static_cast<ObjectKind>(object.getUserIndex2()) == ObjectKind::Volume) {
        const VolumeRecord& v = volumes.At(slot);
        info.trigger = v.trigger;
        info.solid = !v.trigger;
        info.body = v.body;
    } else {
        const BodyRecord& b = bodies.At(slot);
        info.solid = b.compound->getNumChildShapes() > 0;
        info.dynamic = b.mode == BodyMode::Dynamic;
        info.body = slot;
    }
    return info;
}

// A static trigger against a static wall has body 0 on both sides and is refused. The same trigger
// against a solid body in slot 3 passes, and so does a trigger of body 3 against the wall.
bool PhysicsWorld::Impl::TriggerPairMatters(const ObjectInfo& a, const ObjectInfo& b) {
    if (a.body != 0 && a.body == b.body) return false;
    return (a.trigger || b.trigger) && (a.body != 0 || b.body != 0) && (a.trigger || a.solid) &&
           (b.trigger || b.solid);
}

bool PhysicsWorld::Impl::PairMatters(const ObjectInfo& a, const ObjectInfo& b) {
    if (a.body != 0 && a.body == b.body) return false;
    if (a.trigger || b.trigger) return TriggerPairMatters(a, b);
    // Contacts need something the solver can move: a kinematic body against a frozen one gives no
    // pair, either of them against a dynamic one does.
    return a.solid && b.solid && (a.dynamic || b.dynamic);
}

// A bare box is centred on the body's origin, so one offset by (0,0.5,0) or turned on the body
// must stay in the compound. The box returned belongs to its VolumeRecord, so the body must let go
// of it before that volume goes.
btCollisionShape* PhysicsWorld::Impl::ShapeFor(const BodyRecord& b) const {
    if (b.compound->getNumChildShapes() != 1) return b.compound.get();
    const btTransform& local = b.compound->getChildTransform(0);
    const bool centred = local.getOrigin().fuzzyZero() &&
                         bullet::NearlyEqual(ToGlm(local.getRotation()), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return centred ? b.compound->getChildShape(0) : b.compound.get();
}

// Expresses the volume's world placement in the body's frame. For a body at (2,0,0) turned 90
// degrees about Y, a volume at (2,0,1) gets localPosition (-1,0,0). Uses the body's pose as
// recorded now, which also settles a pending localDirty.
void PhysicsWorld::Impl::DeriveLocal(VolumeRecord& v, const BodyRecord& b) {
    const glm::quat inverse = glm::inverse(b.pose.rotation);
    v.localPosition = inverse * (v.position - b.pose.position);
    v.localRotation = glm::normalize(inverse * v.rotation);
    v.ForgetBoxLocal();
    v.localDirty = false;
}

// Expects the volume to be out of Bullet. Placing it twice would add a second compound child, or
// free a collision object the world still points to.
void PhysicsWorld::Impl::Place(std::uint32_t slot) {
    VolumeRecord& v = volumes.At(slot);
    if (v.body != 0) {
        BodyRecord& b = bodies.At(v.body);
        DeriveLocal(v, b);
        v.boxWorld = ToTransform(b.pose) * v.BoxLocal();
        // Stamping the step makes the next trigger pass test this box again instead of reusing an
        // earlier verdict.
        v.changedStep = step;
        if (!v.trigger) {
            b.compound->addChildShape(v.BoxLocal(), v.shape.get());
            v.inCompound = true;
            b.massDirty = true;
            b.solidsChanged = true;
            MarkDirty(v.body);
            return;
        }
    } else {
        v.boxWorld = bullet::BoxWorldTransform(v.position, v.rotation, v.scale, v.center);
        v.changedStep = step;
    }
    v.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *v.object;
    object.setCollisionShape(v.shape.get());
    object.setWorldTransform(v.boxWorld);
    object.setFriction(FRICTION);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (v.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    // Both indices must be set before addCollisionObject, which can form pairs at once and so call
    // the filter that reads them.
    object.setUserIndex(static_cast<int>(slot));
    object.setUserIndex2(static_cast<int>(ObjectKind::Volume));
    // Asleep, the step leaves its broadphase entry alone; we update it when the caller moves it.
    object.setActivationState(ISLAND_SLEEPING);
    world->addCollisionObject(&object, ALL_GROUPS, ALL_GROUPS);
}

// Must run while v.body still names the old owner, since that is the compound the box is taken
// from. Does nothing for a volume that is not placed.
void PhysicsWorld::Impl::Unplace(std::uint32_t slot) {
    VolumeRecord& v = volumes.At(slot);
    if (v.object) {
        world->removeCollisionObject(v.object.get());
        v.object.reset();
    }
    if (v.inCompound) {
        BodyRecord& b = bodies.At(v.body);
        b.compound->removeChildShape(v.shape.get());
        v.inCompound = false;
        b.massDirty = true;
        b.solidsChanged = true;
        MarkDirty(v.body);
        // Until the next flush the body must not keep a removed box as its shape.
        if (b.rigid->getCollisionShape() == v.shape.get()) {
            const bool inWorld = b.rigid->isInWorld();
            // Bullet chooses a pair's collision algorithm by shape type, so the swap is made
            // outside the world to discard the old pairs. If the removed box was the only solid,
            // the compound is now empty and Classify lets the body pair with nothing.
            if (inWorld) world->removeRigidBody(b.rigid.get());
            b.rigid->setCollisionShape(b.compound.get());
            if (inWorld) world->addRigidBody(b.rigid.get(), ALL_GROUPS, ALL_GROUPS);
        }
    }
}

void PhysicsWorld::Impl::MarkDirty(std::uint32_t slot) {
    BodyRecord& b = bodies.At(slot);
    // The flag keeps a slot from being queued twice: moving ten volumes of one body queues it
    // once.
    if (b.dirty) return;
    b.dirty = true;
    dirtyBodies.push_back(slot);
}

void PhysicsWorld::Impl::UpdateMass(BodyRecord& b) {
    b.massDirty = false;
    // A driven body needs no inertia, and Configure comes back here when it turns dynamic, so
    // clearing massDirty first loses nothing.
    if (b.mode != BodyMode::Dynamic) return;
    // With no solids each axis gets a sixth of the mass, so a body of mass 3 has inertia 0.5 about
    // every axis.
    btVector3 inertia(0, 0, 0);
    if (b.compound->getNumChildShapes() > 0) {
        b.compound->calculateLocalInertia(b.mass, inertia);
    } else {
        // A body with triggers only still needs some inertia to turn under torque: a unit cube's.
        inertia.setValue(b.mass / 6.0f, b.mass / 6.0f, b.mass / 6.0f);
    }
    b.rigid->setMassProps(b.mass, inertia);
    // setMassProps sets only the local inertia; the world-space tensor the solver uses has to be
    // refreshed from it.
    b.rigid->updateInertiaTensor();
}

void PhysicsWorld::Impl::Configure(std::uint32_t slot) {
    BodyRecord& b = bodies.At(slot);
    btRigidBody& rigid = *b.rigid;
    // Bullet fixes a body's broadphase role and solver lists when it is added, so re-add it. A body
    // not yet in the world is added by the next flush, once its volumes are known.
    const bool inWorld = rigid.isInWorld();
    if (inWorld) world->removeRigidBody(&rigid);
    // Set before anything below, because UpdateMass returns early unless the mode is Dynamic and
    // the filter reads it when the body is added again.
    b.mode = ModeOf(b);
    b.paused = false;

    // A factor of 1 leaves an axis free and 0 blocks it: freezing position Y alone gives a linear
    // factor of (1,0,1).
    const auto freeMask = [&](Constraints x, Constraints y, Constraints z) {
        return btVector3(HasAll(b.constraints, x) ? 0.0f : 1.0f, HasAll(b.constraints, y) ? 0.0f : 1.0f,
                         HasAll(b.constraints, z) ? 0.0f : 1.0f);
    };
    int flags = rigid.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.mode == BodyMode::Dynamic) {
        UpdateMass(b);
        rigid.setCollisionFlags(flags);
        rigid.setLinearFactor(freeMask(Constraints::FreezePositionX, Constraints::FreezePositionY,
                                       Constraints::FreezePositionZ));
        rigid.setAngularFactor(freeMask(Constraints::FreezeRotationX, Constraints::FreezeRotationY,
                                        Constraints::FreezeRotationZ));
        // The factors only scale forces and impulses, so speed the body already has along a frozen
        // axis must be removed here: (3,-2,0) with Y frozen becomes (3,0,0).
        rigid.setLinearVelocity(rigid.getLinearVelocity() * rigid.getLinearFactor());
        rigid.setAngularVelocity(rigid.getAngularVelocity() * rigid.getAngularFactor());
    } else {
        // Zero mass makes Bullet set its static flag, so the flags are assigned afterwards;
        // otherwise a kinematic body would be marked static as well.
        rigid.setMassProps(0.0f, btVector3(0, 0, 0));
        flags |= b.mode == BodyMode::Kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                               : btCollisionObject::CF_STATIC_OBJECT;
        rigid.setCollisionFlags(flags);
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
        rigid.updateInertiaTensor();
        b.massDirty = false;
    }
    rigid.setDamping(b.linearDamping, b.angularDamping);
    // Without the disable flag Bullet would overwrite the body's own gravity with the world's when
    // the body is added or the world's gravity changes.
    rigid.setFlags(b.useGravity ? rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                : rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigid.setGravity(b.useGravity && b.mode == BodyMode::Dynamic ? ToBt(gravity) : btVector3(0, 0, 0));

    if (b.mode == BodyMode::Frozen) {
        // Forced, because setActivationState leaves a body in DISABLE_DEACTIVATION as it is.
        rigid.forceActivationState(ISLAND_SLEEPING);
    } else {
        rigid.forceActivationState(b.allowSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        rigid.setDeactivationTime(0.0f);
    }
    if (inWorld) world->addRigidBody(&rigid, ALL_GROUPS, ALL_GROUPS);

    // Keeps each dynamic slot in the list exactly once. Erasing in place preserves the order of
    // the others.
    const auto it = std::find(simulated.begin(), simulated.end(), slot);
    if (b.mode == BodyMode::Dynamic && it == simulated.end()) simulated.push_back(slot);
    if (b.mode != BodyMode::Dynamic && it != simulated.end()) simulated.erase(it);
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, as unique_ptr needs that to delete it.
PhysicsWorld::~PhysicsWorld() = default;

// Driven bodies are not in the simulated list; Configure hands them the current gravity when they
// are released.
void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    if (!bullet::Usable(gravity)) return;
    impl_->gravity = gravity;
    impl_->world->setGravity(ToBt(gravity));
    // Bullet only passes new gravity to awake bodies; sleeping ones must fall too once woken.
    for (std::uint32_t slot : impl_->simulated) {
        BodyRecord& b = impl_->bodies.At(slot);
        if (b.useGravity) b.rigid->setGravity(ToBt(gravity));
    }
}

glm::vec3 PhysicsWorld::Gravity() const {
    return impl_->gravity;
}

// Unusable input falls back to defaults instead of failing, in two independent groups: a bad size
// also drops the centre but keeps the transform. A layer of 40 asserts in debug builds and is
// otherwise clamped to 31.
VolumeId PhysicsWorld::CreateVolume(const VolumeDesc& desc) {
    assert(desc.layer >= 0 && desc.layer < 32 && "volume layer must be 0..31");
    const bool placed =
        bullet::Usable(desc.position) && bullet::Usable(desc.rotation) && bullet::Usable(desc.scale);
    const bool shaped = bullet::Usable(desc.center) && bullet::Usable(desc.size);
    VolumeRecord record;
    if (shaped) {
        record.center = desc.center;
        record.size = desc.size;
    }
    record.trigger = desc.trigger;
    record.layer = std::clamp(desc.layer, 0, 31);
    record.ignoredLayers = desc.ignoredLayers;
    impl_->everIgnoredLayers |= desc.ignoredLayers;
    record.user = desc.user;
    if (placed) {
        record.position = desc.position;
        record.rotation = glm::normalize(desc.rotation);
        record.scale = desc.scale;
    }
    // The shape is created once and later resized in place, so pointers Bullet holds to it stay
    // valid.
    record.shape = std::make_unique<btBoxShape>(bullet::HalfExtents(record.size, record.scale));
    const VolumeId id = impl_->volumes.Add(std::move(record));
    VolumeRecord& v = impl_->volumes.At(id.index);
    v.shape->setUserIndex(static_cast<int>(id.index));
    // A null or stale body leaves the volume static. Both directions of the link must be set
    // before Place, which picks the compound or an own object by v.body.
    if (BodyRecord* body = impl_->bodies.Get(desc.body)) {
        v.body = desc.body.index;
        body->volumes.push_back(id.index);
    }
    impl_->Place(id.index);
    return id;
}

void PhysicsWorld::RemoveVolume(VolumeId id) {
    VolumeRecord* v = impl_->volumes.Get(id);
    if (!v) return;
    // The order matters: Unplace needs the record's shape and owner, and the slot must leave the
    // body's list before it is freed, or the body would refer to a removed volume.
    impl_->Unplace(id.index);
    if (v->body != 0) std::erase(impl_->bodies.At(v->body).volumes, id.index);
    impl_->volumes.Remove(id);
}

bool PhysicsWorld::Contains(VolumeId id) const {
    return impl_->volumes.Get(id) != nullptr;
}

// A static volume moves in Bullet at once. One on a body is only recorded, and its offset is
// worked out at the flush, so the caller may push body and volume in either order.
void PhysicsWorld::SetTransform(VolumeId id, glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
    VolumeRecord* v = impl_->volumes.Get(id);
    if (!v || !bullet::Usable(position) || !bullet::Usable(rotation) || !bullet::Usable(scale)) return;
    rotation = glm::normalize(rotation);
    const bool scaled = !bullet::NearlyEqual(scale, v->scale);
    // The comparison is with the last accepted values, so a slow drift adds up until it counts as
    // a move.
    if (!scaled && bullet::NearlyEqual(position, v->position) && bullet::NearlyEqual(rotation, v->rotation))
        return;
    v->position = position;
    v->rotation = rotation;
    if (scaled) {
        v->scale = scale;
        // The scale multiplies the centre's offset, so the cached placement is stale even if the
        // volume did not move.
        v->ForgetBoxLocal();
        bullet::ResizeBox(*v->shape, bullet::HalfExtents(v->size, scale));
        if (v->inCompound) impl_->bodies.At(v->body).massDirty = true;
    }
    if (v->body != 0) {
        v->localDirty = true;
        impl_->MarkDirty(v->body);
        return;
    }
    v->boxWorld = bullet::BoxWorldTransform(position, rotation, v->scale, v->center);
    v->changedStep = impl_->step;
    // The object exists here because Place gives every volume without a body one of its own.
    v->object->setWorldTransform(v->boxWorld);
    impl_->world->updateSingleAabb(v->object.get());
}

void PhysicsWorld::SetBody(VolumeId id, BodyId body) {
    VolumeRecord* v = impl_->volumes.Get(id);
    if (!v) return;
    // Stale and null ids both become 0, so asking for a dead body detaches the volume and makes it
    // static where it stands.
    const std::uint32_t target = impl_->bodies.Get(body) ? body.index : 0;
    if (target == v->body) return;
    impl_->Unplace(id.index);
    if (v->body != 0) std::erase(impl_->bodies.At(v->body).volumes, id.index);
    v->body = target;
    if (target != 0) impl_->bodies.At(target).volumes.push_back(id.index);
    impl_->Place(id.index);
}

void PhysicsWorld::SetBox(VolumeId id, glm::vec3 center, glm::vec3 size) {
    VolumeRecord* v = impl_->volumes.Get(id);
    if (!v || !bullet::Usable(center) || !bullet::Usable(size)) return;
    impl_->Unplace(id.index);
    v->center = center;
    v->size = size;
    v->ForgetBoxLocal();
    // Resized while out of Bullet, so Place enters the new extents into the compound or the
    // broadphase.
    bullet::ResizeBox(*v->shape, bullet::HalfExtents(size, v->scale));
    impl_->Place(id.index);
}

void PhysicsWorld::SetTrigger(VolumeId id, bool trigger) {
    VolumeRecord* v = impl_->volumes.Get(id);
    if (!v || v->trigger == trigger) return;
    // For a volume on a body this moves it between the compound and an object of its own; for a
    // static one it changes whether contacts are made.
    impl_->Unplace(id.index);
    v->trigger = trigger;
    impl_->Place(id.index);
}

void PhysicsWorld::SetLayer(VolumeId id, int layer) {
    assert(layer >= 0 && layer < 32 && "volume layer must be 0..31");
    VolumeRecord* v = impl_->volumes.Get(id);
    if (!v) return;
    // Moving from layer 2 to 5 when no trigger has ever ignored either only stores the number; if
    // 5 has been ignored, the volume is placed again.
    const int old = v->layer;
    v->layer = std::clamp(layer, 0, 31);
    // Pairs were kept or dropped by the old layer; where some trigger ignores either, form them anew.
    if (v->layer != old && (impl_->everIgnoredLayers & (LayerBit(old) | LayerBit(v->layer))) != 0) {
        impl_->Unplace(id.index);
        impl_->Place(id.index);
    }
}

void PhysicsWorld::SetIgnoredLayers(VolumeId id, std::uint32_t layers) {
    VolumeRecord* v = impl_->volumes.Get(id);
    if (!v || v->ignoredLayers == layers) return;
    impl_->Unplace(id.index);
    v->ignoredLayers = layers;
    // Layers are only added, even when a mask shrinks. A leftover bit costs SetLayer a needless
    // re-placing but cannot make it miss a needed one.
    impl_->everIgnoredLayers |= layers;
    impl_->Place(id.index);
}

void PhysicsWorld::SetUser(VolumeId id, std::uint64_t user) {
    if (VolumeRecord* v = impl_->volumes.Get(id)) v->user = user;
}

// Reports the stored values, which can differ from those passed in: rotations are normalised,
// layers clamped and unusable input replaced or ignored.
std::optional<VolumeDesc> PhysicsWorld::Describe(VolumeId id) const {
    const VolumeRecord* v = impl_->volumes.Get(id);
    if (!v) return std::nullopt;
    VolumeDesc desc;
    desc.center = v->center;
    desc.size = v->size;
    desc.trigger = v->trigger;
    desc.layer = v->layer;
    desc.ignoredLayers = v->ignoredLayers;
    desc.user = v->user;
    desc.body = v->body != 0 ? impl_->bodies.IdAt(v->body) : BodyId{};
    desc.position = v->position;
    desc.rotation = v->rotation;
    desc.scale = v->scale;
    return desc;
}

std::size_t PhysicsWorld::VolumeCount() const {
    return impl_->volumes.Count();
}
std::size_t PhysicsWorld::BodyCount() const {
    return impl_->bodies.Count();
}

}  // namespace engine
