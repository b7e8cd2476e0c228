// Frame cost of the engine core headless, and heap allocations per steady-state frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "engine/anim/tween_system.h"
#include "engine/base/random.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/sequence_scheduler.h"

namespace {

std::atomic<uint64_t> allocationCount{0};

}  // namespace

// GCC sees the replaced operators inlined into library code and takes malloc/free for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Every heap allocation of the program goes through here, so a frame's count is exact.
void* operator new(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

// A track tile: no per-frame work, like most of a level.
class Tile : public engine::Component {};

// A floating jewel: a looping sequence that starts a tween every half second.
class Bobber : public engine::Component {
public:
    void OnActivated() override { StartSequence(Bob()); }

private:
    engine::Sequence Bob() {
        const float y0 = GetTransform().LocalPosition().y;
        // Out of step with each other, as jewels spawned along a track are.
        co_await engine::Seconds(engine::Random::Range(0.0f, 1.0f));
        for (;;) {
            GetEngine().Tweens().LocalMoveY(GetTransform(), y0 + 0.1f, 0.5f).SetEase(engine::Ease::InOutSine);
            co_await engine::Seconds(0.5f);
            GetEngine().Tweens().LocalMoveY(GetTransform(), y0, 0.5f).SetEase(engine::Ease::InOutSine);
            co_await engine::Seconds(0.5f);
        }
    }
};

// Moves every physics step, like the runner and its camera.
class Mover : public engine::Component {
public:
    void OnPhysicsStep() override {
        GetTransform().SetLocalPosition(GetTransform().LocalPosition() + glm::vec3(0.0f, 0.0f, 0.1f));
    }
    void OnFrame() override { ++frames; }
    int frames = 0;
};

constexpr int kObjects = 5000;
constexpr int kAnimated = 200;
constexpr int kMovers = 20;

void BuildLevel(engine::Engine& engine) {
    engine.Scenes().Register("Level", [](engine::Scene& scene) {
        // Tiles grouped under section objects, as the ground generator lays them.
        engine::SceneObject* section = nullptr;
        for (int i = 0; i < kObjects; ++i) {
            if (i % 100 == 0) section = &scene.CreateObject("Section");
            engine::SceneObject& tile = section->CreateChild("Ground");
            tile.GetTransform().SetLocalPosition({0.0f, 0.0f, static_cast<float>(i) * 5.0f});
            if (i < kAnimated) {
                tile.AddComponent<Bobber>();
            } else if (i < kAnimated + kMovers) {
                tile.AddComponent<Mover>();
            } else {
                tile.AddComponent<Tile>();
            }
        }
    });
    engine.Scenes().Load("Level", engine::LoadMode::Immediate);
}

void EmptySceneFrame(benchmark::State& state) {
    engine::Engine engine;
    engine.RunFrames(10);
    for (auto _ : state) engine.Frame();
    state.SetItemsProcessed(state.iterations());
}

void BusyFrame(benchmark::State& state) {
    engine::Random::Seed(1);
    engine::Engine engine;
    BuildLevel(engine);
    engine.RunFrames(200);
    for (auto _ : state) engine.Frame();
    state.counters["tweens"] = static_cast<double>(engine.Tweens().ActiveCount());
    state.counters["sequences"] = static_cast<double>(engine.Sequences().RunningCount());
    state.SetItemsProcessed(state.iterations());
}

// Not a timing: the number of heap allocations per frame once the level is warm. Must be 0.
void SteadyStateAllocations(benchmark::State& state) {
    engine::Random::Seed(1);
    engine::Engine engine;
    BuildLevel(engine);
    engine.RunFrames(200);
    uint64_t frames = 0;
    const uint64_t before = allocationCount.load();
    for (auto _ : state) {
        engine.Frame();
        ++frames;
    }
    const uint64_t allocations = allocationCount.load() - before;
    state.counters["allocs_per_frame"] =
        frames == 0 ? 0.0 : static_cast<double>(allocations) / static_cast<double>(frames);
    if (allocations != 0) state.SkipWithError("steady-state frames allocate");
}

}  // namespace

BENCHMARK(EmptySceneFrame);
BENCHMARK(BusyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(SteadyStateAllocations)->Iterations(2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
