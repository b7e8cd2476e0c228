#pragma once

#include <vector>

#include "engine/base/result.h"
#include "track/level_tables.h"
#include "track/section.h"

namespace track {

// Shapes a level's track from its stage row: straight runs, which of them turn into corners, and where
// extra one-tile sections are inserted. The StageBuilder component calls it from its BUILD_STAGE
// handler and raises GENERATE_GROUNDS with the list.
class SectionBuilder {
public:
    // Random draws, in order: for every i in 0..size-1 the side length (also for the start and goal),
    // after every middle section the insertion draw, then one index per corner. groundInsertProp is the
    // common value "groundInsertProp". A stage the table rules forbid (size < 2, corner outside
    // 0..size-2, minSideLength > maxSideLength) is refused before any draw.
    static engine::Result<std::vector<Section>> CreateSections(const Stage& stage, float groundInsertProp);

    static constexpr int32_t START_LENGTH = 4;
    static constexpr int32_t END_LENGTH = 5;
    static constexpr int32_t INSERTED_LENGTH = 1;
};

}  // namespace track
