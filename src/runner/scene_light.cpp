#include "runner/scene_light.h"

#include <algorithm>
#include <vector>

namespace runner {
namespace {

// Live game lights, oldest first. Reloading the level builds the new scene before the old one is
// gone, so two can overlap for a moment.
std::vector<SceneLight*>& LiveLights() {
    static std::vector<SceneLight*> lights;
    return lights;
}

}  // namespace

engine::WorldLighting SceneLight::GameLighting() {
    engine::WorldLighting lighting;
    lighting.skyColor = {0.50f, 0.51f, 0.58f};
    lighting.groundColor = {0.34f, 0.31f, 0.40f};
    lighting.fog = true;
    lighting.fogStart = 45.0f;
    lighting.fogEnd = 150.0f;
    return lighting;
}

SceneLight* SceneLight::NewestOtherOfThisEngine() const {
    const auto& lights = LiveLights();
    for (auto it = lights.rbegin(); it != lights.rend(); ++it) {
        if (*it != this && &(*it)->GetEngine() == &GetEngine()) return *it;
    }
    return nullptr;
}

void SceneLight::OnCreated() {
    engine::WorldContext* world = engine::WorldContext::Find(GetEngine());
    if (world == nullptr) return;
    // Only the light from before the first game light is worth putting back.
    const SceneLight* other = NewestOtherOfThisEngine();
    previous_ = other != nullptr ? other->previous_ : world->Lighting();
    LiveLights().push_back(this);
    world->Lighting() = lighting_;
}

void SceneLight::OnDestroyed() {
    auto& lights = LiveLights();
    const auto found = std::find(lights.begin(), lights.end(), this);
    if (found == lights.end()) return;
    lights.erase(found);
    engine::WorldContext* world = engine::WorldContext::Find(GetEngine());
    if (world == nullptr) return;
    if (const SceneLight* other = NewestOtherOfThisEngine()) {
        world->Lighting() = other->lighting_;
    } else if (previous_) {
        world->Lighting() = *previous_;
    }
}

}  // namespace runner
