#pragma once

#include <glm/vec3.hpp>

#include "core/functions.h"
#include "core/game_enums.h"

namespace track {

// The track speaks the game's shared enumerations; these names keep the track code short.
using ::DIRECTION;
using ::GROUND_TYPE;

inline glm::vec3 GetCurrentDirection(DIRECTION direction) {
    return Functions::GetCurrentDirection(direction);
}

const char* ToString(DIRECTION direction);
const char* ToString(GROUND_TYPE type);

}  // namespace track
