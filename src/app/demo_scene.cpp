/*
 * Builds the demo by laying a canvas panel over the engine's world demo, with a title, a progress
 * bar and a button. The bar is animated by a component on the panel that holds a handle to the
 * fill image and updates it each frame from engine time. The button finds the sound player through
 * the core services at the moment of a click.
 */
#include "app/demo_scene.h"

#include <cmath>

#include "core/platform/core_services.h"
#include "engine/audio/sound_player.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_building.h"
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
constexpr glm::vec2 CENTRE{0.5f, 0.5f};
constexpr float FILL_LOOP_SECONDS = 3.0f;

// Fills its bar from empty to full over and over, in game time.
class LoopingFill : public engine::Component {
public:
    engine::Handle<engine::UiImage> bar;

protected:
    // The handle yields null when there is no image to fill, and the frame is then skipped.
    void OnFrame() override {
        engine::UiImage* image = bar.Get();
        if (image == nullptr) return;
        // The remainder over the loop length gives a phase from 0 up to, but not including, 1: at
        // 7.5 seconds it is 1.5 / 3 = 0.5, and at 9 seconds it is back to 0.
        const double phase = std::fmod(GetEngine().Time(), FILL_LOOP_SECONDS) / FILL_LOOP_SECONDS;
        image->SetFillAmount(static_cast<float>(phase));
    }
};

// The demo's captions: bold, at their set size.
engine::LabelLook Caption(float fontSize, glm::vec4 color) {
    return {.fontSize = fontSize, .color = color, .bold = true, .shrinkToFit = false};
}

}  // namespace

void BuildDemoScene(engine::Scene& scene) {
    engine::BuildWorldDemoScene(scene);

    const glm::vec4 ink = engine::ColorFromHex("#3A3556");
    engine::Canvas& canvas = engine::CreateCanvas(scene, "DemoCanvas");
    engine::SceneObject& panel = engine::CreateUiObject(canvas.Object(), "DemoPanel", BOTTOM, {0.0f, 140.0f},
                                                        {900.0f, 430.0f}, BOTTOM);
    // The panel, track and fill are decoration and opt out of touches; the button's image below
    // keeps the default setting.
    engine::AddImage(panel, {.cornerRadius = 56.0f, .catchesTouches = false}).shadow.enabled = true;

    engine::AddLabel(panel, {"DemoTitle", CENTRE, {0.0f, 140.0f}, {800.0f, 100.0f}}, "velloway",
                     Caption(72.0f, ink));

    // The radius is half the 40-unit height, which makes the ends of the bar fully round.
    engine::UiImage& track = engine::AddImage(
        panel, {"DemoFillTrack", CENTRE, {0.0f, 30.0f}, {720.0f, 40.0f}},
        {.color = engine::ColorFromHex("#ECE6FF"), .cornerRadius = 20.0f, .catchesTouches = false});
    // The fill is a stretched child of the track, so it takes its size from there and repeats the
    // same corner radius.
    engine::UiImage& fill = engine::AddImage(
        engine::CreateStretchedUiObject(track.Object(), "DemoFill"),
        {.color = engine::ColorFromHex("#FF6B8B"), .cornerRadius = 20.0f, .catchesTouches = false});
    // SetFillAmount in LoopingFill relies on this method to make the bar grow sideways.
    fill.fillMethod = engine::FillMethod::Horizontal;
    panel.AddComponent<LoopingFill>().bar = engine::Handle<engine::UiImage>(fill);

    engine::UiImage& buttonImage =
        engine::AddImage(panel, {"DemoButton", CENTRE, {0.0f, -110.0f}, {460.0f, 130.0f}},
                         {.color = engine::ColorFromHex("#46D982"), .cornerRadius = 65.0f});
    // The button component sits on the image's own object, so the picture drawn is also the
    // graphic it targets.
    engine::SceneObject& button = buttonImage.Object();
    engine::UiButton& clickable = button.AddComponent<engine::UiButton>();
    clickable.targetGraphic = engine::Handle<engine::UiImage>(buttonImage);
    clickable.AddOnClick(clickable, [] {
        // The player is looked up per click and may be null, in which case the click is silent.
        if (const auto& player = core::Services().soundPlayer) player->Play("common_button_touch");
    });
    // At 440 by 120 the label's box stays inside the 460 by 130 button, leaving 10 units at each
    // side and 5 above and below.
    engine::AddLabel(button, {"DemoButtonLabel", CENTRE, {0.0f, 0.0f}, {440.0f, 120.0f}}, "TAP ME",
                     Caption(56.0f, glm::vec4(1.0f)));
}

}  // namespace app
