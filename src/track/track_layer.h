#pragma once

#include <cstddef>
#include <cstdint>

#include <glm/vec3.hpp>

#include "track/ground_tile.h"
#include "track/level_tables.h"
#include "track/section.h"

namespace track {

// Index of a tile in laying order: 0 for the first tile of the track.
using TileId = int32_t;

// Where the ground generator puts what it lays. The game's implementation takes each object from the
// pool the moment it is called ("Ground", "Obstacle" and its "ObstacleUnit"s, "Money", "Booster"), so
// the calls' order is the spawn order; the level tool and the tests record the calls instead.
class TrackLayer {
public:
    virtual ~TrackLayer() = default;

    // Told before the tiles of each section, with the pattern chosen for it. Nothing is spawned.
    virtual void OnSectionStart(size_t /*sectionIndex*/, const Section& /*section*/,
                                const ObstacleSheetData& /*group*/) {}
    // A "Ground" tile, child of the generator, at this world position (the rotation comes with InitGround).
    virtual void LayGround(TileId tile, const glm::vec3& worldPosition) = 0;
    // A Corner trigger component on the tile; called after the heading has turned.
    virtual void AddCorner(TileId tile) = 0;
    // A GoalPoint trigger component on the tile.
    virtual void AddGoalPoint(TileId tile) = 0;
    // An "Obstacle" child of the tile at local OBSTACLE_OFFSET whose Obstacle builds `map`
    // (obstacleIndex is the 1-based map number). Never called for an empty entry.
    virtual void LayObstacle(TileId tile, int32_t obstacleIndex, const ObstacleMap& map) = 0;
    // A "Booster" child of the tile at local BOOSTER_OFFSET.
    virtual void LayBooster(TileId tile) = 0;
    // A "Money" child of the tile at local MONEY_OFFSET. Spawning a jewel draws its float height.
    virtual void LayMoney(TileId tile) = 0;
    // The tile's Ground component gets its code and heading (rotation, goal line).
    virtual void InitGround(TileId tile, const GroundTile& ground) = 0;
};

// Local positions, under their tile, of what the generator lays.
inline constexpr float OBSTACLE_HEIGHT = 0.35f;
inline constexpr float BOOSTER_HEIGHT = 1.8f;
inline constexpr float MONEY_HEIGHT = 0.8f;
inline const glm::vec3 OBSTACLE_OFFSET{0.0f, OBSTACLE_HEIGHT, 0.0f};
inline const glm::vec3 BOOSTER_OFFSET{0.0f, BOOSTER_HEIGHT, 0.0f};
inline const glm::vec3 MONEY_OFFSET{0.0f, MONEY_HEIGHT, 0.0f};

}  // namespace track
