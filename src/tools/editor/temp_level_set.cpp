#include "tools/editor/temp_level_set.h"

#include "core/events/event_manager.h"
#include "core/game/game_manager.h"

namespace tools {

void TempLevelSet::LevelUp() {
    GameManager::Instance()->AddLevel(1);
    EventManager::Raise<EVENT_TYPE::UPDATE_LEVEL_UI>(this);
}

void TempLevelSet::LevelDown() {
    GameManager* manager = GameManager::Instance();
    if (manager->GetLevel() > 0) manager->AddLevel(-1);
    EventManager::Raise<EVENT_TYPE::UPDATE_LEVEL_UI>(this);
}

}  // namespace tools
