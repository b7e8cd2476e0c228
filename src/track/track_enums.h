#pragma once

#include <glm/vec3.hpp>

#include "core/functions.h"
#include "core/game_enums.h"

namespace track {

// The track speaks the game's shared enumerations; these names keep the track code short.
using ::core::DIRECTION;
using ::core::GROUND_TYPE;

inline glm::vec3 GetCurrentDirection(core::DIRECTION direction) {
    return core::Functions::GetCurrentDirection(direction);
}

const char* ToString(core::DIRECTION direction);
const char* ToString(core::GROUND_TYPE type);

}  // namespace track
