/*
 * Plays levels headlessly through LevelSession, fed by a single tap or by the autoplay bot, and
 * judges the outcome by counting bus events. The fixture tests both play level 0, while the last
 * test gives levels 0 to 19 a session of their own and tolerates two failures.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "core/game/game_manager.h"
#include "level_session.h"
#include "tools/autoplay/autoplay_watcher.h"

namespace {

using runner_test::LevelSession;

// With LevelSession as a base, test bodies reach finger, recorder and bot directly. GoogleTest
// builds a new fixture for each test, so each starts on a freshly loaded level.
class LevelRun : public ::testing::Test, public LevelSession {
protected:
    LevelRun() : LevelSession(0) {}
};

TEST_F(LevelRun, ATapWithoutDragsRunsIntoTheFirstWall) {
    finger->Send({engine::PointerAction::Down, 1, {270.0f, 480.0f}});
    finger->Send({engine::PointerAction::Up, 1, {270.0f, 480.0f}});
    // No frame has run since the tap: the start event is raised while the samples are being sent.
    EXPECT_EQ(recorder->Count(core::EVENT_TYPE::START_GAME), 1);
    ASSERT_TRUE(RunUntil(core::EVENT_TYPE::DEAD, 60.0));
    EXPECT_GE(recorder->Count(core::EVENT_TYPE::ON_PLAYER_HIT), 1);
    EXPECT_EQ(recorder->Count(core::EVENT_TYPE::ON_ENTER_GOAL), 0);
}

TEST_F(LevelRun, TheBotClearsTheFirstLevelThroughTheSwipeArea) {
    tools::autoplay::AutoplayContext context{
        *engine, {}, *finger, [](glm::vec2 units) { return units * 0.5f; }};
    bot = std::make_unique<tools::autoplay::AutoplayDriver>(context);
    ASSERT_TRUE(RunUntil(core::EVENT_TYPE::END_GAME, 120.0))
        << "passes: " << recorder->Count(core::EVENT_TYPE::ON_PLAYER_PASS);
    EXPECT_EQ(recorder->Count(core::EVENT_TYPE::DEAD), 0);
    EXPECT_GE(recorder->Count(core::EVENT_TYPE::ON_PLAYER_PASS), 1);
    // The session began at level 0, so clearing it moves the saved progress to 1.
    EXPECT_EQ(core::GameManager::Instance()->GetLevel(), 1);
    EXPECT_EQ(bot->Watcher()->cleared, 1);
}

// The first twenty levels, each from a fresh scene: the content is fair and the bot plays it.
TEST(LevelRuns, TheBotClearsAtLeastEighteenOfTheFirstTwentyLevels) {
    int cleared = 0;
    int jewels = 0;
    std::string failures;
    for (int level = 0; level < 20; ++level) {
        LevelSession session(level);
        tools::autoplay::AutoplayContext context{
            *session.engine, {}, *session.finger, [](glm::vec2 units) { return units * 0.5f; }};
        session.bot = std::make_unique<tools::autoplay::AutoplayDriver>(context);
        // Ends a lost level at its first death instead of using up the full 240 s, which is 12000
        // frames.
        session.stopOnDeath = true;
        const bool done = session.RunUntil(core::EVENT_TYPE::END_GAME, 240.0);
        jewels += session.bot->Watcher()->jewels;
        // `done` alone is not enough: RunUntil looks for END_GAME before DEAD, so it returns true
        // when both arrive in the same frame.
        if (done && session.recorder->Count(core::EVENT_TYPE::DEAD) == 0) {
            ++cleared;
        } else {
            failures += " " + std::to_string(level);
        }
    }
    EXPECT_GE(cleared, 18) << "failed levels:" << failures;
    std::cout << "cleared " << cleared << " of 20, " << jewels << " jewels; failed:" << failures << "\n";
}

}  // namespace
