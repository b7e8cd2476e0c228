/*
 * Assembles the result popup in code: a verdict line, a white card holding a failed and a
 * completed panel, and a way out below. The builders run from the root downwards and store handles
 * to the parts in GameOverUI, which can then fill in texts and reach the panels. Button presses go
 * back to that same component. Both panels occupy the same card area, so they are meant to be seen
 * one at a time.
 */
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_building.h"
#include "engine/canvas/ui_button.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/canvas/ui_object.h"
#include "engine/render/color.h"
#include "engine/scene/scene_object.h"
#include "level/effect_looks.h"
#include "level/game_over_ui.h"
#include "level/level_content.h"
#include "level/money_ui.h"
#include "level/timer_ui.h"

namespace level {
namespace {

constexpr glm::vec2 CENTRE{0.5f, 0.5f};
const glm::vec4 kInk = engine::Rgba(0x3B2E5A);
// The lilac of the captions, dark enough to read on the white card and on its pale header chip.
const glm::vec4 kSoftInk = engine::Rgba(0x6B5B9A);

// An invisible container filling its parent, so a whole panel can be handled through one object.
// It copies the parent's layer, so the parent's must be set first.
engine::SceneObject& Group(engine::SceneObject& parent, const char* name) {
    engine::SceneObject& group = engine::CreateStretchedUiObject(parent, name);
    group.SetLayer(parent.Layer());
    return group;
}

// A big rounded button with a video mark: it plays a rewarded video when pressed.
engine::SceneObject& VideoButton(engine::SceneObject& parent, const char* name, glm::vec2 position,
                                 glm::vec4 color, glm::vec4 edge, const char* caption, float captionX) {
    // The idle pulse sits on a holder around the button rather than on the button itself. The
    // function returns the inner button, so callers reach the holder through Parent(). The joined
    // name is a temporary that lives until the call returns.
    engine::SceneObject& holder = Group(parent, (std::string(name) + "Holder").c_str());
    holder.AddComponent<UiIdleMotion>().pulseAmount = 0.035f;
    // A corner radius of 85 is half the 170 height, which rounds the ends into half circles.
    engine::UiImage& face = engine::AddImage(holder, {name, CENTRE, position, {660.0f, 170.0f}},
                                             {.color = color, .cornerRadius = 85.0f, .catchesTouches = true});
    face.border = 6.0f;
    face.borderColor = edge;
    face.shadow.enabled = true;
    face.shadow.offset = {0.0f, -12.0f};
    // Shadow and caption rim are both darkened from the edge colour, so a new button colour needs
    // only the face and edge arguments.
    face.shadow.color = glm::vec4(glm::vec3(edge) * 0.6f, 0.45f);
    engine::SceneObject& button = face.Object();
    // The video is what the popup offers; "No, Thanks" is the way out.
    button.AddComponent<engine::UiButton>().isDefault = true;
    engine::AddImage(button, {"VideoIcon", CENTRE, {-230.0f, 0.0f}, {104.0f, 104.0f}},
                     {.color = glm::vec4(1.0f), .sprite = "video", .catchesTouches = false});
    engine::UiLabel& label =
        engine::AddLabel(button, {"Caption", CENTRE, {captionX, 2.0f}, {360.0f, 110.0f}}, caption,
                         {.fontSize = 68.0f, .color = glm::vec4(1.0f), .bold = true});
    // White on the bright face alone reads at 2:1; a rim of the face's own colour, deepened,
    // carries the caption.
    label.outline = 5.0f;
    label.outlineColor = glm::vec4(glm::vec3(edge) * 0.5f, 1.0f);
    engine::SoftShadow(label, 4.0f, 0.22f);
    return button;
}

// The verdict above the card ("FAILED", "COMPLETED").
void BuildVerdict(engine::SceneObject& root, GameOverUI& popup) {
    // The text starts empty and is reached through evalText. Centred at 560 and 160 high, the line
    // begins at 480, 50 above the card's top edge at 430.
    engine::UiLabel& eval = engine::AddLabel(root, {"Eval", CENTRE, {0.0f, 560.0f}, {980.0f, 160.0f}}, "",
                                             {.fontSize = 118.0f, .color = glm::vec4(1.0f), .bold = true});
    eval.outline = 9.0f;
    eval.outlineColor = {0.08f, 0.02f, 0.14f, 1.0f};
    engine::SoftShadow(eval, 10.0f, 0.3f);
    popup.evalText = engine::Handle<engine::UiLabel>(eval);
}

// The white card with the level's name in its header chip; returns the card.
engine::SceneObject& BuildCard(engine::SceneObject& root, GameOverUI& popup) {
    // The card takes touches itself, so a tap on its blank parts does not fall through to whatever
    // is behind the popup.
    engine::UiImage& card =
        engine::AddImage(root, {"Card", CENTRE, {0.0f, -20.0f}, {860.0f, 900.0f}},
                         {.color = glm::vec4(1.0f), .cornerRadius = 64.0f, .catchesTouches = true});
    card.shadow.enabled = true;
    card.shadow.offset = {0.0f, -18.0f};
    card.shadow.softness = 48.0f;
    card.shadow.color = {0.15f, 0.05f, 0.3f, 0.35f};
    engine::SceneObject& cardObject = card.Object();
    // Header and title hang from the card's top edge at the same offset of -90, which keeps the
    // text inside the chip. Move them together.
    engine::AddImage(cardObject, {"Header", {0.5f, 1.0f}, {0.0f, -90.0f}, {700.0f, 96.0f}},
                     {.color = engine::Rgba(0xF1ECFB), .cornerRadius = 48.0f, .catchesTouches = false});
    popup.titleText = engine::Handle<engine::UiLabel>(
        engine::AddLabel(cardObject, {"Title", {0.5f, 1.0f}, {0.0f, -90.0f}, {640.0f, 90.0f}}, "LEVEL",
                         {.fontSize = 56.0f, .color = kSoftInk, .bold = true}));
    return cardObject;
}

// Failed: the countdown ring and the revive button.
void BuildFailPanel(engine::SceneObject& cardObject, const engine::SceneObject& root, GameOverUI& popup) {
    // The click handler captures a handle instead of a reference, so a press arriving after the
    // popup is gone finds null and does nothing.
    const engine::Handle<GameOverUI> self(popup);
    engine::SceneObject& fail = Group(cardObject, "Fail");
    popup.fail = fail.GetHandle();
    engine::SceneObject& timerObject =
        engine::CreateUiObject(fail, "Timer", CENTRE, {0.0f, 120.0f}, {340.0f, 340.0f});
    timerObject.SetLayer(root.Layer());
    auto& timer = timerObject.AddComponent<TimerUI>();
    // Built from back to front: pale disc, full track ring, coloured ring, then the number.
    engine::AddImage(timerObject, {"Disc", CENTRE, {0.0f, 0.0f}, {270.0f, 270.0f}},
                     {.color = engine::Rgba(0xFFF3F6), .cornerRadius = 135.0f, .catchesTouches = false});
    engine::AddImage(timerObject, {"Track", CENTRE, {0.0f, 0.0f}, {340.0f, 340.0f}},
                     {.color = engine::Rgba(0xF0EAFA), .sprite = "ring", .catchesTouches = false});
    engine::UiImage& ring =
        engine::AddImage(timerObject, {"Fill", CENTRE, {0.0f, 0.0f}, {340.0f, 340.0f}},
                         {.color = engine::Rgba(0xFF5C8A), .sprite = "ring", .catchesTouches = false});
    // The coloured ring is drawn as an arc of a full turn. The track has the same sprite and size,
    // so it shows wherever the arc has been cut away.
    ring.fillMethod = engine::FillMethod::Radial360;
    timer.fillImage = engine::Handle<engine::UiImage>(ring);
    engine::UiLabel& time = engine::AddLabel(timerObject, {"Time", CENTRE, {0.0f, 0.0f}, {240.0f, 200.0f}},
                                             "8", {.fontSize = 150.0f, .color = kInk, .bold = true});
    timer.timeText = engine::Handle<engine::UiLabel>(time);
    // The same ink the label was built with, so returning to the default colour restores its first
    // look.
    timer.defaultTextColor = kInk;
    timer.hilightedTextColor = engine::Rgba(0xFF3B5C);
    engine::AddLabel(fail, {"Question", CENTRE, {0.0f, -105.0f}, {700.0f, 80.0f}}, "CONTINUE?",
                     {.fontSize = 54.0f, .color = kSoftInk, .bold = true});
    engine::SceneObject& continueButton =
        VideoButton(fail, "ContinueButton", {0.0f, -265.0f}, engine::Rgba(0x2BD17E), engine::Rgba(0x1FA862),
                    "REVIVE", 50.0f);
    // VideoButton has just added the UiButton, so the lookup needs no null check.
    continueButton.GetComponent<engine::UiButton>()->AddOnClick(popup, [self] {
        if (GameOverUI* alive = self.Get()) alive->OnEventContinue();
    });
    // The popup keeps the holder, not the button, so whatever it does to continueBtn covers the
    // pulse and the face together.
    popup.continueBtn = continueButton.Parent()->GetHandle();
}

// Cleared: the jewels earned under turning rays, and the five-fold bonus.
void BuildCompletePanel(engine::SceneObject& cardObject, GameOverUI& popup) {
    const engine::Handle<GameOverUI> self(popup);
    engine::SceneObject& complete = Group(cardObject, "Complete");
    popup.complete = complete.GetHandle();
    engine::UiImage& rays =
        engine::AddImage(complete, {"Rays", CENTRE, {0.0f, 150.0f}, {560.0f, 560.0f}},
                         {.color = engine::Rgba(0xFFE07A, 0.75f), .sprite = "rays", .catchesTouches = false});
    // At 24 degrees a second a full turn takes 15 s. The jewel and the number are siblings of the
    // rays, not children, so they stay still.
    rays.Object().AddComponent<UiIdleMotion>().degreesPerSecond = 24.0f;
    engine::UiImage& jewel =
        engine::AddImage(complete, {"Jewel", CENTRE, {-125.0f, 120.0f}, {200.0f, 200.0f}},
                         {.color = engine::Rgba(0x4FE3FF), .sprite = "jewel", .catchesTouches = false});
    jewel.iconOutline = 5.0f;
    jewel.iconOutlineColor = {0.05f, 0.2f, 0.45f, 0.5f};
    // Left-aligned from x = 45, just right of the jewel, which ends at -25. Longer numbers grow
    // away from it instead of over it.
    engine::UiLabel& earned = engine::AddLabel(
        complete, {"RewardText", CENTRE, {175.0f, 120.0f}, {260.0f, 180.0f}}, "0",
        {.fontSize = 150.0f, .color = kInk, .bold = true, .alignment = engine::TextAlign::Left});
    popup.rewardText = engine::Handle<engine::UiLabel>(earned);
    engine::AddLabel(complete, {"Earned", CENTRE, {0.0f, -45.0f}, {700.0f, 70.0f}}, "JEWELS EARNED",
                     {.fontSize = 46.0f, .color = kSoftInk, .bold = true});
    // The caption moves to -70, against 50 on the revive button, to leave room for the bonus jewel
    // at 65 and the amount at 200.
    engine::SceneObject& rewardButton =
        VideoButton(complete, "RewardButton", {0.0f, -265.0f}, engine::Rgba(0xA064FF), engine::Rgba(0x7A3FE0),
                    "GET", -70.0f);
    engine::AddImage(rewardButton, {"BonusJewel", CENTRE, {65.0f, 0.0f}, {78.0f, 78.0f}},
                     {.color = engine::Rgba(0x7DF3FF), .sprite = "jewel", .catchesTouches = false});
    engine::UiLabel& bonus = engine::AddLabel(
        rewardButton, {"Amount", CENTRE, {200.0f, 2.0f}, {180.0f, 110.0f}}, "0",
        {.fontSize = 68.0f, .color = glm::vec4(1.0f), .bold = true, .alignment = engine::TextAlign::Left});
    bonus.outline = 5.0f;
    // Repeats the rim VideoButton gives its caption, using the edge colour passed above, so "GET"
    // and the amount look like one line. Change that colour in both places.
    bonus.outlineColor = glm::vec4(glm::vec3(engine::Rgba(0x7A3FE0)) * 0.5f, 1.0f);
    engine::SoftShadow(bonus, 4.0f, 0.22f);
    popup.rewardButtonText = engine::Handle<engine::UiLabel>(bonus);
    rewardButton.GetComponent<engine::UiButton>()->AddOnClick(popup, [self] {
        if (GameOverUI* alive = self.Get()) alive->OnEventReward();
    });
    // As with continueBtn, this is the pulsing holder around the button.
    popup.rewardBtn = rewardButton.Parent()->GetHandle();
}

// "No, Thanks" under the card, on the dimmed game.
void BuildCloseButton(engine::SceneObject& root, GameOverUI& popup) {
    const engine::Handle<GameOverUI> self(popup);
    // The face is fully transparent yet takes touches, which makes the whole 560 by 120 area
    // pressable and not just the letters. It spans -540 to -660, clear of the card's bottom edge
    // at -470.
    engine::UiImage& closeArea =
        engine::AddImage(root, {"CloseButton", CENTRE, {0.0f, -600.0f}, {560.0f, 120.0f}},
                         {.color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f), .catchesTouches = true});
    auto& closeButton = closeArea.Object().AddComponent<engine::UiButton>();
    // With no visible face there is nothing for a press effect to show on.
    closeButton.transition = engine::ButtonTransition::None;
    closeButton.AddOnClick(popup, [self] {
        if (GameOverUI* alive = self.Get()) alive->OnEventClose();
    });
    engine::UiLabel& closeLabel = engine::AddLabel(
        closeArea.Object(), {"Caption", CENTRE, {0.0f, 0.0f}, {560.0f, 110.0f}}, "No, Thanks",
        {.fontSize = 58.0f, .color = glm::vec4(1.0f, 1.0f, 1.0f, 0.92f), .bold = true});
    closeLabel.outline = 4.0f;
    closeLabel.outlineColor = {0.16f, 0.08f, 0.28f, 0.75f};
    engine::SoftShadow(closeLabel, 4.0f, 0.35f);
    popup.closeText = engine::Handle<engine::UiLabel>(closeLabel);
}

}  // namespace

// The order matters. The timer copies the root's layer, so that is set first; GameOverUI must
// exist before the builders store handles in it; and the card comes before the two panels that are
// placed inside it.
void BuildResultPopup(engine::SceneObject& root) {
    root.SetLayer(MoneyUI::ABOVE_POPUP_LAYER);
    root.AddComponent<engine::RectTransform>().SetStretch();
    auto& popup = root.AddComponent<GameOverUI>();
    popup.enableBackBlockingClose = true;

    BuildVerdict(root, popup);
    engine::SceneObject& card = BuildCard(root, popup);
    BuildFailPanel(card, root, popup);
    BuildCompletePanel(card, popup);
    BuildCloseButton(root, popup);
}

}  // namespace level
