#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/handle.h"

namespace engine {

class Engine;
class SceneObject;

// Reusable instances of templates, taken by template name. Any inactive instance is free to be
// taken again, however it became inactive. Instances wait under a pool object in the keep-alive
// scene, so they survive scene unloads unless a caller parents them into a scene that goes.
class ObjectPool {
public:
    explicit ObjectPool(Engine& engine);
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // Reuses an inactive instance or instantiates a new one, and activates it before returning:
    // its OnActivated has run before the caller parents and places it. It is left under the pool
    // object. nullptr (logged) for an unknown template. Inside a construction scope the hooks
    // wait for the scope's end like everything else built there.
    SceneObject* Spawn(std::string_view templateName);
    // Deactivates the instance and takes it back under the pool object.
    void Despawn(SceneObject& object);
    // Despawns every instance of every template.
    void DespawnAll();

    // Live instances of a template, spawned or not.
    size_t InstanceCount(std::string_view templateName) const;
    SceneObject& Holder();

    // Called by SceneObject when a pooled instance is deactivated.
    void NoteInactive(SceneObject& object);

private:
    struct Bucket {
        std::string name;
        std::vector<Handle<SceneObject>> instances;
        // Instances seen going inactive, newest last; entries may be stale and are checked on use.
        std::vector<Handle<SceneObject>> maybeFree;
    };

    Bucket* FindBucket(std::string_view name);
    void Prune(Bucket& bucket);

    Engine& engine_;
    Handle<SceneObject> holder_;
    std::map<std::string, uint16_t, std::less<>> byName_;
    std::vector<Bucket> buckets_;
};

}  // namespace engine
