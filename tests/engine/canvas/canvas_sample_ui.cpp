/*
 * Builds a fixed sample screen out of canvas objects: a HUD on one canvas and a reward popup on a
 * second one sorted above it. BuildSampleUi creates both canvases and hands their root objects to
 * BuildHud and BuildPopup, which style what they make through the small helpers above them.
 * Siblings are made back to front, since later ones are drawn over earlier ones. Positions are
 * offsets from an anchor point on the parent, with y running upwards. Pixel checks read fixed
 * points of the result, so moving an element can break them.
 */
#include "canvas_sample_ui.h"

#include <string>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_button.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/canvas/ui_object.h"
#include "engine/render/color.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_element.h"

using namespace engine;

namespace canvas_test {

namespace {

// A radius of half the shorter side gives a pill or a circle: 48 on the 300 x 96 jewel counter, 52
// on the 104 x 104 pause button. When such a size changes, the radius has to change with it.
UiImage& Image(SceneObject& object, glm::vec4 color, float radius = 0.0f) {
    UiImage& image = object.AddComponent<UiImage>();
    image.color = color;
    image.cornerRadius = radius;
    return image;
}

UiLabel& Label(SceneObject& object, std::string text, float size, glm::vec4 color, bool bold = true) {
    UiLabel& label = object.AddComponent<UiLabel>();
    label.text = std::move(text);
    label.fontSize = size;
    label.color = color;
    label.bold = bold;
    return label;
}

// Callers choose the alpha but share the tint. The negative y offsets they pass drop the shadow
// below the image.
void Shadow(UiImage& image, float softness, glm::vec2 offset, float alpha) {
    image.shadow.enabled = true;
    image.shadow.softness = softness;
    image.shadow.offset = offset;
    image.shadow.color = {0.16f, 0.1f, 0.3f, alpha};
}

// Returns the object rather than its image, so a caller that adjusts the image afterwards fetches
// it with GetComponent, as the rays and the big jewel do.
SceneObject& Icon(SceneObject& parent, const char* name, const char* sprite, glm::vec2 anchor,
                  glm::vec2 position, float size, glm::vec4 color) {
    SceneObject& object = CreateUiObject(parent, name, anchor, position, {size, size});
    UiImage& image = object.AddComponent<UiImage>();
    image.sprite = sprite;
    image.color = color;
    // Icons stay out of hit testing, so a tap on the bars of the pause button lands on the
    // button's own image beneath.
    image.raycastTarget = false;
    return object;
}

void BuildHud(SceneObject& root) {
    const glm::vec4 white{1.0f};
    // The jewel counter: a white pill at the top left.
    SceneObject& jewels = CreateUiObject(root, "JewelCounter", {0, 1}, {40, -150}, {300, 96}, {0, 0.5f});
    Shadow(Image(jewels, white, 48), 18, {0, -6}, 0.22f);
    Icon(jewels, "Jewel", "jewel", {0, 0.5f}, {54, 0}, 86, ColorFromHex("#35C8F0"));
    SceneObject& count = CreateUiObject(jewels, "Count", {0, 0}, {0, 0}, {0, 0});
    // Replaces the zero placeholders passed above. Insets of 100 and 24 leave the text 100 to 276
    // of the pill's 300 units, clear of the icon, which covers 11 to 97.
    RectOf(count).SetStretch({100, 0}, {24, 0});
    Label(count, "1,250", 52, ColorFromHex("#3A2E5C")).alignment = TextAlign::Center;

    // The pause button: a round white button at the top right.
    SceneObject& pause = CreateUiObject(root, "Pause", {1, 1}, {-90, -150}, {104, 104});
    UiImage& pauseImage = Image(pause, white, 52);
    Shadow(pauseImage, 18, {0, -6}, 0.22f);
    pause.AddComponent<UiButton>();
    Icon(pause, "Bars", "pause", {0.5f, 0.5f}, {0, 0}, 52, ColorFromHex("#3A2E5C"));

    // Level progress: a bar under a caption, centred at the top.
    SceneObject& level = CreateUiObject(root, "Level", {0.5f, 1}, {0, -150}, {420, 130});
    SceneObject& caption = CreateUiObject(level, "Caption", {0.5f, 1}, {0, -24}, {420, 56});
    UiLabel& levelText = Label(caption, "LEVEL 12", 44, white);
    levelText.outline = 3.0f;
    levelText.outlineColor = ColorFromHex("#5B3FA8");
    levelText.shadowOffset = {0, -4};
    levelText.shadowColor = {0.2f, 0.1f, 0.4f, 0.4f};
    SceneObject& track = CreateUiObject(level, "Track", {0.5f, 0}, {0, 30}, {400, 36});
    Image(track, {1, 1, 1, 0.55f}, 18).border = 0.0f;
    SceneObject& fill = CreateStretchedUiObject(track, "Fill", {5, 5}, {5, 5});
    // Insets of 5 turn the 400 x 36 track into a 390 x 26 bar, so 13 is again half the height.
    UiImage& bar = Image(fill, ColorFromHex("#FF6B8B"), 13);
    bar.fillMethod = FillMethod::Horizontal;
    bar.SetFillAmount(0.64f);

    // A hint at the bottom of the screen.
    SceneObject& hint = CreateUiObject(root, "Hint", {0.5f, 0}, {0, 260}, {900, 90});
    // At 1080 x 1920 this box spans y 215 to 305. The screen test samples (540, 200), just below
    // it, to see the world darken, so the hint must not grow down over that point.
    UiLabel& hintText = Label(hint, "Swipe to steer", 54, white);
    hintText.outline = 4.0f;
    hintText.outlineColor = ColorFromHex("#7B5CD6");
    hintText.shadowOffset = {0, -5};
    hintText.shadowColor = {0.2f, 0.1f, 0.4f, 0.35f};
}

SceneObject& BuildPopup(SceneObject& root) {
    const glm::vec4 white{1.0f};
    const glm::vec4 ink = ColorFromHex("#3A2E5C");
    SceneObject& popup = CreateStretchedUiObject(root, "RewardPopup");
    // Puts the popup after the blur pass: what lies on lower layers is blurred, while the popup
    // itself stays sharp.
    popup.SetLayer(ABOVE_POPUP_BACKDROP_LAYER);
    popup.AddComponent<CanvasGroup>();

    SceneObject& backdrop = CreateStretchedUiObject(popup, "Backdrop");
    UiImage& dim = Image(backdrop, {0.62f, 0.6f, 0.7f, 1.0f});
    // The colour darkens what shows through. The blur pass runs only while a BackdropBlurRequest
    // is held, which is left to the caller.
    dim.showsBackdrop = true;

    SceneObject& panel = CreateUiObject(popup, "Panel", {0.5f, 0.5f}, {0, 20}, {860, 1000});
    // The screen test expects white 300 right of and 150 below the panel's centre. That point lies
    // between the amount, which ends 115 below the centre, and the claim button, which starts 175
    // below it.
    Shadow(Image(panel, white, 56), 48, {0, -18}, 0.35f);

    // The title ribbon across the top of the panel.
    SceneObject& ribbon = CreateUiObject(panel, "Ribbon", {0.5f, 1}, {0, 0}, {700, 130});
    // Centred on the panel's top edge, so 65 of its 130 units stand above the panel.
    UiImage& ribbonImage = Image(ribbon, ColorFromHex("#8A5CF6"), 65);
    Shadow(ribbonImage, 16, {0, -8}, 0.25f);
    UiLabel& title = Label(ribbon, "DOUBLE REWARD!", 60, white);
    title.shadowOffset = {0, -4};
    title.shadowColor = {0.25f, 0.1f, 0.5f, 0.5f};

    // Rays behind a big jewel, then the amount.
    SceneObject& rays = Icon(panel, "Rays", "rays", {0.5f, 0.5f}, {0, 120}, 560, ColorFromHex("#FFD95A"));
    rays.GetComponent<UiImage>()->color.a = 0.75f;
    Icon(panel, "Jewel", "jewel", {0.5f, 0.5f}, {0, 130}, 250, ColorFromHex("#35C8F0"))
        .GetComponent<UiImage>()
        ->iconOutline = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // Gives x of -110, 0 and 110. The middle star is also larger and 30 units higher, which
        // makes a shallow arch.
        const float x = (static_cast<float>(i) - 1.0f) * 110.0f;
        const float y = i == 1 ? 330.0f : 300.0f;
        Icon(panel, "Star", "star", {0.5f, 0.5f}, {x, y}, i == 1 ? 96.0f : 76.0f, ColorFromHex("#FFC83D"));
    }
    SceneObject& amount = CreateUiObject(panel, "Amount", {0.5f, 0.5f}, {0, -60}, {600, 110});
    UiLabel& amountText = Label(amount, "+150", 96, ink);
    amountText.shadowOffset = {0, -5};
    amountText.shadowColor = {0.2f, 0.1f, 0.4f, 0.18f};

