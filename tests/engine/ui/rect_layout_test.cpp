/*
 * Checks the arithmetic that places a rectangle inside its parent from anchors, pivot, position
 * and size delta, and the matrices that carry it into canvas space. Placement yields a rectangle
 * around the element's own pivot plus a local position. A matrix built from that position, a
 * rotation and a scale then gives world corners, and its inverse maps a canvas point back.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/ui/rect_layout.h"

namespace engine {
namespace {

void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

struct LayoutCase {
    const char* name;
    RectLayout layout;
    UiRect expectedInParent;
};

RectLayout Make(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position,
                glm::vec2 delta) {
    return {anchorMin, anchorMax, pivot, position, delta};
}

// The parent's own space has its pivot at the origin, as every non-root element's does.
const UiRect kParent{{-500.0f, -1000.0f}, {500.0f, 1000.0f}};

TEST(RectLayout, PlacesRectanglesByAnchorsPivotAndSizeDelta) {
    // Size is the anchor span plus the size delta, and the position is measured from the anchor
    // point picked by the pivot. In the last row the anchors sit at x = -250 and 250, so the width
    // is 500 + 10 = 510; the left pivot puts the edge at -250 + 5 = -245 and the right side at
    // 265.
    const LayoutCase cases[] = {
        {"centred, fixed size",
         Make({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -40}, {100, 50}),
         {{-20, -65}, {80, -15}}},
        {"top-left corner, pivot top-left",
         Make({0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {20, -30}, {200, 100}),
         {{-480, 870}, {-280, 970}}},
        {"full stretch with margins", RectLayout::Stretch({10, 20}, {30, 40}), {{-490, -980}, {470, 960}}},
        {"bottom bar stretched across",
         Make({0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0, 50}, {-100, 80}),
         {{-450, -950}, {450, -870}}},
        {"partial stretch, pivot off centre",
         Make({0.25f, 0.5f}, {0.75f, 0.5f}, {0.0f, 0.0f}, {5, 5}, {10, 40}),
         {{-245, 5}, {265, 45}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RectPlacement placement = PlaceRect(c.layout, kParent);
        ExpectNear(placement.RectInParent().min, c.expectedInParent.min, "min");
        ExpectNear(placement.RectInParent().max, c.expectedInParent.max, "max");
        // The pivot is the origin of the element's own space.
        ExpectNear(placement.localRect.min + placement.localRect.Size() * c.layout.pivot, {0, 0}, "pivot");
        // Moving the element through its transform and reading the anchored position back agrees.
        ExpectNear(AnchoredPositionForLocal(c.layout, kParent, placement.localPosition),
                   c.layout.anchoredPosition, "anchored position");
        // Offsets describe the same rectangle by its two corners, so writing them back must
        // restore both position and size. Rows with an off-centre pivot matter most here, since
        // the pivot decides how a size shifts the position.
        RectLayout viaOffsets = c.layout;
        viaOffsets.SetOffsets(c.layout.OffsetMin(), c.layout.OffsetMax());
        ExpectNear(viaOffsets.anchoredPosition, c.layout.anchoredPosition, "offsets keep the position");
        ExpectNear(viaOffsets.sizeDelta, c.layout.sizeDelta, "offsets keep the size");
    }
}

TEST(RectLayout, SizeKeepingAnchorsFoldsTheAnchorSpanIntoTheSizeDelta) {
    // A panel stretched across the width whose height is set in code, its width left alone.
    RectLayout panel = Make({0.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-80, 400});
    // Axis 1 is the height. Both vertical anchors are at 0.5, so there is no span and the delta
    // equals the size.
    SetSizeKeepingAnchors(panel, kParent, 1, 1450.0f);
    EXPECT_FLOAT_EQ(panel.sizeDelta.x, -80.0f);
    EXPECT_FLOAT_EQ(panel.sizeDelta.y, 1450.0f);
    SetSizeKeepingAnchors(panel, kParent, {800.0f, 300.0f});
    ExpectNear(PlaceRect(panel, kParent).size, {800, 300}, "size");
    // The horizontal anchors span the parent's full 1000, so a width of 800 needs a delta of 800 -
    // 1000 = -200.
    EXPECT_FLOAT_EQ(panel.sizeDelta.x, -200.0f);
}

TEST(RectLayout, RotationAndScaleTurnAboutThePivot) {
    // Pivot at the left edge, so a quarter turn swings the rectangle up around that edge.
    const RectPlacement placement = PlaceRect(
        Make({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.5f}, {0, 0}, {200, 100}), UiRect{{0, 0}, {1000, 1000}});
    const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3{0, 0, 1});
    // Scale applies before rotation: the local x range 0..200 doubles to 0..400 and then turns to
    // point up from the pivot at (500, 500), giving y 500..900. The untouched height of 100
    // becomes x 450..550.
    const glm::mat4 world = LocalMatrix({placement.localPosition, 0.0f}, quarterTurn, {2.0f, 1.0f, 1.0f});
    const UiRect bounds = BoundsOf(WorldCorners(placement.localRect, world));
    ExpectNear(bounds.min, {450, 500}, "min");
    ExpectNear(bounds.max, {550, 900}, "max");
    // The way back from 300 above the pivot: undoing the turn gives x = 300, and undoing the scale
    // of 2 gives 150.
    const auto local = CanvasToLocal(world, {500, 800});
    ASSERT_TRUE(local.has_value());
    ExpectNear(*local, {150, 0}, "local point");
}

TEST(RectLayout, CollapsedOrEdgeOnElementsHaveNoLocalPoint) {
    // A zero scale in x and y squeezes the element to a point, so no single local point matches
    // and the result is empty.
    EXPECT_FALSE(CanvasToLocal(LocalMatrix({5, 5, 0}, glm::quat{1, 0, 0, 0}, {0, 0, 1}), {5, 5}).has_value());
    // Turned about y, the element is seen from its side and its width vanishes on the canvas. The
    // matrix itself can still be inverted, and rounding may leave a tiny width, so an exact
    // comparison with zero might not catch this case.
    const glm::quat edgeOn = glm::angleAxis(glm::radians(90.0f), glm::vec3{0, 1, 0});
    EXPECT_FALSE(CanvasToLocal(LocalMatrix({5, 5, 0}, edgeOn, {1, 1, 1}), {5, 5}).has_value());
}

}  // namespace
}  // namespace engine
