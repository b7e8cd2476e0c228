/*
 * Turns a draw list into batches that can be drawn in order. PrepareDrawList culls meshes, splits
 * them into opaque and transparent, sorts each group and merges neighbouring draws of the same
 * mesh and material. Billboards join the transparent group and are ordered against its meshes.
 * Batches hold index ranges into the shared instance and billboard arrays, so those arrays must be
 * filled in the same order as the batches.
 */
#include "engine/render/batching.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "engine/render/render_pass.h"

namespace engine {

namespace {

using TransparentItem = PreparedDrawList::TransparentItem;

// The six planes of a view volume, pointing inwards (Gribb and Hartmann's extraction).
struct Frustum {
    // xyz is the plane's normal and w its offset, so dot(xyz, point) + w is positive on the inner
    // side.
    glm::vec4 planes[6];

    explicit Frustum(const glm::mat4& m) {
        // GLM stores columns, so the transpose makes t[i] row i of the matrix. A point is inside
        // when -w <= x <= w in clip space; w + x >= 0 gives t[3] + t[0], and the other planes
        // follow in the same way.
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        // Unit normals turn the plane value into a true distance, which Outside compares with a
        // radius.
        for (glm::vec4& plane : planes) plane /= glm::length(glm::vec3(plane));
    }

    // True only when the sphere lies wholly behind one plane: with radius 2, a distance of -3 is
    // outside and -1 is kept. A sphere near a corner may be kept though it is out of view, which
    // costs a draw but hides nothing.
    bool Outside(glm::vec3 center, float radius) const {
        for (const glm::vec4& plane : planes) {
            if (glm::dot(glm::vec3(plane), center) + plane.w < -radius) return true;
        }
        return false;
    }
};

bool Culled(const MeshDraw& draw, const CullSettings& cull, const Frustum* frustum,
            glm::vec3 cameraPosition) {
    const Bounds& bounds = draw.mesh->GetBounds();
    const glm::vec3 center = glm::vec3(draw.model * glm::vec4(bounds.Center(), 1.0f));
    // The largest axis scale keeps the sphere big enough under uneven scaling. Bounds of size (2,
    // 2, 1) have a diagonal of 3, so at scale 2 the radius is 3.
    const float scale =
        std::max({glm::length(glm::vec3(draw.model[0])), glm::length(glm::vec3(draw.model[1])),
                  glm::length(glm::vec3(draw.model[2]))});
    const float radius = glm::length(bounds.Size()) * 0.5f * scale;
    // Measures to the sphere's nearest point: with a limit of 50, a centre 52 away and radius 3
    // gives 49 and stays. A limit of zero turns the test off.
    if (cull.maxDistance > 0.0f && glm::distance(center, cameraPosition) - radius > cull.maxDistance)
        return true;
    return frustum && frustum->Outside(center, radius);
}

}  // namespace

CullSettings WorldCulling(const WorldPass& pass, glm::vec2 viewport) {
    CullSettings cull;
    cull.viewProjection = pass.camera.ViewProjection(viewport);
    cull.frustum = true;
    if (pass.background && pass.lighting.fog) cull.maxDistance = pass.lighting.fogEnd;
    return cull;
}

void PrepareDrawList(const DrawList& list, glm::vec3 cameraPosition, glm::vec3 cameraForward,
                     PreparedDrawList& out, const CullSettings& cull) {
    // clear() keeps the vectors' capacity, so passing the same object for each frame avoids
    // allocating again.
    out.instances.clear();
    out.billboards.clear();
    out.opaque.clear();
    out.transparent.clear();
    out.triangles = 0;
    out.culled = 0;
    const std::optional<Frustum> frustum =
        cull.frustum ? std::optional<Frustum>(Frustum(cull.viewProjection)) : std::nullopt;
    const bool culling = cull.frustum || cull.maxDistance > 0.0f;

    const std::vector<MeshDraw>& meshes = list.Meshes();
    std::vector<uint32_t>& opaque = out.opaqueOrder;
    std::vector<TransparentItem>& transparent = out.transparentOrder;
    opaque.clear();
    transparent.clear();
    opaque.reserve(meshes.size());
    for (size_t i = 0; i < meshes.size(); ++i) {
        if (culling && Culled(meshes[i], cull, frustum ? &*frustum : nullptr, cameraPosition)) {
            ++out.culled;
            continue;
        }
        const Material& material = *meshes[i].material;
        if (material.IsTransparent()) {
            // Depth runs along the view direction from the mesh's origin, not the centre of its
            // bounds. It serves only to order items, so cameraForward need not be of unit length.
            const float depth = glm::dot(glm::vec3(meshes[i].model[3]) - cameraPosition, cameraForward);
            transparent.push_back({material.renderQueue, depth, false, i});
        } else {
            opaque.push_back(static_cast<uint32_t>(i));
        }
    }
    const std::vector<BillboardDraw>& billboardDraws = list.BillboardDraws();
    // Billboards skip the culling test and are not counted in out.culled.
    for (size_t i = 0; i < billboardDraws.size(); ++i) {
        const float depth = glm::dot(billboardDraws[i].center - cameraPosition, cameraForward);
        transparent.push_back({billboardDraws[i].material->renderQueue, depth, true, i});
    }

    // Puts equal material and mesh pairs side by side within a queue so that appendMesh can merge
    // them. The index settles ties, and std::less gives unrelated pointers a defined order.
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
    // Merges only with the last batch, so the order A, A, B makes two batches but A, B, A makes
    // three. A billboard batch has a null mesh and so never absorbs a mesh.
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

    // Ties keep the order the items were listed in (meshes, then billboards, each by index), as a
    // stable sort would, without the buffer a stable sort allocates.
    std::sort(transparent.begin(), transparent.end(), [](const TransparentItem& a, const TransparentItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        // Greater depth first, so that nearer surfaces blend over farther ones.
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.billboard != b.billboard) return b.billboard;
        return a.index < b.index;
    });
    const std::vector<Billboard>& source = list.Billboards();
    for (const TransparentItem& item : transparent) {
        if (!item.billboard) {
            appendMesh(out.transparent, meshes[item.index]);
            continue;
        }
        const BillboardDraw& draw = billboardDraws[item.index];
        // For a billboard batch, first indexes out.billboards instead of out.instances; the null
        // mesh tells the two apart.
        const uint32_t first = static_cast<uint32_t>(out.billboards.size());
        out.billboards.insert(out.billboards.end(), source.begin() + draw.first,
                              source.begin() + draw.first + draw.count);
        // Blended particles must be drawn far to near; additive ones look the same in any order.
        if (draw.material->blend == BlendMode::Alpha) {
            // Sorts only the range just appended, leaving earlier batches' ranges intact.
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
