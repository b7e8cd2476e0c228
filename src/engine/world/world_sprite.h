#pragma once

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/world/world_context.h"

namespace engine {

class DrawList;

// A textured quad in the world that always faces the camera, centred on its object, `size` world
// units across (times the object's scale) and multiplied by `color`.
class WorldSprite : public Component {
public:
    WorldSprite() = default;

    glm::vec2 size{1.0f};
    glm::vec4 color{1.0f};
    bool visible = true;

    // Shows the texture through a sprite material of its own (alpha blended, camera-facing).
    void SetTexture(std::shared_ptr<const Texture> texture, glm::vec4 uvRect = {0, 0, 1, 1});
    // Shows a material of the caller's (ShaderKind::Sprite with "_Billboard" 1 to face the camera).
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    const std::shared_ptr<Material>& GetMaterial() const { return material_; }

    void AppendTo(DrawList& list) const;

    void OnActivated() override;
    void OnDeactivated() override;

private:
    std::shared_ptr<Material> material_;
    WorldMembership world_;
    int slot_ = -1;
};

}  // namespace engine
