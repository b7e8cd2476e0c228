#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/batching.h"
#include "engine/render/canvas2d.h"
#include "engine/render/color.h"
#include "engine/render/gl/gl_mipmaps.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/gl_resources.h"
#include "engine/render/gl/gl_shader_sources.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/null_renderer.h"
#include "engine/render/texture.h"
#include "engine/window/image_file.h"
#include "engine/window/ttf_text_rasterizer.h"
#include "engine/window/window.h"
#include "preview_scene.h"
#include "test_paths.h"

using namespace engine;

namespace {

std::filesystem::path BuildFolder() {
    return std::filesystem::path(VELLOWAY_BINARY).parent_path();
}

// One offscreen window and GL renderer for the whole suite: contexts are slow to make.
class OffscreenRender : public testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowSettings settings;
        settings.title = "velloway render test";
        auto window = Window::Create(settings);
        if (!window) {
            skipReason_ = window.error();
            return;
        }
        window_ = std::move(*window);
        auto renderer = CreateGlRenderer();
        if (!renderer) {
            skipReason_ = renderer.error();
            window_.reset();
            return;
        }
        renderer_ = std::move(*renderer);
        rasterizer_ = TtfTextRasterizer::Create();
    }
    static void TearDownTestSuite() {
        renderer_.reset();
        window_.reset();
        rasterizer_.reset();
    }
    void SetUp() override {
        if (!renderer_) GTEST_SKIP() << "no OpenGL ES context: " << skipReason_;
    }

    static Image RenderScene(PreviewScene& scene, glm::ivec2 size, bool popup) {
        scene.Build(size, popup);
        renderer_->Render(scene.Frame(popup), size);
        auto image = renderer_->ReadFrame();
        EXPECT_TRUE(image.ok()) << image.error();
        return image.ok() ? std::move(*image) : Image();
    }

    static void Save(const Image& image, const std::string& name) {
        const auto path = BuildFolder() / name;
        auto saved = SavePng(image, path.string());
        EXPECT_TRUE(saved.ok()) << saved.error();
    }

    static inline std::unique_ptr<Window> window_;
    static inline std::unique_ptr<Renderer> renderer_;
    static inline std::shared_ptr<TtfTextRasterizer> rasterizer_;
    static inline std::string skipReason_;
};

void ExpectNear(glm::vec4 actual, glm::vec4 expected, float tolerance, const char* where) {
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(actual[c], expected[c], tolerance) << where << " channel " << c;
    }
}

glm::ivec2 ToImagePixel(const Camera& camera, glm::vec3 world, glm::ivec2 size) {
    const glm::vec3 screen = camera.WorldToScreen(world, glm::vec2(size));
    return {static_cast<int>(screen.x), size.y - 1 - static_cast<int>(screen.y)};
}

}  // namespace

TEST_F(OffscreenRender, PreviewSceneShowsTheGradientAndRecoloursSharedMaterials) {
    PreviewScene scene(rasterizer_);
    const glm::ivec2 size(540, 960);
    const Image before = RenderScene(scene, size, false);
    ASSERT_EQ(before.width, size.x);
    ASSERT_EQ(before.height, size.y);
    Save(before, "render_preview_540x960.png");

    // The corners are sky: the gradient's own colours at the top and the bottom.
    ExpectNear(before.ColorAt(4, 4), scene.sky->GetColor("_TopColor"), 0.03f, "top left");
    ExpectNear(before.ColorAt(4, size.y - 5), scene.sky->GetColor("_BottomColor"), 0.03f, "bottom left");

    // Every jewel shares one material: recolouring it turns all three from cyan to orange.
    scene.jewel->SetColor("_Color", ColorFromHex("#FF8A00"));
    const Image after = RenderScene(scene, size, false);
    for (const glm::vec3& jewel : scene.jewelPositions) {
        const glm::ivec2 pixel = ToImagePixel(scene.camera, jewel, size);
        const glm::vec4 was = before.ColorAt(pixel.x, pixel.y);
        const glm::vec4 now = after.ColorAt(pixel.x, pixel.y);
        EXPECT_GT(was.b, was.r) << "jewel at " << pixel.x << "," << pixel.y << " starts cyan";
        EXPECT_GT(now.r, now.b + 0.2f) << "jewel at " << pixel.x << "," << pixel.y << " turns orange";
    }
    scene.jewel->SetColor("_Color", ColorFromHex("#3EE0F0"));

    // The null renderer counts the same submissions as the GL one.
    NullRenderer counting;
    counting.Render(scene.Frame(false), size);
    EXPECT_EQ(counting.Stats().drawCalls, renderer_->Stats().drawCalls);
    EXPECT_EQ(counting.Stats().triangles, renderer_->Stats().triangles);
}

