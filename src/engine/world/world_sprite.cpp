/*
 * Draws textured quads in the world. Activation enters the sprite in the world context's sprite
 * list under slot_, and deactivation removes it through that slot. AppendTo turns the current
 * transform, size, colour and material into one draw list entry.
 */
#include "engine/world/world_sprite.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/draw_list.h"
#include "engine/render/mesh_builder.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

const std::shared_ptr<Mesh>& SpriteQuad() {
    static const std::shared_ptr<Mesh> quad = mesh_builder::Make(mesh_builder::Quad(), "world_sprite_quad");
    return quad;
}

}  // namespace

void WorldSprite::SetTexture(std::shared_ptr<const Texture> texture, glm::vec4 uvRect) {
    auto material = std::make_shared<Material>(ShaderKind::Sprite, "world_sprite");
    material->SetTexture(std::move(texture), uvRect);
    material->SetFloat("_Billboard", 1.0f);
    material->blend = BlendMode::Alpha;
    material->doubleSided = true;
    material_ = std::move(material);
}

void WorldSprite::AppendTo(DrawList& list) const {
    if (!visible || material_ == nullptr) return;
    // The billboard shader takes the quad's width and height from the model's first two axes.
    const Transform& transform = GetTransform();
    // Position and scale enter the matrix and rotation is dropped: size (2, 1) under world scale 3
    // gives axes 6 and 3 long.
    const glm::vec3 scale = transform.WorldScale();
    const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), transform.WorldPosition()),
                                       glm::vec3(size.x * scale.x, size.y * scale.y, 1.0f));
    list.AddMesh(SpriteQuad(), material_, model, color);
}

void WorldSprite::OnActivated() {
    world_.Join(GetEngine()).Sprites().Add(*this, slot_);
}

void WorldSprite::OnDeactivated() {
    // Get can return null, and then there is no list to leave.
    if (WorldContext* context = world_.Get()) context->Sprites().Remove(slot_);
}

}  // namespace engine
