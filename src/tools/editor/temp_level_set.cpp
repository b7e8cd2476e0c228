/*
 * Changes the saved level first and raises the event afterwards, so a listener that reads the
 * level gets the new one.
 */
#include "tools/editor/temp_level_set.h"

#include "core/events/event_manager.h"
#include "core/game/game_manager.h"

namespace tools {

void TempLevelSet::LevelUp() {
    core::GameManager::Instance()->AddLevel(1);
    core::EventManager::Raise<core::EVENT_TYPE::UPDATE_LEVEL_UI>(this);
}

void TempLevelSet::LevelDown() {
    core::GameManager* manager = core::GameManager::Instance();
    // At level 0 nothing is subtracted, but the event still goes out.
    if (manager->GetLevel() > 0) manager->AddLevel(-1);
    core::EventManager::Raise<core::EVENT_TYPE::UPDATE_LEVEL_UI>(this);
}

}  // namespace tools
