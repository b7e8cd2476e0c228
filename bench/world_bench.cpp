// Cost of the scene binding per frame: collecting 3,000 blocks into the world pass, and one physics
// step of a level-like scene driven through the physics stage (transform push, step, pose write
// back, trigger delivery), plus a whole headless frame of both.

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/null_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/world/box_volume.h"
#include "engine/world/camera_view.h"
#include "engine/world/light_source.h"
#include "engine/world/mesh_renderer.h"
#include "engine/world/physics_body.h"
#include "engine/world/world_pass_exclusion.h"
#include "engine/world/world_stages.h"

// Every heap allocation of the program is counted, so a benchmark can report how many one
// iteration makes (the render stage should make none once its buffers have grown).
namespace {
std::atomic<long long> allocations{0};
}  // namespace

// GCC sees the replaced operators inlined into library code and takes malloc/free for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

using engine::SceneObject;

constexpr float BLOCK = 0.32f;

// Tiles along a straight run with trigger zones, walls of frozen blocks, blocks knocked loose and a
// runner crossing everything: the shape of a level in play.
struct LevelScene {
    engine::Engine engine;
    engine::NullRenderer renderer;
    std::unique_ptr<engine::WorldStages> stages = engine::InstallWorldStages(engine, &renderer);
    std::shared_ptr<engine::Mesh> block = engine::mesh_builder::Make(engine::mesh_builder::Box(), "block");
    std::shared_ptr<engine::Material> pink = std::make_shared<engine::Material>(engine::ShaderKind::Lit);
    std::shared_ptr<engine::Material> blue = std::make_shared<engine::Material>(engine::ShaderKind::Lit);
    SceneObject* runner = nullptr;

    LevelScene(int blocks, int moving, bool physics) {
        SceneObject& camera = engine.CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.GetTransform().SetLocalPosition({0.0f, 6.0f, -8.0f});
        camera.GetTransform().SetLocalEulerAngles({20.0f, 0.0f, 0.0f});
        camera.AddComponent<engine::CameraView>().farClip = 300.0f;
        engine.CreateObject("Sun").AddComponent<engine::LightSource>();
        engine.CreateObject("Lamp").AddComponent<engine::LightSource>(engine::LightKind::Point);

        for (int i = 0; i < 50; ++i) {
            SceneObject& tile = engine.CreateObject("Tile");
            tile.GetTransform().SetLocalPosition({0.0f, -0.3f, i * 4.0f});
            tile.GetTransform().SetLocalScale({3.8f, 0.6f, 3.8f});
            tile.AddComponent<engine::MeshRenderer>(block, blue);
            if (physics) {
                tile.AddComponent<engine::BoxVolume>();
                SceneObject& zone = tile.CreateChild("Zone");
                zone.AddComponent<engine::BoxVolume>(glm::vec3(1.0f, 2.0f, 1.0f), glm::vec3(0, 1.0f, 0),
                                                     true);
            }
        }
        // Walls of 15 x 20 blocks, 10 units apart.
        for (int i = 0; i < blocks; ++i) {
            const int wall = i / 300;
            const int cell = i % 300;
            SceneObject& object = engine.CreateObject("Block");
            object.GetTransform().SetLocalPosition(
                {(cell % 15 - 7) * BLOCK, BLOCK * (0.5f + cell / 15), 10.0f + 10.0f * wall});
            object.GetTransform().SetLocalScale(glm::vec3(BLOCK * 0.95f));
            object.AddComponent<engine::MeshRenderer>(block, i % 2 == 0 ? pink : blue);
            if (physics) {
                object.AddComponent<engine::BoxVolume>();
                object.AddComponent<engine::PhysicsBody>().SetConstraints(engine::Constraints::FreezeAll);
            }
        }
        for (int i = 0; i < moving; ++i) {
            SceneObject& object = engine.CreateObject("Loose");
            object.GetTransform().SetLocalPosition({(i % 10 - 5) * 0.4f, 1.0f + 0.4f * (i / 10), 5.0f});
            object.GetTransform().SetLocalScale(glm::vec3(BLOCK));
            object.AddComponent<engine::MeshRenderer>(block, pink);
            object.AddComponent<engine::BoxVolume>();
            auto& body = object.AddComponent<engine::PhysicsBody>();
            body.SetAllowSleep(false);
            body.AddImpulse({0.1f * (i % 3), 1.0f, 0.5f});
        }
        runner = &engine.CreateObject("Runner");
        runner->AddComponent<engine::MeshRenderer>(block, pink);
        if (physics) {
            runner->AddComponent<engine::BoxVolume>();
            runner->AddComponent<engine::PhysicsBody>().SetKinematic(true);
        }
        engine.RunFrames(2);
    }
};

void BM_RenderCollect3000Blocks(benchmark::State& state) {
    LevelScene scene(3000, 0, false);
    const long long before = allocations.load();
    for (auto _ : state) {
        const engine::FrameDescription& frame = scene.stages->Render().BuildFrame();
        benchmark::DoNotOptimize(&frame);
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    scene.renderer.Render(scene.stages->Render().LastFrame(), {540, 960});
    state.counters["meshes"] = static_cast<double>(scene.stages->Render().WorldDraws().Meshes().size());
    state.counters["draw_calls"] = scene.renderer.Stats().meshDrawCalls;
}
BENCHMARK(BM_RenderCollect3000Blocks)->Unit(benchmark::kMicrosecond);

// The same with the game's canvases on screen: each renderer is checked against their subtrees.
void BM_RenderCollect3000BlocksBesideFourCanvases(benchmark::State& state) {
    LevelScene scene(3000, 0, false);
    for (int i = 0; i < 4; ++i) {
        SceneObject& canvas = scene.engine.CreateObject("Canvas");
        canvas.AddComponent<engine::WorldPassExclusion>();
        canvas.CreateChild("Cell").AddComponent<engine::MeshRenderer>(scene.block, scene.pink);
    }
    for (auto _ : state) {
        const engine::FrameDescription& frame = scene.stages->Render().BuildFrame();
        benchmark::DoNotOptimize(&frame);
    }
    state.counters["meshes"] = static_cast<double>(scene.stages->Render().WorldDraws().Meshes().size());
}
BENCHMARK(BM_RenderCollect3000BlocksBesideFourCanvases)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStageStepOfALevel(benchmark::State& state) {
    LevelScene scene(3000, 50, true);
    engine::PhysicsStage& physics = scene.stages->Physics();
    float z = 0.0f;
    const long long before = allocations.load();
    for (auto _ : state) {
        z = z > 190.0f ? 0.0f : z + 0.2f;
        scene.runner->GetTransform().SetLocalPosition({0.0f, 0.5f, z});
        physics.OnPhysicsWorldStep(scene.engine, 0.02f);
        physics.OnTriggerDispatch(scene.engine);
    }
    state.counters["allocations_per_step"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["volumes"] = static_cast<double>(physics.Context().Physics().VolumeCount());
    state.counters["bodies"] = static_cast<double>(physics.Context().Physics().BodyCount());
}
BENCHMARK(BM_PhysicsStageStepOfALevel)->Unit(benchmark::kMicrosecond);

// A whole headless frame: one physics step, the hooks and the render stage into the null renderer.
void BM_HeadlessFrameOfALevel(benchmark::State& state) {
    LevelScene scene(3000, 50, true);
    for (auto _ : state) scene.engine.Frame();
}
BENCHMARK(BM_HeadlessFrameOfALevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
