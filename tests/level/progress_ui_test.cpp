/*
 * Checks the progress bar from the fill formula up to its whole life on the event bus. The length
 * of the run arrives first, then the start of the game shows the bar, distance updates move it,
 * and reaching the goal cuts it off from further updates and lets it ease to full.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "level/progress_ui.h"
#include "level_fixture.h"

namespace {

using level::ProgressUI;
using level_test::LevelFixture;

TEST(ProgressFill, FollowsTheDistanceAfterTheAlwaysShownStart) {
    // The fill starts at 0.093 and the distance covers the other 0.907: 0.093 + 0.907 * 45 / 90 =
    // 0.5465.
    EXPECT_NEAR(level::ProgressFillAmount(45.0f, 90.0f), 0.5465f, 1e-6f);
    EXPECT_NEAR(level::ProgressFillAmount(0.0f, 90.0f), 0.093f, 1e-6f);
    EXPECT_NEAR(level::ProgressFillAmount(90.0f, 90.0f), 1.0f, 1e-6f);
}

using ProgressUITest = LevelFixture;

TEST_F(ProgressUITest, HiddenUntilTheFirstTouchThenFollowsUntilTheGoalAndEasesToFull) {
    engine::SceneObject& object = engine->CreateObject("ProgressBar");
    auto& bar = object.AddComponent<ProgressUI>();
    engine->Frame();
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_EQ(object.GetTransform().LocalScale(), glm::vec3(0.0f));
    // The percentage is the bare share of the distance, without the 0.093 the fill starts from.
    EXPECT_EQ(bar.GetPercent(), 0.0f);

    core::EventManager::Raise<core::EVENT_TYPE::START_PROGRESS_UI>(nullptr, 90.0f);
    core::EventManager::Raise<core::EVENT_TYPE::START_GAME>();
    EXPECT_TRUE(object.ActiveSelf());
    engine->RunFrames(20);
    EXPECT_NEAR(object.GetTransform().LocalScale().x, 1.0f, 1e-4f);

    core::EventManager::Raise<core::EVENT_TYPE::UPDATE_PROGRESS_UI>(nullptr, 45.0f);
    EXPECT_NEAR(bar.FillAmount(), 0.5465f, 1e-6f);
    EXPECT_FLOAT_EQ(bar.GetPercent(), 0.5f);

    core::EventManager::Raise<core::EVENT_TYPE::ON_ENTER_GOAL>();
    core::EventManager::Raise<core::EVENT_TYPE::UPDATE_PROGRESS_UI>(nullptr, 10.0f);
    // The late update is ignored; had it counted, this would be 10 / 90, about 0.11.
    EXPECT_FLOAT_EQ(bar.GetPercent(), 0.5f);
    const float atGoal = bar.FillAmount();
    engine->RunFrames(100);
    EXPECT_GT(bar.FillAmount(), atGoal);
    EXPECT_NEAR(bar.FillAmount(), 1.0f, 1e-3f);
}

}  // namespace
