// Frame time of an offscreen 540 x 960 frame with 3,000 wall blocks, and its draw calls, with and
// without multisampling (a software rasteriser pays dearly for it; a phone GPU hardly does).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/canvas2d.h"
#include "engine/render/color.h"
#include "engine/render/frame_time_recorder.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/mesh_builder.h"
#include "engine/window/ttf_text_rasterizer.h"
#include "engine/window/window.h"

using namespace engine;

namespace {

constexpr double kFrameBudgetMs = 20.0;  // one frame at the game's 50 frames per second

// A vertex is scaled before it is moved, so the position itself is not scaled: with scale 0.47 and
// position x -3.5, a vertex at x 0.5 lands at -3.265.
glm::mat4 Trs(glm::vec3 position, glm::vec3 scale) {
    return glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
}

// A long straight track with ten walls of 300 blocks each, the sky and a small HUD.
struct BenchScene {
    std::shared_ptr<Mesh> block =
        mesh_builder::Make(mesh_builder::RoundedBox(glm::vec3(1.0f), 0.12f, 1), "block");
    std::shared_ptr<Mesh> tile =
        mesh_builder::Make(mesh_builder::RoundedBox(glm::vec3(1.0f), 0.04f, 2), "tile");
    std::shared_ptr<Material> blocks = std::make_shared<Material>(ShaderKind::Lit, "blocks");
    std::shared_ptr<Material> tiles = std::make_shared<Material>(ShaderKind::Lit, "tiles");
    std::shared_ptr<Material> sky = std::make_shared<Material>(ShaderKind::Gradient, "sky");
    std::shared_ptr<SpriteAtlas> atlas = std::make_shared<SpriteAtlas>();
    // Has to be declared after atlas: members are initialised in declaration order, and this
    // initialiser reads it.
    Canvas2D canvas{atlas, std::make_shared<TextCache>(TtfTextRasterizer::Create())};
    DrawList list;
    // Its passes point at list and canvas of this same object, so a copied scene would still refer
    // to the original's.
    FrameDescription frame;
    int blockCount = 0;

    // Records everything once. The timed loop renders this same description again and again, so
    // the figures leave out the cost of filling the draw list and the canvas.
    BenchScene() {
        sky->SetColor("_TopColor", ColorFromHex("#6FC3F7"));
        sky->SetColor("_BottomColor", ColorFromHex("#FFD6E8"));
        // Tile centres run from z 2 to z 158 in steps of 4, past the last wall at z 138.
        for (int i = 0; i < 40; ++i)
            list.AddMesh(tile, tiles, Trs({0, -0.3f, i * 4.0f + 2.0f}, {3.84f, 0.6f, 3.84f}));
        for (int wall = 0; wall < 10; ++wall) {
            for (int row = 0; row < 20; ++row) {
                for (int column = 0; column < 15; ++column) {
                    // Columns reach from x -3.5 to 3.5 and rows from y 0.25 to 9.75; with a pitch
                    // of 0.5, the scale of 0.47 leaves 0.03 between neighbours.
                    const glm::vec3 position(-3.5f + column * 0.5f, 0.25f + row * 0.5f, 12.0f + wall * 14.0f);
                    list.AddMesh(block, blocks, Trs(position, glm::vec3(0.47f)), Rgba(0xFF6B8B));
                    ++blockCount;
                }
            }
        }
        // 1080 x 1920 times 0.5 is 540 x 960, the size the benchmark renders at, so these numbers
        // change together.
        canvas.Begin({1080, 1920}, 0.5f);
        canvas.DrawRoundedRect(CanvasRect::FromCenterSize({540, 1770}, {560, 34}), 17,
                               glm::vec4(1, 1, 1, 0.6f));
        canvas.DrawIcon(CanvasRect::FromCenterSize({900, 1850}, {64, 64}), "jewel", Rgba(0x3EE0F0));
        TextStyle style;
        style.weight = FontWeight::Bold;
        canvas.DrawText("1,250", CanvasRect::FromCenterSize({1000, 1850}, {200, 80}), style);
        WorldPass world;
        world.camera.position = {0, 7.5f, -4.5f};
        world.camera.fieldOfView = 55.0f;
        world.camera.farClip = 200.0f;
        world.camera.LookAt({0, 0, 14});
        world.draws = &list;
        world.background = sky;
        frame.passes.push_back(world);
        frame.passes.push_back(CanvasPass{&canvas});
    }
};

void BM_OffscreenFrame3000Blocks(benchmark::State& state) {
    // The 0 keeps a value already set in the environment. SDL reads the variable when its video
    // starts, so this comes before the window.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto window = Window::Create(WindowSettings{});
    if (!window) {
        state.SkipWithError(("no window: " + window.error()).c_str());
        return;
    }
    GlRendererSettings settings;
    settings.msaaSamples = static_cast<int>(state.range(0));
    auto renderer = CreateGlRenderer(settings);
    if (!renderer) {
        state.SkipWithError(("no OpenGL ES context: " + renderer.error()).c_str());
        return;
    }
    BenchScene scene;
    const glm::ivec2 size(540, 960);
    // Warm up: uploads, shader compilation inside the driver.
    for (int i = 0; i < 3; ++i) (*renderer)->Render(scene.frame, size);
    (*renderer)->WaitIdle();
    FrameTimeRecorder times;
    for (auto _ : state) {
        // Timed by hand because the library reports a mean per iteration, while the median and p99
        // need each frame's own time. WaitIdle lies inside the span so that work still queued is
        // counted.
        const auto start = std::chrono::steady_clock::now();
        (*renderer)->Render(scene.frame, size);
        (*window)->SwapBuffers();
        (*renderer)->WaitIdle();
        times.Add(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const FrameStats& stats = (*renderer)->Stats();
    state.counters["blocks"] = scene.blockCount;
    state.counters["median_ms"] = times.Median();
    state.counters["p99_ms"] = times.Percentile(99.0);
    state.counters["median_of_20ms"] = times.Median() / kFrameBudgetMs;
    state.counters["p99_of_20ms"] = times.Percentile(99.0) / kFrameBudgetMs;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["mesh_draw_calls"] = stats.meshDrawCalls;
    state.counters["triangles"] = stats.triangles;
    // Releases the renderer while the scene and the window still exist; at the end of the function
    // the scene, declared later, would go first. stats refers into the renderer, so read no
    // counter after this.
    renderer->reset();
}

}  // namespace

BENCHMARK(BM_OffscreenFrame3000Blocks)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60)
    ->ArgName("msaa")
    ->Arg(4)
    ->Arg(0);
BENCHMARK_MAIN();
