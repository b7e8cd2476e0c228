/*
 * Checks how UI objects get their position, size and alpha, and how tweens change those values
 * over time. The layout tests set anchors or move a Transform and then call BuildUiTree, which
 * brings layout and Transform into step; positions and sizes read before that call would be stale.
 * The tween tests run engine frames of a fixed 0.25 s instead, so the expected values can be
 * worked out by hand.
 */
#include <glm/gtc/matrix_transform.hpp>

#include "canvas_fixture.h"
#include "engine/canvas/ui_context.h"
#include "engine/canvas/ui_tree.h"
#include "engine/canvas/ui_tweens.h"

using namespace engine;
using canvas_test::CanvasFixture;

namespace {

using CanvasLayout = CanvasFixture;

// One rectangle and where it should land, in canvas units with y up. The five layout vectors stand
// in the order in which the test copies them into rect.layout.
struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    glm::vec2 expectedPivotInCanvas;  // the Transform's world x, y
    glm::vec2 expectedSize;
};

}  // namespace

// The size is the anchor span times the canvas size, plus sizeDelta. The pivot's place is the
// anchor point, taken between the two anchors at the pivot's fraction, plus anchoredPosition. For
// the bottom bar the width is 1080 - 100 = 980 and the height 0 + 200, with the pivot at x = 540 +
// 0 and y = 0 + 30.
TEST_F(CanvasLayout, AnchorsAndPivotPlaceTheRectangleAndItsTransform) {
    // The 540 x 960 window matches the reference's width: the canvas is 1080 x 1920 units.
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {540, 960}, {200, 100}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {40, -60}, {300, 120}, {40, 1860}, {300, 120}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-100, 200}, {540, 30}, {980, 200}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -80}, {540, 960}, {1040, 1840}},
        {"right pivot", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-20, 10}, {100, 100}, {1060, 970}, {100, 100}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Objects of earlier cases stay under the root, so this also relies on siblings not
        // affecting each other.
        SceneObject& object = CreateUiObject(Root(), c.name);
        RectTransform& rect = RectOf(object);
        rect.layout = {c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta};
        (void)BuildUiTree(*UiContext::Find(engine));
        // The Transform sits at the pivot and not at the centre: for the top-left case it is the
        // rectangle's corner.
        const glm::vec3 world = object.GetTransform().WorldPosition();
        EXPECT_NEAR(world.x, c.expectedPivotInCanvas.x, 1e-3f);
        EXPECT_NEAR(world.y, c.expectedPivotInCanvas.y, 1e-3f);
        EXPECT_NEAR(rect.Size().x, c.expectedSize.x, 1e-3f);
        EXPECT_NEAR(rect.Size().y, c.expectedSize.y, 1e-3f);
    }
}

TEST_F(CanvasLayout, ChildrenFollowTheirParentAndATallerScreenOnlyAddsHeight) {
    SceneObject& bar = CreateUiObject(Root(), "Bar");
    RectOf(bar).SetFixed({0.5f, 1.0f}, {0, -100}, {600, 200});
    SceneObject& icon = CreateUiObject(bar, "Icon", {0.0f, 0.5f}, {60, 0}, {80, 80});

    (void)BuildUiTree(*UiContext::Find(engine));
    // The bar's centre is at 540, its left edge 300 further left, and the icon is anchored 60 in
    // from that edge, which gives 300.
    EXPECT_NEAR(icon.GetTransform().WorldPosition().x, 540 - 300 + 60, 1e-3f);
    EXPECT_NEAR(icon.GetTransform().WorldPosition().y, 1920 - 100, 1e-3f);

    // A 9:20 phone: still 1080 units wide, now 2400 tall; the bar stays on the top edge.
    input.SetScreenSize({1080.0f, 2400.0f});
    (void)BuildUiTree(*UiContext::Find(engine));
    EXPECT_NEAR(canvas->Size().x, 1080.0f, 1e-3f);
    EXPECT_NEAR(canvas->Size().y, 2400.0f, 1e-3f);
    EXPECT_NEAR(icon.GetTransform().WorldPosition().y, 2400 - 100, 1e-3f);
}

