#pragma once

#include <functional>

#include <nlohmann/json.hpp>

namespace services {

// Receives one trace record (an object whose first field is "kind"); the app stamps it with game
// time, frame and physics-step numbers and writes it to the trace file. Empty means no trace.
using TraceSink = std::function<void(const nlohmann::ordered_json& record)>;

}  // namespace services
