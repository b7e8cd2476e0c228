/*
 * Keeps one process-wide set of level services, built on first use; a reset swaps in empty
 * callbacks.
 */
#include "level/level_services.h"

namespace level {

LevelServices& Services() {
    static LevelServices services;
    return services;
}

void ResetServices() {
    Services() = LevelServices{};
}

}  // namespace level
