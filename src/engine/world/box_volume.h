#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"
#include "engine/world/world_context.h"

namespace engine {

class PhysicsBody;

// A box in its object's local frame, solid or a trigger, that follows the object's world position,
// rotation and scale every physics step. Its layer is the object's layer. It belongs to the
// PhysicsBody on its object or the nearest ancestor, else it is static.
class BoxVolume : public Component {
public:
    BoxVolume() = default;
    explicit BoxVolume(glm::vec3 size, glm::vec3 center = glm::vec3(0.0f), bool trigger = false)
        : center_(center), size_(size), trigger_(trigger) {}

    void SetCenter(glm::vec3 center);
    void SetSize(glm::vec3 size);
    void SetTrigger(bool trigger);
    // For a trigger: volumes on these layers (a mask of LayerBit) never touch it; see
    // VolumeDesc::ignoredLayers.
    void SetIgnoredLayers(std::uint32_t layers);
    glm::vec3 Center() const { return center_; }
    glm::vec3 Size() const { return size_; }
    bool IsTrigger() const { return trigger_; }

    // The physics world's id while active; null otherwise.
    VolumeId Id() const { return id_; }
    // The body this volume moves with, if any.
    PhysicsBody* AttachedBody() const;

    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    friend class WorldContext;
    friend class PhysicsBody;

    // Re-reads which body this volume belongs to.
    void RefreshBody();
    void Release();

    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
    bool trigger_ = false;
    std::uint32_t ignoredLayers_ = 0;
    VolumeId id_;
    BodyId body_;
    int layer_ = 0;
    WorldMembership world_;
    int slot_ = -1;
};

}  // namespace engine