TEST_F(OffscreenRender, SavesPreviewsAtPhoneResolutions) {
    PreviewScene scene(rasterizer_);
    Save(RenderScene(scene, {1080, 1920}, false), "render_preview_1080x1920.png");
    Save(RenderScene(scene, {540, 960}, true), "render_popup_540x960.png");
    const Image popup = RenderScene(scene, {1080, 1920}, true);
    Save(popup, "render_popup_1080x1920.png");
    // Boosting: the radial blur streaks the edges and keeps the middle sharp.
    scene.Build({540, 960}, false);
    FrameDescription boost = scene.Frame(false);
    std::get<WorldPass>(boost.passes[0]).filters.radialBlur = true;
    std::get<WorldPass>(boost.passes[0]).filters.radialBlurStrength = 1.0f;
    renderer_->Render(boost, {540, 960});
    auto boosted = renderer_->ReadFrame();
    ASSERT_TRUE(boosted.ok());
    Save(*boosted, "render_boost_540x960.png");

    // The popup's backdrop is the blurred, tinted scene: no pixel of it stays pure sky colour.
    const glm::vec4 corner = popup.ColorAt(4, 4);
    EXPECT_LT(corner.r + corner.g + corner.b, 2.9f);
}

TEST_F(OffscreenRender, ThreeThousandInstancedBlocksOfOneMaterialAreOneDrawCall) {
    auto mesh = mesh_builder::Make(mesh_builder::RoundedBox(glm::vec3(1.0f), 0.1f, 2), "block");
    auto material = std::make_shared<Material>(ShaderKind::Lit, "blocks");
    DrawList list;
    for (int i = 0; i < 3000; ++i) {
        const glm::vec3 position((i % 30) - 15.0f, (i / 30) % 10 * 1.0f, 10.0f + i / 300 * 2.0f);
        list.AddMesh(
            mesh, material,
            glm::translate(glm::mat4(1.0f), position) * glm::scale(glm::mat4(1.0f), glm::vec3(0.45f)),
            Rgba(0xFF6B8B));
    }
    FrameDescription frame;
    WorldPass pass;
    pass.camera.position = {0, 5, -60};
    pass.camera.LookAt({0, 3, 20});
    pass.draws = &list;
    frame.passes.push_back(pass);
    renderer_->Render(frame, {540, 960});
    EXPECT_EQ(renderer_->Stats().meshDrawCalls, 1);
    EXPECT_EQ(renderer_->Stats().drawCalls, 1);
    EXPECT_EQ(renderer_->Stats().instances, 3000);
    EXPECT_EQ(renderer_->Stats().triangles, 3000 * mesh->TriangleCount());
    auto image = renderer_->ReadFrame();
    ASSERT_TRUE(image.ok());
    const glm::vec4 middle = image->ColorAt(270, 480);
    EXPECT_GT(middle.r, middle.b) << "the blocks cover the middle of the frame";
}

