#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace engine {

struct DirectionalLight {
    // The way the light travels (from the sun towards the ground).
    glm::vec3 direction{-0.35f, -0.8f, 0.45f};
    glm::vec3 color{1.0f, 0.97f, 0.92f};
    float intensity = 0.85f;
};

struct PointLight {
    glm::vec3 position{0.0f};
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;
};

// The light of one pass: a pastel sky/ground ambient, one sun, a few point lights and a distance
// fade into the background colours (so far tiles melt into the sky instead of ending hard).
struct Lighting {
    static constexpr int MAX_POINT_LIGHTS = 8;

    glm::vec3 skyColor{0.78f, 0.80f, 0.92f};
    glm::vec3 groundColor{0.52f, 0.48f, 0.58f};
    DirectionalLight sun;
    std::vector<PointLight> pointLights;  // beyond MAX_POINT_LIGHTS the nearest to the camera win
    bool fog = true;
    float fogStart = 40.0f;
    float fogEnd = 140.0f;
};

}  // namespace engine
