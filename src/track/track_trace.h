#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "track/level_tables.h"
#include "track/section.h"

namespace track {

// Payload texts for the trace of BUILD_STAGE and GENERATE_GROUNDS, so a session log shows the stage
// row and every section with its type and tile codes.
nlohmann::ordered_json StageToJson(const Stage& stage);
nlohmann::ordered_json SectionsToJson(const std::vector<Section>& sections);

}  // namespace track