// Each canvas batch is drawn with a shader holding only the pieces its quads use: every kind of
// canvas drawing, alone and all together, must come out exactly as the whole shader draws it.
TEST_F(OffscreenRender, CanvasBatchesDrawTheSamePixelsWithTheLighterShaders) {
    GlRendererSettings wholeShader;
    wholeShader.lighterShaders = false;
    auto reference = CreateGlRenderer(wholeShader);
    ASSERT_TRUE(reference.ok()) << reference.error();

    const glm::vec2 canvasSize(540.0f, 960.0f);
    const glm::ivec2 size(540, 960);
    auto atlas = std::make_shared<SpriteAtlas>();
    auto text = std::make_shared<TextCache>(rasterizer_);
    const glm::vec4 orange = Rgba(0xFF8A00);
    const glm::vec4 ink = Rgba(0x2B2D42);
    using Drawing = std::function<void(Canvas2D&, CanvasRect)>;
    const std::vector<std::pair<const char*, Drawing>> drawings = {
        {"rounded rectangle with a border",
         [&](Canvas2D& canvas, CanvasRect rect) { canvas.DrawRoundedRect(rect, 18.0f, orange, 5.0f, ink); }},
        {"shadow", [&](Canvas2D& canvas, CanvasRect rect) { canvas.DrawShadow(rect, 20.0f, 16.0f, orange); }},
        {"icon", [&](Canvas2D& canvas, CanvasRect rect) { canvas.DrawIcon(rect, "heart", orange); }},
        {"icon with an outline",
         [&](Canvas2D& canvas, CanvasRect rect) { canvas.DrawIcon(rect, "star", orange, 6.0f, ink); }},
        {"text with a shadow",
         [&](Canvas2D& canvas, CanvasRect rect) {
             TextStyle style;
             style.size = 40.0f;
             style.color = orange;
             style.shadowOffset = {2.0f, -3.0f};
             canvas.DrawText("Ag", rect, style);
         }},
        {"ring filled in part",
         [&](Canvas2D& canvas, CanvasRect rect) {
             canvas.DrawRing(rect.Center(), 50.0f, 10.0f, orange, {FillMethod::Radial360, 0.6f, false});
         }},
        {"bar filled in part",
         [&](Canvas2D& canvas, CanvasRect rect) {
             canvas.DrawSprite(rect, Sprite::RoundedRect(12.0f), orange,
                               {FillMethod::Horizontal, 0.4f, false});
         }},
        {"backdrop", [&](Canvas2D& canvas, CanvasRect rect) { canvas.DrawBackdrop(rect, glm::vec4(0.8f)); }},
    };
    auto render = [&](Renderer& renderer, const std::vector<Drawing>& parts) {
        Canvas2D canvas(atlas, text);
        canvas.Begin(canvasSize, 1.0f);
        canvas.DrawRect({{0, 0}, canvasSize}, Rgba(0x88C0A0));
        for (size_t i = 0; i < parts.size(); ++i) {
            const glm::vec2 at(135.0f + 270.0f * static_cast<float>(i % 2),
                               120.0f + 180.0f * static_cast<float>(i / 2));
            parts[i](canvas, CanvasRect::FromCenterSize(at, {160.0f, 120.0f}));
        }
        // A world pass to blur: the backdrop shows it.
        PreviewScene scene(rasterizer_);
        scene.Build(size, false);
        FrameDescription frame = scene.Frame(false);
        frame.passes.resize(1);
        frame.passes.push_back(BackdropBlurPass{});
        frame.passes.push_back(CanvasPass{&canvas});
        renderer.Render(frame, size);
        auto image = renderer.ReadFrame();
        EXPECT_TRUE(image.ok());
        return image.ok() ? std::move(*image) : Image();
    };
    std::vector<Drawing> all;
    for (const auto& [name, drawing] : drawings) {
        const Image lighter = render(*renderer_, {drawing});
        const Image whole = render(**reference, {drawing});
        EXPECT_TRUE(lighter.pixels == whole.pixels) << name;
        all.push_back(drawing);
    }
    const Image lighter = render(*renderer_, all);
    EXPECT_TRUE(lighter.pixels == render(**reference, all).pixels) << "every drawing in one batch";
    Save(lighter, "render_canvas_pieces_540x960.png");
}

