#pragma once

#include <epoxy/gl.h>

#include <memory>

#include "engine/render/gl/gl_mipmaps.h"
#include "engine/render/gpu_resource.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine::gl {

// Device copies of meshes and textures. They free their GL objects only while the renderer that
// made them (and so its context) is alive.
class GlResource : public GpuResource {
public:
    explicit GlResource(std::weak_ptr<void> contextAlive) : contextAlive_(std::move(contextAlive)) {}
    bool ContextAlive() const { return !contextAlive_.expired(); }
    bool MadeBy(const std::weak_ptr<void>& context) const {
        return !contextAlive_.owner_before(context) && !context.owner_before(contextAlive_);
    }

private:
    std::weak_ptr<void> contextAlive_;
};

class GlMesh : public GlResource {
public:
    GlMesh(const Mesh& mesh, std::weak_ptr<void> contextAlive);
    ~GlMesh() override;

    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
};

class GlTexture : public GlResource {
public:
    // With `mipmaps`, a texture's smaller levels are drawn by the renderer's copy program instead
    // of glGenerateMipmap.
    GlTexture(const Texture& texture, std::weak_ptr<void> contextAlive,
              const MipmapDrawer* mipmaps = nullptr);
    ~GlTexture() override;
    void Upload(const Texture& texture, const MipmapDrawer* mipmaps = nullptr);

    GLuint id = 0;
};

// Uploads on first use or after a change and returns the device copy.
GlMesh& EnsureUploaded(const Mesh& mesh, const std::weak_ptr<void>& contextAlive);
GlTexture& EnsureUploaded(const Texture& texture, const std::weak_ptr<void>& contextAlive,
                          const MipmapDrawer* mipmaps = nullptr);

}  // namespace engine::gl
