#pragma once

#include <memory>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class ParticleSystem;

struct MeshDraw {
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Material> material;
    glm::mat4 model{1.0f};
    // Multiplies the material's "_Color" for this one instance (vivid blocks of one material).
    glm::vec4 color{1.0f};
};

// One camera-facing quad of a particle system or a sprite cloud.
struct Billboard {
    glm::vec3 position{0.0f};
    float size = 1.0f;
    glm::vec4 color{1.0f};
    float rotation = 0.0f;  // radians, about the view direction
};

struct BillboardDraw {
    std::shared_ptr<const Material> material;
    size_t first = 0;
    size_t count = 0;
    glm::vec3 center{0.0f};  // for sorting against other transparent things
};

// Everything one 3D pass draws this frame, as plain data. The caller refills it every frame; the
// renderer groups identical mesh + material pairs into one instanced draw.
class DrawList {
public:
    void Clear();

    void AddMesh(std::shared_ptr<const Mesh> mesh, std::shared_ptr<const Material> material,
                 const glm::mat4& model, glm::vec4 color = glm::vec4(1.0f));
    void AddBillboards(std::shared_ptr<const Material> material, std::span<const Billboard> billboards);
    // Copies the live particles out; a system in local space is placed by `emitterToWorld`.
    void AddParticles(const ParticleSystem& system, std::shared_ptr<const Material> material,
                      const glm::mat4& emitterToWorld = glm::mat4(1.0f));

    const std::vector<MeshDraw>& Meshes() const { return meshes_; }
    const std::vector<BillboardDraw>& BillboardDraws() const { return billboardDraws_; }
    const std::vector<Billboard>& Billboards() const { return billboards_; }
    bool Empty() const { return meshes_.empty() && billboardDraws_.empty(); }

private:
    std::vector<MeshDraw> meshes_;
    std::vector<BillboardDraw> billboardDraws_;
    std::vector<Billboard> billboards_;
};

}  // namespace engine
