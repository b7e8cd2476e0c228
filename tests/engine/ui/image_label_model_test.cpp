/*
 * Checks the geometry behind filled images and the font size search behind labels, without drawing
 * anything. Fill shapes are computed in a unit square with y pointing up, while aspect and native
 * size work on real rectangles. Label fitting gets its text measurements from a callback, so a
 * simple formula can stand in for a font.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/image_model.h"
#include "engine/ui/label_model.h"

namespace engine {
namespace {

using Polygon = std::vector<glm::vec2>;

// Points are compared in order, so the starting point and the winding count as well as the shape.
// The fatal size check leaves only this helper; the calling test carries on.
void ExpectPolygon(const Polygon& actual, const Polygon& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f) << "point " << i;
    }
}

TEST(ImageModel, FillAmountStaysInRangeAndSurvivesBadValues) {
    ImageModel image;
    image.SetFillAmount(1.7f);
    EXPECT_EQ(image.FillAmount(), 1.0f);
    image.SetFillAmount(-0.2f);
    EXPECT_EQ(image.FillAmount(), 0.0f);
    // NaN compares false against both limits, so an ordinary clamp could pass it through.
    image.SetFillAmount(std::numeric_limits<float>::quiet_NaN());  // a progress of 0 / 0
    EXPECT_EQ(image.FillAmount(), 0.0f);
    image.SetFillAmount(0.5465f);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.5465f);
}

TEST(ImageModel, RadialFillGrowsClockwiseFromTwelveOClock) {
    const glm::vec2 c{0.5f, 0.5f}, top{0.5f, 1.0f};
    EXPECT_TRUE(RadialFillPolygon(0.0f, true).empty());
    ExpectPolygon(RadialFillPolygon(0.125f, true), {c, top, {1, 1}});
    ExpectPolygon(RadialFillPolygon(0.25f, true), {c, top, {1, 1}, {1, 0.5f}});
    // 0.6 of a turn is 216 degrees, 36 past straight down, so the edge meets the bottom at x = 0.5
    // - 0.5 * tan(36°), about 0.137.
    ExpectPolygon(RadialFillPolygon(0.6f, true),
                  {c, top, {1, 1}, {1, 0}, {0.5f - 0.5f * std::tan(0.2f * 3.14159265f), 0}});
    // A full turn comes back to its start, so the top point appears twice to close the outline.
    ExpectPolygon(RadialFillPolygon(1.0f, true), {c, top, {1, 1}, {1, 0}, {0, 0}, {0, 1}, top});
    ExpectPolygon(RadialFillPolygon(0.25f, false), {c, top, {0, 1}, {0, 0.5f}});
}

TEST(ImageModel, HorizontalFillPreserveAspectAndNativeSize) {
    EXPECT_EQ(HorizontalFillSpan(0.3f, HorizontalFillOrigin::Left), (UiRect{{0, 0}, {0.3f, 1}}));
    EXPECT_EQ(HorizontalFillSpan(0.25f, HorizontalFillOrigin::Right), (UiRect{{0.75f, 0}, {1, 1}}));

    const UiRect square{{0, 0}, {100, 100}};
    // A 2:1 image fits as 100 x 50, and the centred pivot splits the spare 50 evenly above and
    // below.
    EXPECT_EQ(PreserveAspectRect(square, {200, 100}, {0.5f, 0.5f}), (UiRect{{0, 25}, {100, 75}}));
    EXPECT_EQ(PreserveAspectRect(square, {50, 100}, {0.0f, 0.0f}), (UiRect{{0, 0}, {50, 100}}));
    // An image without a size has no aspect ratio, so the rectangle is returned unchanged.
    EXPECT_EQ(PreserveAspectRect(square, {0, 0}, {0.5f, 0.5f}), square);

    RectLayout layout = RectLayout::Stretch();
    ApplyNativeSize(layout, {64, 32});
    // With stretched anchors a size delta of 64 x 32 would be added to the parent's size, so the
    // result shows that the anchors are taken into account.
    EXPECT_EQ(PlaceRect(layout, {{0, 0}, {1080, 1920}}).size, glm::vec2(64, 32));
}

TEST(LabelModel, ShrinkFindsTheLargestSizeThatFits) {
    // Ten characters half a font size wide each, wrapped into lines one font size high.
    const TextMeasure measure = [](float size, float wrap) {
        const float width = 10.0f * 0.5f * size;
        const float lines = std::ceil(width / wrap);
        return glm::vec2{std::min(width, wrap), lines * size};
    };
    LabelModel label;
    label.text = "LEVEL 1234";
    label.fontSize = 40.0f;
    label.minFontSize = 10.0f;
    EXPECT_EQ(FittedFontSize(label, {100, 40}, measure), 40.0f);  // wraps, and wrapping is allowed

    label.overflow = TextOverflow::Shrink;
    // At 20 the text is exactly 100 wide and fits on one line. Anything larger wraps to two lines
    // and is more than 40 high.
    EXPECT_EQ(FittedFontSize(label, {100, 40}, measure), 20.0f);
    EXPECT_EQ(FittedFontSize(label, {400, 100}, measure), 40.0f);
    label.minFontSize = 24.0f;
    // Even 24 needs two lines, 48 high, but the minimum wins over fitting.
    EXPECT_EQ(FittedFontSize(label, {100, 40}, measure), 24.0f);
}

}  // namespace
}  // namespace engine
