#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/canvas2d.h"

using namespace engine;

namespace {

// Every code point is `pixelSize / 2` wide and lines are `pixelSize` tall, so layout is exact.
class FixedWidthRasterizer : public TextRasterizer {
public:
    static int Count(std::string_view text) {
        int count = 0;
        for (unsigned char c : text) count += (c & 0xC0) != 0x80;
        return count;
    }
    glm::ivec2 Measure(std::string_view utf8, FontWeight, int pixelSize, std::string_view) override {
        return {Count(utf8) * pixelSize / 2, pixelSize};
    }
    int LineHeight(FontWeight, int pixelSize, std::string_view) override { return pixelSize; }
    Image Render(std::string_view utf8, FontWeight weight, int pixelSize, int outline,
                 std::string_view family) override {
        ++renders;
        const glm::ivec2 size = Measure(utf8, weight, pixelSize, family);
        return Image(size.x + 2 * outline, size.y + 2 * outline);
    }
    int renders = 0;
};

struct Fixture {
    std::shared_ptr<FixedWidthRasterizer> rasterizer = std::make_shared<FixedWidthRasterizer>();
    std::shared_ptr<TextCache> text = std::make_shared<TextCache>(rasterizer);
    Canvas2D canvas{std::make_shared<SpriteAtlas>(), text};
    Fixture() { canvas.Begin({1000, 2000}, 0.5f); }
};

}  // namespace

TEST(Canvas2D, ShapesIconsAndTextShareOneBatchUntilAPictureOrClipChanges) {
    Fixture f;
    TextStyle style;
    f.canvas.DrawRoundedRect(CanvasRect{{0, 0}, {200, 100}}, 20, glm::vec4(1));
    f.canvas.DrawIcon(CanvasRect{{0, 0}, {100, 100}}, "jewel", glm::vec4(1));
    f.canvas.DrawText("hello", CanvasRect{{0, 0}, {400, 100}},
                      style);  // text joins: its picture is the first
    f.canvas.DrawCircle({50, 50}, 10, glm::vec4(1));
    EXPECT_EQ(f.canvas.Batches().size(), 1u);
    f.canvas.DrawText("world", CanvasRect{{0, 0}, {400, 100}}, style);  // another picture
    EXPECT_EQ(f.canvas.Batches().size(), 2u);
    f.canvas.PushClip(CanvasRect{{0, 0}, {500, 500}});
    f.canvas.DrawRect(CanvasRect{{0, 0}, {10, 10}}, glm::vec4(1));
    f.canvas.PopClip();
    f.canvas.DrawRect(CanvasRect{{0, 0}, {10, 10}}, glm::vec4(1));
    ASSERT_EQ(f.canvas.Batches().size(), 4u);
    EXPECT_TRUE(f.canvas.Batches()[2].clipped);
    EXPECT_FALSE(f.canvas.Batches()[3].clipped);
    EXPECT_EQ(f.canvas.QuadCount(), 7);
    // Unknown icons, invisible colours and empty fills draw nothing.
    f.canvas.DrawIcon(CanvasRect{{0, 0}, {10, 10}}, "no_such_icon", glm::vec4(1));
    f.canvas.DrawRect(CanvasRect{{0, 0}, {10, 10}}, glm::vec4(0));
    f.canvas.DrawSprite(CanvasRect{{0, 0}, {10, 10}}, Sprite::Solid(), glm::vec4(1),
                        ImageFill{FillMethod::Radial360, 0.0f});
    EXPECT_EQ(f.canvas.QuadCount(), 7);
}

// A batch is shaded with every piece its quads use: a large quad keeps out of batches that need
// other pieces, and a small quad with a new piece keeps out of a large batch; small quads share.
TEST(Canvas2D, LargeQuadsKeepToBatchesOfWhatTheyUse) {
    Fixture f;
    const CanvasRect screen{{0, 0}, {1000, 2000}};
    f.canvas.DrawBackdrop(screen, glm::vec4(1));
    f.canvas.DrawRect(screen, glm::vec4(0, 0, 0, 0.5f));  // plain colour: no piece at all
    f.canvas.DrawShadow(CanvasRect{{100, 100}, {900, 1900}}, 30, 20, glm::vec4(0, 0, 0, 0.3f));
    f.canvas.DrawRoundedRect(CanvasRect{{100, 100}, {900, 1900}}, 30, glm::vec4(1));
    f.canvas.DrawIcon(CanvasRect{{200, 200}, {260, 260}}, "jewel", glm::vec4(1));
    f.canvas.DrawCircle({500, 500}, 20, glm::vec4(1));
    ASSERT_EQ(f.canvas.Batches().size(), 5u);
    EXPECT_EQ(f.canvas.Batches()[0].features, CanvasBackdrop);
    EXPECT_EQ(f.canvas.Batches()[1].features, 0u);
    EXPECT_EQ(f.canvas.Batches()[2].features, CanvasSoftShape);
    EXPECT_EQ(f.canvas.Batches()[3].features, CanvasRoundedShape);
    EXPECT_EQ(f.canvas.Batches()[4].features, CanvasIcon | CanvasRoundedShape);
    EXPECT_EQ(f.canvas.QuadCount(), 6);
}

