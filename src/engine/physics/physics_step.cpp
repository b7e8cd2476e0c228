#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

using bullet::ToBt;
using bullet::ToGlm;

namespace {

ObjectKind KindOf(const btCollisionObject& object) {
    return static_cast<ObjectKind>(object.getUserIndex2());
}
std::uint32_t SlotOf(const btCollisionObject& object) {
    return static_cast<std::uint32_t>(object.getUserIndex());
}

int FindChild(const btCompoundShape& compound, const btCollisionShape* shape) {
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        if (compound.getChildShape(i) == shape) return i;
    }
    return -1;
}

// Closest hit among the volumes a cast may see; the solid volumes of a body are told apart by the
// compound child the ray hit.
class RayFilter : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayFilter(const PhysicsWorld::Impl& world, const btVector3& from, const btVector3& to,
              std::uint32_t layerMask, RayTriggers triggers)
        : ClosestRayResultCallback(from, to), world_(world), layerMask_(layerMask), triggers_(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (KindOf(object) == ObjectKind::Volume) return Accepts(world_.volumes.At(SlotOf(object)));
        return world_.bodies.At(SlotOf(object)).compound->getNumChildShapes() > 0;
    }

    // The one box of a candidate that is a single box (a volume, or a body shaped by its one box,
    // as a wall block is); null for a body of several.
    const VolumeRecord* BoxOf(const btCollisionObject& object) const {
        if (KindOf(object) == ObjectKind::Volume) return &world_.volumes.At(SlotOf(object));
        const btCollisionShape* shape = object.getCollisionShape();
        if (shape->isCompound()) return nullptr;
        return &world_.volumes.At(static_cast<std::uint32_t>(shape->getUserIndex()));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btCollisionObject& object = *result.m_collisionObject;
        std::uint32_t slot = SlotOf(object);
        if (KindOf(object) == ObjectKind::Body) {
            const btCollisionShape* shape = object.getCollisionShape();
            if (shape->isCompound()) {
                if (!result.m_localShapeInfo) return m_closestHitFraction;
                const auto& compound = static_cast<const btCompoundShape&>(*shape);
                const int child = result.m_localShapeInfo->m_triangleIndex;
                if (child < 0 || child >= compound.getNumChildShapes()) return m_closestHitFraction;
                shape = compound.getChildShape(child);
            }
            slot = static_cast<std::uint32_t>(shape->getUserIndex());
        }
        const VolumeRecord& v = world_.volumes.At(slot);
        if (!Accepts(v)) return m_closestHitFraction;
        // Bullet's convex cast stops within a tolerance of the surface; the beam wants the face itself.
        btScalar fraction;
        btVector3 normal;
        if (bullet::RayEntersBox(v.boxWorld, v.shape->getHalfExtentsWithMargin(), m_rayFromWorld,
                                 m_rayToWorld, fraction, normal)) {
            if (fraction >= m_closestHitFraction) return m_closestHitFraction;
            result.m_hitFraction = fraction;
            result.m_hitNormalLocal = normal;
            normalInWorldSpace = true;
        }
        volume = slot;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    // Takes the candidate without Bullet's convex cast where the outcome is plain: a box the cast
    // may not see, or one the ray enters well inside a face and nearer than the closest hit so far,
    // which Bullet's cast finds too and addSingleResult would replace with this entry. False leaves
    // the candidate to Bullet.
    bool TakePlainCandidate(btCollisionObject& object) {
        const VolumeRecord* box = BoxOf(object);
        if (box == nullptr) return false;
        if (!Accepts(*box)) return true;
        btScalar fraction;
        btVector3 normal;
        if (!bullet::RayClearlyEntersBox(box->boxWorld, box->shape->getHalfExtentsWithMargin(),
                                         m_rayFromWorld, m_rayToWorld, PLAIN_HIT_MARGIN, fraction, normal))
            return false;
        // Bullet's cast misses boxes the ray starts within a few centimetres of.
        const btScalar length = (m_rayToWorld - m_rayFromWorld).length();
        if (!(fraction * length > PLAIN_START_DISTANCE)) return false;
        if (!(fraction + PLAIN_HIT_MARGIN / length < m_closestHitFraction)) return false;
        btCollisionWorld::LocalRayResult result(&object, nullptr, normal, fraction);
        volume = BoxSlotOf(object);
        ClosestRayResultCallback::addSingleResult(result, true);
        return true;
    }

    std::uint32_t volume = 0;

private:
    // Distance from a face's edges, and from the ray's start and the closest hit so far, within
    // which the convex cast's tolerance could tell a different story.
    static constexpr btScalar PLAIN_HIT_MARGIN = 1e-3f;
    static constexpr btScalar PLAIN_START_DISTANCE = 0.25f;

    std::uint32_t BoxSlotOf(const btCollisionObject& object) const {
        if (KindOf(object) == ObjectKind::Volume) return SlotOf(object);
        return static_cast<std::uint32_t>(object.getCollisionShape()->getUserIndex());
    }

    bool Accepts(const VolumeRecord& v) const {
        if (v.trigger && triggers_ == RayTriggers::Ignore) return false;
        return (layerMask_ & LayerBit(v.layer)) != 0;
    }

    const PhysicsWorld::Impl& world_;
    std::uint32_t layerMask_;
    RayTriggers triggers_;
};

