/*
 * Feeds scripted pointer actions to a UiInputDispatcher and checks the order, targets and data of
 * the UI events that come out. Each action is routed against a snapshot freshly built from the
 * fixture's tree, and the dispatcher answers by delivering events to a recording sink, which the
 * tests then read. The dispatcher keeps press, hover and drag state per pointer between actions,
 * so a gesture is simply a run of Send calls. googletest builds a new fixture for each test, so
 * none of that state passes from one test to the next.
 */
#include <gtest/gtest.h>

#include "engine/ui/ui_input_dispatcher.h"
#include "ui_test_tree.h"

namespace engine {
namespace {

using test::Box;
using test::RecordingSink;
using test::UiTestTree;
using K = UiEventKind;
using Sequence = std::vector<std::pair<UiNodeId, UiEventKind>>;

// Id 1 is left out because it is the canvas root that UiTestTree creates by default; ids must be
// unique, as parents are looked up by id.
constexpr UiNodeId kSwipeArea = 10, kButton = 20, kIcon = 21, kStrip = 30, kSlot = 31;

// A game screen in miniature: a full-screen swipe area, a button with an icon, and a page strip whose
// cell reacts to presses while the strip takes drags.
class UiInputDispatcherTest : public ::testing::Test {
protected:
    UiInputDispatcherTest() {
        // Added first, so it lies under its later siblings and is hit only where none of them
        // covers it. Its mask has no Up, Exit or EndDrag, so the expected sequences contain none
        // of these for it.
        tree.Add(1, kSwipeArea, Box({540, 960}, {1080, 1920}, true, MaskOf(K::Down, K::BeginDrag, K::Drag)));
        tree.Add(1, kButton,
                 Box({300, 300}, {200, 100}, true, MaskOf(K::Down, K::Up, K::Click, K::Enter, K::Exit)));
        // Covers x 220 to 280 and y 270 to 330 on the canvas. Its handler mask stays 0, so a press
        // here has to bubble up to reach the button.
        tree.Add(kButton, kIcon, Box({50, 50}, {60, 60}));  // over the button's left half
        tree.Add(1, kStrip, Box({540, 1200}, {1000, 400}, true, DRAG_EVENTS));
        // Centred at (240, 1200) on the canvas, x 140 to 340. Enter is not in its mask, so
        // sequences that press the cell start at Down.
        tree.Add(kStrip, kSlot, Box({200, 200}, {200, 200}, true, MaskOf(K::Down, K::Up, K::Click, K::Exit)));
        Rescale({1080, 1920});
    }

    void Rescale(glm::vec2 screen) {
        scaling = CanvasScalerModel{}.Compute(screen);
        // The threshold has to follow the scale: 10 px at 1080 x 1920 becomes 5 px at 540 x 960.
        dispatcher.SetDragThreshold(ScaledDragThreshold(scaling));
    }

    void Send(PointerAction action, glm::vec2 position, int pointerId = 0) {
        // The snapshot is rebuilt for each action, so a changed tree or scale takes effect with
        // the next one.
        dispatcher.Route({action, pointerId, position}, tree.Build(scaling));
    }
    void Tap(glm::vec2 position, int pointerId = 0) {
        Send(PointerAction::Down, position, pointerId);
        Send(PointerAction::Up, position, pointerId);
    }
    int Count(UiNodeId target, UiEventKind kind) const {
        int n = 0;
        for (const auto& e : sink.events) {
            n += e.target == target && e.kind == kind ? 1 : 0;
        }
        return n;
    }

