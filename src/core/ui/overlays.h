#pragma once

#include <functional>

#include "core/popup/popup_manager.h"
#include "core/ui/ui_modal_loading.h"
#include "core/ui/ui_scene_loading.h"

namespace engine {
class Scene;
}

namespace core {

// The parts of the first scene that the scene loader, the UI manager and the popup manager are
// handed: the loading screen, the wait overlay and the popup layer with its back blocker.
struct OverlayObjects {
    engine::Handle<UISceneLoading> sceneLoading;
    engine::Handle<UIModalLoading> modalLoading;
    engine::Handle<engine::SceneObject> popupGroup;
    engine::Handle<engine::SceneObject> backBlocker;
    engine::Handle<BackBlocker> backBlockerTrigger;
    std::function<void()> refreshPopupLayout;
};

OverlayObjects BuildOverlays(engine::Scene& scene);

}  // namespace core