// Distance by which a box is grown before deciding where a ray meets it: far above the tolerance of
// Bullet's convex cast, so that the cast never reports a box nearer than this says.
constexpr btScalar RAY_SLACK = 0.01f;

// Gathers what Bullet's own ray test would look at (the boxes whose bounds the ray crosses and the
// filter accepts), each with where the ray meets its grown box.
class RayCandidateCollector : public btBroadphaseRayCallback {
public:
    RayCandidateCollector(const btVector3& from, const btVector3& to, RayFilter& filter,
                          std::vector<RayCandidate>& out)
        : from_(from), to_(to), filter_(filter), out_(out) {
        // As Bullet's own ray test sets up its walk of the broadphase.
        btVector3 direction = to - from;
        direction.normalize();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                direction[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0;
        }
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!filter_.needsCollision(object->getBroadphaseHandle())) return true;
        btScalar fraction = 0.0f;
        if (const VolumeRecord* box = filter_.BoxOf(*object)) {
            if (!bullet::SegmentMeetsBox(box->boxWorld, box->shape->getHalfExtentsWithMargin(), RAY_SLACK,
                                         from_, to_, fraction))
                return true;
        }
        out_.push_back({fraction, object});
        return true;
    }

private:
    btVector3 from_;
    btVector3 to_;
    RayFilter& filter_;
    std::vector<RayCandidate>& out_;
};

}  // namespace

void PhysicsWorld::Impl::Flush() {
    for (std::uint32_t slot : dirtyBodies) {
        if (bodies.Alive(slot) && bodies.At(slot).dirty) FlushBody(slot);
    }
    dirtyBodies.clear();
}

