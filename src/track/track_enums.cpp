/*
 * Gives directions and ground types readable names as string literals, which callers must not
 * free.
 */
#include "track/track_enums.h"

namespace track {

const char* ToString(core::DIRECTION direction) {
    switch (direction) {
        case core::DIRECTION::FORWARD:
            return "FORWARD";
        case core::DIRECTION::LEFT:
            return "LEFT";
        case core::DIRECTION::RIGHT:
            return "RIGHT";
        case core::DIRECTION::UP:
            return "UP";
        case core::DIRECTION::DOWN:
            return "DOWN";
    }
    // Reached only by a number outside the listed enumerators. Having no default case lets
    // compilers warn when a new enumerator lacks a name.
    return "?";
}

const char* ToString(core::GROUND_TYPE type) {
    switch (type) {
        case core::GROUND_TYPE::DEFAULT:
            return "DEFAULT";
        case core::GROUND_TYPE::START:
            return "START";
        case core::GROUND_TYPE::END:
            return "END";
        case core::GROUND_TYPE::CORNER:
            return "CORNER";
    }
    return "?";
}

}  // namespace track
