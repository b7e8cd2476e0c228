#pragma once

#include <map>

#include <glm/vec4.hpp>

#include "core/scene/scene_class.h"
#include "core/scene/scene_type.h"
#include "core/singleton/mono_singleton.h"

namespace core {

class UISceneLoading;

// Runs every scene change as one timed sequence: UI input off, popups closed, optional fade in, the
// outgoing controller hidden and destroyed (or deactivated), unused assets released, the new scene
// loaded (or a kept one re-activated), its controller shown, fade out, input back on. A second
// request while one runs is not refused; both sequences then share these fields.
class SceneControlManager : public MonoSingleton<SceneControlManager> {
public:
    // Controller of the scene in front; each controller sets it when created.
    engine::Handle<SceneClass> CurrentScene;
    SceneType CurrentSceneType = SceneType::None;
    // Controllers of scenes shown and not destroyed.
    std::map<SceneType, engine::Handle<SceneClass>> dicAllSceneClass;
    bool IsLoadingScene = false;
    // Whether a UI input dispatcher was switched off by the latest change (the dispatcher itself is
    // asked for again when it is switched back on, never kept).
    bool MainEventSystem = false;
    engine::Handle<SceneClass> OldScene;
    SceneType OldSceneType = SceneType::None;
    // The loading screen, set by the scene that holds the manager; may be absent.
    engine::Handle<UISceneLoading> sceneChangeLoading;

    // Starts a change and returns at once. The fully transparent black every caller passes becomes
    // opaque black; it matters only with a fade.
    void LoadScene(SceneType newSceneType, SceneChangeEffect sceneChangeEffect = SceneChangeEffect::None,
                   glm::vec4 fadeColor = glm::vec4(0.0f));

private:
    engine::Sequence LoadSceneAsync(SceneType newSceneType, SceneChangeEffect sceneChangeEffect,
                                    glm::vec4 fadeColor);
    engine::Sequence LoadByType(SceneType newSceneType);
};

}  // namespace core
