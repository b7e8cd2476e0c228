/*
 * Converts between world, eye and screen space for a camera whose forward axis is +z, while OpenGL
 * eye space looks down -z. ViewMatrix holds the mirror that joins the two conventions, and both
 * screen conversions go through ViewProjection, so they agree with what is rendered.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// `target` must differ from `position`, or there is no direction to normalise.
void Camera::LookAt(glm::vec3 target, glm::vec3 up) {
    const glm::vec3 forward = glm::normalize(target - position);
    glm::vec3 right = glm::cross(up, forward);
    // Looking straight along `up` gives a cross product near zero, which cannot be normalised, so
    // world x stands in.
    if (glm::dot(right, right) < 1e-10f) right = glm::vec3(1, 0, 0);
    right = glm::normalize(right);
    const glm::vec3 trueUp = glm::cross(forward, right);
    rotation = glm::quat_cast(glm::mat3(right, trueUp, forward));
}

glm::vec3 Camera::Forward() const {
    return rotation * glm::vec3(0, 0, 1);
}
glm::vec3 Camera::Up() const {
    return rotation * glm::vec3(0, 1, 0);
}
glm::vec3 Camera::Right() const {
    return rotation * glm::vec3(1, 0, 0);
}

glm::mat4 Camera::ViewMatrix() const {
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    // The mirror is applied after the inverse: a point 5 units ahead ends at z = -5.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    if (orthographic) {
        const float halfHeight = orthographicSize, halfWidth = orthographicSize * aspect;
        return glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClip, farClip);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::mat4 Camera::ViewProjection(glm::vec2 viewport) const {
    const float aspect = viewport.y > 0 ? viewport.x / viewport.y : 1.0f;
    return ProjectionMatrix(aspect) * ViewMatrix();
}

glm::vec3 Camera::WorldToScreen(glm::vec3 world, glm::vec2 viewport) const {
    const glm::vec4 clip = ViewProjection(viewport) * glm::vec4(world, 1.0f);
    const glm::vec3 ndc = glm::vec3(clip) / (clip.w != 0.0f ? clip.w : 1.0f);
    // Negative for points behind the camera, whose x and y still look like valid pixels, so check
    // z first.
    const float depth = glm::dot(world - position, Forward());
    return {(ndc.x * 0.5f + 0.5f) * viewport.x, (ndc.y * 0.5f + 0.5f) * viewport.y, depth};
}

Ray Camera::ScreenPointToRay(glm::vec2 pixelYUp, glm::vec2 viewport) const {
    const glm::mat4 inverse = glm::inverse(ViewProjection(viewport));
    const glm::vec2 ndc = pixelYUp / viewport * 2.0f - 1.0f;
    // Unprojects the pixel on the near and far planes. Starting at the near plane makes the ray
    // right for orthographic views too, where rays share no common origin.
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

}  // namespace engine
