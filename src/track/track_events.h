#pragma once

#include <cstdint>
#include <vector>

#include "core/events/event_payload_of.h"
#include "track/level_tables.h"
#include "track/section.h"

namespace track {

// What the world asks the stage builder for: the level being started and its stage row (levels
// past the table's end reuse its last row, so the row's own level may be another).
struct StageRequest {
    int32_t level = 0;
    Stage stage;
};

// What the stage builder hands the track builder: the level and the sections to lay for it.
struct GroundsRequest {
    int32_t level = 0;
    std::vector<Section> sections;
};

}  // namespace track

// The track's rows of the event table (core/events/event_payload_of.h).
template <>
struct core::EventPayloadOf<core::EVENT_TYPE::BUILD_STAGE> {
    using type = track::StageRequest;
};
template <>
struct core::EventPayloadOf<core::EVENT_TYPE::GENERATE_GROUNDS> {
    using type = track::GroundsRequest;
};
