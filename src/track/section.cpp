/*
 * Holds a section as one ground code per tile and fills in the codes that its type calls for. The
 * constructor makes every tile DEFAULT, whatever the type, so the special codes appear only once
 * Init has run.
 */
#include "track/section.h"

#include <cassert>

namespace track {

Section::Section(int32_t length, TYPE sectionType)
    : data(static_cast<size_t>(length > 0 ? length : 0), static_cast<int32_t>(core::GROUND_TYPE::DEFAULT)),
      sectionType(sectionType) {
    assert(length >= 0 && "a section cannot have a negative length");
}

core::GROUND_TYPE Section::GetTypeAt(int32_t index) const {
    assert(index >= 0 && index < GetLength() && "tile index outside the section");
    return static_cast<core::GROUND_TYPE>(data[static_cast<size_t>(index)]);
}

void Section::Init(TYPE type) {
    sectionType = type;
    if (type == TYPE::CORNER) {
        // Replaces the array, so a corner is 5 tiles long whatever length it was built with.
        data = {static_cast<int32_t>(core::GROUND_TYPE::CORNER), 0, 0, 0, 0};
        return;
    }
    const auto length = static_cast<int32_t>(data.size());
    for (int32_t i = 0; i < length; ++i) {
        // Every tile is rewritten, so codes from an earlier Init do not linger.
        core::GROUND_TYPE code = core::GROUND_TYPE::DEFAULT;
        if (type == TYPE::START && i == 0) code = core::GROUND_TYPE::START;
        // In a 10-tile section this marks index 6, leaving three tiles after it.
        if (type == TYPE::END && i == length - 4) code = core::GROUND_TYPE::END;
        data[static_cast<size_t>(i)] = static_cast<int32_t>(code);
    }
}

const char* ToString(Section::TYPE type) {
    switch (type) {
        case Section::TYPE::DEFAULT:
            return "DEFAULT";
        case Section::TYPE::CORNER:
            return "CORNER";
        case Section::TYPE::START:
            return "START";
        case Section::TYPE::END:
            return "END";
    }
    // Reached only by a value that is none of the enumerators above.
    return "?";
}

}  // namespace track
