/*
 * Runs the track in a live scene: stages are laid through the event bus, a box standing in for the
 * runner is put against tiles, items and walls, and the event log shows what they raised. Several
 * tests share the numbers of one small stage: tiles 0 to 3 are the start, 4 to 6 the straight run
 * and 7 to 11 the goal section, 5 units apart along z. Frames must run for movement and touches to
 * take effect, except where a trigger handler is called directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/world/mesh_renderer.h"
#include "track/item.h"
#include "track/obstacle.h"
#include "track/obstacle_unit.h"
#include "track/pass.h"
#include "track/tile_triggers.h"
#include "track_scene_fixture.h"

namespace track {
namespace {

using testing_scene::RUNNER_FEET;
using testing_scene::TrackScene;

// A 3-wide, 2-high map with a hole in the bottom middle, as map 1; the other eleven are single blocks.
ObstacleMapSheet MapsWithArch() {
    // The data is read from the top: 1, 2, 1 is the upper row and 1, 0, 1 the lower one. Both 1
    // and 2 give a block and 0 leaves the hole, so the map makes five blocks.
    ObstacleMapSheet maps = testing_tables::TwelveMaps();
    maps.dataArray[0] = {3, 2,
                         std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{1, 2, 1, 1, 0, 1})};
    return maps;
}

// Start (4 tiles), one straight run of 3, goal (5): 12 tiles in a line.
const Stage SMALL_STAGE(0, 3, 0, 3, 3);

// Inactive children are left out, so a collected jewel is no longer found; tests that look at one
// afterwards keep the pointer from before.
std::vector<engine::SceneObject*> ChildrenWith(const engine::SceneObject& parent, const char* name) {
    std::vector<engine::SceneObject*> found;
    for (int i = 0; i < parent.ChildCount(); ++i)
        if (parent.Child(i).Name() == name && parent.Child(i).ActiveSelf()) found.push_back(&parent.Child(i));
    return found;
}

TEST_F(TrackScene, LaysASmallStageFromThePool) {
    // With probability 1 each free tile of the run gets a jewel, so which tiles carry one does not
    // depend on the seed.
    jewelProp = 1.0f;
    Build({{{1}, 3, 3, 0}}, MapsWithArch());
    Lay(SMALL_STAGE);

    ASSERT_EQ(log->Of(core::EVENT_TYPE::GENERATE_GROUNDS).size(), 1u);
    EXPECT_EQ(log->Of(core::EVENT_TYPE::GENERATE_GROUNDS)[0].sender, builder);
    const auto progress = log->Of(core::EVENT_TYPE::START_PROGRESS_UI);
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0].sender, generator);
    EXPECT_FLOAT_EQ(progress[0].payload.ValueOr(0.0f), 5.0f * 12 - 10);
    // What a session trace shows of the two.
    const auto sectionsLine = core::EventManager::TraceFields(
        core::EVENT_TYPE::GENERATE_GROUNDS, builder, log->Of(core::EVENT_TYPE::GENERATE_GROUNDS)[0].payload);
    EXPECT_EQ(sectionsLine["sender"], "StageBuilder");
    EXPECT_EQ(sectionsLine["payload"].dump(),
              R"([{"sectionType":"START","data":[1,0,0,0]},{"sectionType":"DEFAULT","data":[0,0,0]},)"
              R"({"sectionType":"END","data":[0,2,0,0,0]}])");
    EXPECT_EQ(core::EventManager::TraceFields(core::EVENT_TYPE::START_PROGRESS_UI, generator,
                                              progress[0].payload)["sender"],
              "GroundGenerator");

    ASSERT_EQ(generator->groundList.size(), 12u);
    EXPECT_EQ(engine->Pool().InstanceCount("Ground"), 12u);
    for (size_t i = 0; i < 12; ++i) {
        engine::SceneObject& tile = Tile(i);
        EXPECT_EQ(tile.Parent(), &generator->Object());
        const glm::vec3 position = tile.GetTransform().WorldPosition();
        EXPECT_NEAR(position.z, 5.0f * static_cast<float>(i), 1e-4f) << "tile " << i;
        EXPECT_NEAR(position.x, 0.0f, 1e-4f);
        // The goal is the second tile of its section, index 4 + 3 + 1. The other tiles have a goal
        // line object as well, but theirs must be inactive.
        const bool goal = i == 8;
        EXPECT_EQ(tile.GetComponent<GoalPoint>() != nullptr, goal) << "tile " << i;
        EXPECT_EQ(tile.GetComponent<Ground>()->goalLine.Get()->ActiveSelf(), goal) << "tile " << i;
    }

    // The run's pattern is one wall, on its first tile (offset 1 puts the run two tiles early, clamped
    // to 0); the two tiles after it carry jewels, and nothing else does.
    const std::vector<engine::SceneObject*> walls = ChildrenWith(Tile(4), "Obstacle");
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(walls[0]->GetTransform().LocalPosition(), glm::vec3(0.0f, 0.35f, 0.0f));
    std::vector<glm::vec3> blocks;
    for (int i = 0; i < walls[0]->ChildCount(); ++i) {
        const engine::SceneObject& child = walls[0]->Child(i);
        if (child.GetComponent<ObstacleUnit>() == nullptr) continue;
        EXPECT_EQ(child.Layer(), 9);
        EXPECT_EQ(child.GetTransform().LocalScale(), glm::vec3(0.32f, 0.32f, 0.16f));
        blocks.push_back(child.GetTransform().LocalPosition());
    }
    // The beam ends on the wall even through its opening: the pass volume behind it is on the beam's
    // layer as well.
    const Pass* pass = walls[0]->GetComponentInChildren<Pass>();
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->Object().Layer(), 9);
    // Columns and rows are 0.32 apart, the same as a block's width and height, so neighbours
    // touch. The upper row comes first, and the place missing from the list, (0, 0.32), is the
    // hole.
    const std::vector<glm::vec3> expected{
        {-0.32f, 0.64f, 0}, {0, 0.64f, 0}, {0.32f, 0.64f, 0}, {-0.32f, 0.32f, 0}, {0.32f, 0.32f, 0}};
    ASSERT_EQ(blocks.size(), expected.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_NEAR(blocks[i].x, expected[i].x, 1e-5f);
        EXPECT_NEAR(blocks[i].y, expected[i].y, 1e-5f);
    }
    for (size_t i = 0; i < 12; ++i) {
        const bool jewel = i == 5 || i == 6;
        EXPECT_EQ(ChildrenWith(Tile(i), "Money").size(), jewel ? 1u : 0u) << "tile " << i;
        if (i != 4) {
            EXPECT_TRUE(ChildrenWith(Tile(i), "Obstacle").empty()) << "tile " << i;
        }
    }
    // Three sections leave the range of the booster draw empty, so this stage never has one.
    EXPECT_EQ(engine->Pool().InstanceCount("Booster"), 0u);
}

TEST_F(TrackScene, CornerTilesTurnAndTellTheRunnerEveryStep) {
    // Start, a corner, goal: the corner's first tile turns the heading sideways.
    Build({{{0}, 1, 20, 0}});
    Lay(Stage(0, 3, 1, 4, 4));
    // Four start tiles, five for the corner section and five for the goal. The turning tile is
    // number 4, at z = 4 * 5 = 20.
    ASSERT_EQ(generator->groundList.size(), 14u);
    engine::SceneObject& corner = Tile(4);
    ASSERT_NE(corner.GetComponent<Corner>(), nullptr);
    const core::DIRECTION heading = corner.GetComponent<Ground>()->GetGroundDirection();
    ASSERT_NE(heading, core::DIRECTION::FORWARD);
    const glm::vec3 centre = corner.GetTransform().WorldPosition();
    EXPECT_NEAR(centre.z, 20.0f, 1e-4f);
    // The corner lies on the old heading; the next tile on the new one.
    EXPECT_NEAR(Tile(5).GetTransform().WorldPosition().x, heading == core::DIRECTION::RIGHT ? 5.0f : -5.0f,
                1e-4f);

    // Two boxes share the place and only the tagged one may be noticed: six steps must give six
    // events, not twelve.
    MakeRunner(centre + glm::vec3(0, RUNNER_FEET, 0), {1.1f, 1.1f, 0.44f}, "Untagged");
    MakeRunner(centre + glm::vec3(0, RUNNER_FEET, 0));
    constexpr int STEPS = 6;
    engine->RunFrames(STEPS);
    const auto corners = log->Of(core::EVENT_TYPE::ON_ENTER_CORNER);
    ASSERT_EQ(corners.size(), static_cast<size_t>(STEPS));
    for (const auto& event : corners) {
        EXPECT_EQ(event.sender, corner.GetComponent<Corner>());
        // UP is what a payload of another type would yield; the heading is sideways, so it cannot
        // match by accident.
        EXPECT_EQ(event.payload.ValueOr(core::DIRECTION::UP), heading);
    }
}

TEST_F(TrackScene, GoalIsReachedOnceAndWallsAndJewelsCollectOnce) {
    jewelProp = 1.0f;
    Build({{{1}, 3, 3, 0}}, MapsWithArch());
    Lay(SMALL_STAGE);
    // The runner waits at z = -20, behind the first tile. Going back there between two visits
    // makes the second one a fresh entry, which must not raise the event again.
    engine::SceneObject& runner = MakeRunner({0, RUNNER_FEET, -20.0f});
    const auto visit = [&](glm::vec3 position) {
        runner.GetTransform().SetWorldPosition(position + glm::vec3(0, RUNNER_FEET, 0));
        engine->RunFrames(2);
    };
    // The goal tile twice; the jewel tile and the pass volume of the wall twice, with a frame away.
    const glm::vec3 goal = Tile(8).GetTransform().WorldPosition();
    visit(goal);
    visit({0, 0, -20.0f});
    visit(goal);
    EXPECT_EQ(log->Of(core::EVENT_TYPE::ON_ENTER_GOAL).size(), 1u);

    engine::SceneObject* jewel = ChildrenWith(Tile(5), "Money").at(0);
    const glm::vec3 jewelAt = jewel->GetTransform().WorldPosition();
    // visit adds RUNNER_FEET back, so the feet end up 0.3 below the jewel's centre and the box,
    // 1.1 tall, covers it.
    visit({0, jewelAt.y - RUNNER_FEET - 0.3f, jewelAt.z});
    visit({0, 0, -20.0f});
    visit({0, jewelAt.y - RUNNER_FEET - 0.3f, jewelAt.z});
    const auto money = log->Of(core::EVENT_TYPE::ON_GET_MONEY);
    ASSERT_EQ(money.size(), 1u);
    EXPECT_EQ(money[0].sender, jewel->GetComponent<Money>());
    EXPECT_TRUE(money[0].payload.IsEmpty());
    EXPECT_FALSE(jewel->ActiveSelf());

    const glm::vec3 wall = Tile(4).GetTransform().WorldPosition();
    // The box is 0.44 deep, so at 0.45 past the wall it spans 0.23 to 0.67 and stays clear of the
    // blocks, which end at 0.08. It meets the pass volume without kicking a block.
    visit(wall + glm::vec3(0, 0, 0.45f));
    visit({0, 0, -20.0f});
    visit(wall + glm::vec3(0, 0, 0.45f));
    const auto passes = log->Of(core::EVENT_TYPE::ON_PLAYER_PASS);
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_NE(dynamic_cast<Pass*>(passes[0].sender), nullptr);
}

TEST_F(TrackScene, ATouchedBlockIsKickedAwayOnceAndFalls) {
    Build({{{1}, 3, 3, 0}}, MapsWithArch());
    Lay(SMALL_STAGE);
    engine::SceneObject& wall = *ChildrenWith(Tile(4), "Obstacle").at(0);
    std::vector<engine::SceneObject*> blocks;
    for (int i = 0; i < wall.ChildCount(); ++i)
        if (wall.Child(i).GetComponent<ObstacleUnit>() != nullptr) blocks.push_back(&wall.Child(i));
    ASSERT_EQ(blocks.size(), 5u);
    // In the map's order block 1 is the middle one of the upper row, above the hole, so it shows
    // whether the constraints alone hold a block up.
    const glm::vec3 restingTop = blocks[1]->GetTransform().WorldPosition();
    engine->RunFrames(5);
    EXPECT_EQ(blocks[1]->GetTransform().WorldPosition(), restingTop) << "a frozen block stays put";

    // A neutral runner walks into the wall: the hole is too small, so it meets the bottom row (and,
    // being 1.21 tall, the top row too); a thin tall runner would fit the 0.32 hole no better.
    engine::SceneObject& runner =
        MakeRunner(Tile(4).GetTransform().WorldPosition() + glm::vec3(0, RUNNER_FEET, -0.2f));
    // The runner's front is at -0.2 + 0.22 = 0.02, past the blocks' near side at -0.08, so they
    // overlap from the first step.
    engine->RunFrames(1);
    const auto hits = log->Of(core::EVENT_TYPE::ON_PLAYER_HIT);
    ASSERT_FALSE(hits.empty());
    for (const auto& hit : hits) {
        auto* unit = dynamic_cast<ObstacleUnit*>(hit.sender);
        ASSERT_NE(unit, nullptr);
        EXPECT_TRUE(unit->IsSolved());
        EXPECT_EQ(unit->GetComponent<engine::PhysicsBody>()->GetConstraints(), engine::Constraints::None);
    }
    const size_t firstHits = hits.size();
    const glm::vec3 kickedFrom = hits[0].sender->GetTransform().WorldPosition();
    engine->RunFrames(30);
    EXPECT_EQ(log->Of(core::EVENT_TYPE::ON_PLAYER_HIT).size(), firstHits) << "each block hits once";
    const glm::vec3 now = hits[0].sender->GetTransform().WorldPosition();
    EXPECT_GT(now.z, kickedFrom.z + 1.0f) << "pushed away from the runner, who stands behind it";
    engine->RunFrames(90);
    EXPECT_LT(hits[0].sender->GetTransform().WorldPosition().y, now.y) << "and falling under gravity";
    runner.Destroy();
}

TEST_F(TrackScene, ItemsFloatFromWhereTheyArePlacedToTheirOwnHeight) {
    jewelProp = 1.0f;
    Build({{{1}, 3, 3, 0}});
    Lay(SMALL_STAGE);
    engine::SceneObject* jewel = ChildrenWith(Tile(5), "Money").at(0);
    EXPECT_FLOAT_EQ(jewel->GetTransform().LocalPosition().y, 0.8f);
    engine->RunFrames(25);  // half a second: the first rise ends at the drawn height + 0.1
    const float y = jewel->GetTransform().LocalPosition().y;
    // The drawn height is 0.75 or 2.1, so the rise ends at 0.85 or 2.2; either is accepted because
    // the draw decides.
    EXPECT_TRUE(std::fabs(y - 0.85f) < 0.01f || std::fabs(y - 2.2f) < 0.01f) << y;

    // A booster on its own: placed at 1.8, rising to 2.1.
    engine::SceneObject* booster = engine->Pool().Spawn("Booster");
    // The small stage never has a booster, so one is taken from the pool by hand. It is hung under
    // a tile because the heights checked here are local ones.
    booster->GetTransform().SetParent(&Tile(6).GetTransform(), false);
    booster->GetTransform().SetLocalPosition({0, 1.8f, 0});
    engine->RunFrames(25);
    EXPECT_NEAR(booster->GetTransform().LocalPosition().y, 2.1f, 0.01f);
    EXPECT_EQ(booster->GetTransform().LocalScale(), glm::vec3(1.0f));

    // One unit below the booster at 2.1, the box reaches from 1.1 to 2.2 and covers its centre.
    MakeRunner(booster->GetTransform().WorldPosition() - glm::vec3(0, 1.0f, 0));
    engine->RunFrames(2);
    const auto boosts = log->Of(core::EVENT_TYPE::ON_GET_BOOST);
    ASSERT_EQ(boosts.size(), 1u);
    EXPECT_EQ(boosts[0].sender, booster->GetComponent<Booster>());
    EXPECT_TRUE(boosts[0].payload.IsEmpty());
    EXPECT_FALSE(booster->ActiveSelf());
}

TEST_F(TrackScene, ThePoolHandsBackEverythingRearmed) {
    jewelProp = 1.0f;
    Build({{{1}, 3, 3, 0}}, MapsWithArch());
    Lay(SMALL_STAGE);
    // Solve everything by touching it directly, as the trigger dispatch would.
    engine::SceneObject& runner = MakeRunner({0, -50, 0});
    // The runner is kept 50 units down so that no real contact interferes; the handlers below are
    // given its volume, whose tag is what marks it as the player.
    auto& runnerVolume = *runner.GetComponent<engine::BoxVolume>();
    engine::SceneObject& wall = *ChildrenWith(Tile(4), "Obstacle").at(0);
    wall.GetComponentInChildren<Pass>()->OnTriggerEnter(runnerVolume);
    for (int i = 0; i < wall.ChildCount(); ++i)
        if (auto* unit = wall.Child(i).GetComponent<ObstacleUnit>()) unit->OnTriggerEnter(runnerVolume);
    ChildrenWith(Tile(5), "Money").at(0)->GetComponent<Money>()->OnTriggerEnter(runnerVolume);
    Tile(8).GetComponent<GoalPoint>()->OnTriggerEnter(runnerVolume);
    // Ten frames let the released blocks move and turn, so that a reset left out on reuse would
    // show.
    engine->RunFrames(10);

    const size_t tiles = engine->Pool().InstanceCount("Ground");
    const size_t units = engine->Pool().InstanceCount("ObstacleUnit");
    // The tiles are children of the generator, so they return to the pool before it is destroyed.
    // The old generator must be gone before the next Lay, or two would answer the same event.
    engine->Pool().DespawnAll();
    engine->RunFrames(1);
    generator->Object().Destroy();
    engine->RunFrames(1);
    generator =
        &engine->Scenes().KeepAlive().CreateObject("GroundGenerator2").AddComponent<GroundGenerator>();
    // Build is not called again because it would add a second log and a second stage builder; the
    // tables are put together here in the same way.
    ObstacleTableData tables;
    tables.obstacleMapDB = MapsWithArch();
    for (const auto& row : tables.obstacleMapDB.dataArray)
        tables.obstacleMaps.emplace_back(row.width, row.height, row.data);
    tables.obstacleDB = testing_tables::Patterns({{{1}, 3, 3, 0}});
    generator->SetTables(std::make_shared<const ObstacleTableData>(std::move(tables)));
    log->seen.clear();
    Lay(SMALL_STAGE);

    EXPECT_EQ(engine->Pool().InstanceCount("Ground"), tiles) << "tiles are reused, not made anew";
    EXPECT_EQ(engine->Pool().InstanceCount("ObstacleUnit"), units);
    size_t goals = 0;
    size_t corners = 0;
    for (size_t i = 0; i < 12; ++i) {
        std::vector<GoalPoint*> goalPoints;
        // Every component of the type is collected, since GetComponent would hide a second trigger
        // left on a reused tile.
        Tile(i).GetComponents(goalPoints);
        goals += goalPoints.size();
        corners += Tile(i).GetComponent<Corner>() != nullptr;
    }
    EXPECT_EQ(goals, 1u) << "the old goal trigger left with its tile";
    EXPECT_EQ(corners, 0u);
    EXPECT_FALSE(Tile(8).GetComponent<GoalPoint>()->IsReached());
    engine::SceneObject& wallAgain = *ChildrenWith(Tile(4), "Obstacle").at(0);
    EXPECT_FALSE(wallAgain.GetComponentInChildren<Pass>()->IsSolved());
    for (int i = 0; i < wallAgain.ChildCount(); ++i) {
        const engine::SceneObject& block = wallAgain.Child(i);
        const auto* unit = block.GetComponent<ObstacleUnit>();
        if (unit == nullptr) continue;
        EXPECT_FALSE(unit->IsSolved());
        // A solved block has no constraints, so a reused one has to be frozen again or it would
        // fall out of the new wall.
        EXPECT_EQ(block.GetComponent<engine::PhysicsBody>()->GetConstraints(),
                  engine::Constraints::FreezeAll);
        // glm::quat takes w first, so this is the identity rotation.
        EXPECT_EQ(block.GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0));
    }
    for (engine::SceneObject* jewel : ChildrenWith(Tile(5), "Money"))
        EXPECT_FALSE(jewel->GetComponent<Money>()->IsSolved());
}

TEST_F(TrackScene, BuildsNothingFromAMissingOrForbiddenStage) {
    Build({{{1}, 1, 20, 0}});
    // The payload is a number in place of a stage request. It goes through DispatchEvent, which
    // accepts any payload, and the builder has to ignore it.
    core::EventManager::Instance()->DispatchEvent(core::EVENT_TYPE::BUILD_STAGE, nullptr,
                                                  core::EventPayload(3));
    Lay(Stage(0, 1, 0, 3, 4));  // no room for start and goal
    Lay(Stage(0, 4, 3, 3, 4));  // more corners than middle sections
    core::EventManager::Instance()->DispatchEvent(core::EVENT_TYPE::GENERATE_GROUNDS, nullptr,
                                                  core::EventPayload(3));
    EXPECT_EQ(log->Of(core::EVENT_TYPE::GENERATE_GROUNDS).size(), 1u);  // only the raise above
    // START_PROGRESS_UI follows a laid track, so its absence shows that the generator turned the
    // number down as well.
    EXPECT_TRUE(log->Of(core::EVENT_TYPE::START_PROGRESS_UI).empty());
    EXPECT_TRUE(generator->groundList.empty());
}

}  // namespace
}  // namespace track