    UiTestTree tree;
    RecordingSink sink;
    // Must stay below sink: members are constructed in declaration order, and the dispatcher is
    // given the sink.
    UiInputDispatcher dispatcher{sink};
    CanvasScaling scaling;
};

TEST_F(UiInputDispatcherTest, TapOnAChildBubblesToTheButton) {
    Tap({250, 300});  // on the icon, which handles nothing itself
    const Sequence expected{
        {kButton, K::Enter}, {kButton, K::Down}, {kButton, K::Up}, {kButton, K::Click}, {kButton, K::Exit}};
    EXPECT_EQ(sink.Sequence(), expected);
    // Event 1 is the Down. The button receives it, yet `pressed` names the node that was hit.
    EXPECT_EQ(sink.events[1].data.pressed, kIcon);
    EXPECT_FALSE(dispatcher.IsPointerDown(0));
}

TEST_F(UiInputDispatcherTest, DragThresholdDecidesBetweenClickAndDrag) {
    struct Row {
        const char* name;
        glm::vec2 press;
        float moveBy;
        UiNodeId clicked;  // NO_UI_NODE: no click
        bool dragged;
    };
    // No move leaves the element that handles the click: the cell reaches to x 340 and its longest
    // move ends at 300; the button's move ends at 310, off the icon but still on the button. A
    // lost click therefore comes from the drag.
    const Row rows[] = {
        {"cell, just below the threshold", {240, 1200}, 9.0f, kSlot, false},
        {"cell, at the threshold", {240, 1200}, 10.0f, NO_UI_NODE, true},
        {"cell, well beyond", {240, 1200}, 60.0f, NO_UI_NODE, true},
        {"button with no drag handler above it", {250, 300}, 60.0f, kButton, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sink.events.clear();
        Send(PointerAction::Down, row.press);
        Send(PointerAction::Move, row.press + glm::vec2{row.moveBy * 0.5f, 0.0f});
        Send(PointerAction::Move, row.press + glm::vec2{row.moveBy, 0.0f});
        Send(PointerAction::Up, row.press + glm::vec2{row.moveBy, 0.0f});
        EXPECT_EQ(Count(row.clicked, K::Click), row.clicked == NO_UI_NODE ? 0 : 1);
        // The check above holds trivially for NO_UI_NODE, so this one sums both clickable nodes
        // and also catches a click on the wrong one.
        EXPECT_EQ(Count(kSlot, K::Click) + Count(kButton, K::Click), row.clicked == NO_UI_NODE ? 0 : 1);
        EXPECT_EQ(Count(kStrip, K::BeginDrag), row.dragged ? 1 : 0);
        EXPECT_EQ(Count(kStrip, K::EndDrag), row.dragged ? 1 : 0);
    }
}

TEST_F(UiInputDispatcherTest, StripTakingTheDragReleasesTheCellAtOnce) {
    Send(PointerAction::Down, {240, 1200});
    // Exactly 10 px of travel is enough. This single move yields BeginDrag, the cell's early Up
    // and the first Drag.
    Send(PointerAction::Move, {230, 1200});
    Send(PointerAction::Move, {180, 1200});
    Send(PointerAction::Up, {180, 1200});
    const Sequence expected{{kSlot, K::Down},  {kStrip, K::BeginDrag}, {kSlot, K::Up},  {kStrip, K::Drag},
                            {kStrip, K::Drag}, {kStrip, K::EndDrag},   {kSlot, K::Exit}};
    EXPECT_EQ(sink.Sequence(), expected);
    const PointerEventData& begin = sink.events[1].data;
    EXPECT_TRUE(begin.dragging);
    EXPECT_EQ(begin.pressPosition, glm::vec2(240, 1200));
    EXPECT_EQ(begin.position, glm::vec2(230, 1200));
    // From x 230 to 180: delta is measured from the previous position, not from the press at 240.
    EXPECT_EQ(sink.events[4].data.delta, glm::vec2(-50, 0));
    EXPECT_EQ(sink.events[4].data.pressed, kSlot);
}

TEST_F(UiInputDispatcherTest, LeavingThePressedButtonExitsAndCancelsTheClick) {
    Send(PointerAction::Down, {300, 300});
    Send(PointerAction::Move, {300, 600});  // over the swipe area, which never got the press
    Send(PointerAction::Up, {300, 600});
    Sequence expected{{kButton, K::Enter}, {kButton, K::Down}, {kButton, K::Exit}, {kButton, K::Up}};
    EXPECT_EQ(sink.Sequence(), expected);
    // The 300 px move is far past the threshold, but a drag handler is sought from the pressed
    // node upwards, and the swipe area is only a sibling of the button.
    EXPECT_EQ(Count(kSwipeArea, K::BeginDrag), 0);
    EXPECT_EQ(sink.events.back().data.hovered, kSwipeArea);

    // Coming back before letting go still clicks.
    sink.events.clear();
    Send(PointerAction::Down, {300, 300});
    Send(PointerAction::Move, {300, 600});
    Send(PointerAction::Move, {310, 310});
    Send(PointerAction::Up, {310, 310});
    expected = {{kButton, K::Enter}, {kButton, K::Down},  {kButton, K::Exit}, {kButton, K::Enter},
                {kButton, K::Up},    {kButton, K::Click}, {kButton, K::Exit}};
    EXPECT_EQ(sink.Sequence(), expected);

    // A hovering mouse enters and leaves without pressing anything.
    sink.events.clear();
    Send(PointerAction::Move, {300, 300}, 7);
    Send(PointerAction::Move, {300, 700}, 7);
    expected = {{kButton, K::Enter}, {kButton, K::Exit}};
    EXPECT_EQ(sink.Sequence(), expected);
}

TEST_F(UiInputDispatcherTest, DisabledDispatcherDropsInputAndReleasesPresses) {
    dispatcher.SetEnabled(false);
    Tap({300, 300});
    Send(PointerAction::Move, {300, 400});
    EXPECT_TRUE(sink.events.empty());

    dispatcher.SetEnabled(true);
    Send(PointerAction::Down, {300, 300});
    Send(PointerAction::Down, {540, 600}, 1);
    Send(PointerAction::Move, {540, 700}, 1);  // the second finger swipes
    // Drops the setup's events, so that only what SetEnabled(false) sends is compared.
    sink.events.clear();
    dispatcher.SetEnabled(false);
    const Sequence released{{kButton, K::Up}, {kButton, K::Exit}};
    EXPECT_EQ(sink.Sequence(), released);  // no click, and the swipe area handles no end-drag
    EXPECT_FALSE(dispatcher.IsPointerDown(0));
    EXPECT_FALSE(dispatcher.IsDragging(1));

    sink.events.clear();
    Send(PointerAction::Up, {300, 300});  // the lift of a press made before switching off
    dispatcher.SetEnabled(true);
    // The dispatcher is on again but holds no press for this pointer, so a lone Up yields nothing.
    Send(PointerAction::Up, {300, 300});
    EXPECT_TRUE(sink.events.empty());
    Tap({300, 300});
    EXPECT_EQ(Count(kButton, K::Click), 1);
}

TEST_F(UiInputDispatcherTest, HandlerSwitchingTheDispatcherOffEndsTheTouchCleanly) {
    // A button whose click changes the scene: the rest of the release still arrives, once.
    sink.react = [this](UiNodeId, UiEventKind kind) {
        // Runs inside Deliver, while the release is still being handled, so the final Exit must
        // come neither twice nor not at all.
        if (kind == K::Click) {
            dispatcher.SetEnabled(false);
        }
    };
    Tap({300, 300});
    Sequence expected{
        {kButton, K::Enter}, {kButton, K::Down}, {kButton, K::Up}, {kButton, K::Click}, {kButton, K::Exit}};
    EXPECT_EQ(sink.Sequence(), expected);

    // Switched off by the up handler, the click is dropped.
    dispatcher.SetEnabled(true);
    sink.events.clear();
    sink.react = [this](UiNodeId, UiEventKind kind) {
        if (kind == K::Up) {
            dispatcher.SetEnabled(false);
        }
    };
    Tap({300, 300});
    expected = {{kButton, K::Enter}, {kButton, K::Down}, {kButton, K::Up}, {kButton, K::Exit}};
    EXPECT_EQ(sink.Sequence(), expected);

    // Switched off by the down handler, the press ends right there.
    dispatcher.SetEnabled(true);
    sink.events.clear();
    sink.react = [this](UiNodeId, UiEventKind kind) {
        if (kind == K::Down) {
            dispatcher.SetEnabled(false);
        }
    };
    Tap({300, 300});
    // Up and Exit are sent because of the switch-off; the Up action that Tap sends next meets a
    // disabled dispatcher and adds nothing.
    expected = {{kButton, K::Enter}, {kButton, K::Down}, {kButton, K::Up}, {kButton, K::Exit}};
    EXPECT_EQ(sink.Sequence(), expected);
}

TEST_F(UiInputDispatcherTest, SwipePositionsArriveInScreenPixels) {
    Rescale({540, 960});  // threshold 5 px; the swipe area covers the screen
    Send(PointerAction::Down, {100, 100});
    Send(PointerAction::Move, {103, 100});
    EXPECT_EQ(Count(kSwipeArea, K::BeginDrag), 0);
    Send(PointerAction::Move, {106, 100});
    Send(PointerAction::Move, {110, 104});
    const Sequence expected{
        {kSwipeArea, K::Down}, {kSwipeArea, K::BeginDrag}, {kSwipeArea, K::Drag}, {kSwipeArea, K::Drag}};
    ASSERT_EQ(sink.Sequence(), expected);
    EXPECT_EQ(sink.events[1].data.position, glm::vec2(106, 100));
    // The move to 103 started no drag but still counts as the previous position: 106 - 103 = 3,
    // not 6.
    EXPECT_EQ(sink.events[1].data.delta, glm::vec2(3, 0));
    EXPECT_EQ(sink.events[3].data.delta, glm::vec2(4, 4));
    EXPECT_EQ(sink.events[3].data.pressPosition, glm::vec2(100, 100));

    // A second finger taps the button (at 150, 150 px on this screen) while the first one drags.
    Tap({150, 150}, 1);
    EXPECT_EQ(Count(kButton, K::Click), 1);
    // The release of pointer 1 must leave the state of pointer 0 alone.
    EXPECT_TRUE(dispatcher.IsDragging(0));
}

}  // namespace
}  // namespace engine
