#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/component.h"

namespace runner::ui {

// Spins its object about its own up axis (the rays behind a won skin).
class Rotator : public engine::Component {
public:
    float speed = 90.0f;  // degrees per second

    void OnFrame() override;
};

// Turns its object in its own frame by rotateDirection x rotateSpeed degrees per second while
// isRotating.
class WheelController : public engine::Component {
public:
    glm::vec3 rotateDirection{0.0f, 0.0f, 1.0f};
    float rotateSpeed = 90.0f;
    bool isRotating = true;

    void OnFrame() override;
};

}  // namespace runner::ui
