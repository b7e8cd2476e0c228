/*
 * Checks that a component singleton is looked up in the live engine before a new one is made, and
 * that a plain singleton keeps one object. The component tests build an engine first, because
 * Manager objects live on scene objects and the lookup answers for the current engine. Existing
 * reports without creating, while Instance creates when the lookup finds nothing.
 */
#include <gtest/gtest.h>

#include "core/singleton/mono_singleton.h"
#include "core/singleton/singleton.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"

namespace {

class Manager : public core::MonoSingleton<Manager> {
public:
    int created = 0;

protected:
    // The base hook runs first, then the count goes up, so created shows how often the hook ran on
    // this one object.
    void OnCreated() override {
        core::MonoSingleton<Manager>::OnCreated();
        ++created;
    }
};

TEST(MonoSingletonTest, FindsOrCreatesOnAHiddenHolderAndReturnsTheSameOneAfterwards) {
    engine::Engine engine;
    EXPECT_EQ(Manager::Existing(), nullptr);
    Manager* first = Manager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->created, 1);
    EXPECT_EQ(first->Object().GetScene(), &engine.Scenes().KeepAlive());
    EXPECT_EQ(first->Object().Name(), "Manager (singleton)");
    EXPECT_EQ(Manager::Instance(), first);

    // The on-demand instance outlives scene loads and unloads.
    engine.Scenes().Register("Level", [](engine::Scene&) {});
    engine.Scenes().Load("Level", engine::LoadMode::Immediate);
    engine.Frame();
    engine.Scenes().Unload("Level");
    engine.Frame();
    EXPECT_EQ(Manager::Instance(), first);
}

TEST(MonoSingletonTest, FindsOnePlacedInAScene) {
    engine::Engine engine;
    Manager* placed = nullptr;
    engine.Scenes().Register("Level", [&](engine::Scene& scene) {
        placed = &scene.CreateObject("managers").AddComponent<Manager>();
    });
    engine.Scenes().Load("Level", engine::LoadMode::Immediate);
    engine.Frame();
    EXPECT_EQ(Manager::Instance(), placed);
}

TEST(MonoSingletonTest, NewestWinsAndADestroyedInstanceCountsAsMissing) {
    engine::Engine engine;
    Manager* first = Manager::Instance();
    engine::SceneObject& other = engine.CreateObject("other");
    Manager& second = other.AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), &second);
    // Adding a second Manager must not run the first one's creation hook again, so its count stays
    // at 1.
    EXPECT_EQ(first->created, 1);

    other.Destroy();
    engine.FlushDestroyed();
    // The first one is still loaded, so it is found again rather than a third made.
    EXPECT_EQ(Manager::Instance(), first);

    first->Object().Destroy();
    engine.FlushDestroyed();
    EXPECT_EQ(Manager::Existing(), nullptr);
    Manager* third = Manager::Instance();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(Manager::Instance(), third);
}

TEST(MonoSingletonTest, AnInstanceOfAnEarlierEngineReadsMissing) {
    {
        // The inner scope destroys this engine before the next one is built, so a pointer
        // remembered from it would dangle if Existing still returned it.
        engine::Engine engine;
        Manager::Instance();
    }
    engine::Engine engine;
    EXPECT_EQ(Manager::Existing(), nullptr);
    EXPECT_NE(Manager::Instance(), nullptr);
}

struct Counter : core::Singleton<Counter> {
    int value = 0;
};

// The Counter outlives the test body, so value stays 4 for later code in the same process.
TEST(SingletonTest, MadeOnceOnFirstUse) {
    Counter::Instance().value = 4;
    EXPECT_EQ(Counter::Instance().value, 4);
    EXPECT_EQ(&Counter::Instance(), &Counter::Instance());
}

}  // namespace