// Each mesh material is drawn with a shader holding only what it uses (side colours, flat facets,
// gloss, reflections, textures, fog): the preview's world and its popup's character come out
// exactly as the whole shader draws them.
TEST_F(OffscreenRender, MeshesDrawTheSamePixelsWithTheLighterShaders) {
    GlRendererSettings wholeShader;
    wholeShader.lighterShaders = false;
    auto reference = CreateGlRenderer(wholeShader);
    ASSERT_TRUE(reference.ok()) << reference.error();
    PreviewScene scene(rasterizer_);
    const glm::ivec2 size(540, 960);
    for (const bool popup : {false, true}) {
        scene.Build(size, popup);
        renderer_->Render(scene.Frame(popup), size);
        const int drawCalls = renderer_->Stats().drawCalls;
        auto lighter = renderer_->ReadFrame();
        (*reference)->Render(scene.Frame(popup), size);
        auto whole = (*reference)->ReadFrame();
        ASSERT_TRUE(lighter.ok() && whole.ok());
        EXPECT_TRUE(lighter->pixels == whole->pixels) << (popup ? "popup" : "world");
        EXPECT_EQ(drawCalls, (*reference)->Stats().drawCalls);
    }
}

namespace {

// Mean difference of the colour channels of two images' rows [firstRow, endRow), 0 to 255.
double MeanDifference(const Image& a, const Image& b, int firstRow, int endRow) {
    double sum = 0.0;
    size_t count = 0;
    for (int y = firstRow; y < endRow; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const size_t at = (static_cast<size_t>(y) * a.width + x) * 4;
            for (int c = 0; c < 3; ++c) sum += std::abs(int(a.pixels[at + c]) - int(b.pixels[at + c]));
            count += 3;
        }
    }
    return count > 0 ? sum / static_cast<double>(count) : 0.0;
}

bool RowsEqual(const Image& a, const Image& b, int firstRow, int endRow) {
    const size_t begin = static_cast<size_t>(firstRow) * a.width * 4;
    const size_t end = static_cast<size_t>(endRow) * a.width * 4;
    return std::equal(a.pixels.begin() + begin, a.pixels.begin() + end, b.pixels.begin() + begin);
}

}  // namespace

// A software renderer draws the world at a fraction of the frame's pixels and stretches it: the
// world looks like the full-size one, softer, while the canvas over it stays pixel for pixel the
// same; the backdrop blur and the popup's character work from the smaller world too.
TEST_F(OffscreenRender, AWorldAtAFractionOfThePixelsLeavesTheCanvasCrisp) {
    GlRendererSettings half;
    half.worldResolution = 0.5f;
    auto scaled = CreateGlRenderer(half);
    ASSERT_TRUE(scaled.ok()) << scaled.error();
    PreviewScene scene(rasterizer_);
    const glm::ivec2 size(540, 960);
    scene.Build(size, false);

    // The lower half under an opaque panel with text, the world seen above it.
    Canvas2D panel(scene.atlas, scene.text);
    panel.Begin(glm::vec2(size), 1.0f);
    panel.DrawRect({{0.0f, 0.0f}, {540.0f, 480.0f}}, Rgba(0xF4F1FF));
    TextStyle style;
    style.size = 44.0f;
    style.color = Rgba(0x5B3CC4);
    panel.DrawText("SKIN 150", CanvasRect::FromCenterSize({270.0f, 240.0f}, {400.0f, 80.0f}), style);
    panel.DrawIcon(CanvasRect::FromCenterSize({270.0f, 120.0f}, {64.0f, 64.0f}), "star", Rgba(0xFFC83D));
    FrameDescription frame = scene.Frame(false);
    frame.passes.resize(1);
    frame.passes.push_back(CanvasPass{&panel});

    renderer_->Render(frame, size);
    auto full = renderer_->ReadFrame();
    (*scaled)->Render(frame, size);
    auto small = (*scaled)->ReadFrame();
    ASSERT_TRUE(full.ok() && small.ok());
    ASSERT_EQ(small->width, size.x);
    ASSERT_EQ(small->height, size.y);
    EXPECT_FLOAT_EQ((*scaled)->Stats().worldResolution, 0.5f);
    EXPECT_FLOAT_EQ(renderer_->Stats().worldResolution, 1.0f);
    EXPECT_TRUE(RowsEqual(*full, *small, 480, 960)) << "the canvas is drawn at full resolution";
    EXPECT_FALSE(RowsEqual(*full, *small, 0, 480)) << "the world is drawn smaller";
    EXPECT_LT(MeanDifference(*full, *small, 0, 480), 6.0) << "and stretched, it shows the same world";
    ExpectNear(small->ColorAt(4, 4), scene.sky->GetColor("_TopColor"), 0.03f, "sky at the top");
    Save(*small, "render_world_half_540x960.png");

    // The popup: the blurred backdrop, the canvas and the character drawn into the canvas.
    scene.Build(size, true);
    renderer_->Render(scene.Frame(true), size);
    full = renderer_->ReadFrame();
    (*scaled)->Render(scene.Frame(true), size);
    small = (*scaled)->ReadFrame();
    ASSERT_TRUE(full.ok() && small.ok());
    EXPECT_LT(MeanDifference(*full, *small, 0, size.y), 2.0) << "the blur hides the smaller world";
    EXPECT_EQ((*scaled)->Stats().drawCalls, renderer_->Stats().drawCalls + 1) << "one more: the stretch";
    Save(*small, "render_world_half_popup_540x960.png");
    // Multisampled, the smaller world is resolved before it is stretched.
    GlRendererSettings multisampled = half;
    multisampled.msaaSamples = 4;
    auto smooth = CreateGlRenderer(multisampled);
    ASSERT_TRUE(smooth.ok()) << smooth.error();
    scene.Build(size, false);
    renderer_->Render(scene.Frame(false), size);
    full = renderer_->ReadFrame();
    (*smooth)->Render(scene.Frame(false), size);
    auto resolved = (*smooth)->ReadFrame();
    ASSERT_TRUE(full.ok() && resolved.ok());
    EXPECT_LT(MeanDifference(*full, *resolved, 0, size.y), 6.0) << "multisampled";
}

