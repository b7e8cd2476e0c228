/*
 * Turns sections into ground tiles, appending each to groundList and reporting it to the
 * TrackLayer. GenerateGrounds draws the booster target and hands over to LaySections, which picks
 * a pattern per section and decides what each tile carries. The next tile's place follows from the
 * heading and the end of groundList, so the order of turning and appending matters. Neither is
 * reset here: a second pass goes on from where the first ended.
 */
#include "track/track_generator.h"

#include <cassert>

#include "engine/base/random.h"

namespace track {

int32_t TrackGenerator::DrawBoosterTarget(size_t sectionCount) {
    // With [2, count - 2) empty the draw has no meaning; such a track has at most one run anyway.
    if (sectionCount <= 3) return NO_BOOSTER;
    const int b = engine::Random::Range(2, static_cast<int>(sectionCount) - 2);
    const float r = engine::Random::Value();
    // Runs are numbered from 1, so a target of 100 matches nothing on a track with fewer than 100
    // runs.
    return r > 0.6f ? 100 : b;
}

glm::vec3 TrackGenerator::GetLastPosition() const {
    if (groundList.empty()) return glm::vec3(0.0f, 0.0f, -1.0f) * interval;
    return groundList.back().position;
}

glm::vec3 TrackGenerator::GetNextPosition() const {
    // Works from the last appended tile, so it must run before the new one is pushed. On an empty
    // track it starts from (0, 0, -5), and a step along +z gives the origin.
    return GetLastPosition() + GetCurrentDirection(direction) * interval;
}

void TrackGenerator::ChangeDirection() {
    if (direction != core::DIRECTION::FORWARD) {
        direction = core::DIRECTION::FORWARD;
        return;
    }
    direction = engine::Random::Value() > 0.5f ? core::DIRECTION::LEFT : core::DIRECTION::RIGHT;
}

void TrackGenerator::CreateObstacle(TileId tile, int32_t obstacleIndex, const ObstacleTableData& tables,
                                    TrackLayer& layer) {
    if (obstacleIndex == 0) return;
    const auto mapCount = static_cast<int32_t>(tables.obstacleMaps.size());
    assert(obstacleIndex >= 1 && obstacleIndex <= mapCount && "pattern values are checked when loaded");
    // Entry 1 means obstacleMaps[0]. Where asserts are compiled out, a value out of range leaves
    // the tile without a wall.
    if (obstacleIndex < 1 || obstacleIndex > mapCount) return;
    layer.LayObstacle(tile, obstacleIndex, tables.obstacleMaps[static_cast<size_t>(obstacleIndex - 1)]);
}

float TrackGenerator::GenerateGrounds(const std::vector<Section>& sections, int32_t level,
                                      const ObstacleTableData& tables, TrackLayer& layer) {
    const int32_t boosterTarget = DrawBoosterTarget(sections.size());
    return LaySections(sections, level, tables, layer, boosterTarget);
}

float TrackGenerator::LaySections(const std::vector<Section>& sections, int32_t level,
                                  const ObstacleTableData& tables, TrackLayer& layer, int32_t boosterTarget) {
    int32_t runCount = 0;
    int32_t tileTotal = 0;
    for (size_t s = 0; s < sections.size(); ++s) {
        const Section& section = sections[s];
        const int32_t length = section.GetLength();
        const ObstacleGroup group = tables.GetRandomGroup(level, length);
        layer.OnSectionStart(s, section, *group);
        const std::vector<int32_t>& pattern = group->pattern;
        const auto p = static_cast<int32_t>(pattern.size());
        // Integer division truncates toward zero, so a pattern longer than its section starts at tile 0.
        const int32_t offset = (length - p) / 2;
        int32_t laid = 0;
        bool boosterPlaced = false;

        for (int32_t a = 0; a < length; ++a) {
            // Drawn for every tile, used or not, so the number of these draws depends only on the
            // section lengths.
            const float r2 = engine::Random::Value();
            const core::GROUND_TYPE type = section.GetTypeAt(a);
            const auto tile = static_cast<TileId>(groundList.size());
            GroundTile ground;
            ground.position = GetNextPosition();
            layer.LayGround(tile, ground.position);

            if (type == core::GROUND_TYPE::CORNER) {
                // The corner tile was placed along the old heading; the tile after it follows the
                // new one.
                ChangeDirection();
                layer.AddCorner(tile);
            } else if (type == core::GROUND_TYPE::END) {
                layer.AddGoalPoint(tile);
            }

            if (section.GetSectionType() == Section::TYPE::DEFAULT) {
                if (length == 1) {
                    // An empty pattern has no first entry; the tile stays bare.
                    if (!pattern.empty()) CreateObstacle(tile, pattern.front(), tables, layer);
                } else {
                    bool jewelCheck = false;
                    // Tiles before and after the pattern, and corners, may carry a jewel. Length
                    // 10 with 4 entries gives offset 3: tile 0 waits (0 + 2 < 3), then tiles 1 to
                    // 4 take the entries, or 2 to 5 behind a booster. A corner in between delays
                    // the next entry by one tile.
                    if (laid >= p || type == core::GROUND_TYPE::CORNER || a + 2 < laid + offset) {
                        jewelCheck = true;
                    } else if (laid == 0 && !boosterPlaced && ++runCount == boosterTarget) {
                        // The booster takes the run's first tile and pushes the pattern one tile on.
                        layer.LayBooster(tile);
                        boosterPlaced = true;
                    } else {
                        CreateObstacle(tile, pattern[static_cast<size_t>(laid)], tables, layer);
                        // An entry of 0 uses up its tile too, which then gets neither wall nor
                        // jewel.
                        ++laid;
                    }
                    if (jewelCheck && type == core::GROUND_TYPE::DEFAULT && r2 <= moneyProp)
                        layer.LayMoney(tile);
                }
            }

            ground.InitGround(type, direction);
            layer.InitGround(tile, ground);
            // Appended last, since the tile's number and position are read from the list without
            // it.
            groundList.push_back(ground);
        }
        tileTotal += length;
    }
    return static_cast<float>(tileTotal) * 5.0f - 10.0f;
}

}  // namespace track
