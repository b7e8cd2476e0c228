#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// A viewpoint in the world's axes (x right, y up, z forward): with the identity rotation it looks
// along +z with +y up. The aspect ratio always comes from the viewport it renders into.
struct Camera {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units

    // Turns the camera to look at `target` with `up` kept as near vertical as it can be.
    void LookAt(glm::vec3 target, glm::vec3 up = {0.0f, 1.0f, 0.0f});

    glm::vec3 Forward() const;
    glm::vec3 Up() const;
    glm::vec3 Right() const;
    // World to OpenGL eye space (which looks down -z, hence the mirror in z).
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    glm::mat4 ViewProjection(glm::vec2 viewport) const;

    // Pixels with the origin bottom-left (y up), z = distance along the view direction.
    glm::vec3 WorldToScreen(glm::vec3 world, glm::vec2 viewport) const;
    Ray ScreenPointToRay(glm::vec2 pixelYUp, glm::vec2 viewport) const;
};

}  // namespace engine
