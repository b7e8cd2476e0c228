#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/ui/canvas_snapshot.h"
#include "ui_test_tree.h"

namespace engine {
namespace {

using test::Box;
using test::UiTestTree;

const CanvasScaling kReference = CanvasScalerModel{}.Compute({1080, 1920});

UiNodeId HitAt(const CanvasSnapshot& snapshot, glm::vec2 pixels) {
    const int index = snapshot.HitTest(pixels);
    return index < 0 ? NO_UI_NODE : snapshot.Nodes()[static_cast<std::size_t>(index)].id;
}

TEST(CanvasSnapshot, LaterSiblingsAndChildrenAreOnTop) {
    UiTestTree tree;
    tree.Add(1, 10, Box({300, 300}, {400, 400}));
    tree.Add(1, 20, Box({500, 300}, {400, 400}));
    tree.Add(10, 11, Box({100, 100}, {100, 100}));        // a child of the lower sibling, inside its overlap
    tree.Add(1, 30, Box({900, 900}, {100, 100}, false));  // not a raycast target
    const CanvasSnapshot snapshot = tree.Build(kReference);

    EXPECT_EQ(HitAt(snapshot, {150, 300}), 10u);  // only the first sibling there
    EXPECT_EQ(HitAt(snapshot, {400, 300}), 20u);  // both: the later one wins
    EXPECT_EQ(HitAt(snapshot, {200, 200}), 11u);  // the child is drawn over its parent
    EXPECT_EQ(HitAt(snapshot, {900, 900}), NO_UI_NODE);
    EXPECT_EQ(HitAt(snapshot, {1000, 1800}), NO_UI_NODE);
    // Tree order is draw order: parents before children, siblings in order.
    const std::vector<int> expected{0, 1, 2, 3, 4};
    EXPECT_EQ(snapshot.DrawOrder(), expected);
}

TEST(CanvasSnapshot, GroupsMultiplyAlphaAndCanLetTouchesThrough) {
    UiTestTree tree;
    tree.Add(1, 10, Box({540, 960}, {1080, 1920}));  // full-screen target underneath
    UiElement& panel = tree.Add(1, 20, Box({540, 960}, {600, 600}));
    panel.group = CanvasGroupModel{.alpha = 0.5f, .interactable = false, .blocksRaycasts = false};
    UiElement& inner = tree.Add(20, 21, Box({300, 300}, {200, 200}));
    inner.group = CanvasGroupModel{.alpha = 0.5f};
    UiElement& fresh = tree.Add(20, 22, Box({100, 100}, {100, 100}));
    fresh.group = CanvasGroupModel{.alpha = 0.8f, .ignoreParentGroups = true};
    UiElement& fader = tree.Add(1, 30, Box({100, 100}, {100, 100}));
    fader.group = CanvasGroupModel{.alpha = 0.0f};  // invisible but still blocking

    const CanvasSnapshot snapshot = tree.Build(kReference);
    const auto node = [&](UiNodeId id) {
        return snapshot.Nodes()[static_cast<std::size_t>(snapshot.IndexOf(id))];
    };
    EXPECT_FLOAT_EQ(node(21).alpha, 0.25f);
    EXPECT_FALSE(node(21).interactable);
    EXPECT_FALSE(node(21).blocksRaycasts);
    EXPECT_FLOAT_EQ(node(22).alpha, 0.8f);
    EXPECT_TRUE(node(22).interactable);

    EXPECT_EQ(HitAt(snapshot, {540, 960}), 10u);  // through the non-blocking panel and its child
    EXPECT_EQ(HitAt(snapshot, {340, 760}), 22u);  // a group that ignores its parents blocks again
    EXPECT_EQ(HitAt(snapshot, {100, 100}), 30u);
}

TEST(CanvasSnapshot, InactiveCollapsedAndClippedElementsAreNotHit) {
    UiTestTree tree;
    tree.Add(1, 10, Box({540, 960}, {1080, 1920}));
    UiElement& hidden = tree.Add(1, 20, Box({200, 200}, {200, 200}));
    hidden.active = false;
    tree.Add(20, 21, Box({100, 100}, {100, 100}));  // under an inactive parent
    UiElement& popping = tree.Add(1, 30, Box({600, 200}, {200, 200}));
    popping.localScale = glm::vec3{0.0f};  // an element that is about to pop in
    UiElement& viewport = tree.Add(1, 40, Box({540, 1200}, {400, 200}));
    viewport.clipChildren = true;
    tree.Add(40, 41, Box({500, 100}, {400, 200}));  // half of it hangs out to the right

    const CanvasSnapshot snapshot = tree.Build(kReference);
    EXPECT_EQ(snapshot.IndexOf(20), -1);
    EXPECT_EQ(snapshot.IndexOf(21), -1);
    EXPECT_EQ(HitAt(snapshot, {200, 200}), 10u);
    EXPECT_EQ(HitAt(snapshot, {600, 200}), 10u);
    EXPECT_EQ(HitAt(snapshot, {700, 1200}), 41u);  // inside the viewport
    EXPECT_EQ(HitAt(snapshot, {800, 1200}), 10u);  // outside it
}

TEST(CanvasSnapshot, HitsFollowScalingAndRotation) {
    UiTestTree tree;
    UiElement& bar = tree.Add(1, 10, Box({540, 960}, {400, 100}));
    bar.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3{0, 0, 1});
    // At 540 x 960 pixels one canvas unit is half a pixel; the bar now stands upright.
    const CanvasSnapshot snapshot = tree.Build(CanvasScalerModel{}.Compute({540, 960}));
    EXPECT_EQ(HitAt(snapshot, {270, 570}), 10u);
    EXPECT_EQ(HitAt(snapshot, {350, 480}), NO_UI_NODE);
    const UiRect bounds = BoundsOf(snapshot.WorldCorners(snapshot.IndexOf(10)));
    EXPECT_NEAR(bounds.min.x, 490.0f, 1e-3f);
    EXPECT_NEAR(bounds.max.y, 1160.0f, 1e-3f);
    const glm::vec4 pivotOnScreen = snapshot.ScreenMatrix(snapshot.IndexOf(10)) * glm::vec4{0, 0, 0, 1};
    EXPECT_NEAR(pivotOnScreen.x, 270.0f, 1e-3f);
    EXPECT_NEAR(pivotOnScreen.y, 480.0f, 1e-3f);
}

TEST(CanvasSnapshot, LayerAbovePopupBackdropDrawsAndHitsAfterEverything) {
    UiTestTree tree(1, 0);
    tree.AddCanvas(2, 10);  // the popup canvas
    UiElement& counter = tree.Add(1, 10, Box({540, 960}, {300, 300}));
    tree.Add(2, 20, Box({540, 960}, {1080, 1920}));  // the popup's blocker
    tree.Add(1, 11, Box({540, 960}, {200, 200}));    // on the game canvas, under the popup

    CanvasSnapshot snapshot = tree.Build(kReference);
    EXPECT_EQ(HitAt(snapshot, {540, 960}), 20u);

    counter.layer = ABOVE_POPUP_BACKDROP_LAYER;
    snapshot = tree.Build(kReference);
    EXPECT_TRUE(snapshot.DrawsAbovePopupBackdrop(snapshot.IndexOf(10)));
    std::vector<UiNodeId> drawn;
    for (int index : snapshot.DrawOrder()) {
        drawn.push_back(snapshot.Nodes()[static_cast<std::size_t>(index)].id);
    }
    const std::vector<UiNodeId> expected{1, 11, 2, 20, 10};
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(HitAt(snapshot, {540, 960}), 10u);
}

TEST(CanvasSnapshot, PlainObjectsUnderTheCanvasFollowTheirParent) {
    CanvasSnapshotBuilder builder;
    builder.BeginCanvas(1, 0, kReference);
    builder.Open(10, Box({540, 960}, {200, 200}));
    const glm::mat4 lifted = LocalMatrix({0, 0, -50}, glm::quat{1, 0, 0, 0}, glm::vec3{1.0f});
    const CanvasSnapshot::Node* model = builder.OpenObject(11, lifted, ABOVE_POPUP_BACKDROP_LAYER);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(glm::vec3(model->world[3]), glm::vec3(540, 960, -50));
    builder.Close();
    builder.Close();
    builder.EndCanvas();
    const CanvasSnapshot snapshot = builder.Finish();
    EXPECT_FALSE(snapshot.Nodes()[2].isRect);
    EXPECT_EQ(snapshot.DrawOrder().back(), 2);
    EXPECT_EQ(HitAt(snapshot, {540, 960}), 10u);
}

}  // namespace
}  // namespace engine
