#include "runner/scene_light.h"

namespace runner {

engine::WorldLighting SceneLight::GameLighting() {
    engine::WorldLighting lighting;
    lighting.skyColor = {0.50f, 0.51f, 0.58f};
    lighting.groundColor = {0.34f, 0.31f, 0.40f};
    lighting.fog = true;
    lighting.fogStart = 45.0f;
    lighting.fogEnd = 150.0f;
    return lighting;
}

void SceneLight::OnCreated() {
    engine::WorldContext* world = engine::WorldContext::Find(GetEngine());
    if (world == nullptr) return;
    previous_ = world->Lighting();
    world->Lighting() = lighting_;
}

void SceneLight::OnDestroyed() {
    if (!previous_) return;
    if (engine::WorldContext* world = engine::WorldContext::Find(GetEngine())) world->Lighting() = *previous_;
    previous_.reset();
}

}  // namespace runner
