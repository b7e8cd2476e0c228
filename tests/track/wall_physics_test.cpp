#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "build_paths.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/world/mesh_renderer.h"
#include "engine/world/physics_body.h"
#include "track/obstacle.h"
#include "track/obstacle_unit.h"
#include "track/table_loader.h"
#include "track/wall_fairness.h"
#include "track_scene_fixture.h"

namespace track {
namespace {

using testing_scene::RUNNER_FEET;
using testing_scene::TrackScene;

struct RunOutcome {
    size_t hits = 0;
    size_t passes = 0;
};

// Every shipped wall, met in the physics world by a runner of a given shape at a cruising speed: the
// shapes the fairness judge lets through get through without a touch and count a pass, and the
// neutral shape is stopped where the judge says a wall demands a change.
class WallPhysics : public TrackScene {
protected:
    RunOutcome RunThrough(const ObstacleMap& map, float deformation) {
        const float lane = 20.0f * static_cast<float>(runs_++);
        engine::SceneObject* tile = engine->Pool().Spawn("Ground");
        tile->GetTransform().SetWorldPosition({lane, 0.0f, 0.0f});
        engine::SceneObject* wall = engine->Pool().Spawn("Obstacle");
        wall->GetTransform().SetParent(&tile->GetTransform(), false);
        wall->GetTransform().SetLocalPosition(OBSTACLE_OFFSET);
        wall->GetComponent<Obstacle>()->OnCreate(map);

        const RunnerBox box = RunnerBoxAt(deformation);
        engine::SceneObject& runner = MakeRunner({lane, RUNNER_FEET, -2.0f}, {box.width, box.height, 0.44f});
        const size_t before = log->seen.size();
        for (int step = 0; step < 18; ++step) {
            engine->RunFrames(1);
            runner.GetTransform().SetWorldPosition(runner.GetTransform().WorldPosition() +
                                                   glm::vec3(0.0f, 0.0f, 0.25f));
        }
        RunOutcome outcome;
        for (size_t i = before; i < log->seen.size(); ++i) {
            outcome.hits += log->seen[i].type == core::EVENT_TYPE::ON_PLAYER_HIT;
            outcome.passes += log->seen[i].type == core::EVENT_TYPE::ON_PLAYER_PASS;
        }
        runner.Destroy();
        return outcome;
    }

private:
    int runs_ = 0;
};

TEST_F(WallPhysics, ShippedWallsLetThroughExactlyTheShapesTheJudgeAllows) {
    auto tables = LoadLevelTables(VELLOWAY_SOURCE_ASSETS);
    ASSERT_TRUE(tables.ok()) << tables.error();
    Build({});
    for (size_t k = 0; k < 12; ++k) {
        const auto& row = tables->obstacleMapDB.dataArray[k];
        const ObstacleMap map(row.width, row.height, row.data);
        const WallVerdict verdict = JudgeWall(map);
        const std::string name = "map " + std::to_string(k + 1);
        ASSERT_FALSE(verdict.windows.empty()) << name;
        for (const ShapeWindow& window : verdict.windows) {
            for (const float shape : {window.from, (window.from + window.to) * 0.5f, window.to}) {
                const RunOutcome outcome = RunThrough(map, shape);
                EXPECT_EQ(outcome.hits, 0u) << name << " shape " << shape;
                EXPECT_EQ(outcome.passes, 1u) << name << " shape " << shape;
            }
        }
        if (verdict.neutralRejected) {
            EXPECT_GT(RunThrough(map, 0.0f).hits, 0u) << name << " neutral";
        }
    }
}

// Knocked blocks keep tumbling while the runner may see them. One at rest far behind the runner is
// put to sleep; one that fell off the track keeps falling until it is far below anything drawn,
// and only then sleeps: none freezes in mid-air.
TEST_F(WallPhysics, KnockedBlocksSleepOnlyWhereNobodyCanSeeThemStop) {
    auto tables = LoadLevelTables(VELLOWAY_SOURCE_ASSETS);
    ASSERT_TRUE(tables.ok()) << tables.error();
    Build({});
    const auto blocking = std::find_if(
        tables->obstacleMapDB.dataArray.begin(), tables->obstacleMapDB.dataArray.end(), [](const auto& row) {
            return JudgeWall(ObstacleMap(row.width, row.height, row.data)).neutralRejected;
        });
    ASSERT_NE(blocking, tables->obstacleMapDB.dataArray.end());
    const ObstacleMap map(blocking->width, blocking->height, blocking->data);

    // One wall on a tile, one standing over nothing at all.
    engine::SceneObject* tile = engine->Pool().Spawn("Ground");
    engine::SceneObject* onTile = engine->Pool().Spawn("Obstacle");
    onTile->GetTransform().SetParent(&tile->GetTransform(), false);
    onTile->GetTransform().SetLocalPosition(OBSTACLE_OFFSET);
    onTile->GetComponent<Obstacle>()->OnCreate(map);
    const glm::vec3 voidLane(30.0f, 0.0f, 0.0f);
    engine::SceneObject* overVoid = engine->Pool().Spawn("Obstacle");
    overVoid->GetTransform().SetWorldPosition(voidLane + OBSTACLE_OFFSET);
    overVoid->GetComponent<Obstacle>()->OnCreate(map);

    engine::SceneObject& runner = MakeRunner({0.0f, RUNNER_FEET, -2.0f});
    const auto runThrough = [&](glm::vec3 start) {
        runner.GetTransform().SetWorldPosition(start);
        for (int step = 0; step < 18; ++step) {
            engine->RunFrames(1);
            runner.GetTransform().SetWorldPosition(runner.GetTransform().WorldPosition() +
                                                   glm::vec3(0.0f, 0.0f, 0.25f));
        }
    };
    runThrough({0.0f, RUNNER_FEET, -2.0f});
    runThrough(voidLane + glm::vec3(0.0f, RUNNER_FEET, -2.0f));
    const auto knocked = [](const engine::SceneObject& wall) {
        std::vector<engine::PhysicsBody*> bodies;
        for (int i = 0; i < wall.ChildCount(); ++i) {
            auto* body = wall.Child(i).GetComponent<engine::PhysicsBody>();
            if (body != nullptr && body->GetConstraints() == engine::Constraints::None)
                bodies.push_back(body);
        }
        return bodies;
    };
    const std::vector<engine::PhysicsBody*> landed = knocked(*onTile);
    const std::vector<engine::PhysicsBody*> falling = knocked(*overVoid);
    ASSERT_FALSE(landed.empty());
    ASSERT_FALSE(falling.empty());
    const auto sleeping = [](const std::vector<engine::PhysicsBody*>& bodies) {
        return std::count_if(bodies.begin(), bodies.end(),
                             [](engine::PhysicsBody* b) { return b->IsSleeping(); });
    };
    const auto frames = [&](float seconds) { return static_cast<int>(seconds / engine->FixedDeltaTime()); };

    // The runner waiting before the walls, as when it is set back for another go: the blocks have
    // come to rest, and none is put to sleep.
    runner.GetTransform().SetWorldPosition({0.0f, RUNNER_FEET, -40.0f});
    engine->RunFrames(frames(1.5f));
    EXPECT_EQ(sleeping(landed), 0);

    // Far past them: the heap on the tile sleeps once its last block has stopped rocking; those
    // over the void are still falling.
    runner.GetTransform().SetWorldPosition({15.0f, RUNNER_FEET, 40.0f});
    engine->RunFrames(frames(1.0f));
    EXPECT_EQ(sleeping(landed), static_cast<std::ptrdiff_t>(landed.size()));
    EXPECT_EQ(sleeping(falling), 0);
    std::vector<float> heights;
    for (engine::PhysicsBody* body : falling) heights.push_back(body->GetTransform().WorldPosition().y);
    engine->RunFrames(frames(0.5f));
    for (std::size_t i = 0; i < falling.size(); ++i) {
        EXPECT_LT(falling[i]->GetTransform().WorldPosition().y, heights[i] - 1.0f) << "block " << i;
        EXPECT_FALSE(falling[i]->IsSleeping()) << "block " << i;
    }

    // Deep below the track, out of any camera's reach, they stop too: hidden where they stop while
    // a camera near the runner could still have looked down that far.
    engine->RunFrames(frames(6.0f));
    EXPECT_EQ(sleeping(falling), static_cast<std::ptrdiff_t>(falling.size()));
    int hidden = 0;
    for (engine::PhysicsBody* body : falling) {
        const glm::vec3 away = body->GetTransform().WorldPosition() - runner.GetTransform().WorldPosition();
        const bool visible = body->Object().GetComponent<engine::MeshRenderer>()->visible;
        if (visible) {
            EXPECT_LT(away.y, -ObstacleUnit::OUT_OF_SIGHT_DEPTH);
        } else {
            ++hidden;
            EXPECT_TRUE(
                ObstacleUnit::FallenOutOfSight(away, runner.GetTransform().Forward(), glm::vec3(0, -1, 0)));
        }
    }
    EXPECT_GT(hidden, 0);
    // Back in the pool a hidden block is drawn again.
    overVoid->SetActive(false);
    for (int i = 0; i < overVoid->ChildCount(); ++i) {
        if (const auto* renderer = overVoid->Child(i).GetComponent<engine::MeshRenderer>()) {
            EXPECT_TRUE(renderer->visible) << "block " << i;
        }
    }
    runner.Destroy();
}

struct FallCase {
    const char* name;
    glm::vec3 away;  // from the runner, which runs along +z
    glm::vec3 velocity;
    bool outOfSight;
};

class FallenBlock : public ::testing::TestWithParam<FallCase> {};

TEST_P(FallenBlock, IsOutOfSightOnlyBehindAndSteeplyBelowTheRunner) {
    const FallCase& c = GetParam();
    EXPECT_EQ(ObstacleUnit::FallenOutOfSight(c.away, {0.0f, 0.0f, 1.0f}, c.velocity), c.outOfSight);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FallenBlock,
    ::testing::Values(FallCase{"DeepBelowJustBehind", {2.0f, -80.0f, -20.0f}, {0.0f, -30.0f, 0.0f}, true},
                      FallCase{"DeepBelowAhead", {2.0f, -80.0f, 20.0f}, {0.0f, -30.0f, 0.0f}, false},
                      FallCase{"DeepBelowButFarAcross", {30.0f, -80.0f, -40.0f}, {0.0f, -30.0f, 0.0f}, false},
                      FallCase{"NotDeepEnough", {0.0f, -55.0f, -16.0f}, {0.0f, -30.0f, 0.0f}, false},
                      FallCase{"Rising", {2.0f, -80.0f, -20.0f}, {0.0f, 3.0f, 0.0f}, false},
                      FallCase{"StraightBelow", {0.0f, -70.0f, -0.5f}, {0.0f, -30.0f, 0.0f}, true}),
    [](const ::testing::TestParamInfo<FallCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace track
