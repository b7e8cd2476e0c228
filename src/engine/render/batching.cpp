#include "engine/render/batching.h"

#include <algorithm>
#include <numeric>

#include <glm/geometric.hpp>

namespace engine {

namespace {

struct TransparentItem {
    int queue;
    float depth;
    bool billboard;
    size_t index;
};

}  // namespace

void PrepareDrawList(const DrawList& list, glm::vec3 cameraPosition, glm::vec3 cameraForward,
                     PreparedDrawList& out) {
    out.instances.clear();
    out.billboards.clear();
    out.opaque.clear();
    out.transparent.clear();
    out.triangles = 0;

    const std::vector<MeshDraw>& meshes = list.Meshes();
    std::vector<uint32_t> opaque;
    std::vector<TransparentItem> transparent;
    opaque.reserve(meshes.size());
    for (size_t i = 0; i < meshes.size(); ++i) {
        const Material& material = *meshes[i].material;
        if (material.IsTransparent()) {
            const float depth = glm::dot(glm::vec3(meshes[i].model[3]) - cameraPosition, cameraForward);
            transparent.push_back({material.renderQueue, depth, false, i});
        } else {
            opaque.push_back(static_cast<uint32_t>(i));
        }
    }
    const std::vector<BillboardDraw>& billboardDraws = list.BillboardDraws();
    for (size_t i = 0; i < billboardDraws.size(); ++i) {
        const float depth = glm::dot(billboardDraws[i].center - cameraPosition, cameraForward);
        transparent.push_back({billboardDraws[i].material->renderQueue, depth, true, i});
    }

    std::sort(opaque.begin(), opaque.end(), [&](uint32_t a, uint32_t b) {
        const MeshDraw& x = meshes[a];
        const MeshDraw& y = meshes[b];
        if (x.material->renderQueue != y.material->renderQueue)
            return x.material->renderQueue < y.material->renderQueue;
        if (x.material->Id() != y.material->Id()) return x.material->Id() < y.material->Id();
        if (x.mesh.get() != y.mesh.get()) return std::less<const Mesh*>()(x.mesh.get(), y.mesh.get());
        return a < b;
    });
    out.instances.reserve(meshes.size());
    auto appendMesh = [&](std::vector<DrawBatch>& batches, const MeshDraw& draw) {
        DrawBatch* last = batches.empty() ? nullptr : &batches.back();
        if (last && last->mesh == draw.mesh.get() && last->material == draw.material.get()) {
            ++last->count;
        } else {
            batches.push_back(
                {draw.mesh.get(), draw.material.get(), static_cast<uint32_t>(out.instances.size()), 1});
        }
        out.instances.push_back({draw.model, draw.color});
        out.triangles += draw.mesh->TriangleCount();
    };
    for (uint32_t index : opaque) appendMesh(out.opaque, meshes[index]);

    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const TransparentItem& a, const TransparentItem& b) {
                         if (a.queue != b.queue) return a.queue < b.queue;
                         return a.depth > b.depth;
                     });
    const std::vector<Billboard>& source = list.Billboards();
    for (const TransparentItem& item : transparent) {
        if (!item.billboard) {
            appendMesh(out.transparent, meshes[item.index]);
            continue;
        }
        const BillboardDraw& draw = billboardDraws[item.index];
        const uint32_t first = static_cast<uint32_t>(out.billboards.size());
        out.billboards.insert(out.billboards.end(), source.begin() + draw.first,
                              source.begin() + draw.first + draw.count);
        // Blended particles must be drawn far to near; additive ones look the same in any order.
        if (draw.material->blend == BlendMode::Alpha) {
            std::sort(out.billboards.begin() + first, out.billboards.end(),
                      [&](const Billboard& a, const Billboard& b) {
                          return glm::dot(a.position - cameraPosition, cameraForward) >
                                 glm::dot(b.position - cameraPosition, cameraForward);
                      });
        }
        out.transparent.push_back({nullptr, draw.material.get(), first, static_cast<uint32_t>(draw.count)});
        out.triangles += static_cast<int>(draw.count) * 2;
    }
}

}  // namespace engine
