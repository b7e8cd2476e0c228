/*
 * Gives the scene manager a builder for each scene of the core flow. The first scene's builder
 * makes the overlays, then the managers, some of which take handles to overlay parts, and last the
 * controller that starts the chain of scene changes. The other builders add a single controller;
 * the game scene's builder then also runs content supplied from outside, held in a static slot.
 */
#include "core/scene/core_scenes.h"

#include <string>
#include <utility>

#include "core/config/player_data_manager.h"
#include "core/game/game_manager.h"
#include "core/log.h"
#include "core/platform/core_services.h"
#include "core/popup/popup_manager.h"
#include "core/popup/popup_templates.h"
#include "core/scene/scene_control_manager.h"
#include "core/scene/scene_controllers.h"
#include "core/text/localizing_string_manager.h"
#include "core/ui/overlays.h"
#include "core/ui/ui_manager.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

namespace core {
namespace {

// A function-local static is built on first use, so content can be set at any point of start-up
// without touching an unbuilt object.
std::function<void(engine::Scene&)>& GameSceneContent() {
    static std::function<void(engine::Scene&)> content;
    return content;
}

void AddLocalisation(engine::Scene& scene) {
    auto& strings = scene.CreateObject("LocalizingStringManager").AddComponent<LocalizingStringManager>();
    constexpr const char* FONTS_FILE = "localization/fonts.json";
    const auto& loadText = Services().loadTextAsset;
    // An unset loader counts as a missing file. In both cases, and on a load error below, the
    // scene is still built and the string manager stays in it.
    const auto text = loadText ? loadText(FONTS_FILE) : std::nullopt;
    if (!text) {
        Log(LogLevel::Warning, "localization",
            std::string(FONTS_FILE) + " not found; labels keep their fonts");
        return;
    }
    if (auto loaded = strings.LoadFonts(*text); !loaded) Log(LogLevel::Error, "localization", loaded.error());
}

void BuildFirstLoadTemplate(engine::Scene& scene) {
    RegisterPopupTemplates(scene.GetEngine().Templates());

    // The managers come first: the controller's creation hook already talks to the scene loader.
    OverlayObjects overlays = BuildOverlays(scene);

    // Adding the manager here makes it the one Instance() returns, wired to the loading screen,
    // instead of a bare one made on a hidden holder.
    auto& loader = scene.CreateObject("SceneControlManager").AddComponent<SceneControlManager>();
    loader.sceneChangeLoading = overlays.sceneLoading;

    auto& ui = scene.CreateObject("UIManager").AddComponent<UIManager>();
    ui.modalLoading = overlays.modalLoading;

    engine::SceneObject& popupHolder = scene.CreateObject("PopupManager");
    auto& popups = popupHolder.AddComponent<PopupManager>();
    popups.PrefabPopupList = POPUP_LIST_TEMPLATE;
    popups.ParentPopupGroup = overlays.popupGroup;
    popups.ObjBackBlocking = overlays.backBlocker;
    popups.EventTriggerBackBlocking = overlays.backBlockerTrigger;
    popups.refreshPopupLayout = overlays.refreshPopupLayout;

    // Placed here rather than made on first use, so the ad network is started (when the game manager
    // first becomes active) before the game scene asks for its banner.
    scene.CreateObject("GameManager").AddComponent<GameManager>();
    scene.CreateObject("PlayerDataManager").AddComponent<PlayerDataManager>();
    AddLocalisation(scene);

    // On its own object: leaving this scene destroys the controller, never the managers.
    scene.CreateObject("SceneFirstLoadTemplate").AddComponent<SceneFirstLoadTemplate>();
}

template <class Controller>
void BuildControllerScene(engine::Scene& scene, const char* objectName) {
    scene.CreateObject(objectName).AddComponent<Controller>();
}

}  // namespace

void SetGameSceneContent(std::function<void(engine::Scene&)> content) {
    GameSceneContent() = std::move(content);
}

void RegisterCoreScenes(engine::SceneManager& scenes) {
    scenes.Register(FIRST_SCENE, BuildFirstLoadTemplate);
    // This name and those below must equal what SceneNameOf returns, because the loader asks for
    // scenes by that text.
    scenes.Register("FirstLoad", [](engine::Scene& scene) {
        BuildControllerScene<SceneFirstLoad>(scene, "SceneFirstLoad");
    });
    scenes.Register("Game", [](engine::Scene& scene) {
        BuildControllerScene<GameScene>(scene, "GameScene");
        // Looked up when the scene is built, not at registration, so content may be set after this
        // function has run as long as it precedes the load. With none set, the builder adds only
        // the controller.
        if (const auto& content = GameSceneContent()) content(scene);
    });
    // The class names cross over: "Title" gets LobbyScene, which goes straight on to the game,
    // while "Lobby" gets SceneLobby.
    scenes.Register("Title",
                    [](engine::Scene& scene) { BuildControllerScene<LobbyScene>(scene, "LobbyScene"); });
    scenes.Register("Lobby",
                    [](engine::Scene& scene) { BuildControllerScene<SceneLobby>(scene, "SceneLobby"); });
}

}  // namespace core
