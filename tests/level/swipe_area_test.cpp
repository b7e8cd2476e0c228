/*
 * Drives a swipe area component with hand-made pointer events and checks which bus events it
 * raises. A press may start the game, while drag moves become swipe vectors once they travel far
 * enough. A recorder on the same engine collects both event types, and the tests judge the
 * component by its counts and payloads alone.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "level/swipe_area.h"
#include "runner/runner_fixture.h"

namespace {

using runner_test::RunnerFixture;

class SwipeAreaTest : public RunnerFixture {
protected:
    SwipeAreaTest() { recorder->Watch({core::EVENT_TYPE::START_GAME, core::EVENT_TYPE::ON_SWIPE_INPUT}); }

    // One drag from `from` through `points`, as the UI layer delivers it.
    int Drag(glm::vec2 from, std::initializer_list<glm::vec2> points) {
        // The recorder keeps entries from earlier drags in the same test, so the result is a
        // difference and not the running total.
        const int before = recorder->Count(core::EVENT_TYPE::ON_SWIPE_INPUT);
        engine::PointerEventData event;
        event.position = from;
        event.pressPosition = from;
        area.OnPointerDown(event);
        area.OnBeginDrag(event);
        for (glm::vec2 point : points) {
            event.position = point;
            area.OnDrag(event);
        }
        return recorder->Count(core::EVENT_TYPE::ON_SWIPE_INPUT) - before;
    }

    level::SwipeArea& area = engine->CreateObject("SwipeArea").AddComponent<level::SwipeArea>();
};

TEST_F(SwipeAreaTest, OnlyTheFirstPressStartsTheGame) {
    engine::PointerEventData press;
    area.OnPointerDown(press);
    area.OnPointerDown(press);
    EXPECT_EQ(recorder->Count(core::EVENT_TYPE::START_GAME), 1);
    EXPECT_EQ(recorder->Count(core::EVENT_TYPE::ON_SWIPE_INPUT), 0);
    EXPECT_EQ(recorder->entries.front().sender, &area);
}

TEST_F(SwipeAreaTest, MovesBeyondTheThresholdBecomeSwipesOfLastMinusCurrent) {
    // The limit is strict: 800 - 798 = 2 reports nothing, while 800 - 797.99 = 2.01 does.
    EXPECT_EQ(Drag({500, 800}, {{500, 798}}), 0) << "exactly two pixels is not enough";
    EXPECT_EQ(Drag({500, 800}, {{500, 797.99f}}), 1);
    EXPECT_NEAR(recorder->entries.back().param.ValueOr(glm::vec2(0.0f)).y, 2.01f, 1e-3f)
        << "a finger moving down gives a positive y";
    EXPECT_EQ(Drag({500, 800}, {{497, 800}}), 1) << "a sideways drag still reports";
}

TEST_F(SwipeAreaTest, SlowDragsReportEveryThirdPixel) {
    std::vector<glm::vec2> points;
    for (int i = 1; i <= 9; ++i) points.push_back({300.0f, 600.0f + static_cast<float>(i)});
    engine::PointerEventData event;
    event.position = {300.0f, 600.0f};
    event.pressPosition = event.position;
    // No OnPointerDown here, so no START_GAME entry is recorded and the closing loop can read a
    // vector from every entry.
    area.OnBeginDrag(event);
    std::vector<int> reportedAt;
    for (size_t i = 0; i < points.size(); ++i) {
        const int before = recorder->Count(core::EVENT_TYPE::ON_SWIPE_INPUT);
        event.position = points[i];
        area.OnDrag(event);
        if (recorder->Count(core::EVENT_TYPE::ON_SWIPE_INPUT) > before)
            reportedAt.push_back(static_cast<int>(i) + 1);
    }
    // Distance is measured from the last report, not the last move: 601 and 602 lie 1 and 2 pixels
    // from 600, 603 lies 3 away and reports, and measuring restarts there.
    EXPECT_EQ(reportedAt, (std::vector<int>{3, 6, 9}));
    for (const auto& entry : recorder->entries)
        EXPECT_NEAR(glm::length(entry.param.ValueOr(glm::vec2(0.0f))), 3.0f, 1e-4f);
}

}  // namespace
