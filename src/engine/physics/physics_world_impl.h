#pragma once

// Internals of PhysicsWorld, shared by its source files only.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/slot_pool.h"
#include "engine/physics/bullet_glue.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/trigger_tracker.h"

namespace engine {

// What a Bullet collision object stands for; kept in its second user index, the slot in the first.
enum class ObjectKind : int { Volume = 1, Body = 2 };

// Pairs are chosen by PairFilter, so Bullet's own filter groups let everything through.
constexpr int ALL_GROUPS = -1;

// Friction of every box, a touch above Bullet's default so knocked-out blocks settle sooner.
constexpr btScalar FRICTION = 0.6f;

// Contact manifolds and pair algorithms Bullet keeps ready in its pools.
constexpr int CONTACT_POOL_SIZE = 512;

enum class BodyMode : std::uint8_t { Dynamic, Kinematic, Frozen };

// A body's bounds as seen from afar, grown by room for the viewpoint's own move.
struct ViewBounds {
    btVector3 centre{0, 0, 0};
    btScalar radius = 0;
};

// A body asleep because nobody could see it: what it had when it stopped, to go on with. Kept
// apart from BodyRecord, which every block of a level has.
struct PausedBody {
    BodyId body;
    btVector3 velocity{0, 0, 0};
    btVector3 angularVelocity{0, 0, 0};
    int activation = ACTIVE_TAG;
    btScalar deactivationTime = 0;
    ViewBounds bounds;  // where it stopped: it does not move while paused
};

// One box volume. Static volumes and every trigger own a collision object of their own; the solid
// volumes of a body are children of the body's compound shape instead, so the body collides as one.
struct VolumeRecord {
    // World transform of the volume's object as the caller last gave it (or the simulation moved it);
    // first, since the per-step push compares only these.
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    bool trigger = false;
    int layer = 0;
    std::uint32_t ignoredLayers = 0;  // see VolumeDesc
    std::uint64_t user = 0;
    std::uint32_t body = 0;  // slot of the owning body, 0 when static

    // The object's placement relative to its body; re-derived when either side is pushed.
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool localDirty = false;

    std::unique_ptr<btBoxShape> shape;
    std::unique_ptr<btCollisionObject> object;
    bool inCompound = false;
    btTransform boxWorld = btTransform::getIdentity();
    // Step in which the box last moved, changed shape or was placed; pairs of boxes that did not
    // change since the last trigger pass keep its verdict without a new narrow-phase test.
    std::uint64_t changedStep = 0;

    // The box's placement relative to the body: read for every volume of every moving body each
    // step, so kept until its parts change (ForgetBoxLocal).
    const btTransform& BoxLocal() const;
    void ForgetBoxLocal() { boxLocalKnown = false; }

    mutable btTransform boxLocal = btTransform::getIdentity();
    mutable bool boxLocalKnown = false;
};

// One body: a rigid body whose shape is the compound of its solid volumes, or that volume's box
// itself when it is the only one and sits on the body's origin (the common wall block), which
// spares Bullet its compound-against-compound path.
struct BodyRecord {
    Pose pose;  // the pose both sides agree on; first, since the per-step push compares it
    float mass = 1.0f;
    bool useGravity = true;
    bool kinematic = false;
    bool allowSleep = true;
    bool pauseUnseen = false;
    Constraints constraints = Constraints::None;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;

    BodyMode mode = BodyMode::Dynamic;
    // Set while the body is asleep because nobody could see it: what it had when it stopped.
    // Set while the body is asleep because nobody could see it (its PausedBody says what it had).
    bool paused = false;
    bool poseDirty = false;
    bool dirty = false;          // queued for the next flush
    bool massDirty = false;      // solid volumes changed; inertia must be recomputed
    bool solidsChanged = false;  // the shape and the broadphase entry must be rebuilt

    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    std::vector<std::uint32_t> volumes;
};

// What the pair filter needs to know about one collision object.
struct ObjectInfo {
    bool trigger = false;
    bool solid = false;
    bool dynamic = false;
    std::uint32_t body = 0;
};

// Keeps pairs that can never matter out of the broadphase: statics among themselves, frozen wall
// blocks among themselves, a body against its own volumes.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld::Impl& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

private:
    const PhysicsWorld::Impl& world_;
};

// Triggers never get contact manifolds: their overlaps are tested exactly in the trigger pass.
class PairDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;
};

// A box a ray cast must look at, with where the ray meets it (generously: see RayCast).
struct RayCandidate {
    btScalar fraction = 0.0f;
    btCollisionObject* object = nullptr;
};

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<PairDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    PairFilter filter{*this};

    SlotPool<VolumeId, VolumeRecord> volumes;
    SlotPool<BodyId, BodyRecord> bodies;
    std::vector<std::uint32_t> dirtyBodies;
    std::vector<std::uint32_t> simulated;  // slots of dynamic bodies
    std::vector<BodyId> moved;
    TriggerTracker tracker;
    std::vector<TriggerEvent> events;
    std::vector<RayCandidate> rayCandidates;  // kept between casts for its storage
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    std::vector<Viewpoint> viewpoints;
    std::vector<PausedBody> paused;       // the bodies paused unseen
    std::vector<PausedBody> pausing;      // those offered to sleep unseen in the step being run
    std::uint64_t step = 1;               // the step being prepared or run
    std::uint32_t everIgnoredLayers = 0;  // every layer some trigger has ignored

    ObjectInfo Classify(const btCollisionObject& object) const;
    // Whether the trigger volume ignores everything solid the other object stands for.
    bool Ignores(const VolumeRecord& trigger, const btCollisionObject& other) const;
    bool PairIgnored(const btCollisionObject& a, const btCollisionObject& b) const;
    static bool PairMatters(const ObjectInfo& a, const ObjectInfo& b);
    static bool TriggerPairMatters(const ObjectInfo& a, const ObjectInfo& b);

    // Puts a volume into Bullet according to its body and trigger flag, or takes it out.
    void Place(std::uint32_t volume);
    void Unplace(std::uint32_t volume);
    void DeriveLocal(VolumeRecord& volume, const BodyRecord& body);

    void MarkDirty(std::uint32_t body);
    // Applies every transform pushed since the last step to Bullet.
    void Flush();
    void FlushBody(std::uint32_t body);
    // Rebuilds the Bullet side of a body after its mode, mass, gravity or constraints changed.
    void Configure(std::uint32_t body);
    void UpdateMass(BodyRecord& body);
    btCollisionShape* ShapeFor(const BodyRecord& body) const;

    // Before a step: resumes paused bodies that could now be seen and offers Bullet's islands the
    // unseen ones to sleep. After it: keeps those whose island slept as paused, and gives the
    // others back the state they had.
    void PauseUnseen();
    void SettlePauses();
    // Gives a paused body back what it had (see SetPauseUnseen).
    static void Resume(BodyRecord& body, const PausedBody& paused);
    // Whether a viewpoint may see the body (its bounds, written to `bounds`), or those bounds.
    bool Seen(const btRigidBody& rigid, ViewBounds& bounds) const;
    bool Seen(const ViewBounds& bounds) const;

    void ReadBack();
    void CollectTriggers();
    void TestPair(std::uint32_t a, std::uint32_t b);
};

BodyMode ModeOf(const BodyRecord& body);
btTransform ToTransform(const Pose& pose);

}  // namespace engine