void PhysicsWorld::Impl::FlushBody(std::uint32_t slot) {
    BodyRecord& b = bodies.At(slot);
    b.dirty = false;
    const btTransform bodyTransform = ToTransform(b.pose);
    if (b.poseDirty) {
        b.poseDirty = false;
        b.rigid->setWorldTransform(bodyTransform);
        // A kinematic body keeps its previous transform so that Bullet derives its velocity from the move.
        if (b.mode != BodyMode::Kinematic) b.rigid->setInterpolationWorldTransform(bodyTransform);
        if (b.mode != BodyMode::Frozen) b.rigid->activate(true);
    }
    bool compoundChanged = false;
    for (std::uint32_t volumeSlot : b.volumes) {
        VolumeRecord& v = volumes.At(volumeSlot);
        if (v.localDirty) {
            DeriveLocal(v, b);
        } else {
            // The body moved without this volume's object being pushed: it was carried along.
            v.position = b.pose.position + b.pose.rotation * v.localPosition;
            v.rotation = b.pose.rotation * v.localRotation;
        }
        const btTransform local = v.BoxLocal();
        v.boxWorld = bodyTransform * local;
        v.changedStep = step;
        if (v.inCompound) {
            b.compound->updateChildTransform(FindChild(*b.compound, v.shape.get()), local, false);
            compoundChanged = true;
        } else if (v.object) {
            v.object->setWorldTransform(v.boxWorld);
            world->updateSingleAabb(v.object.get());
        }
    }
    if (compoundChanged) b.compound->recalculateLocalAabb();
    btCollisionShape* shape = ShapeFor(b);
    if (b.solidsChanged || shape != b.rigid->getCollisionShape() || !b.rigid->isInWorld()) {
        // Re-adding drops pairs and cached algorithms made for the old shape and lets the filter
        // judge the body anew.
        b.solidsChanged = false;
        if (b.rigid->isInWorld()) world->removeRigidBody(b.rigid.get());
        b.rigid->setCollisionShape(shape);
        world->addRigidBody(b.rigid.get(), ALL_GROUPS, ALL_GROUPS);
    }
    if (b.massDirty) UpdateMass(b);
    if (bullet::HasSolids(*b.rigid)) world->updateSingleAabb(b.rigid.get());
}

void PhysicsWorld::Impl::ReadBack() {
    moved.clear();
    for (std::uint32_t slot : simulated) {
        BodyRecord& b = bodies.At(slot);
        // Bullet moves no sleeping body, and one falls asleep before the move of its step: its pose
        // is the one read when it was last awake.
        if (!b.rigid->isActive()) continue;
        const btTransform& transform = b.rigid->getWorldTransform();
        const Pose pose{ToGlm(transform.getOrigin()), ToGlm(transform.getRotation())};
        if (pose.position == b.pose.position && pose.rotation == b.pose.rotation) continue;
        b.pose = pose;
        for (std::uint32_t volumeSlot : b.volumes) {
            VolumeRecord& v = volumes.At(volumeSlot);
            v.position = pose.position + pose.rotation * v.localPosition;
            v.rotation = pose.rotation * v.localRotation;
            v.boxWorld = transform * v.BoxLocal();
            v.changedStep = step;
            if (v.object) {
                v.object->setWorldTransform(v.boxWorld);
                world->updateSingleAabb(v.object.get());
            }
        }
        // The step measured the body's bounds before it moved; triggers need where it is now.
        if (bullet::HasSolids(*b.rigid)) world->updateSingleAabb(b.rigid.get());
        moved.push_back(bodies.IdAt(slot));
    }
}

void PhysicsWorld::Impl::TestPair(std::uint32_t x, std::uint32_t y) {
    const VolumeRecord& vx = volumes.At(x);
    const VolumeRecord& vy = volumes.At(y);
    // Walls stand still inside the tiles' triggers for the whole level: thousands of pairs whose
    // answer is the one of the last step.
    const bool unchanged = vx.changedStep < step && vy.changedStep < step;
    const bool overlapping = unchanged ? tracker.WasOverlapping(volumes.IdAt(x), volumes.IdAt(y))
                                       : bullet::BoxesOverlap(*vx.shape, vx.boxWorld, *vy.shape, vy.boxWorld);
    if (!overlapping) return;
    const bool xFirst = vx.trigger && (!vy.trigger || x < y);
    if (xFirst) {
        tracker.Report(volumes.IdAt(x), volumes.IdAt(y), vx.user, vy.user);
    } else {
        tracker.Report(volumes.IdAt(y), volumes.IdAt(x), vy.user, vx.user);
    }
}

