/*
 * Collects one pass's meshes and billboards into flat arrays. Billboards from every source share
 * one array, and each draw names its slice of it by first index and count, with an average
 * position for sorting.
 */
#include "engine/render/draw_list.h"

#include <cassert>

#include "engine/render/particle_system.h"

namespace engine {

// The three arrays are emptied together because the billboard draws hold indices into the shared
// array.
void DrawList::Clear() {
    meshes_.clear();
    billboardDraws_.clear();
    billboards_.clear();
}

void DrawList::AddMesh(std::shared_ptr<const Mesh> mesh, std::shared_ptr<const Material> material,
                       const glm::mat4& model, glm::vec4 color) {
    assert(mesh && material && "DrawList::AddMesh needs a mesh and a material");
    if (!mesh || !material) return;
    meshes_.push_back({std::move(mesh), std::move(material), model, color});
}

void DrawList::AddBillboards(std::shared_ptr<const Material> material,
                             std::span<const Billboard> billboards) {
    assert(material && "DrawList::AddBillboards needs a material");
    if (!material || billboards.empty()) return;
    // The start index is read before the insert below, so it points at the first billboard about
    // to be added. Returning early on an empty span also keeps the average from dividing by zero.
    BillboardDraw draw{std::move(material), billboards_.size(), billboards.size(), glm::vec3(0.0f)};
    for (const Billboard& billboard : billboards) draw.center += billboard.position;
    draw.center /= static_cast<float>(billboards.size());
    billboards_.insert(billboards_.end(), billboards.begin(), billboards.end());
    billboardDraws_.push_back(std::move(draw));
}

void DrawList::AddParticles(const ParticleSystem& system, std::shared_ptr<const Material> material,
                            const glm::mat4& emitterToWorld) {
    // The particle system appends straight to the shared array, so the size before and after gives
    // the slice: 10 before and 14 after means first 10, count 4.
    const size_t first = billboards_.size();
    system.AppendBillboards(billboards_, emitterToWorld);
    const size_t count = billboards_.size() - first;
    if (count == 0 || !material) {
        // Cuts off what was just appended, so that no billboards stay behind without a draw that
        // refers to them.
        billboards_.resize(first);
        return;
    }
    BillboardDraw draw{std::move(material), first, count, glm::vec3(0.0f)};
    for (size_t i = first; i < billboards_.size(); ++i) draw.center += billboards_[i].position;
    draw.center /= static_cast<float>(count);
    billboardDraws_.push_back(std::move(draw));
}

}  // namespace engine
