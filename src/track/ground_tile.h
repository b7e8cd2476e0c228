#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "track/track_enums.h"

namespace track {

// What one laid tile is: where it lies, its code and its heading. The scene's Ground component holds
// one and applies its rotation and goal-line visibility to the tile object.
struct GroundTile {
    glm::vec3 position{0.0f};
    core::DIRECTION direction = core::DIRECTION::FORWARD;
    core::GROUND_TYPE type = core::GROUND_TYPE::DEFAULT;

    // Stores the code and heading; a corner tile is thus turned to the heading after its turn.
    void InitGround(core::GROUND_TYPE groundType, core::DIRECTION groundDirection) {
        type = groundType;
        direction = groundDirection;
    }
    core::GROUND_TYPE GetGroundType() const { return type; }
    core::DIRECTION GetGroundDirection() const { return direction; }

    // Turn about the vertical axis: RIGHT +90, LEFT -90, FORWARD 0 degrees.
    float YawDegrees() const { return GetCurrentDirection(direction).x * 90.0f; }
    glm::quat Rotation() const {
        return glm::angleAxis(glm::radians(YawDegrees()), glm::vec3(0.0f, 1.0f, 0.0f));
    }
    // Only the goal tile shows its goal line.
    bool ShowsGoalLine() const { return type == core::GROUND_TYPE::END; }
};

}  // namespace track