void PhysicsWorld::Impl::CollectTriggers() {
    // The broadphase already holds exactly the pairs that may matter; only the narrow phase is left.
    const btBroadphasePairArray& pairs = broadphase->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const auto& a = *static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        const auto& b = *static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        if (!TriggerPairMatters(Classify(a), Classify(b))) continue;
        if (KindOf(a) == ObjectKind::Volume && KindOf(b) == ObjectKind::Volume) {
            TestPair(SlotOf(a), SlotOf(b));
            continue;
        }
        // A trigger against the solid volumes of a body.
        const btCollisionObject& trigger = KindOf(a) == ObjectKind::Volume ? a : b;
        const btCollisionObject& body = KindOf(a) == ObjectKind::Volume ? b : a;
        const VolumeRecord& triggerVolume = volumes.At(SlotOf(trigger));
        for (std::uint32_t child : bodies.At(SlotOf(body)).volumes) {
            const VolumeRecord& v = volumes.At(child);
            if (v.inCompound && (triggerVolume.ignoredLayers & LayerBit(v.layer)) == 0)
                TestPair(SlotOf(trigger), child);
        }
    }
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        assert(false && "physics step length must be positive and finite");
        impl_->events.clear();
        return;
    }
    impl_->Flush();
    impl_->PauseUnseen();
    // Variable-step mode with the caller's fixed dt: exactly one substep, no interpolation.
    impl_->world->stepSimulation(dt, 0, dt);
    impl_->SettlePauses();
    impl_->ReadBack();
    impl_->CollectTriggers();
    impl_->tracker.Finish(impl_->events);
    ++impl_->step;
}

const std::vector<TriggerEvent>& PhysicsWorld::TriggerEvents() const {
    return impl_->events;
}

std::span<const BodyId> PhysicsWorld::MovedBodies() const {
    return impl_->moved;
}

std::optional<RayHit> PhysicsWorld::RayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                            std::uint32_t layerMask, RayTriggers triggers) {
    if (!bullet::Usable(origin) || !bullet::Usable(direction)) return std::nullopt;
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f) || !std::isfinite(maxDistance)) return std::nullopt;
    impl_->Flush();
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction / length * maxDistance);
    RayFilter filter(*impl_, from, to, layerMask, triggers);
    // Bullet casts against every candidate in the order of its tree, so a beam down a track of walls
    // paid a convex cast for each block in line. Taken nearest first, the cast stops at the first
    // candidate the ray cannot meet before the closest hit so far: the same closest hit.
    std::vector<RayCandidate>& candidates = impl_->rayCandidates;
    candidates.clear();
    RayCandidateCollector collector(from, to, filter, candidates);
    impl_->broadphase->rayTest(from, to, collector);
    std::sort(candidates.begin(), candidates.end(), [](const RayCandidate& a, const RayCandidate& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.object->getBroadphaseHandle()->m_uniqueId < b.object->getBroadphaseHandle()->m_uniqueId;
    });
    btTransform fromTransform = btTransform::getIdentity();
    fromTransform.setOrigin(from);
    btTransform toTransform = btTransform::getIdentity();
    toTransform.setOrigin(to);
    for (const RayCandidate& candidate : candidates) {
        if (candidate.fraction >= filter.m_closestHitFraction || filter.m_closestHitFraction == btScalar(0.0))
            break;
        if (filter.TakePlainCandidate(*candidate.object)) continue;
        btCollisionWorld::rayTestSingle(fromTransform, toTransform, candidate.object,
                                        candidate.object->getCollisionShape(),
                                        candidate.object->getWorldTransform(), filter);
    }
    if (!filter.hasHit()) return std::nullopt;
    RayHit hit;
    hit.distance = filter.m_closestHitFraction * maxDistance;
    hit.point = ToGlm(filter.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(filter.m_hitNormalWorld));
    hit.volume = impl_->volumes.IdAt(filter.volume);
    hit.user = impl_->volumes.At(filter.volume).user;
    return hit;
}

}  // namespace engine