TEST(Canvas2D, NestedClipsIntersectAndAnEmptyClipHidesDrawing) {
    Fixture f;
    f.canvas.PushClip(CanvasRect{{0, 0}, {500, 500}});
    f.canvas.PushClip(CanvasRect{{300, 300}, {900, 900}});
    f.canvas.DrawRect(CanvasRect{{0, 0}, {10, 10}}, glm::vec4(1));
    ASSERT_EQ(f.canvas.Batches().size(), 1u);
    EXPECT_EQ(f.canvas.Batches()[0].clip.min, glm::vec2(300, 300));
    EXPECT_EQ(f.canvas.Batches()[0].clip.max, glm::vec2(500, 500));
    f.canvas.PushClip(CanvasRect{{600, 600}, {700, 700}});
    f.canvas.DrawRect(CanvasRect{{0, 0}, {10, 10}}, glm::vec4(1));
    EXPECT_EQ(f.canvas.QuadCount(), 1);
}

TEST(Canvas2D, ShadowsSpillOutsideTheirRectAndTransformsMoveCorners) {
    Fixture f;
    f.canvas.DrawShadow(CanvasRect{{100, 100}, {200, 200}}, 10, 30, glm::vec4(0, 0, 0, 0.5f));
    ASSERT_EQ(f.canvas.Vertices().size(), 4u);
    EXPECT_EQ(f.canvas.Vertices()[0].position, glm::vec2(70, 70));
    EXPECT_EQ(f.canvas.Vertices()[0].halfSize, glm::vec2(50, 50));  // the shape itself keeps its size

    glm::mat3 shift(1.0f);
    shift[2] = glm::vec3(1000, 0, 1);
    f.canvas.PushTransform(shift);
    f.canvas.DrawRect(CanvasRect{{0, 0}, {10, 10}}, glm::vec4(1));
    f.canvas.PopTransform();
    EXPECT_EQ(f.canvas.Vertices()[4].position, glm::vec2(1000, 0));
    EXPECT_EQ(f.canvas.Vertices()[4].local, glm::vec2(-5, -5));  // shape coordinates stay untransformed
}

TEST(Canvas2D, TextMeasuresWrapsAndAligns) {
    Fixture f;
    TextStyle style;
    style.size = 40;  // 20 pixels at half a pixel per unit: 10 pixels (20 units) per character
    EXPECT_EQ(f.canvas.MeasureText("abcd", style), glm::vec2(80, 40));
    EXPECT_EQ(f.canvas.MeasureText("ab\ncdef", style), glm::vec2(80, 80));
    style.wrap = true;
    // 200 units hold 10 characters: "aaaa bbbb" fits, "cccc" goes to the next line.
    EXPECT_EQ(f.canvas.MeasureText("aaaa bbbb cccc", style, 200), glm::vec2(180, 80));
    // A run without spaces (as CJK text is) breaks between code points.
    EXPECT_EQ(f.canvas.MeasureText("가나다라마바사아자차카타", style, 200), glm::vec2(200, 80));

    style.wrap = false;
    style.align = TextAlign::Right;
    style.verticalAlign = TextVerticalAlign::Top;
    f.canvas.DrawText("abcd", CanvasRect{{0, 0}, {400, 300}}, style);
    ASSERT_EQ(f.canvas.Vertices().size(), 4u);
    EXPECT_EQ(f.canvas.Vertices()[0].position, glm::vec2(320, 260));  // bottom-left corner of the line
    EXPECT_EQ(f.canvas.Vertices()[2].position, glm::vec2(400, 300));
}

TEST(Canvas2D, OutlineAndShadowDrawBehindTheTextAndLinesAreCached) {
    Fixture f;
    TextStyle style;
    style.outline = 4;
    style.shadowOffset = {0, -6};
    f.canvas.DrawText("hi", CanvasRect{{0, 0}, {400, 100}}, style);
    EXPECT_EQ(f.canvas.QuadCount(), 3);  // shadow, outline, fill
    const int renders = f.rasterizer->renders;
    f.canvas.Begin({1000, 2000}, 0.5f);
    f.canvas.DrawText("hi", CanvasRect{{0, 0}, {400, 100}}, style);
    EXPECT_EQ(f.rasterizer->renders, renders);
}

TEST(SpriteAtlas, EveryIconHasAShapeInsideItsCell) {
    const SpriteAtlas atlas;
    const Image& image = atlas.AtlasTexture()->GetImage();
    for (const std::string& name : atlas.Names()) {
        const Sprite* sprite = atlas.Find(name);
        ASSERT_NE(sprite, nullptr);
        int inside = 0, total = 0;
        const int x0 = static_cast<int>(sprite->uvRect.x * image.width),
                  y0 = static_cast<int>(sprite->uvRect.y * image.height);
        const int w = static_cast<int>(sprite->uvRect.z * image.width),
                  h = static_cast<int>(sprite->uvRect.w * image.height);
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                inside += image.At(x, y)[3] > 128;
                ++total;
            }
        }
        EXPECT_GT(inside, total / 20) << name << " is nearly empty";
        EXPECT_LT(inside, total * 95 / 100) << name << " fills its whole cell";
        // The field fades to nothing before the cell's edge, so neighbours never bleed in.
        EXPECT_EQ(image.At(x0 - 10 > 0 ? x0 - 10 : 0, y0)[3], 0) << name;
    }
    EXPECT_NE(atlas.Find("jewel"), nullptr);
    EXPECT_EQ(atlas.Find("nothing"), nullptr);
}