namespace {

// Every smaller level of the texture `id` (level 0 `size` pixels), read back level by level.
std::vector<std::vector<uint8_t>> ReadLevels(GLuint id, glm::ivec2 size) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::vector<uint8_t>> levels;
    for (int level = 1; size.x > 1 || size.y > 1; ++level) {
        size = glm::max(size / 2, glm::ivec2(1));
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id, level);
        std::vector<uint8_t> pixels(static_cast<size_t>(size.x) * size.y * 4);
        glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        levels.push_back(std::move(pixels));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return levels;
}

}  // namespace

// The icon atlas's smaller levels are drawn with the renderer's copy program rather than by
// glGenerateMipmap, whose first call on llvmpipe compiles its own blit shaders: the same pixels
// at every level, also for sides that halve to odd numbers.
TEST_F(OffscreenRender, DrawnMipmapsMatchTheDriversOwn) {
    gl::Program copy;
    ASSERT_TRUE(copy.Build(gl::kFullscreenVertex, gl::kCopyFragment).ok());
    gl::MipmapDrawer drawer;
    drawer.program = &copy;
    glGenVertexArrays(1, &drawer.vertexArray);
    glGenFramebuffers(1, &drawer.framebuffer);
    auto alive = std::make_shared<int>(0);
    for (const glm::ivec2 size : {glm::ivec2(640, 512), glm::ivec2(37, 21)}) {
        Image image(size.x, size.y);
        uint32_t state = 12345;
        for (uint8_t& channel : image.pixels) {
            state = state * 1664525u + 1013904223u;
            channel = static_cast<uint8_t>(state >> 24);
        }
        Texture drawn(image, "drawn");
        drawn.SetMipmaps(true);
        Texture generated(image, "generated");
        generated.SetMipmaps(true);
        // Uploaded while another unit than the first is active, as canvas pictures are.
        glActiveTexture(GL_TEXTURE1);
        const GLuint drawnId = gl::EnsureUploaded(drawn, alive, &drawer).id;
        const GLuint generatedId = gl::EnsureUploaded(generated, alive).id;
        const auto drawnLevels = ReadLevels(drawnId, size);
        const auto generatedLevels = ReadLevels(generatedId, size);
        ASSERT_EQ(drawnLevels.size(), generatedLevels.size());
        for (size_t level = 0; level < drawnLevels.size(); ++level) {
            EXPECT_TRUE(drawnLevels[level] == generatedLevels[level])
                << size.x << "x" << size.y << " level " << level + 1;
        }
    }
    glActiveTexture(GL_TEXTURE0);
    glDeleteFramebuffers(1, &drawer.framebuffer);
    glDeleteVertexArrays(1, &drawer.vertexArray);
}

