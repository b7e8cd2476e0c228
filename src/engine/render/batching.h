#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/draw_list.h"

namespace engine {

struct InstanceData {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
};

// One draw submission: `count` instances of a mesh (from `instances`) or `count` billboards (from
// `billboards`), all with one material.
struct DrawBatch {
    const Mesh* mesh = nullptr;  // null for billboards
    const Material* material = nullptr;
    uint32_t first = 0;
    uint32_t count = 0;
};

// A draw list grouped for drawing: opaque batches by material then mesh, transparent ones after
// them, back to front. Both backends use it so they count the same draws.
struct PreparedDrawList {
    std::vector<InstanceData> instances;
    std::vector<Billboard> billboards;
    std::vector<DrawBatch> opaque;
    std::vector<DrawBatch> transparent;
    int triangles = 0;
    int culled = 0;  // mesh instances left out: outside the view or hidden in the fog

    // The order the batches are made in, kept here for its storage: a frame allocates nothing.
    struct TransparentItem {
        int queue;
        float depth;
        bool billboard;
        size_t index;
    };
    std::vector<uint32_t> opaqueOrder;
    std::vector<TransparentItem> transparentOrder;

    int DrawCount() const { return static_cast<int>(opaque.size() + transparent.size()); }
};

// What may be left out: meshes whose bounding sphere lies outside the view volume, or farther than
// `maxDistance` from the camera (where the fog has turned everything into the sky; 0 keeps all).
struct CullSettings {
    glm::mat4 viewProjection{1.0f};
    bool frustum = false;
    float maxDistance = 0.0f;
};

struct WorldPass;
// Culling for a world pass: its camera's view, and the fog's end when it has a sky to fade into.
CullSettings WorldCulling(const WorldPass& pass, glm::vec2 viewport);

void PrepareDrawList(const DrawList& list, glm::vec3 cameraPosition, glm::vec3 cameraForward,
                     PreparedDrawList& out, const CullSettings& cull = {});

}  // namespace engine
