/*
 * Drives a single runner with bus events and fixed engine steps, then reads back its speed, shape,
 * position and the events it raised in answer. RunnerFixture supplies the engine and known tuning
 * values, Raise stands in for the track and the input, and Steps lets time pass. Step counts stand
 * for times at 50 steps a second, so changing a step count or a value in the fixture's table
 * shifts the moments these tests look at.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/events/event_manager.h"
#include "core/game/game_manager.h"
#include "engine/world/box_volume.h"
#include "runner/character.h"
#include "runner/player.h"
#include "runner_fixture.h"

namespace {

using runner_test::RunnerFixture;

// Handlers have run by the time this returns, which lets tests check many results without a step
// in between. By default there is no sender and the payload is empty.
void Raise(core::EVENT_TYPE type, engine::Component* sender = nullptr, const core::EventPayload& param = {}) {
    core::EventManager::Instance()->DispatchEvent(type, sender, param);
}

TEST_F(RunnerFixture, SpeedsComeFromTheTableAndTheLevel) {
    runner::Player& player = MakePlayer();
    // 0.2 from the table times 0.7 gives 0.14.
    EXPECT_NEAR(player.defaultSpeed, 0.2f * 0.7f, 1e-6f) << "level 0 runs at 0.7 of the table's speed";
    EXPECT_FLOAT_EQ(player.maxSpeed, 0.27f);
    EXPECT_FLOAT_EQ(player.speedAdder, 0.015f);
    EXPECT_FLOAT_EQ(player.boostSpeed, 0.35f);
    EXPECT_FLOAT_EQ(player.boostTime, 3.0f);
    EXPECT_EQ(player.GetTransform().WorldPosition(), glm::vec3(0.0f, 0.58f, 0.0f));
    EXPECT_EQ(recorder->Count(core::EVENT_TYPE::ON_PLAYER_GENERATED), 0)
        << "raised before the recorder watched";
    ASSERT_NE(player.GetCharacter(), nullptr);
    EXPECT_EQ(player.DummyTransform()->LocalPosition(), glm::vec3(0.0f, -0.1f, 0.0f));
    EXPECT_EQ(player.GetCharacter()->Object().Layer(), runner::CHARACTER_LAYER);
    // The red, green and blue come from the test character's projectionColor; its alpha of 1.0 is
    // replaced by 0.2.
    EXPECT_EQ(player.projectionMaterial->GetColor("_Color"), glm::vec4(0.2f, 0.4f, 0.6f, 0.2f));
}

TEST_F(RunnerFixture, SwipesReshapeTheRunnerAndSaturate) {
    runner::Player& player = MakePlayer();
    // Only the vertical part counts, at 200 units of drag for 1.0 of deformation: 100 gives 0.5
    // and the 7 sideways changes nothing.
    Raise(core::EVENT_TYPE::ON_SWIPE_INPUT, nullptr, glm::vec2(7.0f, 100.0f));
    EXPECT_NEAR(player.GetDeformationAmount(), 0.5f, 1e-6f);
    EXPECT_NEAR(player.DummyTransform()->LocalScale().x, 1.6618f, 1e-4f);
    // 0.5 plus 0.75 would be 1.25 and is held at 1.0.
    Raise(core::EVENT_TYPE::ON_SWIPE_INPUT, nullptr, glm::vec2(0.0f, 150.0f));
    EXPECT_FLOAT_EQ(player.GetDeformationAmount(), 1.0f);
    Raise(core::EVENT_TYPE::ON_SWIPE_INPUT, nullptr, glm::vec2(0.0f, -300.0f));
    // The excess of the previous swipe is dropped, not remembered: 1.0 - 1.5 = -0.5, where an
    // unclamped sum would give -0.25.
    EXPECT_NEAR(player.GetDeformationAmount(), -0.5f, 1e-6f);
}

TEST_F(RunnerFixture, PassClipsCountUpJumpToSevenAfterABoosterAndRestartAfterAHit) {
    runner::Player& player = MakePlayer();
    recorder->Watch({core::EVENT_TYPE::CREATE_POP_TEXT, core::EVENT_TYPE::CREATE_EFFECT_EXPLOSION,
                     core::EVENT_TYPE::DEAD});
    Raise(core::EVENT_TYPE::START_GAME);
    engine::Component& pass = MakeStandIn({0.0f, 0.0f, 20.0f});
    // Returns the first clip that one pass plays. An empty string stands for silence, so a missing
    // clip fails the comparison instead of reading from an empty list.
    const auto passOnce = [&] {
        clips.clear();
        Raise(core::EVENT_TYPE::ON_PLAYER_PASS, &pass);
        return clips.empty() ? std::string() : clips.front();
    };
    // Nine passes: the clip number climbs from 0 to 7 and then stays at 7.
    for (int digit : {0, 1, 2, 3, 4, 5, 6, 7, 7}) EXPECT_EQ(passOnce(), "crt_pass_" + std::to_string(digit));
    EXPECT_EQ(recorder->Count(core::EVENT_TYPE::CREATE_POP_TEXT), 9);
    EXPECT_EQ(recorder->entries.back().sender, &pass) << "effects are raised on behalf of the pass trigger";

    Raise(core::EVENT_TYPE::ON_PLAYER_HIT, &pass);
    EXPECT_EQ(recorder->Count(core::EVENT_TYPE::DEAD), 1);
    EXPECT_EQ(passOnce(), "crt_pass_0");
    Steps(25);  // the push-back ends; a booster counts again
    EXPECT_FALSE(player.hitFlag);
    Raise(core::EVENT_TYPE::ON_GET_BOOST);
    EXPECT_EQ(passOnce(), "crt_pass_7");
    EXPECT_EQ(recorder->Count(core::EVENT_TYPE::CREATE_EFFECT_EXPLOSION), 1)
        << "a pass while boosting bursts the wall";
    // Nine passes before the hit and one after it make ten. The boosted pass adds none, since it
    // raises the explosion instead.
    EXPECT_EQ(recorder->Count(core::EVENT_TYPE::CREATE_POP_TEXT), 10);
}

TEST_F(RunnerFixture, ABoostDuringABoostRestartsItAndRestoresTheClampedBoostSpeed) {
    runner::Player& player = MakePlayer();
    recorder->Watch({core::EVENT_TYPE::ON_END_BOOST});
    Raise(core::EVENT_TYPE::START_GAME);
    Steps(100);
    // Kept to show at the end that the runner does not go back to its speed from before the first
    // boost.
    const float cruising = player.GetSpeed();
    Raise(core::EVENT_TYPE::ON_GET_BOOST);
    Steps(1);
    EXPECT_FLOAT_EQ(player.GetSpeed(), 0.35f);
    EXPECT_TRUE(player.isBoost);
    Steps(50);  // 1 s into the first boost
    Raise(core::EVENT_TYPE::ON_GET_BOOST);
    // A boost lasts 3 s, or 150 steps. 1 + 50 + 125 = 176 steps have passed since the first one,
    // but only 125 since the second.
    Steps(125);  // past where the first boost would have ended
    EXPECT_FLOAT_EQ(player.GetSpeed(), 0.35f);
    EXPECT_EQ(recorder->Count(core::EVENT_TYPE::ON_END_BOOST), 0);
    // The second boost began at step 51 and so ends near step 201; these steps reach 206.
    Steps(30);
    EXPECT_EQ(recorder->Count(core::EVENT_TYPE::ON_END_BOOST), 1);
    EXPECT_FLOAT_EQ(player.GetSpeed(), 0.27f)
        << "the speed saved by the second boost was the boost speed, clamped";
    EXPECT_NE(player.GetSpeed(), cruising);
}

TEST_F(RunnerFixture, HitsAreIgnoredThroughTheWholeBoostWindow) {
    runner::Player& player = MakePlayer();
    recorder->Watch({core::EVENT_TYPE::DEAD, core::EVENT_TYPE::ON_END_BOOST});
    Raise(core::EVENT_TYPE::START_GAME);
    Steps(10);
    Raise(core::EVENT_TYPE::ON_GET_BOOST);
    // Steps count from the previous row, so the hits fall 5, 155, 175 and 185 steps after the
    // booster. The boost itself takes about 150 steps, and the protection outlasts it: it still
    // holds at 175 and is gone at 185.
    const struct {
        int stepsBefore;
        bool counts;
    } hits[] = {{5, false}, {150, false}, {20, false}, {10, true}};  // start, end, 0.4 s after, 0.6 s after
    int deaths = 0;
    for (const auto& hit : hits) {
        Steps(hit.stepsBefore);
        Raise(core::EVENT_TYPE::ON_PLAYER_HIT);
        deaths += hit.counts ? 1 : 0;
        EXPECT_EQ(recorder->Count(core::EVENT_TYPE::DEAD), deaths);
    }
    EXPECT_EQ(recorder->Count(core::EVENT_TYPE::ON_END_BOOST), 1);
    EXPECT_TRUE(player.hitFlag);
}

TEST_F(RunnerFixture, AHitPushesTheRunnerBackFivePointTwoFiveUnits) {
    runner::Player& player = MakePlayer();
    recorder->Watch({core::EVENT_TYPE::DEAD, core::EVENT_TYPE::ON_SWIPE_INPUT});
    Raise(core::EVENT_TYPE::START_GAME);
    Steps(60);
    const float z = player.GetTransform().WorldPosition().z;
    const float moved = player.moveAmount;
    Raise(core::EVENT_TYPE::ON_PLAYER_HIT);
    Steps(30);
    // Thirty steps are enough for the push-back to finish, and the runner does not move forward
    // again afterwards. moveAmount falls by the same 5.25, so the distance covered stays in step
    // with the position.
    EXPECT_NEAR(player.GetTransform().WorldPosition().z, z - 5.25f, 1e-3f);
    EXPECT_NEAR(player.moveAmount, moved - 5.25f, 1e-3f);
    EXPECT_FALSE(player.hitFlag);
    EXPECT_EQ(player.GetCharacter()->GetState(), runner::Character::STATE::DEAD);
    const float shape = player.GetDeformationAmount();
    Raise(core::EVENT_TYPE::ON_SWIPE_INPUT, nullptr, glm::vec2(0.0f, 100.0f));
    // Compared exactly, because a swipe after death must not touch the value at all. Otherwise the
    // same swipe would add 0.5.
    EXPECT_EQ(player.GetDeformationAmount(), shape) << "the shape freezes after a hit";
    Raise(core::EVENT_TYPE::REVIVE);
    Raise(core::EVENT_TYPE::ON_SWIPE_INPUT, nullptr, glm::vec2(0.0f, 100.0f));
    EXPECT_NE(player.GetDeformationAmount(), shape) << "a revive gives the shape back";
}

TEST_F(RunnerFixture, CornersTurnWithinTheAcceptanceAndRecentreByAFifthEachStep) {
    runner::Player& player = MakePlayer();
    engine::Component& corner = MakeStandIn({0.0f, 0.0f, 10.0f});
    // A speed without a run: the turn lasts as long as at that speed, but the runner stays put, which
    // isolates the centring.
    player.SetSpeed(0.2f);
    // This offset and the 0.34 below bracket the limit for accepting a corner. The refused event
    // leaves nothing behind that would stop the second one.
    player.GetTransform().SetWorldPosition({0.0f, 0.58f, 10.0f - 0.36f});
    Raise(core::EVENT_TYPE::ON_ENTER_CORNER, &corner, core::DIRECTION::RIGHT);
    EXPECT_EQ(player.direction, core::DIRECTION::FORWARD) << "0.36 off the centre is too far";
    player.GetTransform().SetWorldPosition({0.0f, 0.58f, 10.0f - 0.34f});
    Raise(core::EVENT_TYPE::ON_ENTER_CORNER, &corner, core::DIRECTION::RIGHT);
    EXPECT_EQ(player.direction, core::DIRECTION::RIGHT);

    Steps(15);  // the turn (0.27 s) is over; the centring began half-way through it
    EXPECT_NEAR(player.GetTransform().EulerAngles().y, 90.0f, 1e-3f);
    float previous = 10.0f - player.GetTransform().WorldPosition().z;
    // Guards the loop below: the offset must already have shrunk from 0.34, which shows that
    // centring has begun, yet still be large enough for at least one step to be measured.
    ASSERT_GT(previous, 0.02f);
    ASSERT_LT(previous, 0.34f);
    int steps = 0;
    // Each step keeps 0.8 of the offset, as in 0.1, 0.08, 0.064. Even from 0.34 it takes 13 steps
    // to fall below 0.02, so the cap of 40 only keeps a stalled runner from looping forever.
    while (previous >= 0.02f && steps < 40) {
        Steps(1);
        const float offset = 10.0f - player.GetTransform().WorldPosition().z;
        EXPECT_NEAR(offset, previous * 0.8f, 1e-4f) << "step " << steps;
        previous = offset;
        ++steps;
    }
    EXPECT_LT(previous, 0.02f);
    Steps(5);
    // Centring stops below 0.02 without snapping to the middle, so the small remainder stays.
    EXPECT_FLOAT_EQ(10.0f - player.GetTransform().WorldPosition().z, previous) << "centred runners stay put";
}

TEST_F(RunnerFixture, TheBeamCarriesTheCrossSectionToTheFirstSurfaceOnLayerNine) {
    runner::Player& player = MakePlayer();
    engine::SceneObject& beam = engine->CreateObject("beam");
    player.projectionArea = beam.GetHandle();
    engine::SceneObject& other = engine->CreateObject("not a wall");
    other.GetTransform().SetWorldPosition({0.0f, 0.58f, 6.0f});
    // This box is nearer than the wall added later and stands in the beam's way, but it is not put
    // on layer 9. A scale of zero is how the beam shows that it found no surface.
    other.AddComponent<engine::BoxVolume>(glm::vec3(4.0f, 4.0f, 1.0f));
    Raise(core::EVENT_TYPE::START_GAME);
    Raise(core::EVENT_TYPE::ON_SWIPE_INPUT, nullptr, glm::vec2(0.0f, 60.0f));
    Steps(3);
    EXPECT_EQ(beam.GetTransform().LocalScale(), glm::vec3(0.0f)) << "only layer 9 stops the beam";
    engine::SceneObject& wall = engine->CreateObject("wall");
    wall.SetLayer(9);
    wall.GetTransform().SetWorldPosition({0.0f, 0.58f, 10.0f});
    wall.AddComponent<engine::BoxVolume>(glm::vec3(4.0f, 4.0f, 1.0f));
    Steps(1);
    const glm::vec3 scale = beam.GetTransform().LocalScale();
    EXPECT_EQ(glm::vec2(scale), glm::vec2(player.DummyTransform()->LocalScale()));
    // The wall is centred at z 10 and 1 deep, so its near face is at 9.5. The beam's z scale is
    // the distance from the runner to that face.
    EXPECT_NEAR(scale.z, 9.5f - player.GetTransform().WorldPosition().z, 0.05f);
}

TEST_F(RunnerFixture, TheGoalGlideEndsTheRunAndEasesTheShape) {
    runner::Player& player = MakePlayer();
    Raise(core::EVENT_TYPE::START_GAME);
    Steps(300);  // past the start ramp, which would otherwise go on pulling the speed up
    // 160 units give a deformation of 0.8, so the glide has a shape to ease back to zero.
    Raise(core::EVENT_TYPE::ON_SWIPE_INPUT, nullptr, glm::vec2(0.0f, 160.0f));
    const float speed = player.GetSpeed();
    const float z = player.GetTransform().WorldPosition().z;
    Raise(core::EVENT_TYPE::ON_ENTER_GOAL);
    Steps(300);
    EXPECT_LE(player.GetSpeed(), 0.002f);
    // The glide's length grows with the speed at the goal: at the table's top speed of 0.27 it
    // would be about 7.45 units.
    EXPECT_NEAR(player.GetTransform().WorldPosition().z - z, 27.6f * speed, 0.6f);
    EXPECT_LT(std::abs(player.GetDeformationAmount()), 0.01f);
    EXPECT_EQ(player.GetCharacter()->GetState(), runner::Character::STATE::FINISH);
}

}  // namespace
