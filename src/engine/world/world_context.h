#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/physics/physics_world.h"
#include "engine/render/lighting.h"
#include "engine/scene/handle.h"

namespace engine {

class BoxVolume;
class CameraView;
class Component;
class Engine;
class LightSource;
class MeshRenderer;
class ParticleEmitter;
class PhysicsBody;
class SceneObject;
class Transform;
class WorldSprite;

// Scene-wide light that no component carries: the ambient sky and ground colours, the distance fog
// and the sun used while no directional LightSource is active.
struct WorldLighting {
    glm::vec3 skyColor{0.78f, 0.80f, 0.92f};
    glm::vec3 groundColor{0.52f, 0.48f, 0.58f};
    bool fog = true;
    float fogStart = 40.0f;
    float fogEnd = 140.0f;
    DirectionalLight fallbackSun;
};

// A list of live components that keeps each member's position in it, so that leaving is O(1) and
// iteration stays a flat walk. Members join in OnActivated and leave in OnDeactivated, so nothing
// in it is ever gone.
template <class T>
class ComponentRoster {
public:
    void Add(T& item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(items_.size());
        items_.push_back(&item);
        slots_.push_back(&slot);
    }
    void Remove(int& slot) {
        if (slot < 0) return;
        const size_t index = static_cast<size_t>(slot);
        items_[index] = items_.back();
        slots_[index] = slots_.back();
        *slots_[index] = static_cast<int>(index);
        items_.pop_back();
        slots_.pop_back();
        slot = -1;
    }
    const std::vector<T*>& Items() const { return items_; }
    size_t Size() const { return items_.size(); }

private:
    std::vector<T*> items_;
    std::vector<int*> slots_;
};

// The scene binding's state for one engine: the physics world and the live world components. It
// exists while anything uses it (a component that joined, or installed stages) and is found by
// engine, so that components and stages can come and go in any order.
class WorldContext {
public:
    // The context of `engine`, made on first use, with one more user: pair with Release().
    static WorldContext& Acquire(Engine& engine);
    // The context of `engine` if one exists.
    static WorldContext* Find(const Engine& engine);

    WorldContext(const WorldContext&) = delete;
    WorldContext& operator=(const WorldContext&) = delete;
    ~WorldContext();

    Engine& GetEngine() const { return engine_; }
    PhysicsWorld& Physics() { return physics_; }
    WorldLighting& Lighting() { return lighting_; }
    const WorldLighting& Lighting() const { return lighting_; }

    // Pixel size of the image the world was last rendered into (ScreenPointToRay uses it).
    glm::ivec2 ViewportSize() const { return viewport_; }
    void SetViewportSize(glm::ivec2 size) { viewport_ = size; }

    ComponentRoster<MeshRenderer>& Renderers() { return renderers_; }
    ComponentRoster<CameraView>& Cameras() { return cameras_; }
    ComponentRoster<LightSource>& Lights() { return lights_; }
    ComponentRoster<ParticleEmitter>& Emitters() { return emitters_; }
    ComponentRoster<WorldSprite>& Sprites() { return sprites_; }
    ComponentRoster<BoxVolume>& Volumes() { return volumes_; }
    ComponentRoster<PhysicsBody>& Bodies() { return bodies_; }

    // The body component behind a physics body id (null when it is gone).
    void BindBody(BodyId id, PhysicsBody& body);
    void UnbindBody(BodyId id);
    PhysicsBody* BodyOf(BodyId id) const;

    // Subtrees whose renderers the world pass leaves out (see WorldPassExclusion).
    void AddExcludedRoot(const SceneObject& root);
    void RemoveExcludedRoot(const SceneObject& root);
    bool IsExcluded(const SceneObject& object) const;
    bool HasExcludedRoots() const { return !excludedRoots_.empty(); }

    // Pushes the world transforms (and layers) of every volume and body that moved since the last
    // sync into the physics world: done before each step and before a ray cast.
    void SyncTransforms();
    // Makes room in the sync's list for every volume and body, so that syncs never allocate:
    // called when one joins.
    void ReserveSyncRoom();

    // The last user to leave frees the context.
    void Release();

private:
    explicit WorldContext(Engine& engine);

    Engine& engine_;
    PhysicsWorld physics_;
    WorldLighting lighting_;
    glm::ivec2 viewport_{540, 960};
    ComponentRoster<MeshRenderer> renderers_;
    ComponentRoster<CameraView> cameras_;
    ComponentRoster<LightSource> lights_;
    ComponentRoster<ParticleEmitter> emitters_;
    ComponentRoster<WorldSprite> sprites_;
    ComponentRoster<BoxVolume> volumes_;
    ComponentRoster<PhysicsBody> bodies_;
    std::vector<Handle<Component>> bodiesById_;
    std::vector<const SceneObject*> excludedRoots_;
    std::vector<Transform*> pushedTransforms_;  // kept between syncs for its storage
    std::vector<int> volumeSlots_;              // the same: the roster slots a sync visits
    std::vector<int> bodySlots_;
    int users_ = 0;
};

// A component's membership in its engine's context: joins once, releases in its destructor.
class WorldMembership {
public:
    WorldMembership() = default;
    ~WorldMembership();
    WorldMembership(const WorldMembership&) = delete;
    WorldMembership& operator=(const WorldMembership&) = delete;

    WorldContext& Join(Engine& engine);
    WorldContext* Get() const { return context_; }

private:
    WorldContext* context_ = nullptr;
};

// Packs a component handle into the 64-bit user value of a physics volume, and back.
std::uint64_t PackHandle(HandleId id);
HandleId UnpackHandle(std::uint64_t user);

}  // namespace engine
