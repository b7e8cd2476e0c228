#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "track/obstacle.h"
#include "track/track_assets.h"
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
            outcome.hits += log->seen[i].type == EVENT_TYPE::ON_PLAYER_HIT;
            outcome.passes += log->seen[i].type == EVENT_TYPE::ON_PLAYER_PASS;
        }
        runner.Destroy();
        return outcome;
    }

private:
    int runs_ = 0;
};

TEST_F(WallPhysics, ShippedWallsLetThroughExactlyTheShapesTheJudgeAllows) {
    auto tables = LoadLevelTablesFromAssets();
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

}  // namespace
}  // namespace track
