/*
 * Puts a single character through its states and measures the pose, height and scale that the
 * animations leave behind. Make supplies a character with a known hat and a known start height, a
 * test sets a state, and Seconds advances the engine until the animation should be over or is
 * known to be under way. States are set directly on the character, so no runner and no game events
 * are involved.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/math/rotation.h"
#include "engine/world/box_volume.h"
#include "engine/world/physics_body.h"
#include "runner/character.h"
#include "runner_fixture.h"

namespace {

using runner::Character;
using runner_test::RunnerFixture;

class CharacterTest : public RunnerFixture {
protected:
    Character& Make(bool isUI) {
        engine::SceneObject* object = engine->Instantiate("TestCharacter");
        Character& character = *object->GetComponent<Character>();
        character.isUI = isUI;
        // The hat gives the hiding code something to work on that does not depend on what the
        // template puts in hideOnPlay. HatScale reads the front entry of that list.
        engine::SceneObject& hat = character.GetBody()->Object().CreateChild("hat");
        character.hideOnPlay.push_back(hat.GetHandle());
        // The start height of -0.1 is the baseline for the heights that the death and goal tests
        // expect.
        object->GetTransform().SetLocalPosition({0.0f, -0.1f, 0.0f});
        return character;
    }
    static glm::vec3 HatScale(const Character& character) {
        return character.hideOnPlay.front().Get()->GetTransform().LocalScale();
    }
    // Fifty steps make a second. Adding 0.5 rounds to the nearest step, so 0.38 s is 19 steps even
    // if the product falls just below 19.
    void Seconds(float seconds) { Steps(static_cast<int>(seconds * 50.0f + 0.5f)); }
};

TEST_F(CharacterTest, CarriesTheRunnersTagAndAUnitTriggerWithAGravityFreeBody) {
    Character& character = Make(false);
    EXPECT_TRUE(character.Object().CompareTag("Player"));
    auto* volume = character.GetComponent<engine::BoxVolume>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->IsTrigger());
    EXPECT_EQ(volume->Center(), glm::vec3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(volume->Size(), glm::vec3(1.0f));
    auto* body = character.GetComponent<engine::PhysicsBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->UseGravity());
}

TEST_F(CharacterTest, RunningHidesAccessoriesExceptOnAShopCopy) {
    for (bool isUI : {false, true}) {
        Character& character = Make(isUI);
        character.SetState(Character::STATE::MOVE);
        Seconds(1.1f);
        // The comparison is exact, so the shrinking must have finished and not merely come close
        // to zero.
        EXPECT_EQ(HatScale(character), glm::vec3(isUI ? 1.0f : 0.0f)) << "isUI " << isUI;
    }
}

TEST_F(CharacterTest, FallsOverOnDeathAndStandsUpOnReviveWithoutMoving) {
    Character& character = Make(false);
    character.SetState(Character::STATE::DEAD);
    Seconds(1.0f);
    engine::Transform& root = character.GetTransform();
    // Lying down raises the root by 0.25, from -0.1 to 0.15. The revive below undoes the rotation
    // but keeps this height.
    EXPECT_NEAR(root.LocalPosition().y, 0.15f, 1e-4f);
    EXPECT_NEAR(engine::AngleBetween(root.LocalRotation(), engine::EulerToQuat({-90.0f, 0.0f, 0.0f})), 0.0f,
                0.1f);
    character.OnRevive();
    Seconds(0.3f);
    EXPECT_NEAR(engine::AngleBetween(root.LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)), 0.0f, 0.1f);
    EXPECT_NEAR(root.LocalPosition().y, 0.15f, 1e-4f);
}

TEST_F(CharacterTest, PopScaleGrowsFromNothingAndRunsOnAfterFourSteps) {
    Character& character = Make(true);
    character.SetState(Character::STATE::SHOW);
    // No step has run yet: setting the state collapses the body at once, so it is never seen at
    // full size before it grows.
    EXPECT_EQ(character.GetBody()->LocalScale(), glm::vec3(0.0f));
    Seconds(0.38f);
    // The character leaves SHOW by itself: it is still there after 19 steps and has moved on by
    // step 22.
    EXPECT_EQ(character.GetState(), Character::STATE::SHOW);
    Seconds(0.06f);
    EXPECT_EQ(character.GetState(), Character::STATE::MOVE);
}

TEST_F(CharacterTest, TheGoalCelebrationHopsTwiceAndGivesTheAccessoriesBack) {
    Character& character = Make(false);
    character.SetState(Character::STATE::MOVE);
    // The accessories have to be gone first, or the last check could not tell that the celebration
    // brings them back.
    Seconds(1.1f);
    character.SetState(Character::STATE::FINISH);
    float highest = -1.0f;
    for (int step = 0; step < 100; ++step) {
        Steps(1);
        // The top falls between two checks, so the height is sampled after each step. The maximum
        // covers both hops and therefore measures the higher one. Sampling can miss the exact
        // peak, hence the wide tolerance of 0.15.
        highest = std::max(highest, character.GetTransform().LocalPosition().y);
    }
    EXPECT_NEAR(highest, -0.1f + 4.5f, 0.15f) << "the second hop goes 4.5 up";
    EXPECT_NEAR(character.GetTransform().LocalPosition().y, -0.1f, 1e-3f);
    EXPECT_NEAR(HatScale(character).x, 1.0f, 1e-3f);
}

}  // namespace
