#pragma once

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_pass.h"
#include "engine/scene/component.h"
#include "engine/world/world_context.h"

namespace engine {

// The camera the world is seen through: its object's world pose, a perspective lens, the image
// filters and the gradient background drawn behind the scene.
class CameraView : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    ImageFilters filters;
    // A ShaderKind::Gradient material with "_TopColor" and "_BottomColor"; none: the clear colour.
    std::shared_ptr<Material> background;
    // Layers drawn by this camera (bit n = layer n).
    std::uint32_t cullingMask = 0xffffffffu;

    // The active camera tagged "MainCamera", else the first active one; null when there is none.
    // Uses the current engine.
    static CameraView* Main();
    static CameraView* Main(Engine& engine);

    // The lens and pose as a plain render camera.
    Camera ToCamera() const;
    // What the camera can draw, for bodies that pause unseen: the half-space before it, as far as
    // its far plane or, with a background to fade into, the fog's end (the world pass's culling).
    Viewpoint Sight() const;
    // A ray from the camera through a pixel of the last rendered image, pixels from the top-left.
    Ray ScreenPointToRay(glm::vec2 screenPixelYDown) const;
    Ray ScreenPointToRay(glm::vec2 screenPixelYDown, glm::vec2 viewport) const;
    // Pixels from the bottom-left (y up) of the last rendered image; z is the distance along the
    // view direction (negative behind the camera).
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec2 ViewportSize() const;

    void OnActivated() override;
    void OnDeactivated() override;

private:
    WorldMembership world_;
    int slot_ = -1;
};

}  // namespace engine
