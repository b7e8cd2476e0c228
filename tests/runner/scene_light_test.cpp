/*
 * Checks that a scene's light component puts its own lighting into the world while its object
 * lives, and that the earlier lighting returns afterwards, also when two such components overlap.
 * Both tests first give the world recognisable values, then run a frame after each creation or
 * destruction before they read the result.
 */
#include "runner/scene_light.h"

#include <gtest/gtest.h>

#include "runner_fixture.h"

namespace {

using runner_test::RunnerFixture;

// The world's light outlives scenes: the game scene's look must not leak into the next scene.
TEST_F(RunnerFixture, TheGameLightHoldsWhileItsObjectLivesAndTheOldLightComesBack) {
    // A reference to the stage's own lighting, so the later checks read what the component wrote
    // and not a copy.
    engine::WorldLighting& world = stages->Lighting();
    world.skyColor = {0.9f, 0.1f, 0.2f};
    world.fogEnd = 77.0f;
    const engine::WorldLighting game = runner::SceneLight::GameLighting();

    engine::SceneObject& object = engine->CreateObject("Directional Light");
    object.AddComponent<runner::SceneLight>(game);
    engine->Frame();
    EXPECT_EQ(world.skyColor, game.skyColor);
    EXPECT_EQ(world.groundColor, game.groundColor);
    EXPECT_FLOAT_EQ(world.fogEnd, game.fogEnd);

    object.Destroy();
    engine->Frame();
    EXPECT_EQ(world.skyColor, glm::vec3(0.9f, 0.1f, 0.2f));
    EXPECT_FLOAT_EQ(world.fogEnd, 77.0f);
}

// A level reload builds the new game scene before the old one is gone.
TEST_F(RunnerFixture, OverlappingGameScenesKeepTheGameLightUntilTheLastGoes) {
    engine::WorldLighting& world = stages->Lighting();
    world.skyColor = {0.9f, 0.1f, 0.2f};
    engine::WorldLighting newer = runner::SceneLight::GameLighting();
    // A colour of its own shows which of the two overlapping components is in force.
    newer.skyColor = {0.3f, 0.3f, 0.3f};

    engine::SceneObject& old = engine->CreateObject("old level");
    old.AddComponent<runner::SceneLight>(runner::SceneLight::GameLighting());
    engine->Frame();
    engine::SceneObject& next = engine->CreateObject("next level");
    next.AddComponent<runner::SceneLight>(newer);
    engine->Frame();
    // The older component goes first. If it simply put back what it had found, the base colour
    // would return here while the newer scene still runs.
    old.Destroy();
    engine->Frame();
    EXPECT_EQ(world.skyColor, newer.skyColor);

    next.Destroy();
    engine->Frame();
    // The newer component was created while the older light was in force, so the base colour has
    // to survive from before both of them.
    EXPECT_EQ(world.skyColor, glm::vec3(0.9f, 0.1f, 0.2f));
}

}  // namespace