    // Watch a video for double: a green pill button with the video icon.
    SceneObject& claim = CreateUiObject(panel, "ClaimDouble", {0.5f, 0}, {0, 250}, {600, 150});
    UiImage& claimImage = Image(claim, ColorFromHex("#3CCB7F"), 75);
    Shadow(claimImage, 20, {0, -10}, 0.3f);
    claimImage.border = 0.0f;
    claim.AddComponent<UiButton>();
    Icon(claim, "Video", "video", {0, 0.5f}, {100, 4}, 92, white);
    SceneObject& claimLabel = CreateUiObject(claim, "Label", {0, 0}, {0, 0}, {0, 0});
    RectOf(claimLabel).SetStretch({170, 0}, {40, 0});
    UiLabel& claimText = Label(claimLabel, "CLAIM x2", 64, white);
    claimText.shadowOffset = {0, -4};
    claimText.shadowColor = {0.05f, 0.35f, 0.2f, 0.45f};

    SceneObject& skip = CreateUiObject(panel, "NoThanks", {0.5f, 0}, {0, 100}, {400, 80});
    Label(skip, "No, thanks", 44, {ink.r, ink.g, ink.b, 0.55f}, false);
    skip.AddComponent<UiButton>().transition = ButtonTransition::None;

    // The close button on the panel's corner.
    SceneObject& close = CreateUiObject(panel, "Close", {1, 1}, {-20, -20}, {110, 110});
    // The centre is 20 units inside the corner and the radius is 55, so the button overhangs the
    // panel by 35 units at the top and on the right.
    UiImage& closeImage = Image(close, ColorFromHex("#FF6B8B"), 55);
    closeImage.border = 8.0f;
    closeImage.borderColor = white;
    Shadow(closeImage, 14, {0, -6}, 0.3f);
    close.AddComponent<UiButton>();
    Icon(close, "Cross", "close", {0.5f, 0.5f}, {0, 0}, 48, white);
    return popup;
}

}  // namespace

// The popup is left active, so a caller that wants the HUD alone switches it off. The returned
// pointers own nothing and must not outlive the engine's objects.
SampleUi BuildSampleUi(Engine& engine) {
    SampleUi ui;
    ui.hud = &CreateCanvas(engine, "InGameCanvas", 0);
    BuildHud(ui.hud->Object());
    ui.popups = &CreateCanvas(engine, "PopupCanvas", 10);
    ui.popup = &BuildPopup(ui.popups->Object());
    return ui;
}

}  // namespace canvas_test
