#pragma once

#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/physics/physics_types.h"

namespace engine {

class BoxVolume;
class Engine;
class SceneObject;

// The closest hit of a ray cast. The pointers are valid until objects are next destroyed.
struct RaycastHit {
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    SceneObject* object = nullptr;
    BoxVolume* volume = nullptr;
};

// Scene queries against the physics world of an engine (the current one unless given).
struct Physics {
    // Closest volume on a layer of `layerMask` (bit n = layer n) within maxDistance along
    // direction. Moved objects are synced first, so a cast sees this frame's transforms.
    static std::optional<RaycastHit> RayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                             std::uint32_t layerMask = ALL_LAYERS,
                                             RayTriggers triggers = RayTriggers::Hit);
    static std::optional<RaycastHit> RayCast(Engine& engine, glm::vec3 origin, glm::vec3 direction,
                                             float maxDistance, std::uint32_t layerMask = ALL_LAYERS,
                                             RayTriggers triggers = RayTriggers::Hit);
};

}  // namespace engine
