/*
 * Keeps one reference-counted context per engine in a process-wide list, and carries scene
 * transforms into that context's physics world. Components reach it through WorldMembership and
 * stages through Acquire() and Release(), and the last release destroys it. SyncTransforms()
 * gathers roster slots from the queue of changed transforms, pushes volumes and then bodies, and
 * clears the changed flags last. Physics results find their way back through the table of body
 * handles and the packed handles at the end.
 */
#include "engine/world/world_context.h"

#include <algorithm>
#include <cassert>

#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/world/box_volume.h"
#include "engine/world/physics_body.h"

namespace engine {
namespace {

std::vector<std::unique_ptr<WorldContext>>& Contexts() {
    // The list owns contexts through pointers, so references handed out by Acquire() stay valid
    // when the vector grows or another context is erased.
    static std::vector<std::unique_ptr<WorldContext>> contexts;
    return contexts;
}

}  // namespace

WorldContext::WorldContext(Engine& engine) : engine_(engine) {
    physics_.SetGravity({0.0f, -9.81f, 0.0f});
}

WorldContext::~WorldContext() = default;

WorldContext& WorldContext::Acquire(Engine& engine) {
    WorldContext* context = Find(engine);
    if (context == nullptr) {
        Contexts().push_back(std::unique_ptr<WorldContext>(new WorldContext(engine)));
        context = Contexts().back().get();
    }
    ++context->users_;
    return *context;
}

WorldContext* WorldContext::Find(const Engine& engine) {
    for (const auto& context : Contexts()) {
        if (&context->engine_ == &engine) return context.get();
    }
    return nullptr;
}

void WorldContext::Release() {
    assert(users_ > 0 && "world context released more often than acquired");
    // With two users the count drops to 1 and the context stays; the next release reaches 0 and
    // erases it. Nothing may touch a member after the erase.
    if (--users_ > 0) return;
    auto& contexts = Contexts();
    auto found = std::find_if(contexts.begin(), contexts.end(),
                              [this](const auto& context) { return context.get() == this; });
    if (found != contexts.end()) contexts.erase(found);  // deletes this
}

void WorldContext::BindBody(BodyId id, PhysicsBody& body) {
    if (id.IsNull()) return;
    // The table is indexed by the id's index, so binding index 5 in an empty table grows it to 6
    // entries, the others being empty handles.
    if (bodiesById_.size() <= id.index) bodiesById_.resize(id.index + 1);
    bodiesById_[id.index] = body.GetHandle();
}

void WorldContext::UnbindBody(BodyId id) {
    if (id.IsNull() || id.index >= bodiesById_.size()) return;
    // Only the index is looked at, so an old id has to be unbound before its index is bound to a
    // new body, or the new entry is lost.
    bodiesById_[id.index].Reset();
}

PhysicsBody* WorldContext::BodyOf(BodyId id) const {
    if (id.IsNull() || id.index >= bodiesById_.size()) return nullptr;
    auto* body = static_cast<PhysicsBody*>(bodiesById_[id.index].Get());
    // An index can come to stand for another body, so the whole id is compared; a stale id gives
    // null instead of the newer body.
    return body != nullptr && body->Id() == id ? body : nullptr;
}

void WorldContext::AddExcludedRoot(const SceneObject& root) {
    // Roots are a set, not a count: adding one twice still takes a single removal. They are stored
    // as plain pointers, so a root must be removed before its object is destroyed.
    if (std::find(excludedRoots_.begin(), excludedRoots_.end(), &root) == excludedRoots_.end()) {
        excludedRoots_.push_back(&root);
    }
}

void WorldContext::RemoveExcludedRoot(const SceneObject& root) {
    excludedRoots_.erase(std::remove(excludedRoots_.begin(), excludedRoots_.end(), &root),
                         excludedRoots_.end());
}

bool WorldContext::IsExcluded(const SceneObject& object) const {
    // The walk starts at the object itself, so a root is excluded along with everything below it.
    for (const SceneObject* at = &object; at != nullptr; at = at->Parent()) {
        for (const SceneObject* root : excludedRoots_) {
            if (root == at) return true;
        }
    }
    return false;
}

void WorldContext::SyncTransforms() {
    // Only what moved since the last sync is pushed, and only the volumes and bodies whose
    // transforms were marked changed (or whose objects changed layer) are looked at: they come
    // from the queue of watched transforms, and are visited in roster order, as a walk over every
    // volume of the level would visit them. This runs before every step and every ray cast.
    volumeSlots_.clear();
    bodySlots_.clear();
    Transform::TakeQueued([this](Transform& transform) {
        SceneObject& object = transform.Object();
        // The queue is not tied to one engine, so transforms belonging to another are turned down
        // here.
        if (&object.GetEngine() != &engine_) return false;
        for (int i = 0; i < object.ComponentCount(); ++i) {
            Component& component = object.ComponentAt(i);
            if (const BoxVolume* volume = component.As<BoxVolume>()) {
                // A negative slot means the component is not in the roster at present, so there is
                // no entry to visit.
                if (volume->slot_ >= 0) volumeSlots_.push_back(volume->slot_);
            } else if (const PhysicsBody* body = component.As<PhysicsBody>()) {
                if (body->slot_ >= 0) bodySlots_.push_back(body->slot_);
            }
        }
        return true;
    });
    std::sort(volumeSlots_.begin(), volumeSlots_.end());
    std::sort(bodySlots_.begin(), bodySlots_.end());

    // The flags are cleared once every volume and body of an object has read them.
    pushedTransforms_.clear();
    for (const int slot : volumeSlots_) {
        BoxVolume* volume = volumes_.Items()[static_cast<std::size_t>(slot)];
        if (volume->id_.IsNull()) {
            // There is nothing to push without a physics id, but the transform is still listed so
            // that its flag gets cleared.
            if (volume->GetTransform().HasChanged()) pushedTransforms_.push_back(&volume->GetTransform());
            continue;
        }
        SceneObject& object = volume->Object();
        // Compared before the HasChanged() test, because an object can change layer without
        // moving.
        if (object.Layer() != volume->layer_) {
            volume->layer_ = object.Layer();
            physics_.SetLayer(volume->id_, volume->layer_);
        }
        Transform& transform = object.GetTransform();
        if (!transform.HasChanged()) continue;
        physics_.SetTransform(volume->id_, transform.WorldPosition(), transform.WorldRotation(),
                              transform.WorldScale());
        pushedTransforms_.push_back(&transform);
    }
    for (const int slot : bodySlots_) {
        PhysicsBody* body = bodies_.Items()[static_cast<std::size_t>(slot)];
        Transform& transform = body->GetTransform();
        if (body->id_.IsNull()) {
            if (transform.HasChanged()) pushedTransforms_.push_back(&transform);
            continue;
        }
        if (!transform.HasChanged()) continue;
        physics_.SetTransform(body->id_, transform.WorldPosition(), transform.WorldRotation());
        pushedTransforms_.push_back(&transform);
    }
    // Clearing inside the volume loop would hide the move from a body on the same object. Such a
    // transform is listed twice, and clearing it twice does no harm.
    for (Transform* transform : pushedTransforms_) transform->ClearChanged();
}

void WorldContext::ReserveSyncRoom() {
    // A sync lists at most one transform per volume and per body, so their sum is enough. Growing
    // to at least double keeps a series of joins from reallocating each time: capacity 8 with 9
    // needed becomes 16.
    const size_t needed = volumes_.Size() + bodies_.Size();
    if (pushedTransforms_.capacity() < needed) {
        pushedTransforms_.reserve(std::max(needed, 2 * pushedTransforms_.capacity()));
    }
    if (volumeSlots_.capacity() < needed) volumeSlots_.reserve(std::max(needed, 2 * volumeSlots_.capacity()));
    if (bodySlots_.capacity() < needed) bodySlots_.reserve(std::max(needed, 2 * bodySlots_.capacity()));
}

WorldMembership::~WorldMembership() {
    if (context_ != nullptr) context_->Release();
}

WorldContext& WorldMembership::Join(Engine& engine) {
    // Only the first call takes a reference, which the destructor gives back; later calls return
    // the same context and ignore their argument.
    if (context_ == nullptr) context_ = &WorldContext::Acquire(engine);
    return *context_;
}

std::uint64_t PackHandle(HandleId id) {
    // Index 3 with generation 7 becomes 0x0000000300000007. The index is widened before the shift,
    // as shifting a 32-bit value by 32 is undefined.
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

HandleId UnpackHandle(std::uint64_t user) {
    return HandleId{static_cast<uint32_t>(user >> 32), static_cast<uint32_t>(user & 0xffffffffu)};
}

}  // namespace engine
