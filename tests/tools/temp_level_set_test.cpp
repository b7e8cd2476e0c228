/*
 * Presses the editor's level buttons through code and checks what listeners hear. Each press
 * changes the level and sends an event; the watcher's handler then asks GameManager for the level,
 * so it records what a caption would read at that moment.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/core_fixture.h"
#include "core/events/event_manager.h"
#include "core/game/game_manager.h"
#include "engine/scene/scene_object.h"
#include "tools/editor/temp_level_set.h"

namespace {

// Notes the level each UPDATE_LEVEL_UI finds, as a level caption would show it.
class LevelWatcher : public engine::Component {
public:
    std::vector<int> seen;
    const engine::Component* lastSender = nullptr;

    void OnCreated() override {
        core::EventManager::Subscribe<core::EVENT_TYPE::UPDATE_LEVEL_UI>(*this, &LevelWatcher::OnUpdate);
    }
    void OnDestroyed() override {
        // Matches the subscription made in OnCreated, so that no event is sent to a destroyed
        // component.
        core::EventManager::Unsubscribe<core::EVENT_TYPE::UPDATE_LEVEL_UI>(*this, &LevelWatcher::OnUpdate);
    }
    void OnUpdate(core::EVENT_TYPE, engine::Component* sender, const core::NoPayload&) {
        lastSender = sender;
        // The level is read during the event, so the tool has to change it before sending.
        seen.push_back(core::GameManager::Instance()->GetLevel());
    }
};

using TempLevelSetTest = CoreFixture;

TEST_F(TempLevelSetTest, EveryPressMovesTheSavedLevelAndTellsTheCaptionsButNeverBelowTheFirstLevel) {
    auto& levels = engine->CreateObject("LevelButtons").AddComponent<tools::TempLevelSet>();
    auto& watcher = engine->CreateObject("Caption").AddComponent<LevelWatcher>();

    levels.LevelUp();
    levels.LevelUp();
    levels.LevelDown();
    levels.LevelDown();
    levels.LevelDown();
    levels.LevelUp();

    // From level 0 the presses give 1, 2, 1, 0, then 0 again, then 1. The press at the lowest
    // level changes nothing but is still announced.
    EXPECT_EQ(watcher.seen, (std::vector<int>{1, 2, 1, 0, 0, 1}));
    EXPECT_EQ(watcher.lastSender, &levels);
    // The change is the saved progress itself, not a copy of the tool's.
    NextRun();
    EXPECT_EQ(core::GameManager::Instance()->GetLevel(), 1);
}

}  // namespace