// A single-sampled frame that fills the window draws straight into it: the same picture as
// through the frame target, read back from the window, with the blurred popup over it too; a
// frame smaller than the window still goes through the frame target.
TEST_F(OffscreenRender, AFrameThatFillsTheWindowDrawsIntoItAsThroughATarget) {
    const glm::ivec2 size = window_->DrawableSize();
    GlRendererSettings direct;
    direct.msaaSamples = 0;
    GlRendererSettings throughTarget = direct;
    throughTarget.drawIntoWindow = false;
    auto intoWindow = CreateGlRenderer(direct);
    auto reference = CreateGlRenderer(throughTarget);
    ASSERT_TRUE(intoWindow.ok() && reference.ok());
    (*intoWindow)->SetWindowArea(size, {0, 0});
    (*reference)->SetWindowArea(size, {0, 0});
    PreviewScene scene(rasterizer_);
    for (const bool popup : {false, true}) {
        scene.Build(size, popup);
        (*reference)->Render(scene.Frame(popup), size);
        auto expected = (*reference)->ReadFrame();
        (*intoWindow)->Render(scene.Frame(popup), size);
        auto drawn = (*intoWindow)->ReadFrame();
        ASSERT_TRUE(expected.ok() && drawn.ok());
        ASSERT_EQ(drawn->width, size.x);
        ASSERT_EQ(drawn->height, size.y);
        // Mesa rasterises a window's pixels with mirrored rows: a few edge pixels move by a step.
        EXPECT_LT(MeanDifference(*expected, *drawn, 0, size.y), 0.05) << (popup ? "popup" : "world");
        ExpectNear(drawn->ColorAt(4, 4), expected->ColorAt(4, 4), 0.01f, "the top is the top");
        EXPECT_EQ((*intoWindow)->Stats().drawCalls, (*reference)->Stats().drawCalls);
    }
    // Pillarboxed: the frame sits in a wider window, composed there from the frame target.
    const glm::ivec2 narrow(size.x / 2, size.y);
    (*intoWindow)->SetWindowArea(size, {size.x / 4, 0});
    scene.Build(narrow, false);
    (*intoWindow)->Render(scene.Frame(false), narrow);
    auto composed = (*intoWindow)->ReadFrame();
    ASSERT_TRUE(composed.ok());
    EXPECT_EQ(composed->width, size.x);
}

// A frame that has no time left for a shader's first draw stops there and is held back: it is not
// to be shown. However slow, the frames catch up: one is drawn whole after a few held ones, the
// same picture an unhurried renderer draws, and with every shader built the next is not held.
TEST_F(OffscreenRender, AFrameWithNoTimeLeftForFirstDrawsIsHeldUntilTheShadersAreBuilt) {
    const glm::ivec2 size(270, 480);
    GlRendererSettings hurried;
    hurried.shaderBuildBudgetMilliseconds = 1e-9;
    auto held = CreateGlRenderer(hurried);
    auto reference = CreateGlRenderer();
    ASSERT_TRUE(held.ok() && reference.ok());
    PreviewScene scene(rasterizer_);
    scene.Build(size, true);
    (*reference)->Render(scene.Frame(true), size);
    EXPECT_FALSE((*reference)->LastFrameHeld()) << "without a budget no frame is held";
    auto expected = (*reference)->ReadFrame();
    ASSERT_TRUE(expected.ok());

    int heldFrames = 0;
    for (; heldFrames < 20; ++heldFrames) {
        (*held)->Render(scene.Frame(true), size);
        if (!(*held)->LastFrameHeld()) break;
    }
    EXPECT_GE(heldFrames, 1);
    EXPECT_LE(heldFrames, 6) << "a frame is drawn whole after at most six held ones";
    EXPECT_GT((*held)->Stats().firstDraws, 0);
    auto drawn = (*held)->ReadFrame();
    ASSERT_TRUE(drawn.ok());
    EXPECT_TRUE(drawn->pixels == expected->pixels);

    (*held)->Render(scene.Frame(true), size);
    EXPECT_FALSE((*held)->LastFrameHeld());
    EXPECT_EQ((*held)->Stats().firstDraws, 0);
}

