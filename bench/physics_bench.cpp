// Cost of one physics step in the shapes the game gives it: walls of thousands of frozen blocks,
// blocks knocked loose and tumbling, and a track of trigger tiles crossed by the runner.

#include <vector>

#include <benchmark/benchmark.h>

#include "engine/physics/physics_world.h"

namespace {

using engine::BodyId;
using engine::Constraints;
using engine::PhysicsWorld;
using engine::VolumeId;

constexpr float DT = 0.02f;
constexpr float BLOCK = 0.32f;
const glm::quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);

struct Block {
    BodyId body;
    VolumeId volume;
    glm::vec3 position;
};

// A floor tile with walls standing on it, as the ground generator lays a level.
struct WallScene {
    PhysicsWorld world;
    std::vector<Block> frozen;
    std::vector<Block> movers;

    WallScene(int blocks, int moving) {
        engine::VolumeDesc floor;
        floor.position = glm::vec3(0.0f, -0.5f, 0.0f);
        floor.size = glm::vec3(40.0f, 1.0f, 200.0f);
        (void)world.CreateVolume(floor);
        // Walls of 15 x 20 blocks, 10 units apart, like obstacles along a straight run.
        constexpr int COLUMNS = 15;
        constexpr int ROWS = 20;
        for (int i = 0; i < blocks; ++i) {
            const int wall = i / (COLUMNS * ROWS);
            const int cell = i % (COLUMNS * ROWS);
            const glm::vec3 position((cell % COLUMNS - COLUMNS / 2) * BLOCK, BLOCK * (0.5f + cell / COLUMNS),
                                     10.0f * wall);
            frozen.push_back(AddBlock(position, Constraints::FreezeAll));
        }
        // Knocked-loose blocks tumbling in front of the first walls; kept awake for a worst case.
        for (int i = 0; i < moving; ++i) {
            const glm::vec3 position((i % 10 - 5) * 0.4f, 1.0f + 0.4f * (i / 10), -1.0f + 10.0f * (i % 3));
            movers.push_back(AddBlock(position, Constraints::None));
            world.SetAllowSleep(movers.back().body, false);
        }
        Kick();
    }

    Block AddBlock(glm::vec3 position, Constraints constraints) {
        engine::BodyDesc body;
        body.position = position;
        body.constraints = constraints;
        Block block{world.CreateBody(body), {}, position};
        engine::VolumeDesc box;
        box.position = position;
        box.size = glm::vec3(BLOCK);
        box.layer = 9;
        box.body = block.body;
        block.volume = world.CreateVolume(box);
        return block;
    }

    void Kick() {
        for (std::size_t i = 0; i < movers.size(); ++i) {
            const float side = (i % 2 == 0) ? 1.0f : -1.0f;
            world.AddImpulse(movers[i].body, glm::vec3(0.3f * side, 1.5f, 0.8f));
            world.AddTorqueImpulse(movers[i].body, glm::vec3(0.02f, 0.03f * side, -0.02f));
        }
    }

    // What the scene binding does before every step: push every object's transform, mostly unchanged.
    void PushTransforms() {
        for (const Block& block : frozen) {
            world.SetTransform(block.body, block.position, IDENTITY);
            world.SetTransform(block.volume, block.position, IDENTITY, glm::vec3(1.0f));
        }
    }
};

void StepWall(benchmark::State& state, bool push) {
    WallScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (int i = 0; i < 10; ++i) scene.world.Step(DT);
    int step = 0;
    for (auto _ : state) {
        if (++step % 50 == 0) scene.Kick();
        if (push) scene.PushTransforms();
        scene.world.Step(DT);
        benchmark::DoNotOptimize(scene.world.TriggerEvents().data());
    }
    state.counters["moved"] = static_cast<double>(scene.world.MovedBodies().size());
}

void BM_StepWall(benchmark::State& state) {
    StepWall(state, false);
}
void BM_StepWallWithTransformPush(benchmark::State& state) {
    StepWall(state, true);
}

BENCHMARK(BM_StepWall)->Args({3000, 0})->Args({3000, 50})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepWallWithTransformPush)->Args({3000, 50})->Unit(benchmark::kMicrosecond);

// The push alone: 3,000 bodies and their volumes told the transforms they already have.
void BM_PushUnchangedTransforms(benchmark::State& state) {
    WallScene scene(3000, 0);
    scene.world.Step(DT);
    for (auto _ : state) scene.PushTransforms();
}
BENCHMARK(BM_PushUnchangedTransforms)->Unit(benchmark::kMicrosecond);

