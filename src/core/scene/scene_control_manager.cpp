#include "core/scene/scene_control_manager.h"

#include "core/platform/core_services.h"
#include "core/popup/popup_manager.h"
#include "core/sound/game_sound.h"
#include "core/ui/ui_scene_loading.h"
#include "engine/scene/object_pool.h"

namespace core {

namespace {

bool HasUiInput() {
    const core::UiInputCalls& input = core::Services().uiInput;
    return input.isPresent && input.setEnabled && input.isPresent();
}

}  // namespace

void SceneControlManager::LoadScene(SceneType newSceneType, SceneChangeEffect sceneChangeEffect,
                                    glm::vec4 fadeColor) {
    if (HasUiInput()) {
        MainEventSystem = true;
        core::Services().uiInput.setEnabled(false);
    }
    OldScene = CurrentScene;
    OldSceneType = CurrentSceneType;
    const engine::SequenceHandle change =
        StartSequence(LoadSceneAsync(newSceneType, sceneChangeEffect, fadeColor));
    // A loader whose object is inactive cannot run the change; the touch input it switched off
    // would otherwise stay off for good.
    if (!change.IsSet() && MainEventSystem && HasUiInput()) core::Services().uiInput.setEnabled(true);
}

engine::Sequence SceneControlManager::LoadSceneAsync(SceneType newSceneType,
                                                     SceneChangeEffect sceneChangeEffect,
                                                     glm::vec4 fadeColor) {
    IsLoadingScene = true;
    const bool fade = sceneChangeEffect != SceneChangeEffect::None;

    // Leaving "FirstLoad" is part of the start-up chain: nothing is open yet and nothing fades.
    if (CurrentSceneType != SceneType::FirstLoad) {
        if (PopupManager* popups = PopupManager::Existing()) popups->CloseAllPopup(false);
        if (fadeColor == glm::vec4(0.0f)) fadeColor.a = 1.0f;
        UISceneLoading* loading = fade ? sceneChangeLoading.Get() : nullptr;
        if (loading == nullptr) {
            // A fade asked for without a loading screen goes on as a plain change.
            co_await engine::NextFrame();
        } else {
            loading->FadeIn(newSceneType, sceneChangeEffect, {}, fadeColor);
            while ((loading = sceneChangeLoading.Get()) != nullptr &&
                   loading->CurFadeState == FadeState::FadeIn) {
                co_await engine::NextFrame();
            }
            co_await engine::NextFrame();
        }
        if (SceneClass* old = OldScene.Get()) old->OnSceneHideStart();
    }

    if (SceneClass* old = OldScene.Get()) {
        old->OnSceneHideEnd();
        if (old->DontDestroyAtSceneChange) {
            old->Object().SetActive(false);
        } else {
            dicAllSceneClass.erase(OldSceneType);
            old->Object().Destroy();
            OldScene.Reset();
        }
    }
    if (fade) co_await engine::NextFrame();

    if (const auto& release = core::Services().releaseUnusedAssets) release();

    if (const auto kept = dicAllSceneClass.find(newSceneType); kept != dicAllSceneClass.end()) {
        CurrentScene = kept->second;
        CurrentSceneType = newSceneType;
        if (SceneClass* controller = CurrentScene.Get()) controller->Object().SetActive(true);
        co_await engine::NextFrame();
    } else {
        co_await LoadByType(newSceneType);
    }

    if (SceneClass* controller = CurrentScene.Get()) {
        dicAllSceneClass.try_emplace(newSceneType, CurrentScene);
        CurrentSceneType = newSceneType;
        engine::SequenceHandle show = controller->StartSequence(controller->OnSceneShow());
        co_await show;
    }

    if (fade) {
        if (UISceneLoading* loading = sceneChangeLoading.Get()) {
            loading->FadeOut({});
            while ((loading = sceneChangeLoading.Get()) != nullptr &&
                   loading->CurFadeState == FadeState::FadeOut) {
                co_await engine::NextFrame();
            }
        }
    }

    if (MainEventSystem && HasUiInput()) core::Services().uiInput.setEnabled(true);
    IsLoadingScene = false;
}

engine::Sequence SceneControlManager::LoadByType(SceneType newSceneType) {
    engine::SceneManager& scenes = GetEngine().Scenes();
    switch (newSceneType) {
        case SceneType::FirstLoad:
            co_await scenes.Load(SceneNameOf(newSceneType), engine::LoadMode::Async);
            break;
        case SceneType::Title:
            // Requested without waiting for it, as the engine's immediate load.
            scenes.Load(SceneNameOf(newSceneType), engine::LoadMode::Immediate);
            break;
        case SceneType::Lobby:
            GameSound::StopAllEffects();
            co_await scenes.Load(SceneNameOf(newSceneType), engine::LoadMode::Async);
            break;
        case SceneType::Game:
            // Every attempt starts from fresh scene objects and a pool with everything taken back.
            GetEngine().Pool().DespawnAll();
            // Any "Game" still loaded goes first, not only when it was the scene in front: a way
            // back to it through another scene must not leave two tracks and two runners.
            scenes.Unload(SceneNameOf(SceneType::Game));
            co_await scenes.Load(SceneNameOf(newSceneType), engine::LoadMode::Async);
            break;
        case SceneType::None:
        case SceneType::FirstLoadTemplate:
            break;
    }
    co_await engine::NextFrame();
}

}  // namespace core
