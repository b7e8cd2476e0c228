#pragma once

#include <cstdint>
#include <vector>

#include "track/track_enums.h"

namespace track {

// One piece of the track: a run of tiles, each with its GROUND_TYPE code, and what kind of piece it is.
class Section {
public:
    enum class TYPE : int32_t { DEFAULT = 0, CORNER = 1, START = 2, END = 3 };

    // Every tile starts DEFAULT whatever the type; Init shapes them.
    Section(int32_t length, TYPE sectionType);

    int32_t GetLength() const { return static_cast<int32_t>(data.size()); }
    // The caller stays within the length.
    core::GROUND_TYPE GetTypeAt(int32_t index) const;
    TYPE GetSectionType() const { return sectionType; }

    // Stores the type and shapes the tiles: a corner becomes CORNER + 4 x DEFAULT whatever its length, a
    // start section marks its first tile, a goal section the tile at length - 4.
    void Init(TYPE type);

    std::vector<int32_t> data;
    TYPE sectionType;
};

const char* ToString(Section::TYPE type);

}  // namespace track
