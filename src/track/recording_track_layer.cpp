/*
 * Writes a track down as plain data instead of building it. OnSectionStart comes before the tiles
 * of its section, because LayGround stamps each tile with the section index and the running index
 * set there. A tile's id is its position in plan_.tiles, so the calls that mark a corner, a goal,
 * an obstacle or an item need a tile that is already laid. Whatever would take an object from the
 * pool also appends to plan_.spawns, in call order.
 */
#include "track/recording_track_layer.h"

#include <cassert>

#include "track/item_float.h"
#include "track/obstacle_layout.h"

namespace track {

PlannedTile& RecordingTrackLayer::Tile(TileId tile) {
    assert(tile >= 0 && static_cast<size_t>(tile) < plan_.tiles.size() && "tile was not laid");
    return plan_.tiles[static_cast<size_t>(tile)];
}

void RecordingTrackLayer::Spawn(const char* name, TileId tile) {
    plan_.spawns.push_back(std::string(name) + "@" + std::to_string(tile));
}

void RecordingTrackLayer::OnSectionStart(size_t sectionIndex, const Section& section,
                                         const ObstacleSheetData& group) {
    currentSection_ = sectionIndex;
    nextIndexInSection_ = 0;
    // The tile count before the section lays anything is the id of its first tile: after a start
    // section of 4 tiles the next one gets 4.
    plan_.sections.push_back(PlannedSection{section.GetSectionType(), section.GetLength(), group.pattern,
                                            static_cast<TileId>(plan_.tiles.size())});
}

void RecordingTrackLayer::LayGround(TileId tile, const glm::vec3& worldPosition) {
    assert(static_cast<size_t>(tile) == plan_.tiles.size() && "tiles are laid in order");
    PlannedTile planned;
    planned.position = worldPosition;
    planned.section = currentSection_;
    planned.indexInSection = nextIndexInSection_++;
    plan_.tiles.push_back(planned);
    Spawn("Ground", tile);
}

void RecordingTrackLayer::AddCorner(TileId tile) {
    Tile(tile).corner = true;
}

void RecordingTrackLayer::AddGoalPoint(TileId tile) {
    Tile(tile).goal = true;
}

void RecordingTrackLayer::LayObstacle(TileId tile, int32_t obstacleIndex, const ObstacleMap& map) {
    Tile(tile).obstacle = obstacleIndex;
    Spawn("Obstacle", tile);
    // The map itself is not kept; only its block count matters here. Three blocks on tile 12 give
    // "Obstacle@12" and then "ObstacleUnit@12" three times.
    const size_t blocks = LayoutObstacle(map).size();
    for (size_t i = 0; i < blocks; ++i) Spawn("ObstacleUnit", tile);
}

void RecordingTrackLayer::LayBooster(TileId tile) {
    Tile(tile).booster = true;
    Spawn("Booster", tile);
}

void RecordingTrackLayer::LayMoney(TileId tile) {
    // The reference stays valid through Spawn, which appends to the spawns and not to the tiles.
    PlannedTile& planned = Tile(tile);
    planned.money = true;
    planned.moneyHeight = item_float::DrawMoneyHeight();
    Spawn("Money", tile);
}

void RecordingTrackLayer::InitGround(TileId tile, const GroundTile& ground) {
    Tile(tile).ground = ground;
}

}  // namespace track
