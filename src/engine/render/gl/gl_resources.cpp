/*
 * Uploads meshes and textures to GL and keeps the device copies in the GpuSlot of the Mesh or
 * Texture they come from. The draw code goes through EnsureUploaded, which compares the slot's
 * context token and version with the current ones and uploads when they differ. A changed mesh
 * gets a new GlMesh, while a changed texture is filled again under the same id. The destructors
 * free the GL names while the context token is still alive.
 */
#include "engine/render/gl/gl_resources.h"

#include <cstddef>

namespace engine::gl {

GlMesh::GlMesh(const Mesh& mesh, std::weak_ptr<void> contextAlive) : GlResource(std::move(contextAlive)) {
    const MeshData& data = mesh.Data();
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The element buffer binding is stored in the vertex array, so it has to be made while `vao`
    // is bound; the GL_ARRAY_BUFFER binding is captured by the glVertexAttribPointer calls
    // instead.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // Attributes 3 to 7 advance once per instance. They get no pointer here: DrawMeshBatch sets
    // them before its draw, because the place in the instance buffer differs from batch to batch.
    for (GLuint attribute = 3; attribute <= 7; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribDivisor(attribute, 1);
    }
    glBindVertexArray(0);
    indexCount = static_cast<GLsizei>(data.indices.size());
}

GlMesh::~GlMesh() {
    // Without the context the names mean nothing, and in another context the same numbers could
    // belong to live objects.
    if (!ContextAlive()) return;
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
    glDeleteVertexArrays(1, &vao);
}

GlTexture::GlTexture(const Texture& texture, std::weak_ptr<void> contextAlive, const MipmapDrawer* mipmaps)
    : GlResource(std::move(contextAlive)) {
    glGenTextures(1, &id);
    Upload(texture, mipmaps);
}

GlTexture::~GlTexture() {
    if (ContextAlive()) glDeleteTextures(1, &id);
}

void GlTexture::Upload(const Texture& texture, const MipmapDrawer* mipmaps) {
    const Image& image = texture.GetImage();
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // An image without pixels still gets storage of its size, with undefined contents.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.empty() ? nullptr : image.pixels.data());
    const bool nearest = texture.Filter() == TextureFilter::Nearest;
    GLint minFilter = nearest ? GL_NEAREST : GL_LINEAR;
    if (texture.Mipmaps()) {
        // Without pixels there is nothing to shrink, so the drawn path is skipped. The
        // glTexParameteri calls below act on the bound texture, so DrawMipmaps has to leave `id`
        // bound.
        if (mipmaps != nullptr && mipmaps->program != nullptr && !image.pixels.empty()) {
            DrawMipmaps(*mipmaps, id, {image.width, image.height});
        } else {
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        // A mipmap filter is chosen only once the smaller levels exist; with levels missing, the
        // texture would be incomplete and sample as black.
        minFilter = nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlMesh& EnsureUploaded(const Mesh& mesh, const std::weak_ptr<void>& contextAlive) {
    const GpuSlot& slot = mesh.Gpu();
    const auto* current = static_cast<const GlMesh*>(slot.Get());
    // A copy made by another renderer is replaced even if its version matches, since its names
    // belong to that renderer's context.
    if (!current || !current->MadeBy(contextAlive) || slot.UploadedVersion() != mesh.Version()) {
        slot.Set(std::make_unique<GlMesh>(mesh, contextAlive), mesh.Version());
    }
    return static_cast<GlMesh&>(*slot.Get());
}

GlTexture& EnsureUploaded(const Texture& texture, const std::weak_ptr<void>& contextAlive,
                          const MipmapDrawer* mipmaps) {
    const GpuSlot& slot = texture.Gpu();
    const auto* current = static_cast<const GlTexture*>(slot.Get());
    if (!current || !current->MadeBy(contextAlive)) {
        slot.Set(std::make_unique<GlTexture>(texture, contextAlive, mipmaps), texture.Version());
    } else if (slot.UploadedVersion() != texture.Version()) {
        // The id survives a change, and the new image may have another size because Upload
        // specifies level 0 afresh. Without MarkUploaded the texture would be uploaded again at
        // the next call.
        static_cast<GlTexture&>(*slot.Get()).Upload(texture, mipmaps);
        slot.MarkUploaded(texture.Version());
    }
    return static_cast<GlTexture&>(*slot.Get());
}

}  // namespace engine::gl
