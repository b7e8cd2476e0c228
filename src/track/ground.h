#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene_object.h"
#include "track/ground_tile.h"

namespace track {

// One square tile of the track: its code and heading, which turn the tile and show the goal line on
// the goal tile. Corner and GoalPoint triggers are added to it by the generator and read it.
class Ground : public engine::Component {
public:
    // Goal-line decoration of the tile, set by the template; shown only on the END tile.
    engine::Handle<engine::SceneObject> goalLine;

    // Stores code and heading, turns the tile about the vertical axis to the heading (RIGHT +90,
    // LEFT -90 degrees) and shows the goal line only on the goal tile.
    void InitGround(core::GROUND_TYPE type, core::DIRECTION direction);
    core::GROUND_TYPE GetGroundType() const { return tile_.GetGroundType(); }
    core::DIRECTION GetGroundDirection() const { return tile_.GetGroundDirection(); }

private:
    GroundTile tile_;
};

}  // namespace track