// A small batch whose own lighter shader has not drawn yet borrows one that has, with a piece or
// two more: no shader is built for it (a software renderer takes milliseconds for each), and its
// pixels are those of the whole shader. A large one, whose spare pieces would run over many pixels
// every frame, builds its own.
TEST_F(OffscreenRender, ASmallBatchBorrowsADrawnShaderWithAFewMorePiecesInsteadOfBuildingItsOwn) {
    GlRendererSettings wholeShader;
    wholeShader.lighterShaders = false;
    auto fresh = CreateGlRenderer();
    auto reference = CreateGlRenderer(wholeShader);
    ASSERT_TRUE(fresh.ok() && reference.ok());
    const glm::vec2 canvasSize(270.0f, 480.0f);
    const glm::ivec2 size(270, 480);
    auto atlas = std::make_shared<SpriteAtlas>();
    auto text = std::make_shared<TextCache>(rasterizer_);
    Canvas2D canvas(atlas, text);
    const CanvasRect small = CanvasRect::FromCenterSize({135.0f, 240.0f}, {40.0f, 30.0f});
    const CanvasRect large = CanvasRect::FromCenterSize({135.0f, 240.0f}, {200.0f, 300.0f});
    FrameDescription frame;
    frame.passes.push_back(CanvasPass{&canvas});

    canvas.Begin(canvasSize, 1.0f);
    canvas.DrawSprite(small, Sprite::RoundedRect(12.0f), Rgba(0xFF8A00),
                      {FillMethod::Horizontal, 0.4f, false});
    (*fresh)->Render(frame, size);
    EXPECT_GT((*fresh)->Stats().firstDraws, 0);

    canvas.Begin(canvasSize, 1.0f);
    canvas.DrawRoundedRect(small, 8.0f, Rgba(0x2B2D42));
    (*fresh)->Render(frame, size);
    EXPECT_EQ((*fresh)->Stats().firstDraws, 0) << "the partly filled shape's shader drew the whole one";
    auto borrowed = (*fresh)->ReadFrame();
    (*reference)->Render(frame, size);
    auto whole = (*reference)->ReadFrame();
    ASSERT_TRUE(borrowed.ok() && whole.ok());
    EXPECT_TRUE(borrowed->pixels == whole->pixels);

    canvas.Begin(canvasSize, 1.0f);
    canvas.DrawRoundedRect(large, 18.0f, Rgba(0x2B2D42));
    (*fresh)->Render(frame, size);
    EXPECT_EQ((*fresh)->Stats().firstDraws, 1) << "a large shape builds its own shader";
}

