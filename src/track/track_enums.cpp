/*
 * Maps headings and tile codes to string literals, which the caller must not free. The switches
 * have no default label, so a compiler can warn about an enumerator without a case, and a value
 * outside the list comes back as "?".
 */
#include "track/track_enums.h"

namespace track {

const char* ToString(DIRECTION direction) {
    switch (direction) {
        case DIRECTION::FORWARD:
            return "FORWARD";
        case DIRECTION::LEFT:
            return "LEFT";
        case DIRECTION::RIGHT:
            return "RIGHT";
        case DIRECTION::UP:
            return "UP";
        case DIRECTION::DOWN:
            return "DOWN";
    }
    return "?";
}

const char* ToString(GROUND_TYPE type) {
    switch (type) {
        case GROUND_TYPE::DEFAULT:
            return "DEFAULT";
        case GROUND_TYPE::START:
            return "START";
        case GROUND_TYPE::END:
            return "END";
        case GROUND_TYPE::CORNER:
            return "CORNER";
    }
    return "?";
}

}  // namespace track
