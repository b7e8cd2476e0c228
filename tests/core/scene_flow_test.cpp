/*
 * Drives scene changes frame by frame and compares the order of what happened with an expected
 * list of text lines. The fixture sends the scene loaded and unloaded events and the popup trace
 * into one shared list, and the helper controller and pooled item can append to that list too, so
 * one comparison checks order across several subsystems. Most tests call StartApp first, which
 * empties the list, then ask for a change with LoadScene and run frames with RunUntilShown until
 * the loader has settled. What must happen inside the request itself is checked between those two
 * calls, before a frame has run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game/game_manager.h"
#include "core/popup/popup_manager.h"
#include "core/scene/core_scenes.h"
#include "core/scene/scene_control_manager.h"
#include "core/scene/scene_controllers.h"
#include "core/ui/ui_scene_loading.h"
#include "core_fixture.h"
#include "engine/scene/object_pool.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_registry.h"
#include "engine/sequence_scheduler.h"

namespace {

using Steps = std::vector<std::string>;

// A controller that writes down the change steps it takes part in.
class RecordingController : public core::SceneClass {
public:
    // The list is held by reference and must outlive the controller. A test may pass the fixture's
    // list, or one of its own to keep the controller's steps apart.
    explicit RecordingController(Steps& steps) : steps_(steps) {}
    void OnSceneHideStart() override { steps_.push_back("hide start"); }
    void OnSceneHideEnd() override { steps_.push_back("hide end"); }
    engine::Sequence OnSceneShow() override {
        steps_.push_back("show");
        // The step is written before this wait, so "show" marks the start of the show sequence,
        // not its end. The wait also makes the function a coroutine that lasts beyond one frame.
        co_await engine::NextFrame();
    }

private:
    Steps& steps_;
};

// A pooled item of the game scene: says when the pool takes it back.
class PooledItem : public engine::Component {
public:
    explicit PooledItem(Steps& steps) : steps_(steps) {}
    void OnDeactivated() override { steps_.push_back("item despawned"); }

private:
    Steps& steps_;
};

class SceneFlow : public CoreFixture {
protected:
    // The listeners are added before a test loads its first scene, so the start-up scenes are
    // recorded as well.
    SceneFlow() {
        core::RegisterCoreScenes(engine->Scenes());
        // The content builder is set through a free function and not on the engine, so it is
        // cleared here and again in the destructor. A builder left by a test could hold a pointer
        // to a fixture that is gone.
        core::SetGameSceneContent({});
        engine->Scenes().AddLoadedListener(
            [this](engine::Scene& scene) { steps.push_back("loaded " + scene.Name()); });
        engine->Scenes().AddUnloadedListener(
            [this](engine::Scene& scene) { steps.push_back("unloaded " + scene.Name()); });
        // Whatever is not Open is written as "close". The third argument is ignored, so the
        // expected lists name the popup type alone.
        core::Services().trace.popup = [this](core::PopupTraceAction action, std::string_view type,
                                              std::string_view) {
            steps.push_back(std::string(action == core::PopupTraceAction::Open ? "open " : "close ") +
                            std::string(type));
        };
    }
    // The popup hook captures this fixture, so it has to leave the services before the step list
    // it writes to is destroyed.
    ~SceneFlow() override {
        core::Services().trace.popup = {};
        core::SetGameSceneContent({});
    }

    core::SceneControlManager& Loader() { return *core::SceneControlManager::Instance(); }

    // Starts the app and runs until the start-up chain has shown the game scene.
    void StartApp() {
        engine->Scenes().Load(core::FIRST_SCENE, engine::LoadMode::Immediate);
        RunUntilShown(core::SceneType::Game);
        // Drops the start-up lines, so that a test's expected list holds only the steps of the
        // change it asks for.
        steps.clear();
    }
    // Overlapping changes (the start-up chain) clear the loading flag early, so a change is done
    // once no sequence runs any more.
    bool Settled(core::SceneType type) {
        // When Game is loaded over Game the type matches from the start, so only the flag and the
        // running sequences can tell that the change is still going on.
        return !Loader().IsLoadingScene && Loader().CurrentSceneType == type &&
               engine->Sequences().RunningCount() == 0;
    }
    // One frame runs before Settled is first asked, which lets a change that was only requested
    // begin. At most 200 more follow, so a change that never ends cannot hang the test. A failing
    // ASSERT leaves only this helper, and the calling test goes on.
    void RunUntilShown(core::SceneType type) {
        engine->Frame();
        for (int frame = 0; frame < 200 && !Settled(type); ++frame) engine->Frame();
        ASSERT_FALSE(Loader().IsLoadingScene);
        ASSERT_EQ(Loader().CurrentSceneType, type);
    }
    int LoadedCount(std::string_view name) const {
        int count = 0;
        for (int i = 0; i < engine->Scenes().SceneCount(); ++i) {
            const engine::Scene& scene = engine->Scenes().SceneAt(i);
            // A scene that is being unloaded can still be in the list, so it is left out.
            // Otherwise a reload could count the old and the new scene of the same name together.
            if (scene.Name() == name && !scene.IsUnloading()) ++count;
        }
        return count;
    }

    Steps steps;
};

TEST_F(SceneFlow, StartUpChainLoadsFirstLoadThenGameAndCountsOneGame) {
    Steps ads;
    // Each callback writes its own word, so the list shows both which calls were made and their
    // order. They are set before the first load because the start-up chain makes the calls.
    core::Services().adNetwork = {[&] { ads.push_back("init"); },
                                  [&] { ads.push_back("interstitial"); },
                                  [&] { ads.push_back("banner"); },
                                  [&] { ads.push_back("show banner"); },
                                  {}};
    engine->Scenes().Load(core::FIRST_SCENE, engine::LoadMode::Immediate);
    RunUntilShown(core::SceneType::Game);
    // The interstitial callback is wired up but missing from the expected list, so showing one
    // during start-up would fail here.
    EXPECT_EQ(ads, (Steps{"init", "banner", "show banner"}));

    EXPECT_EQ(steps, (Steps{"loaded FirstLoadTemplate", "loaded FirstLoad", "loaded Game"}));
    EXPECT_EQ(Loader().CurrentSceneType, core::SceneType::Game);
    ASSERT_NE(Loader().CurrentScene.Get(), nullptr);
    EXPECT_NE(dynamic_cast<core::GameScene*>(Loader().CurrentScene.Get()), nullptr);
    EXPECT_EQ(engine->TargetFrameRate(), 50);
    EXPECT_EQ(core::GameManager::Instance()->GetGamePlayCount(), 1);
    // The earlier scenes stay; only their controllers went.
    EXPECT_EQ(LoadedCount("FirstLoadTemplate"), 1);
    EXPECT_EQ(LoadedCount("FirstLoad"), 1);
    EXPECT_EQ(engine->Scenes().FindObjectOfType<core::SceneFirstLoad>(true), nullptr);
    EXPECT_EQ(engine->Scenes().FindObjectOfType<core::SceneFirstLoadTemplate>(true), nullptr);
    EXPECT_NE(core::PopupManager::Existing(), nullptr);
}

TEST_F(SceneFlow, ReloadingGameClosesPopupsHidesDespawnsUnloadsAndCountsAgain) {
    engine->Templates().Register("Item",
                                 [this](engine::SceneObject& root) { root.AddComponent<PooledItem>(steps); });
    // Set before StartApp, so the first game scene runs it too. That line is wiped with the
    // start-up steps, and the one expected below comes from the reload.
    core::SetGameSceneContent([this](engine::Scene&) { steps.push_back("game content built"); });
    StartApp();

    engine->Pool().Spawn("Item");
    int closeActions = 0;
    core::PopupManager& popups = *core::PopupManager::Instance();
    ASSERT_NE(popups.Open(core::PopupType::PopupCommonInfo, true, [&] { ++closeActions; }), nullptr);
    ASSERT_NE(popups.Open(core::PopupType::PopupCommonAlarm, true, [&] { ++closeActions; }), nullptr);
    // Kept only to compare addresses. It must not be dereferenced after the reload, which puts
    // another controller in its place.
    const core::SceneClass* oldController = Loader().CurrentScene.Get();
    // Removes the two "open" lines, so the list begins with what the request causes.
    steps.clear();

    Loader().LoadScene(core::SceneType::Game);
    // Popups close at once, before the caller goes on: a popup opened right after the request
    // (the rating request) stays over the new scene.
    EXPECT_EQ(steps, (Steps{"close PopupCommonAlarm", "close PopupCommonInfo"}));
    ASSERT_NE(popups.Open(core::PopupType::Rating, false), nullptr);
    RunUntilShown(core::SceneType::Game);
    EXPECT_TRUE(popups.IsOpendPopupObject(core::PopupType::Rating));
    popups.CloseAllPopup(false);

    // The item goes back to the pool before its scene is unloaded, and the old Game is gone before
    // the new content is built. The builder runs before the loaded event, so a loaded listener
    // finds the content in place.
    EXPECT_EQ(steps,
              (Steps{"close PopupCommonAlarm", "close PopupCommonInfo", "open Rating", "item despawned",
                     "unloaded Game", "game content built", "loaded Game", "close Rating"}));
    // Both popups were given a close action, yet the count stays 0: closing them through a scene
    // change does not run it.
    EXPECT_EQ(closeActions, 0);
    EXPECT_FALSE(popups.IsOpenPopupNow());
    EXPECT_EQ(LoadedCount("Game"), 1);
    core::SceneClass* controller = Loader().CurrentScene.Get();
    ASSERT_NE(controller, nullptr);
    EXPECT_NE(controller, oldController);
    // The loader's table must point to the new controller as well, not only CurrentScene.
    EXPECT_EQ(Loader().dicAllSceneClass.at(core::SceneType::Game).Get(), controller);
    // One game from StartApp plus one from the reload.
    EXPECT_EQ(core::GameManager::Instance()->GetGamePlayCount(), 2);
}

TEST_F(SceneFlow, LeavingAControllerRunsHideStepsBeforeTheNewSceneIsShown) {
    StartApp();
    // The name must be the one the loader uses for SceneType::Lobby, or the request below finds no
    // scene to build.
    engine->Scenes().Register("Lobby", [this](engine::Scene& scene) {
        scene.CreateObject("Lobby").AddComponent<RecordingController>(steps);
    });
    Loader().LoadScene(core::SceneType::Lobby);
    RunUntilShown(core::SceneType::Lobby);
    // No "unloaded Game" appears: the Game scene stays loaded behind the Lobby. It is unloaded
    // only when Game is asked for again, as the next expected list shows.
    EXPECT_EQ(steps, (Steps{"loaded Lobby", "show"}));
    EXPECT_EQ(Loader().CurrentSceneType, core::SceneType::Lobby);

    steps.clear();
    Loader().LoadScene(core::SceneType::Game);
    RunUntilShown(core::SceneType::Game);
    EXPECT_EQ(steps, (Steps{"hide start", "hide end", "unloaded Game", "loaded Game"}));
    // This controller did not ask to be kept, so leaving it also removes its entry from the table.
    EXPECT_EQ(Loader().dicAllSceneClass.count(core::SceneType::Lobby), 0u);
}

TEST_F(SceneFlow, LeavingFirstLoadClosesNoPopupAndSkipsHideStart) {
    StartApp();
    // A list of its own keeps the controller's steps apart from the scene and popup lines in the
    // shared one.
    Steps controllerSteps;
    // Created outside the Game scene, so unloading Game cannot be what destroys it.
    auto& controller =
        engine->Scenes().KeepAlive().CreateObject("Old").AddComponent<RecordingController>(controllerSteps);
    // Set by hand, so that the next change counts as leaving FirstLoad while a popup is open and a
    // recording controller is present.
    Loader().CurrentSceneType = core::SceneType::FirstLoad;
    ASSERT_NE(core::PopupManager::Instance()->Open(core::PopupType::Test1, true), nullptr);
    // A handle and not a pointer, because the object is expected to be destroyed and IsAlive can
    // still be asked afterwards.
    const engine::Handle<engine::SceneObject> oldObject = controller.Object().GetHandle();

    Loader().LoadScene(core::SceneType::Game);
    RunUntilShown(core::SceneType::Game);

    EXPECT_EQ(controllerSteps, (Steps{"hide end"}));
    EXPECT_FALSE(oldObject.IsAlive());
    EXPECT_TRUE(core::PopupManager::Instance()->IsOpendPopupObject(core::PopupType::Test1));
}

TEST_F(SceneFlow, KeptControllerIsReactivatedInsteadOfLoadingItsSceneAgain) {
    StartApp();
    engine->Scenes().Register("Lobby", [this](engine::Scene& scene) {
        // The flag makes the loader switch the controller off when it is left instead of
        // destroying it, so the pointer taken below stays valid through the Game visit.
        scene.CreateObject("Lobby").AddComponent<RecordingController>(steps).DontDestroyAtSceneChange = true;
    });
    Loader().LoadScene(core::SceneType::Lobby);
    RunUntilShown(core::SceneType::Lobby);
    core::SceneClass* lobby = Loader().CurrentScene.Get();
    Loader().LoadScene(core::SceneType::Game);
    RunUntilShown(core::SceneType::Game);
    EXPECT_FALSE(lobby->Object().ActiveSelf());

    steps.clear();
    Loader().LoadScene(core::SceneType::Lobby);
    RunUntilShown(core::SceneType::Lobby);
    // Only "show", without "loaded Lobby": the second visit switches the kept object on again and
    // does not build the scene anew.
    EXPECT_EQ(steps, (Steps{"show"}));
    EXPECT_EQ(Loader().CurrentScene.Get(), lobby);
    EXPECT_TRUE(lobby->Object().ActiveSelf());
    EXPECT_EQ(LoadedCount("Lobby"), 1);
}

TEST_F(SceneFlow, ColourFadeTakesBothFadeTimesAndLeavesTheLoadingScreenOff) {
    StartApp();
    core::UISceneLoading* loading = Loader().sceneChangeLoading.Get();
    ASSERT_NE(loading, nullptr);

    const double start = engine->Time();
    Loader().LoadScene(core::SceneType::Game, core::SceneChangeEffect::Color, glm::vec4(0.0f));
    RunUntilShown(core::SceneType::Game);

    // The sum, 1.4 s, is a lower bound, since the change may need frames beyond the two fades.
    EXPECT_GE(engine->Time() - start, 0.6 + 0.8);
    EXPECT_FALSE(loading->Object().ActiveSelf());
    EXPECT_EQ(loading->CurFadeState, core::FadeState::None);
    // The transparent black every caller passes is made opaque.
    ASSERT_NE(loading->ImageColorFade.Get(), nullptr);
    EXPECT_EQ(loading->ImageColorFade.Get()->Color(), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(SceneFlow, UiInputIsOffWhileTheChangeRunsAndOnAfterwards) {
    StartApp();
    std::vector<bool> switches;
    // The first function answers that input is on, whatever was set before; only the second one
    // records.
    core::Services().uiInput = {[] { return true; }, [&](bool enabled) { switches.push_back(enabled); }};
    Loader().LoadScene(core::SceneType::Game);
    // Input goes off inside LoadScene, before a frame runs, so there is no frame in which the old
    // scene still takes input. The later check allows exactly one "off" and one "on".
    EXPECT_EQ(switches, (std::vector<bool>{false}));
    RunUntilShown(core::SceneType::Game);
    EXPECT_EQ(switches, (std::vector<bool>{false, true}));
}

}  // namespace
