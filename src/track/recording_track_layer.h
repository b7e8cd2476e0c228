#pragma once

#include <string>
#include <vector>

#include "track/track_layer.h"

namespace track {

// One tile of a recorded track and what stands on it.
struct PlannedTile {
    glm::vec3 position{0.0f};
    GroundTile ground;
    size_t section = 0;
    int32_t indexInSection = 0;
    bool corner = false;
    bool goal = false;
    int32_t obstacle = 0;  // 1-based map number, 0 for none
    bool booster = false;
    bool money = false;
    float moneyHeight = 0.0f;  // base float height drawn when the jewel was spawned
};

// One section of a recorded track with the pattern chosen for it.
struct PlannedSection {
    Section::TYPE type = Section::TYPE::DEFAULT;
    int32_t length = 0;
    std::vector<int32_t> pattern;
    TileId firstTile = 0;
};

// What a generation pass laid, in laying order, and the order of the pool spawns it implies.
struct TrackPlan {
    std::vector<PlannedTile> tiles;
    std::vector<PlannedSection> sections;
    // Template name per spawn ("Ground", "Obstacle", "ObstacleUnit", "Money", "Booster") followed by
    // the tile, e.g. "Obstacle@12". An obstacle's blocks follow it, one entry per non-empty cell.
    std::vector<std::string> spawns;
};

// Track layer that spawns nothing and records every call: the level tool and the tests use it.
class RecordingTrackLayer final : public TrackLayer {
public:
    void OnSectionStart(size_t sectionIndex, const Section& section, const ObstacleSheetData& group) override;
    void LayGround(TileId tile, const glm::vec3& worldPosition) override;
    void AddCorner(TileId tile) override;
    void AddGoalPoint(TileId tile) override;
    void LayObstacle(TileId tile, int32_t obstacleIndex, const ObstacleMap& map) override;
    void LayBooster(TileId tile) override;
    // Draws the jewel's float height, as the real jewel does when the pool activates it.
    void LayMoney(TileId tile) override;
    void InitGround(TileId tile, const GroundTile& ground) override;

    const TrackPlan& Plan() const { return plan_; }

private:
    PlannedTile& Tile(TileId tile);
    void Spawn(const char* name, TileId tile);

    TrackPlan plan_;
    size_t currentSection_ = 0;
    int32_t nextIndexInSection_ = 0;
};

}  // namespace track
