#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "track/track_enums.h"

namespace track {

// What one laid tile is: where it lies, its code and its heading. The scene's Ground component holds
// one and applies its rotation and goal-line visibility to the tile object.
struct GroundTile {
    glm::vec3 position{0.0f};
    DIRECTION direction = DIRECTION::FORWARD;
    GROUND_TYPE type = GROUND_TYPE::DEFAULT;

    // Stores the code and heading; a corner tile is thus turned to the heading after its turn.
    void InitGround(GROUND_TYPE groundType, DIRECTION groundDirection) {
        type = groundType;
        direction = groundDirection;
    }
    GROUND_TYPE GetGroundType() const { return type; }
    DIRECTION GetGroundDirection() const { return direction; }

    // Turn about the vertical axis: RIGHT +90, LEFT -90, FORWARD 0 degrees.
    float YawDegrees() const { return GetCurrentDirection(direction).x * 90.0f; }
    glm::quat Rotation() const {
        return glm::angleAxis(glm::radians(YawDegrees()), glm::vec3(0.0f, 1.0f, 0.0f));
    }
    // Only the goal tile shows its goal line.
    bool ShowsGoalLine() const { return type == GROUND_TYPE::END; }
};

}  // namespace track
