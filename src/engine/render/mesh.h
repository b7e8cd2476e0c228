#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/gpu_resource.h"

namespace engine {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

// Triangles with outward normals; each triangle (a, b, c) winds so that cross(b - a, c - a) points
// along its outside.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
};

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
};

// Geometry shared by every object that shows it; the GPU copy lives in its slot.
class Mesh {
public:
    explicit Mesh(MeshData data, std::string name = {});

    const MeshData& Data() const { return data_; }
    const std::string& Name() const { return name_; }
    const Bounds& GetBounds() const { return bounds_; }
    int TriangleCount() const { return static_cast<int>(data_.indices.size() / 3); }
    void SetData(MeshData data);
    uint64_t Version() const { return version_; }
    const GpuSlot& Gpu() const { return gpu_; }

private:
    MeshData data_;
    std::string name_;
    Bounds bounds_;
    uint64_t version_ = 1;
    GpuSlot gpu_;
};

}  // namespace engine