TEST_F(CanvasLayout, MovingTheTransformMovesTheAnchoredPosition) {
    // Anchored to the canvas centre, so the first build puts it at (540, 960).
    SceneObject& object = CreateUiObject(Root(), "Popup", {0.5f, 0.5f}, {0, 0}, {400, 400});
    (void)BuildUiTree(*UiContext::Find(engine));
    // A transform tween (a popup sliding in) writes the local position; the layout follows it.
    object.GetTransform().SetLocalPosition({540.0f, 1160.0f, 0.0f});
    (void)BuildUiTree(*UiContext::Find(engine));
    // The move to y = 1160 is 200 above the anchor at 960, and that offset becomes the new
    // anchored position.
    EXPECT_EQ(RectOf(object).AnchoredPosition(), glm::vec2(0.0f, 200.0f));
    // The build must take over the moved position and not write the old layout back over it.
    EXPECT_EQ(glm::vec2(object.GetTransform().LocalPosition()), glm::vec2(540.0f, 1160.0f));
}

TEST_F(CanvasLayout, GroupAlphaMultipliesDownTheTreeUnlessAGroupStartsAfresh) {
    SceneObject& popup = CreateUiObject(Root(), "Popup");
    popup.AddComponent<CanvasGroup>().alpha = 0.5f;
    SceneObject& panel = CreateUiObject(popup, "Panel");
    panel.AddComponent<CanvasGroup>().alpha = 0.5f;
    SceneObject& label = CreateUiObject(panel, "Label");
    SceneObject& badge = CreateUiObject(panel, "Badge");
    CanvasGroup& fresh = badge.AddComponent<CanvasGroup>();
    fresh.alpha = 0.8f;
    fresh.ignoreParentGroups = true;

    const UiTree tree = BuildUiTree(*UiContext::Find(engine));
    // Goes from object to node id to index in the snapshot. The index is not checked, so the
    // object must have been in the tree when it was built.
    const auto alphaOf = [&](const SceneObject& object) {
        return tree.snapshot.Nodes()[static_cast<size_t>(tree.snapshot.IndexOf(UiNodeIdOf(object)))].alpha;
    };
    EXPECT_FLOAT_EQ(alphaOf(popup), 0.5f);
    // The label has no group of its own and gets 0.5 * 0.5 from the two above it.
    EXPECT_FLOAT_EQ(alphaOf(label), 0.25f);
    // With its parents counted in, the badge would come out at 0.8 * 0.25 = 0.2.
    EXPECT_FLOAT_EQ(alphaOf(badge), 0.8f);
}

TEST_F(CanvasLayout, AlphaTweenCapturesItsStartAtTheFirstUpdateAndDiesWithItsImage) {
    SceneObject& object = CreateUiObject(Root(), "Fade");
    UiImage& image = object.AddComponent<UiImage>();
    image.color.a = 1.0f;
    TweenHandle tween = TweenAlpha(image, 0.0f, 1.0f).SetEase(Ease::Linear);
    // Changed after the tween was made but before it ran: the tween starts from here.
    image.color.a = 0.5f;
    engine.SetHeadlessFrameTime(0.25);
    engine.Frame();
    // A quarter of the way from 0.5 to 0. Had the tween started from the 1.0 it was made with,
    // this would be 0.75.
    EXPECT_NEAR(image.color.a, 0.375f, 1e-4f);
    engine.Frame();
    EXPECT_NEAR(image.color.a, 0.25f, 1e-4f);

    // The tween is only half done here and the next frame takes it to 0.75 s of its 1 s, so if it
    // is inactive then, the image's end stopped it and not its own.
    object.Destroy();
    engine.Frame();
    EXPECT_FALSE(engine.Tweens().IsActive(tween));
}

TEST_F(CanvasLayout, AxisAndFillTweensLeaveTheOtherValuesAlone) {
    SceneObject& object = CreateUiObject(Root(), "Bar", {0.5f, 0.5f}, {10, 20}, {300, 40});
    UiImage& bar = object.AddComponent<UiImage>();
    bar.fillMethod = FillMethod::Horizontal;
    bar.SetFillAmount(0.0f);
    // Axis 1 is y: it runs from 20 to 120 while x must stay at 10.
    TweenAnchoredPositionAxis(RectOf(object), 1, 120.0f, 0.5f).SetEase(Ease::Linear);
    TweenFillAmount(bar, 2.0f, 0.5f).SetEase(Ease::Linear);  // clamped to a full bar
    engine.SetHeadlessFrameTime(0.25);
    // Two frames of 0.25 s cover the 0.5 s of both tweens exactly, so the end values are due.
    engine.RunFrames(2);
    EXPECT_EQ(RectOf(object).AnchoredPosition(), glm::vec2(10.0f, 120.0f));
    EXPECT_FLOAT_EQ(bar.FillAmount(), 1.0f);
}
