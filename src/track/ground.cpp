/*
 * Applies a tile's code and heading to its scene object.
 */
#include "track/ground.h"

#include "engine/scene/transform.h"

namespace track {

void Ground::InitGround(core::GROUND_TYPE type, core::DIRECTION direction) {
    // Stored first, since both steps below read it back.
    tile_.InitGround(type, direction);
    GetTransform().SetWorldRotation(tile_.Rotation());
    if (engine::SceneObject* line = goalLine.Get()) line->SetActive(tile_.ShowsGoalLine());
}

}  // namespace track
