/*
 * Both components turn their object a little each frame, by an angle scaled with the frame time so
 * that the speed does not depend on the frame rate.
 */
#include "runner/ui_tweens/rotator.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/scene/transform.h"

namespace runner::ui {

void Rotator::OnFrame() {
    engine::Transform& transform = GetTransform();
    const float angle = glm::radians(speed * GetEngine().DeltaTime());
    // Multiplying on the right applies the step in the object's own frame; at 90 degrees per
    // second a 0.02 s frame adds 1.8 degrees.
    transform.SetLocalRotation(transform.LocalRotation() *
                               glm::angleAxis(angle, glm::vec3(0.0f, 1.0f, 0.0f)));
}

void WheelController::OnFrame() {
    if (!isRotating) return;
    engine::Transform& transform = GetTransform();
    const glm::vec3 euler = glm::radians(rotateDirection * rotateSpeed * GetEngine().DeltaTime());
    transform.SetLocalRotation(transform.LocalRotation() * glm::quat(euler));
}

}  // namespace runner::ui
