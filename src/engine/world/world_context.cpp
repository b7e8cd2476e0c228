#include "engine/world/world_context.h"

#include <algorithm>
#include <cassert>

#include "engine/loop/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/world/box_volume.h"
#include "engine/world/physics_body.h"

namespace engine {
namespace {

std::vector<std::unique_ptr<WorldContext>>& Contexts() {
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
    if (--users_ > 0) return;
    auto& contexts = Contexts();
    auto found = std::find_if(contexts.begin(), contexts.end(),
                              [this](const auto& context) { return context.get() == this; });
    if (found != contexts.end()) contexts.erase(found);  // deletes this
}

void WorldContext::BindBody(BodyId id, PhysicsBody& body) {
    if (id.IsNull()) return;
    if (bodiesById_.size() <= id.index) bodiesById_.resize(id.index + 1);
    bodiesById_[id.index] = body.GetHandle();
}

void WorldContext::UnbindBody(BodyId id) {
    if (id.IsNull() || id.index >= bodiesById_.size()) return;
    bodiesById_[id.index].Reset();
}

PhysicsBody* WorldContext::BodyOf(BodyId id) const {
    if (id.IsNull() || id.index >= bodiesById_.size()) return nullptr;
    auto* body = static_cast<PhysicsBody*>(bodiesById_[id.index].Get());
    return body != nullptr && body->Id() == id ? body : nullptr;
}

void WorldContext::AddExcludedRoot(const SceneObject& root) {
    if (std::find(excludedRoots_.begin(), excludedRoots_.end(), &root) == excludedRoots_.end()) {
        excludedRoots_.push_back(&root);
    }
}

void WorldContext::RemoveExcludedRoot(const SceneObject& root) {
    excludedRoots_.erase(std::remove(excludedRoots_.begin(), excludedRoots_.end(), &root),
                         excludedRoots_.end());
}

bool WorldContext::IsExcluded(const SceneObject& object) const {
    for (const SceneObject* at = &object; at != nullptr; at = at->Parent()) {
        for (const SceneObject* root : excludedRoots_) {
            if (root == at) return true;
        }
    }
    return false;
}

void WorldContext::SyncTransforms() {
    // Only what moved since the last sync is pushed. The flags are cleared once every volume and
    // body of an object has read them, and only on the transforms that had one set: this runs
    // before every ray cast, over every volume of the level.
    pushedTransforms_.clear();
    for (BoxVolume* volume : volumes_.Items()) {
        if (volume->id_.IsNull()) {
            if (volume->GetTransform().HasChanged()) pushedTransforms_.push_back(&volume->GetTransform());
            continue;
        }
        SceneObject& object = volume->Object();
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
    for (PhysicsBody* body : bodies_.Items()) {
        Transform& transform = body->GetTransform();
        if (body->id_.IsNull()) {
            if (transform.HasChanged()) pushedTransforms_.push_back(&transform);
            continue;
        }
        if (!transform.HasChanged()) continue;
        physics_.SetTransform(body->id_, transform.WorldPosition(), transform.WorldRotation());
        pushedTransforms_.push_back(&transform);
    }
    for (Transform* transform : pushedTransforms_) transform->ClearChanged();
}

void WorldContext::ReserveSyncRoom() {
    const size_t needed = volumes_.Size() + bodies_.Size();
    if (pushedTransforms_.capacity() < needed) {
        pushedTransforms_.reserve(std::max(needed, 2 * pushedTransforms_.capacity()));
    }
}

WorldMembership::~WorldMembership() {
    if (context_ != nullptr) context_->Release();
}

WorldContext& WorldMembership::Join(Engine& engine) {
    if (context_ == nullptr) context_ = &WorldContext::Acquire(engine);
    return *context_;
}

std::uint64_t PackHandle(HandleId id) {
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

HandleId UnpackHandle(std::uint64_t user) {
    return HandleId{static_cast<uint32_t>(user >> 32), static_cast<uint32_t>(user & 0xffffffffu)};
}

}  // namespace engine