// The states a renderer drew with, drawn ahead by another one (as the loading screen does), are
// none of them new to its frames, and the warm-up leaves no mark on what those frames show.
TEST_F(OffscreenRender, StatesDrawnAheadAreNotNewToTheFramesAndChangeNoPixel) {
    auto recorder = CreateGlRenderer();
    auto warmed = CreateGlRenderer();
    ASSERT_TRUE(recorder.ok() && warmed.ok());
    PreviewScene scene(rasterizer_);
    const glm::ivec2 size(270, 480);
    std::vector<Image> expected;
    int newStates = 0;
    for (const bool popup : {false, true}) {
        scene.Build(size, popup);
        (*recorder)->Render(scene.Frame(popup), size);
        newStates += (*recorder)->Stats().newPipelineStates;
        auto image = (*recorder)->ReadFrame();
        ASSERT_TRUE(image.ok());
        expected.push_back(std::move(*image));
    }
    const std::vector<std::string> drawn = (*recorder)->DrawnPipelineStates();
    EXPECT_EQ(static_cast<int>(drawn.size()), newStates);
    EXPECT_GT(newStates, 5) << "the world, the blur and the popup's canvas draw with several";
    std::string list = "# drawn by the recorder\n\n";
    for (const std::string& line : drawn) list += line + "\n";

    ASSERT_TRUE((*warmed)->SetPipelineStatesToWarm(list, "list").ok());
    EXPECT_EQ((*warmed)->PipelineStatesToWarm(), drawn.size());
    std::size_t calls = 0;
    while ((*warmed)->PipelineStatesLeftToWarm() > 0 && calls < drawn.size()) {
        (*warmed)->WarmPipelineStates(size, 0.0);
        ++calls;
    }
    EXPECT_EQ((*warmed)->PipelineStatesLeftToWarm(), 0u);
    EXPECT_EQ(calls, drawn.size()) << "with no time to spare a call draws one state";
    for (const bool popup : {false, true}) {
        scene.Build(size, popup);
        (*warmed)->Render(scene.Frame(popup), size);
        EXPECT_EQ((*warmed)->Stats().newPipelineStates, 0) << (popup ? "popup" : "world");
        auto image = (*warmed)->ReadFrame();
        ASSERT_TRUE(image.ok());
        EXPECT_TRUE(image->pixels == expected[popup ? 1 : 0].pixels) << (popup ? "popup" : "world");
    }
    EXPECT_EQ((*warmed)->DrawnPipelineStates(), drawn);
}

// The loading screen uploads every texture alive; one made later goes up at the next frame,
// drawn by it or not, so the frame that first draws it only binds it.
TEST_F(OffscreenRender, TexturesGoUpBeforeTheFrameThatFirstDrawsThem) {
    auto fresh = CreateGlRenderer();
    ASSERT_TRUE(fresh.ok());
    PreviewScene scene(rasterizer_);
    const glm::ivec2 size(270, 480);
    scene.Build(size, false);
    (*fresh)->SetTexturesToUpload(Texture::Alive());
    EXPECT_GT((*fresh)->PipelineStatesLeftToWarm(), 0u);
    while ((*fresh)->PipelineStatesLeftToWarm() > 0) (*fresh)->WarmPipelineStates(size, 50.0);
    (*fresh)->Render(scene.Frame(false), size);
    EXPECT_EQ((*fresh)->Stats().textureUploads, 0);

    const auto later = std::make_shared<Texture>(Image(8, 8), "made later");
    (*fresh)->Render(scene.Frame(false), size);
    EXPECT_EQ((*fresh)->Stats().textureUploads, 1) << "not drawn, but uploaded";
    EXPECT_NE(later->Gpu().Get(), nullptr);
    (*fresh)->Render(scene.Frame(false), size);
    EXPECT_EQ((*fresh)->Stats().textureUploads, 0);
}

TEST_F(OffscreenRender, AStateListThatDoesNotReadNamesItsLine) {
    auto fresh = CreateGlRenderer();
    ASSERT_TRUE(fresh.ok());
    // The far gradient behind opaque meshes, into the window.
    const std::vector<std::string> drawn = {"1c000000c"};
    struct Case {
        std::string list;
        std::string where;
    };
    const Case cases[] = {
        {drawn.front() + "\nnot a state\n", "states.txt:2: "},
        {"# fine\n" + drawn.front() + "zz\n", "states.txt:2: "},
        {"mipmaps 64x0\n", "states.txt:1: "},
        {"mipmaps 64\n", "states.txt:1: "},
        {"\n\nffffffffffffffff\n", "states.txt:3: "},
    };
    for (const Case& bad : cases) {
        auto set = (*fresh)->SetPipelineStatesToWarm(bad.list, "states.txt");
        ASSERT_FALSE(set.ok()) << bad.list;
        EXPECT_EQ(set.error().rfind(bad.where, 0), 0u) << set.error();
    }
    EXPECT_TRUE(
        (*fresh)->SetPipelineStatesToWarm("mipmaps 640x512\r\n" + drawn.front() + "\n", "states.txt").ok());
    EXPECT_EQ((*fresh)->PipelineStatesToWarm(), 2u);
}
