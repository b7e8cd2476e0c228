/*
 * Keeps the renderer listed with the world while active, and adds its mesh to a draw list on
 * request.
 */
#include "engine/world/mesh_renderer.h"

#include "engine/render/draw_list.h"
#include "engine/scene/transform.h"

namespace engine {

void MeshRenderer::AppendTo(DrawList& list, const glm::mat4& worldToPass) const {
    // A missing mesh or material simply adds nothing.
    if (!CanDraw()) return;
    list.AddMesh(mesh, material, worldToPass * GetTransform().LocalToWorld(), tint);
}

void MeshRenderer::OnActivated() {
    world_.Join(GetEngine()).Renderers().Add(*this, slot_);
}

void MeshRenderer::OnDeactivated() {
    if (WorldContext* context = world_.Get()) context->Renderers().Remove(slot_);
}

}  // namespace engine
