#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "track/ground_tile.h"
#include "track/obstacle_table.h"
#include "track/section.h"
#include "track/track_layer.h"

namespace track {

// Lays a level's track from its sections: one tile per code along a heading that turns at corners,
// walls from the obstacle patterns, jewels and at most one booster. The GroundGenerator component owns
// one per level, calls GenerateGrounds from its GENERATE_GROUNDS handler with a pool-backed layer and
// raises START_PROGRESS_UI with the result.
class TrackGenerator {
public:
    // Distance between the centres of neighbouring tiles.
    static constexpr float interval = 5.0f;
    // boosterTarget meaning "this track has no booster": no run is ever counted as run 0.
    static constexpr int32_t NO_BOOSTER = 0;

    // moneyProp is the common value "jewelProp".
    explicit TrackGenerator(float moneyProp) : moneyProp(moneyProp) {}

    // The whole pass: draws the booster target, then lays every section. Returns the progress length,
    // 5 x tiles - 10. `level` is the current 0-based level.
    float GenerateGrounds(const std::vector<Section>& sections, int32_t level,
                          const ObstacleTableData& tables, TrackLayer& layer);

    // The booster's obstacle run: b in [2, sectionCount - 2), kept with probability 0.6, else 100.
    // Draws b, then the keep draw. A track of three sections or fewer has no valid b and gets
    // NO_BOOSTER without drawing.
    static int32_t DrawBoosterTarget(size_t sectionCount);

    // Lays the sections with a given booster target (GenerateGrounds after its first draw).
    float LaySections(const std::vector<Section>& sections, int32_t level, const ObstacleTableData& tables,
                      TrackLayer& layer, int32_t boosterTarget);

    // World position of the last tile, or one interval behind the origin before the first.
    glm::vec3 GetLastPosition() const;
    glm::vec3 GetNextPosition() const;
    // FORWARD turns LEFT or RIGHT at even odds (one draw); a sideways heading turns back to FORWARD.
    void ChangeDirection();

    core::DIRECTION direction = core::DIRECTION::FORWARD;
    std::vector<GroundTile> groundList;
    float moneyProp;

private:
    void CreateObstacle(TileId tile, int32_t obstacleIndex, const ObstacleTableData& tables,
                        TrackLayer& layer);
};

}  // namespace track