// The wall blocks standing inside the tiles' trigger volumes: each block-trigger pair is a body
// against a trigger, so it is tested and reported (Stay) on every step.
void BM_StepWallInsideTileTriggers(benchmark::State& state) {
    WallScene scene(static_cast<int>(state.range(0)), 0);
    for (int wall = 0; wall * 300 < state.range(0); ++wall) {
        engine::VolumeDesc tile;
        tile.position = glm::vec3(0.0f, 3.5f, 10.0f * wall);
        tile.size = glm::vec3(5.0f, 7.0f, 5.0f);
        tile.trigger = true;
        (void)scene.world.CreateVolume(tile);
    }
    scene.world.Step(DT);
    for (auto _ : state) {
        scene.world.Step(DT);
        benchmark::DoNotOptimize(scene.world.TriggerEvents().data());
    }
    state.counters["events/step"] = static_cast<double>(scene.world.TriggerEvents().size());
}
BENCHMARK(BM_StepWallInsideTileTriggers)->Arg(3000)->Unit(benchmark::kMicrosecond);

// A track of trigger tiles, jewels and gates with the runner's kinematic trigger box running over it.
void BM_StepTriggerTrack(benchmark::State& state) {
    PhysicsWorld world;
    const int triggers = static_cast<int>(state.range(0));
    for (int i = 0; i < triggers; ++i) {
        engine::VolumeDesc tile;
        tile.position = glm::vec3(0.0f, 0.0f, 5.0f * (i / 2) + 2.5f * (i % 2));
        tile.size = i % 2 == 0 ? glm::vec3(5.0f, 1.0f, 5.0f) : glm::vec3(1.0f);  // tiles and jewels
        tile.trigger = true;
        tile.user = static_cast<std::uint64_t>(i);
        (void)world.CreateVolume(tile);
    }
    engine::BodyDesc runnerBody;
    runnerBody.kinematic = true;
    runnerBody.useGravity = false;
    const BodyId runner = world.CreateBody(runnerBody);
    engine::VolumeDesc runnerBox;
    runnerBox.center = glm::vec3(0.0f, 0.5f, 0.0f);
    runnerBox.trigger = true;
    runnerBox.body = runner;
    runnerBox.layer = 10;
    const VolumeId box = world.CreateVolume(runnerBox);

    const float length = 5.0f * static_cast<float>(triggers / 2);
    float z = 0.0f;
    float t = 0.0f;
    std::size_t events = 0;
    for (auto _ : state) {
        z += 0.25f;
        if (z > length) z = 0.0f;
        t += DT;
        const glm::vec3 position(0.0f, 0.0f, z);
        const glm::vec3 scale = glm::mix(glm::vec3(0.44f, 2.22f, 1.0f), glm::vec3(2.22f, 0.44f, 1.0f),
                                         0.5f + 0.5f * glm::sin(t * 3.0f));
        world.SetTransform(runner, position, IDENTITY);
        world.SetTransform(box, position, IDENTITY, scale);
        world.Step(DT);
        events += world.TriggerEvents().size();
    }
    state.counters["events/step"] =
        benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StepTriggerTrack)->Arg(500)->Unit(benchmark::kMicrosecond);

// The runner's beam: one cast per step against layer 9 through the walls.
void BM_BeamRayCast(benchmark::State& state) {
    WallScene scene(3000, 0);
    scene.world.Step(DT);
    for (auto _ : state) {
        auto hit = scene.world.RayCast(glm::vec3(0.0f, 1.0f, -5.0f), glm::vec3(0.0f, 0.0f, 1.0f), 50.0f,
                                       engine::LayerBit(9));
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_BeamRayCast)->Unit(benchmark::kMicrosecond);

// Level load and unload: a track's worth of wall blocks made, settled for one step, then removed.
void BM_BuildAndRemoveWalls(benchmark::State& state) {
    for (auto _ : state) {
        WallScene scene(static_cast<int>(state.range(0)), 0);
        scene.world.Step(DT);
        for (const Block& block : scene.frozen) {
            scene.world.RemoveVolume(block.volume);
            scene.world.RemoveBody(block.body);
        }
    }
}
BENCHMARK(BM_BuildAndRemoveWalls)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
