#include "core/ui/overlays.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace core {

OverlayObjects BuildOverlays(engine::Scene& scene) {
    OverlayObjects built;

    engine::SceneObject& loadingObject = scene.CreateObject("SceneLoading");
    auto& loading = loadingObject.AddComponent<UISceneLoading>();
    auto& colorPanel = loadingObject.CreateChild("PanelColor").AddComponent<FadePanel>();
    loading.PanelsGroupChangeEffect.emplace_back(colorPanel);
    loading.ImageColorFade = engine::Handle<FadePanel>(colorPanel);
    built.sceneLoading = engine::Handle<UISceneLoading>(loading);

    engine::SceneObject& modalObject = scene.CreateObject("ModalLoading");
    auto& modal = modalObject.AddComponent<UIModalLoading>();
    modal.PanelObject = engine::Handle<FadePanel>(modalObject.CreateChild("Panel").AddComponent<FadePanel>());
    modalObject.SetActive(false);
    built.modalLoading = engine::Handle<UIModalLoading>(modal);

    engine::SceneObject& popupGroup = scene.CreateObject("PopupLayer");
    engine::SceneObject& blocker = popupGroup.CreateChild("BackBlocker");
    auto& trigger = blocker.AddComponent<BackBlocker>();
    built.popupGroup = popupGroup.GetHandle();
    built.backBlocker = blocker.GetHandle();
    built.backBlockerTrigger = engine::Handle<BackBlocker>(trigger);
    return built;
}

}  // namespace core
