/*
 * Builds the three overlay canvases in one scene: the popup layer, the modal wait overlay and the
 * scene loading screen, with sort orders 50, 90 and 100. Each builder creates its objects, wires
 * the controlling component to the panels it drives, and stores handles in the shared
 * OverlayObjects. No builder reads what another stored. Two small components add behaviour of
 * their own: one holds a blur request while active, the other turns the ring.
 */
#include "core/ui/overlays.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/ui_context.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace core {
namespace {

constexpr int UI_LAYER = 5;
constexpr glm::vec2 CENTER{0.5f, 0.5f};

// Keeps the backdrop blur on while the popups' back blocker shows.
class BackdropBlurWhileActive : public engine::Component {
public:
    // The request lives as long as the object is active; Reset on deactivation gives it up, so the
    // two hooks must stay paired.
    void OnActivated() override { request_ = engine::BackdropBlurRequest(GetEngine()); }
    void OnDeactivated() override { request_.Reset(); }

private:
    engine::BackdropBlurRequest request_;
};

// Turns its object steadily, on unscaled time: the wait overlay's ring.
class Spinner : public engine::Component {
public:
    void OnFrame() override {
        // One full turn per second: a frame of 0.25 seconds takes 90 degrees off the angle.
        // Unscaled time keeps the ring turning while game time is slowed or stopped.
        angle_ -= 360.0f * GetEngine().UnscaledDeltaTime();
        GetTransform().SetLocalEulerAngles({0.0f, 0.0f, angle_});
    }

private:
    float angle_ = 0.0f;
};

// Shared start of the three overlays, so that each root lands on the same layer.
engine::SceneObject& CanvasRoot(engine::Scene& scene, std::string name, int sortOrder) {
    engine::Canvas& canvas = engine::CreateCanvas(scene, std::move(name), sortOrder);
    canvas.Object().SetLayer(UI_LAYER);
    return canvas.Object();
}

void BuildSceneLoading(engine::Scene& scene, OverlayObjects& built) {
    engine::SceneObject& root = CanvasRoot(scene, "SceneLoading", 100);
    auto& loading = root.AddComponent<UISceneLoading>();
    engine::SceneObject& colorPanel = engine::CreateStretchedUiObject(root, "PanelColor");
    // The image goes on before the FadePanel, whose OnCreated writes tint and opacity to the
    // components it finds at that moment. With no canvas group here, the opacity goes into the
    // image's alpha.
    colorPanel.AddComponent<engine::UiImage>();
    auto& panel = colorPanel.AddComponent<FadePanel>();
    // The position in this list is the SceneChangeEffect value, so the colour panel has to stay
    // first, at index 0 for Color.
    loading.PanelsGroupChangeEffect.emplace_back(panel);
    loading.ImageColorFade = engine::Handle<FadePanel>(panel);
    built.sceneLoading = engine::Handle<UISceneLoading>(loading);
}

void BuildModalLoading(engine::Scene& scene, OverlayObjects& built) {
    engine::SceneObject& root = CanvasRoot(scene, "ModalLoading", 90);
    auto& modal = root.AddComponent<UIModalLoading>();
    engine::SceneObject& panelObject = engine::CreateStretchedUiObject(root, "Panel");
    // The canvas group makes the box and ring fade along with the panel, and leaves the tint's own
    // alpha of 0.45 untouched by the fade.
    panelObject.AddComponent<engine::CanvasGroup>();
    panelObject.AddComponent<engine::UiImage>();
    auto& panel = panelObject.AddComponent<FadePanel>();
    panel.SetColor({0.086f, 0.059f, 0.18f, 0.45f});
    modal.PanelObject = engine::Handle<FadePanel>(panel);

    engine::SceneObject& box =
        engine::CreateUiObject(panelObject, "Box", CENTER, {0.0f, 0.0f}, {240.0f, 240.0f});
    auto& boxImage = box.AddComponent<engine::UiImage>();
    boxImage.cornerRadius = 56.0f;
    boxImage.shadow.enabled = true;
    boxImage.shadow.color = glm::vec4(0.1f, 0.05f, 0.2f, 0.3f);
    engine::SceneObject& ring = engine::CreateUiObject(box, "Ring", CENTER, {0.0f, 0.0f}, {128.0f, 128.0f});
    auto& ringImage = ring.AddComponent<engine::UiImage>();
    // The fill is fully transparent and the 64 radius is half the 128 size, so what shows is a
    // round border 16 wide. The radial fill of 0.72 leaves an arc of about 259 degrees, whose gap
    // makes the turning visible.
    ringImage.color = glm::vec4(0.0f);
    ringImage.cornerRadius = 64.0f;
    ringImage.border = 16.0f;
    ringImage.borderColor = {1.0f, 0.42f, 0.545f, 1.0f};
    ringImage.fillMethod = engine::FillMethod::Radial360;
    ringImage.SetFillAmount(0.72f);
    ringImage.raycastTarget = false;
    ring.AddComponent<Spinner>();
    // The overlay starts hidden; its handle is still stored below so that it can be shown later.
    root.SetActive(false);
    built.modalLoading = engine::Handle<UIModalLoading>(modal);
}

void BuildPopupLayer(engine::Scene& scene, OverlayObjects& built) {
    engine::SceneObject& root = CanvasRoot(scene, "PopupCanvas", 50);
    engine::SceneObject& group = engine::CreateStretchedUiObject(root, "PopupGroup");
    engine::SceneObject& blocker = engine::CreateStretchedUiObject(group, "BackBlocker");
    auto& dim = blocker.AddComponent<engine::UiImage>();
    dim.color = {0.16f, 0.1f, 0.3f, 0.35f};
    dim.showsBackdrop = true;
    // Sits on the blocker itself, so the blur follows that object's active state without further
    // calls.
    blocker.AddComponent<BackdropBlurWhileActive>();
    built.backBlockerTrigger = engine::Handle<BackBlocker>(blocker.AddComponent<BackBlocker>());
    built.popupGroup = group.GetHandle();
    built.backBlocker = blocker.GetHandle();
}

}  // namespace

OverlayObjects BuildOverlays(engine::Scene& scene) {
    OverlayObjects built;
    BuildPopupLayer(scene, built);
    BuildModalLoading(scene, built);
    BuildSceneLoading(scene, built);
    return built;
}

}  // namespace core
