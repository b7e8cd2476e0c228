// CPU cost of the UI each frame: laying out and recording a skin shop page (18 cells, each with a
// rounded image, a price label, a button and a live character) over the HUD, and routing one
// pointer move through the same UI.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_stage.h"
#include "engine/canvas/ui_button.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_input.h"
#include "engine/canvas/ui_label.h"
#include "engine/canvas/ui_object.h"
#include "engine/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/scene_object.h"
#include "engine/window/ttf_text_rasterizer.h"
#include "engine/world/mesh_renderer.h"

using namespace engine;

namespace {

// Both page benchmarks build their own ShopUi before the timed loop, so creating the objects stays
// out of the figures and each iteration works on the same page. The constructor fills the engine
// with the canvas; the render stage then records passes from that engine, while pointer moves
// enter through the input built on it. The atlas benchmark uses none of this and times
// construction itself.
struct ShopUi {
    Engine engine;
    // Members initialise in declaration order, so the engine must stay declared above the input
    // that is built from it.
    UiInput input{engine};
    std::shared_ptr<Mesh> body = mesh_builder::Make(mesh_builder::Capsule(), "body");
    std::shared_ptr<Material> paint = std::make_shared<Material>(ShaderKind::Lit);

    ShopUi() {
        input.SetScreenSize({1080.0f, 1920.0f});
        Canvas& canvas = CreateCanvas(engine, "Shop");
        SceneObject& page = CreateStretchedUiObject(canvas.Object(), "Page", {40, 300}, {40, 300});
        page.AddComponent<UiImage>().cornerRadius = 48.0f;
        for (int i = 0; i < 18; ++i) {
            // Cell centre as a fraction of the page, in 3 columns and 6 rows, with integer
            // division giving the row. Subtracting from 1 gives the first row the largest y: cell
            // 4 is column 1, row 1, so (0.5, 0.75).
            const glm::vec2 anchor{(static_cast<float>(i % 3) + 0.5f) / 3.0f,
                                   1.0f - (static_cast<float>(i / 3) + 0.5f) / 6.0f};
            SceneObject& cell = CreateUiObject(page, "Cell" + std::to_string(i), anchor, {0, 0}, {300, 200});
            UiImage& image = cell.AddComponent<UiImage>();
            image.cornerRadius = 28.0f;
            image.shadow.enabled = true;
            cell.AddComponent<UiButton>();
            SceneObject& character = cell.CreateChild("Character");
            character.GetTransform().SetLocalPosition({0.0f, 30.0f, 0.0f});
            character.GetTransform().SetLocalScale(glm::vec3(60.0f));
            character.AddComponent<MeshRenderer>(body, paint);
            SceneObject& price = CreateUiObject(cell, "Price", {0.5f, 0.0f}, {0, 30}, {260, 50});
            UiLabel& label = price.AddComponent<UiLabel>();
            // Prices run from 500 to 9000, so no two labels share a text.
            label.text = std::to_string(500 * (i + 1));
            label.bold = true;
        }
    }
};

void BM_CanvasFrameOfASkinShopPage(benchmark::State& state) {
    ShopUi ui;
    CanvasRenderStage stage(ui.engine, std::make_shared<TextCache>(TtfTextRasterizer::Create()));
    FrameDescription frame;
    for (auto _ : state) {
        // Emptied each time so that the counter below reports one frame's passes, not a running
        // total.
        frame.passes.clear();
        stage.AppendPasses(frame, {1080, 1920});
        benchmark::DoNotOptimize(frame.passes.data());
    }
    state.counters["passes"] = static_cast<double>(frame.passes.size());
    state.counters["quads"] = stage.LastQuadCount();
}
BENCHMARK(BM_CanvasFrameOfASkinShopPage)->Unit(benchmark::kMicrosecond);

void BM_PointerMoveOverASkinShopPage(benchmark::State& state) {
    ShopUi ui;
    float x = 100.0f;
    for (auto _ : state) {
        ui.input.PointerMove(0, {x, 900.0f});
        // Sweeps x from 100 to 1003 in steps of 7, then starts again: 130 positions, all within
        // the 1080 width.
        x = x > 1000.0f ? 100.0f : x + 7.0f;
    }
}
BENCHMARK(BM_PointerMoveOverASkinShopPage)->Unit(benchmark::kMicrosecond);

}  // namespace
// The icon atlas every canvas draws from, painted from distance fields at start-up.
void BM_SpriteAtlasAtStartUp(benchmark::State& state) {
    for (auto _ : state) {
        engine::SpriteAtlas atlas;
        benchmark::DoNotOptimize(atlas.Find("jewel"));
    }
}
// Judged by wall-clock time, which would include waiting on other threads; the default is the main
// thread's CPU time.
BENCHMARK(BM_SpriteAtlasAtStartUp)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
