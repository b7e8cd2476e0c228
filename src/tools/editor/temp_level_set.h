#pragma once

#include "engine/scene/component.h"

namespace tools {

// Developer buttons that move the saved level by one, for trying a level without playing up to it.
// Every change raises UPDATE_LEVEL_UI (sender: this component, no payload), so whatever shows the
// level on screen follows at once.
class TempLevelSet : public engine::Component {
public:
    void LevelUp();
    // Stops at the first level: a saved level below 0 has no caption or stage row of its own.
    void LevelDown();
};

}  // namespace tools
