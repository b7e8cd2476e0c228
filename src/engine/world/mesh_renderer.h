#pragma once

#include <memory>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"
#include "engine/world/world_context.h"

namespace engine {

class DrawList;

// Shows a mesh with a material at its object's world transform while the object is active. The
// material is shared: changing its "_Color" recolours every renderer that uses it; `tint`
// multiplies it for this object alone. Objects under a canvas draw in that canvas's pass instead.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
        : mesh(std::move(mesh)), material(std::move(material)) {}

    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<Material> material;
    glm::vec4 tint{1.0f};
    bool visible = true;

    // Whether it has something to draw (visible, with a mesh and a material).
    bool CanDraw() const { return visible && mesh != nullptr && material != nullptr; }
    // Adds this renderer's draw, placed by `worldToPass` after its world transform.
    void AppendTo(DrawList& list, const glm::mat4& worldToPass = glm::mat4(1.0f)) const;

    void OnActivated() override;
    void OnDeactivated() override;

private:
    WorldMembership world_;
    int slot_ = -1;
};

}  // namespace engine
