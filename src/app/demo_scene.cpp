#include "app/demo_scene.h"

#include <cmath>

#include "core/platform/core_services.h"
#include "engine/audio/sound_player.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_button.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/canvas/ui_object.h"
#include "engine/engine.h"
#include "engine/render/color.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/world/world_demo_scene.h"

namespace app {
namespace {

constexpr glm::vec2 BOTTOM{0.5f, 0.0f};
constexpr float FILL_LOOP_SECONDS = 3.0f;

// Fills its bar from empty to full over and over, in game time.
class LoopingFill : public engine::Component {
public:
    engine::Handle<engine::UiImage> bar;

protected:
    void OnFrame() override {
        engine::UiImage* image = bar.Get();
        if (image == nullptr) return;
        const double phase = std::fmod(GetEngine().Time(), FILL_LOOP_SECONDS) / FILL_LOOP_SECONDS;
        image->SetFillAmount(static_cast<float>(phase));
    }
};

engine::UiLabel& AddLabel(engine::SceneObject& parent, const char* name, const char* text, float size,
                          glm::vec2 position, glm::vec2 box, glm::vec4 color) {
    engine::SceneObject& object = engine::CreateUiObject(parent, name, {0.5f, 0.5f}, position, box);
    engine::UiLabel& label = object.AddComponent<engine::UiLabel>();
    label.text = text;
    label.fontSize = size;
    label.bold = true;
    label.color = color;
    return label;
}

}  // namespace

void BuildDemoScene(engine::Scene& scene) {
    engine::BuildWorldDemoScene(scene);

    const glm::vec4 ink = engine::ColorFromHex("#3A3556");
    engine::Canvas& canvas = engine::CreateCanvas(scene, "DemoCanvas");
    engine::SceneObject& panel = engine::CreateUiObject(canvas.Object(), "DemoPanel", BOTTOM, {0.0f, 140.0f},
                                                        {900.0f, 430.0f}, BOTTOM);
    engine::UiImage& card = panel.AddComponent<engine::UiImage>();
    card.cornerRadius = 56.0f;
    card.raycastTarget = false;
    card.shadow.enabled = true;

    AddLabel(panel, "DemoTitle", "velloway", 72.0f, {0.0f, 140.0f}, {800.0f, 100.0f}, ink);

    engine::SceneObject& track =
        engine::CreateUiObject(panel, "DemoFillTrack", {0.5f, 0.5f}, {0.0f, 30.0f}, {720.0f, 40.0f});
    engine::UiImage& trackImage = track.AddComponent<engine::UiImage>();
    trackImage.color = engine::ColorFromHex("#ECE6FF");
    trackImage.cornerRadius = 20.0f;
    trackImage.raycastTarget = false;
    engine::SceneObject& fill = engine::CreateStretchedUiObject(track, "DemoFill");
    engine::UiImage& fillImage = fill.AddComponent<engine::UiImage>();
    fillImage.color = engine::ColorFromHex("#FF6B8B");
    fillImage.cornerRadius = 20.0f;
    fillImage.fillMethod = engine::FillMethod::Horizontal;
    fillImage.raycastTarget = false;
    panel.AddComponent<LoopingFill>().bar = engine::Handle<engine::UiImage>(fillImage);

    engine::SceneObject& button =
        engine::CreateUiObject(panel, "DemoButton", {0.5f, 0.5f}, {0.0f, -110.0f}, {460.0f, 130.0f});
    engine::UiImage& buttonImage = button.AddComponent<engine::UiImage>();
    buttonImage.color = engine::ColorFromHex("#46D982");
    buttonImage.cornerRadius = 65.0f;
    engine::UiButton& clickable = button.AddComponent<engine::UiButton>();
    clickable.targetGraphic = engine::Handle<engine::UiImage>(buttonImage);
    clickable.AddOnClick(clickable, [] {
        if (const auto& player = core::Services().soundPlayer) player->Play("common_button_touch");
    });
    AddLabel(button, "DemoButtonLabel", "TAP ME", 56.0f, {0.0f, 0.0f}, {440.0f, 120.0f}, glm::vec4(1.0f));
}

}  // namespace app
