/*
 * Hands out template instances, reusing inactive ones. Each template has a bucket: its instances
 * list holds what Spawn made, and its maybeFree list is fed by NoteInactive on deactivation. Spawn
 * pops from maybeFree, checks the entry and instantiates only when none fits. An object's
 * poolBucket_ leads back to its bucket.
 */
#include "engine/scene/object_pool.h"

#include <cassert>

#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template_registry.h"

namespace engine {

ObjectPool::ObjectPool(Engine& engine) : engine_(engine) {}

SceneObject& ObjectPool::Holder() {
    // Made on first use, and again if the earlier holder has been destroyed.
    if (SceneObject* holder = holder_.Get()) return *holder;
    SceneObject& holder = engine_.Scenes().KeepAlive().CreateObject("Pool");
    holder_ = holder.GetHandle();
    return holder;
}

ObjectPool::Bucket* ObjectPool::FindBucket(std::string_view name) {
    auto found = byName_.find(name);
    if (found != byName_.end()) return &buckets_[found->second];
    if (!engine_.Templates().Has(name)) return nullptr;
    // Spawn stores index + 1 in 16 bits; within this limit the last index is 65533 and the stored
    // value 65534.
    assert(buckets_.size() < UINT16_MAX - 1 && "too many pooled templates");
    buckets_.push_back(Bucket{std::string(name), {}, {}});
    byName_.emplace(std::string(name), static_cast<uint16_t>(buckets_.size() - 1));
    return &buckets_.back();
}

SceneObject* ObjectPool::Spawn(std::string_view templateName) {
    Bucket* bucket = FindBucket(templateName);
    if (bucket == nullptr) {
        engine_.LogError("pool", "unknown template \"" + std::string(templateName) + "\"");
        return nullptr;
    }
    SceneObject& holder = Holder();
    while (!bucket->maybeFree.empty()) {
        SceneObject* object = bucket->maybeFree.back().Get();
        bucket->maybeFree.pop_back();
        // An object listed twice is rejected the second time if it is active by then.
        if (object == nullptr || object->ActiveSelf() || object->IsDestroying()) continue;
        // Back under the holder first: under an inactive parent, activating would run no hooks.
        if (object->Parent() != &holder) object->GetTransform().SetParent(&holder.GetTransform(), false);
        object->SetActive(true);
        return object;
    }
    const auto bucketIndex = static_cast<uint16_t>(bucket - buckets_.data());
    SceneObject* object = engine_.Instantiate(templateName, &holder.GetTransform());
    if (object == nullptr) return nullptr;
    // Instantiate may have spawned other templates and moved buckets_.
    Bucket& owner = buckets_[bucketIndex];
    // Stored plus one, so that 0 means no bucket: bucket 0 is kept as 1.
    object->poolBucket_ = static_cast<uint16_t>(bucketIndex + 1);
    owner.instances.push_back(object->GetHandle());
    object->SetActive(true);
    if (owner.instances.size() % 256 == 0) Prune(owner);
    return object;
}

void ObjectPool::Despawn(SceneObject& object) {
    // Deactivation also feeds maybeFree through NoteInactive, so nothing is queued here.
    object.SetActive(false);
    SceneObject& holder = Holder();
    if (object.Parent() != &holder && !object.IsDestroying()) {
        object.GetTransform().SetParent(&holder.GetTransform(), false);
    }
}

void ObjectPool::DespawnAll() {
    SceneObject& holder = Holder();
    for (size_t b = 0; b < buckets_.size(); ++b) {
        Prune(buckets_[b]);
        // Indexed: deactivation hooks may spawn and grow the list.
        for (size_t i = 0; i < buckets_[b].instances.size(); ++i) {
            SceneObject* object = buckets_[b].instances[i].Get();
            if (object == nullptr) continue;
            // Inactive instances that sit under another parent are brought back too, so that
            // unloading a scene does not take them along.
            if (object->ActiveSelf() || object->Parent() != &holder) Despawn(*object);
        }
    }
}

size_t ObjectPool::InstanceCount(std::string_view templateName) const {
    auto found = byName_.find(templateName);
    if (found == byName_.end()) return 0;
    size_t count = 0;
    // Handles of destroyed instances may stay listed until the next Prune, so the size alone could
    // count too many.
    for (const Handle<SceneObject>& handle : buckets_[found->second].instances)
        count += handle.IsAlive() ? 1 : 0;
    return count;
}

void ObjectPool::NoteInactive(SceneObject& object) {
    // With poolBucket_ 0 the unsigned subtraction wraps to a huge value, which fails the range
    // test, so objects without a bucket are ignored.
    const size_t index = object.poolBucket_ - 1u;
    if (index >= buckets_.size()) return;
    Bucket& bucket = buckets_[index];
    bucket.maybeFree.push_back(object.GetHandle());
    // Objects toggled on and off by hand pile up duplicates; rebuild from the instances then.
    if (bucket.maybeFree.size() > 2 * bucket.instances.size() + 16) {
        // With 10 instances this happens at the 37th entry; afterwards each inactive instance is
        // listed once.
        bucket.maybeFree.clear();
        for (const Handle<SceneObject>& handle : bucket.instances) {
            const SceneObject* candidate = handle.Get();
            if (candidate != nullptr && !candidate->ActiveSelf()) bucket.maybeFree.push_back(handle);
        }
    }
}

void ObjectPool::Prune(Bucket& bucket) {
    std::erase_if(bucket.instances, [](const Handle<SceneObject>& handle) { return !handle.IsAlive(); });
}

}  // namespace engine
