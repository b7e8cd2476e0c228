#pragma once

#include "track/obstacle_layout.h"
#include "track/track_generator.h"

namespace track {

// Sizes of the track's pieces. Tiles lie at height 0 with their top at TILE_TOP, just under the
// runner's feet (0.48) and just under the lowest row of blocks (0.51).
inline constexpr float TILE_SIZE = TrackGenerator::interval;
inline constexpr float TILE_GAP = 0.12f;
inline constexpr float TILE_THICKNESS = 0.7f;
inline constexpr float TILE_TOP = 0.5f;
// The tile's trigger fills the slab up to its top, so the runner's feet dip into it while walls
// standing on the tile stay outside it and never report to it.
inline constexpr float TILE_TRIGGER_HEIGHT = 0.5f;
// Where the goal line lies on the goal tile, from its centre along its heading: near the entrance,
// where the runner meets the tile's trigger.
inline constexpr float GOAL_LINE_Z = -2.0f;

// Pick-up volumes. A low jewel is taken by any shape; a high one needs the runner stretched tall.
inline constexpr float JEWEL_VOLUME = 0.8f;
inline constexpr float BOOSTER_VOLUME_WIDTH = 1.6f;
inline constexpr float BOOSTER_VOLUME_HEIGHT = 1.6f;
inline constexpr float BOOSTER_VOLUME_DEPTH = 1.0f;

// The runner's beam stops on this layer; blocks are on it and nothing else of the track is.
inline constexpr int BEAM_LAYER = 9;
inline constexpr float BLOCK_MASS = 1.0f;

}  // namespace track
