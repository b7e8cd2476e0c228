/*
 * Follows scenes through loading, unloading and reloading. The fixture registers two small scenes
 * and listeners that write to the same log as the recording component, so object hooks and scene
 * events can be compared in one sequence. Load and Unload are requests whose work is carried out
 * by later frames, which is why the tests run a frame before they look at the result. Further
 * tests cover objects that outlive their scene, the scene that new objects go to, and unknown
 * names.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/test_hooks.h"

using enginetest::HookLog;
using enginetest::Recorder;

namespace {

class Manager : public engine::Component {};

struct SceneFixture : ::testing::Test {
    SceneFixture() {
        engine.Scenes().Register("Title", [this](engine::Scene& scene) {
            scene.CreateObject("title").AddComponent<Recorder>(log, "title");
        });
        engine.Scenes().Register("Game", [this](engine::Scene& scene) {
            scene.CreateObject("player").AddComponent<Recorder>(log, "player");
            scene.CreateObject("manager").AddComponent<Manager>();
        });
        engine.Scenes().AddLoadedListener(
            [this](engine::Scene& scene) { log.Add("loaded:" + scene.Name()); });
        engine.Scenes().AddUnloadedListener(
            [this](engine::Scene& scene) { log.Add("unloaded:" + scene.Name()); });
    }
    // The listeners and recorders refer to this log, so it is declared ahead of the engine and
    // outlives it.
    HookLog log;
    // The settings are handed to the engine's constructor, so they are prepared by a lambda called
    // on the spot. With three frames for an asynchronous load, a load requested now is unfinished
    // after frames 1 and 2 and done after frame 3.
    engine::Engine engine{[] {
        engine::EngineSettings settings;
        settings.asyncLoadFrames = 3;
        return settings;
    }()};
};

}  // namespace

TEST_F(SceneFixture, ImmediateLoadCompletesOnTheNextFrameAndAsyncOverSeveral) {
    engine.Scenes().Load("Title", engine::LoadMode::Immediate,
                         [this](engine::Scene&) { log.Add("callback"); });
    const engine::SceneLoadHandle game = engine.Scenes().Load("Game");
    EXPECT_EQ(engine.Scenes().Find("Title"), nullptr);
    engine.Frame();
    // The listener and the load's own callback run after the objects are activated but before
    // their first-active hooks, so either can still prepare the objects.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"title.created", "title.activated", "loaded:Title",
                                                     "callback", "title.first"}));
    EXPECT_FALSE(engine.Scenes().IsDone(game));
    engine.Frame();
    EXPECT_FALSE(engine.Scenes().IsDone(game));
    engine.Frame();
    EXPECT_TRUE(engine.Scenes().IsDone(game));
    ASSERT_NE(engine.Scenes().Find("Game"), nullptr);
    EXPECT_NE(engine.Scenes().Find("Title"), nullptr) << "loading is additive";
}

TEST_F(SceneFixture, UnloadDestroysTheScenesObjectsAndKeepAliveObjectsSurvive) {
    // Root 0 is the player and root 1 the manager, in the order the builder made them. The manager
    // is moved out as soon as the scene is loaded, so the later unload has just the player to
    // destroy.
    engine.Scenes().Load("Game", engine::LoadMode::Immediate, [](engine::Scene& scene) {
        scene.GetEngine().Scenes().KeepAcrossLoads(scene.Root(1));
    });
    engine.Frame();
    Manager* manager = engine.Scenes().FindObjectOfType<Manager>();
    ASSERT_NE(manager, nullptr);
    const engine::Handle<Manager> managerHandle(*manager);
    const engine::Handle<engine::SceneObject> player = engine.Scenes().FindObject("player")->GetHandle();
    log.entries.clear();

    EXPECT_TRUE(engine.Scenes().Unload("Game"));
    EXPECT_EQ(engine.Scenes().Find("Game"), nullptr) << "an unloading scene is no longer found";
    engine.Frame();
    EXPECT_FALSE(player.IsAlive());
    EXPECT_TRUE(managerHandle.IsAlive());
    EXPECT_EQ(engine.Scenes().FindObjectOfType<Manager>(), manager) << "found in the keep-alive scene";
    // The unloaded listener is called after the objects are gone. A second Unload returns false,
    // as there is no such scene any more.
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"player.deactivated", "player.destroyed", "unloaded:Game"}));
    EXPECT_FALSE(engine.Scenes().Unload("Game"));
}

TEST_F(SceneFixture, ReloadingASceneBuildsFreshObjects) {
    engine.Scenes().Load("Game", engine::LoadMode::Immediate);
    engine.Frame();
    const engine::Handle<engine::SceneObject> oldPlayer = engine.Scenes().FindObject("player")->GetHandle();
    engine.Scenes().Unload("Game");
    // Both requests are made before a frame runs, and the one frame carries out both, the unload
    // first. The old handle stays dead although the new player has the same name.
    engine.Scenes().Load("Game", engine::LoadMode::Immediate);
    log.entries.clear();
    engine.Frame();
    EXPECT_FALSE(oldPlayer.IsAlive());
    EXPECT_NE(engine.Scenes().FindObject("player"), nullptr);
    EXPECT_LT(log.IndexOf("unloaded:Game"), log.IndexOf("loaded:Game"));
}

TEST_F(SceneFixture, ObjectsWithoutASceneGoToTheActiveScene) {
    // Before any scene is loaded, new objects go to the keep-alive scene. Once "Title" has been
    // loaded it is the active one and takes them.
    EXPECT_EQ(engine.CreateObject("early").GetScene(), &engine.Scenes().KeepAlive());
    engine.Scenes().Load("Title", engine::LoadMode::Immediate);
    engine.Frame();
    EXPECT_EQ(engine.CreateObject("later").GetScene(), engine.Scenes().Find("Title"));
    EXPECT_TRUE(engine.Scenes().KeepAlive().IsHidden());
}

TEST_F(SceneFixture, UnknownSceneIsLoggedAndReadsAsDone) {
    enginetest::CapturedLog errors;
    errors.Attach(engine);
    const engine::SceneLoadHandle handle = engine.Scenes().Load("Nowhere");
    EXPECT_FALSE(handle.IsSet());
    // An unset handle counts as done, so code that waits for a load does not wait for ever on a
    // misspelt name.
    EXPECT_TRUE(engine.Scenes().IsDone(handle));
    EXPECT_EQ(errors.lines.size(), 1u);
}
