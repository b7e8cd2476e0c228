/*
 * Exercises the object pool with a component whose behaviour depends on when it is activated. A
 * template called "Money" and a scene with one tile are set up for each test; instances are then
 * spawned, moved under the tile and given back in several ways. The tests follow which instances
 * are reused, which are lost with the scene, and how many the pool still counts.
 */
#include <gtest/gtest.h>

#include "engine/anim/tween_system.h"
#include "engine/engine.h"
#include "engine/scene/object_pool.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_registry.h"
#include "engine/scene/test_hooks.h"

namespace {

// The floating item: remembers its height when activated, then bobs from wherever it was put.
class Floating : public engine::Component {
public:
    // A height the template does not use, so a test can tell whether the sequence has begun.
    float y0 = -1.0f;
    int activations = 0;
    void OnActivated() override {
        ++activations;
        StartSequence(Float());
    }

private:
    // The height is read once, before the loop, and both tweens aim at values derived from it. A
    // later move by the caller changes where the first tween starts but not where it ends. Each
    // round takes one second, half of it up and half back.
    engine::Sequence Float() {
        y0 = GetTransform().LocalPosition().y;
        for (;;) {
            GetEngine().Tweens().LocalMoveY(GetTransform(), y0 + 0.1f, 0.5f).SetEase(engine::Ease::InOutSine);
            co_await engine::Seconds(0.5f);
            GetEngine().Tweens().LocalMoveY(GetTransform(), y0, 0.5f).SetEase(engine::Ease::InOutSine);
            co_await engine::Seconds(0.5f);
        }
    }
};

struct PoolFixture : ::testing::Test {
    PoolFixture() {
        engine.Templates().Register("Money", [](engine::SceneObject& root) {
            root.GetTransform().SetLocalPosition({0.0f, 0.75f, 0.0f});
            root.AddComponent<Floating>();
        });
        // The builder fills in tile during the frame below, so tests can use it from their first
        // line. It points into the scene and is not valid once "Game" has been unloaded.
        engine.Scenes().Register("Game",
                                 [this](engine::Scene& scene) { tile = &scene.CreateObject("Tile"); });
        engine.Scenes().Load("Game", engine::LoadMode::Immediate);
        engine.Frame();
    }
    engine::Engine engine;
    engine::SceneObject* tile = nullptr;
};

}  // namespace

TEST_F(PoolFixture, SpawnActivatesBeforeTheCallerPlacesTheObject) {
    engine::SceneObject* item = engine.Pool().Spawn("Money");
    ASSERT_NE(item, nullptr);
    Floating& floating = *item->GetComponent<Floating>();
    EXPECT_EQ(floating.activations, 1);
    EXPECT_FLOAT_EQ(floating.y0, 0.75f) << "recorded before the caller moves it";
    item->GetTransform().SetParent(&tile->GetTransform(), false);
    item->GetTransform().SetLocalPosition({0.0f, 0.8f, 0.0f});
    // 25 frames cover one half-second tween, at 0.02 seconds a frame. It runs from the placed 0.8
    // to the recorded 0.75 plus 0.1, which is 0.85; the next one returns to 0.75, not to 0.8.
    engine.RunFrames(25);
    // The next bob has just begun when a wait ends, hence the loose tolerance.
    EXPECT_NEAR(item->GetTransform().LocalPosition().y, 0.85f, 1e-3f)
        << "first bob starts from the placed height";
    engine.RunFrames(25);
    EXPECT_NEAR(item->GetTransform().LocalPosition().y, 0.75f, 1e-3f);
}

TEST_F(PoolFixture, DespawnAllTakesEverythingBackAndSpawnReusesIt) {
    engine::SceneObject* first = engine.Pool().Spawn("Money");
    engine::SceneObject* second = engine.Pool().Spawn("Money");
    ASSERT_NE(first, second);
    // One instance sits in the scene and the other stays where the pool put it, so DespawnAll has
    // to handle both.
    first->GetTransform().SetParent(&tile->GetTransform());
    engine.Pool().DespawnAll();
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_EQ(first->Parent(), &engine.Pool().Holder()) << "back out of the scene before it unloads";

    const engine::Handle<engine::SceneObject> kept = first->GetHandle();
    engine.Scenes().Unload("Game");
    engine.Frame();
    EXPECT_TRUE(kept.IsAlive()) << "pooled objects outlive the scene";

    engine::SceneObject* again = engine.Pool().Spawn("Money");
    EXPECT_TRUE(again == first || again == second);
    EXPECT_TRUE(again->ActiveInHierarchy());
    // The second activation proves that the instance was reused and its hook ran again. The count
    // below stays at 2, so no third instance was built.
    EXPECT_EQ(again->GetComponent<Floating>()->activations, 2);
    EXPECT_EQ(engine.Pool().InstanceCount("Money"), 2u);
}

TEST_F(PoolFixture, SelfDeactivatedInstancesAreFreeAndDestroyedOnesAreForgotten) {
    engine::SceneObject* effect = engine.Pool().Spawn("Money");
    effect->GetTransform().SetParent(&tile->GetTransform());
    // No despawn call here: being inactive is enough for the pool to treat the instance as free.
    // The next spawn also takes it back from the tile to the pool's holder.
    effect->SetActive(false);
    EXPECT_EQ(engine.Pool().Spawn("Money"), effect);
    EXPECT_EQ(effect->Parent(), &engine.Pool().Holder());

    effect->GetTransform().SetParent(&tile->GetTransform());
    engine.Scenes().Unload("Game");
    engine.Frame();
    // An instance in use belongs to the scene it is parented in. The pool drops it from its count,
    // and the next spawn builds a new one instead of returning a dead pointer.
    EXPECT_EQ(engine.Pool().InstanceCount("Money"), 0u) << "went down with the scene it was parented in";
    EXPECT_NE(engine.Pool().Spawn("Money"), nullptr);
}

TEST_F(PoolFixture, UnknownTemplateIsLoggedAndGivesNothing) {
    enginetest::CapturedLog errors;
    errors.Attach(engine);
    EXPECT_EQ(engine.Pool().Spawn("Nope"), nullptr);
    EXPECT_EQ(engine.Instantiate("Nope"), nullptr);
    EXPECT_EQ(errors.lines.size(), 2u);
}
