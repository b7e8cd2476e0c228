/*
 * Keeps a mesh's bounding box in step with its vertices: construction and SetData both recompute
 * it, and SetData also raises the version number.
 */
#include "engine/render/mesh.h"

#include <glm/common.hpp>

namespace engine {

namespace {

Bounds ComputeBounds(const MeshData& data) {
    Bounds bounds;
    if (data.vertices.empty()) return bounds;
    bounds.min = bounds.max = data.vertices.front().position;
    for (const Vertex& vertex : data.vertices) {
        bounds.min = glm::min(bounds.min, vertex.position);
        bounds.max = glm::max(bounds.max, vertex.position);
    }
    return bounds;
}

}  // namespace

// bounds_ is computed from data_, so data_ has to stay declared before it in the class.
Mesh::Mesh(MeshData data, std::string name)
    : data_(std::move(data)), name_(std::move(name)), bounds_(ComputeBounds(data_)) {}

void Mesh::SetData(MeshData data) {
    data_ = std::move(data);
    bounds_ = ComputeBounds(data_);
    ++version_;
}

}  // namespace engine
