/*
 * Builds a wall from its map: the pass volume is re-armed and sized first, then each block of the
 * layout is taken from the pool and placed under the wall. A missing Pass, volume or renderer is
 * skipped, but a missing block template throws.
 */
#include "track/obstacle.h"

#include <stdexcept>
#include <string>

#include "engine/engine.h"
#include "engine/scene/object_pool.h"
#include "engine/scene/scene_object.h"
#include "engine/world/box_volume.h"
#include "engine/world/mesh_renderer.h"
#include "track/pass.h"

namespace track {
namespace {

constexpr float BLOCK_SHADES[4] = {1.0f, 0.93f, 0.97f, 0.9f};

}  // namespace

void Obstacle::OnCreate(const ObstacleMap& map) {
    if (Pass* pass = Object().GetComponentInChildren<Pass>(true)) {
        pass->OnCreate();
        // The drawing's full extent: whatever opening the runner took, it comes out inside this.
        if (auto* volume = pass->GetComponent<engine::BoxVolume>()) {
            const float width = static_cast<float>(map.width) * unit;
            const float height = static_cast<float>(map.height) * unit;
            volume->SetSize({width, height, PASS_DEPTH});
            // The bottom row is centred one unit up, so its lower edge is at half a unit. Seven
            // rows are 2.24 high and centred at 0.16 + 1.12 = 1.28, which spans 0.16 to 2.4.
            volume->SetCenter({0.0f, unit * 0.5f + height * 0.5f, PASS_DISTANCE + PASS_DEPTH * 0.5f});
        }
    }
    engine::ObjectPool& pool = GetEngine().Pool();
    for (const ObstacleBlock& block : LayoutObstacle(map)) {
        engine::SceneObject* unitObject = pool.Spawn("ObstacleUnit");
        if (unitObject == nullptr) throw std::runtime_error("the \"ObstacleUnit\" template is missing");
        engine::Transform& transform = unitObject->GetTransform();
        transform.SetParent(&GetTransform(), false);
        // Set after parenting, since these values are relative to the wall. All three are written
        // because a pooled block may still hold those of its last use.
        transform.SetLocalPosition(block.localPosition);
        transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        transform.SetLocalScale(block.localScale);
        // Neighbouring blocks differ a shade so a wall reads as built from blocks, not as one slab.
        if (auto* renderer = unitObject->GetComponent<engine::MeshRenderer>()) {
            // One step along a row or column shifts the index by 3 modulo 4, so blocks that share
            // an edge differ in shade. Row 1, column 2 gives 13 % 4 = 1, shade 0.93.
            const float shade = BLOCK_SHADES[(block.row * 7 + block.column * 3) % 4];
            renderer->tint = glm::vec4(shade, shade, shade, 1.0f);
        }
    }
}

}  // namespace track
