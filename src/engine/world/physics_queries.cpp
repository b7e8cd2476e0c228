/*
 * Casts a ray in an engine's physics world and translates the hit from physics ids back to the
 * scene object and volume. Having no current engine, no world context or no hit all give an empty
 * result.
 */
#include "engine/world/physics_queries.h"

#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/world/box_volume.h"
#include "engine/world/world_context.h"

namespace engine {

std::optional<RaycastHit> Physics::RayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                           std::uint32_t layerMask, RayTriggers triggers) {
    if (!Engine::HasCurrent()) return std::nullopt;
    return RayCast(Engine::Current(), origin, direction, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> Physics::RayCast(Engine& engine, glm::vec3 origin, glm::vec3 direction,
                                           float maxDistance, std::uint32_t layerMask, RayTriggers triggers) {
    WorldContext* context = WorldContext::Find(engine);
    if (context == nullptr) return std::nullopt;
    // Brings moved transforms into the physics world first, so the ray meets objects where they
    // are now.
    context->SyncTransforms();
    const std::optional<RayHit> hit =
        context->Physics().RayCast(origin, direction, maxDistance, layerMask, triggers);
    if (!hit) return std::nullopt;
    // The hit carries its volume as a packed handle; if that no longer resolves, the cast reports
    // nothing and does not look further along the ray.
    BoxVolume* volume = Handle<BoxVolume>::FromId(UnpackHandle(hit->user)).Get();
    if (volume == nullptr) return std::nullopt;
    RaycastHit result;
    result.distance = hit->distance;
    result.point = hit->point;
    result.normal = hit->normal;
    result.object = &volume->Object();
    result.volume = volume;
    return result;
}

}  // namespace engine
