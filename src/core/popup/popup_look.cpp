/*
 * Builds a message box as a tree of UI objects under a popup's root and animates it when shown.
 * BuildPopupBox lays out the card from the spec, with title and message placed down from the top
 * edge and stars and buttons up from the bottom, then hands the popup its labels and connects the
 * clicks to its virtual handlers. PopupAppear sits on the card but fades the canvas group on the
 * card's parent, so the card must stay a direct child of the root.
 */
#include "core/popup/popup_look.h"

#include <algorithm>

#include "core/popup/popup.h"
#include "engine/anim/tween_system.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_building.h"
#include "engine/canvas/ui_button.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/canvas/ui_object.h"
#include "engine/canvas/ui_tweens.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"

namespace core {
namespace {

using engine::SceneObject;
using engine::UiImage;
using engine::UiLabel;

// Anchors and pivots are fractions of a rectangle with y growing upwards, so TOP has y 1 and
// offsets down from it are negative.
constexpr glm::vec2 CENTER{0.5f, 0.5f};
constexpr glm::vec2 TOP{0.5f, 1.0f};
constexpr glm::vec2 BOTTOM{0.5f, 0.0f};
constexpr float CARD_RADIUS = 64.0f;
constexpr float BUTTON_HEIGHT = 136.0f;
constexpr float LIP_DEPTH = 10.0f;

// A pill with a darker lip under it; pressing squashes the whole button.
SceneObject& AddPill(SceneObject& parent, const PopupButtonLook& spec, glm::vec2 position, float width) {
    const std::string name = spec.objectName.empty() ? "Button" + spec.text : spec.objectName;
    SceneObject& button =
        engine::CreateUiObject(parent, name, BOTTOM, position, {width, BUTTON_HEIGHT + LIP_DEPTH}, BOTTOM);
    SceneObject& lip =
        engine::CreateUiObject(button, "Lip", BOTTOM, {0.0f, 0.0f}, {width, BUTTON_HEIGHT}, BOTTOM);
    engine::AddImage(lip, spec.lip, BUTTON_HEIGHT * 0.5f, true).raycastTarget = false;
    // The face is the same size as the lip but sits 10 higher, so a strip of the lip 10 high shows
    // beneath it. A corner radius of half the height, 68, rounds both ends fully.
    SceneObject& face =
        engine::CreateUiObject(button, "Face", BOTTOM, {0.0f, LIP_DEPTH}, {width, BUTTON_HEIGHT}, BOTTOM);
    UiImage& faceImage = engine::AddImage(face, spec.color, BUTTON_HEIGHT * 0.5f, true);
    SceneObject& text = engine::CreateStretchedUiObject(face, "Text", {24.0f, 0.0f}, {24.0f, 0.0f});
    UiLabel& label = engine::AddLabel(
        text, spec.text, {.fontSize = 52.0f, .color = spec.textColor, .bold = true, .shrinkToFit = false});
    label.shrinkToFit = true;
    label.minFontSize = 30.0f;
    auto& pill = button.AddComponent<engine::UiButton>();
    pill.targetGraphic = engine::Handle<UiImage>(faceImage);
    return button;
}

void AddBadge(SceneObject& card, const PopupBoxLook& spec) {
    SceneObject& badge = engine::CreateUiObject(card, "Badge", TOP, {0.0f, 0.0f}, {176.0f, 176.0f});
    // A radius of half the side turns a square into a circle: 88 for the ring and 72 for the disc,
    // which leaves a white rim (176 - 144) / 2 = 16 wide.
    UiImage& ring = engine::AddImage(badge, popup_colors::CARD, 88.0f, true);
    ring.raycastTarget = false;
    ring.shadow.enabled = true;
    ring.shadow.offset = {0.0f, -8.0f};
    ring.shadow.softness = 24.0f;
    ring.shadow.color = glm::vec4(0.1f, 0.05f, 0.2f, 0.22f);
    SceneObject& disc = engine::CreateUiObject(badge, "Disc", CENTER, {0.0f, 0.0f}, {144.0f, 144.0f});
    engine::AddImage(disc, spec.badgeColor, 72.0f, true).raycastTarget = false;
    SceneObject& icon = engine::CreateUiObject(disc, "Icon", CENTER, {0.0f, 0.0f}, {84.0f, 84.0f});
    UiImage& iconImage = icon.AddComponent<UiImage>();
    iconImage.sprite = spec.badgeIcon;
    iconImage.color = popup_colors::CARD;
    iconImage.preserveAspect = true;
    iconImage.raycastTarget = false;
}

void AddStars(SceneObject& card, float y) {
    constexpr float STAR = 96.0f;
    constexpr float GAP = 20.0f;
    for (int i = 0; i < 5; ++i) {
        // Steps of 116 around the middle star put the five at -232, -116, 0, 116 and 232.
        const float x = (static_cast<float>(i) - 2.0f) * (STAR + GAP);
        SceneObject& star =
            engine::CreateUiObject(card, "Star" + std::to_string(i), BOTTOM, {x, y}, {STAR, STAR});
        UiImage& image = star.AddComponent<UiImage>();
        image.sprite = "star";
        image.color = popup_colors::GOLD;
        image.iconOutline = 4.0f;
        image.iconOutlineColor = glm::vec4(0.902f, 0.561f, 0.110f, 0.55f);
        image.preserveAspect = true;
        image.raycastTarget = false;
    }
}

}  // namespace

void BuildPopupBox(SceneObject& root, PopupCommon& popup, const PopupBoxLook& spec) {
    if (root.GetComponent<engine::RectTransform>() == nullptr) root.AddComponent<engine::RectTransform>();
    engine::RectOf(root).SetStretch();
    root.AddComponent<engine::CanvasGroup>();

    SceneObject& card = engine::CreateUiObject(root, "Card", CENTER, {0.0f, 0.0f}, spec.cardSize);
    UiImage& cardImage = engine::AddImage(card, popup_colors::CARD, CARD_RADIUS, true);
    cardImage.shadow.enabled = true;
    cardImage.shadow.offset = {0.0f, -22.0f};
    cardImage.shadow.softness = 48.0f;
    cardImage.shadow.color = glm::vec4(0.1f, 0.05f, 0.2f, 0.38f);
    card.AddComponent<PopupAppear>();

    if (!spec.badgeIcon.empty()) AddBadge(card, spec);

    const float buttonsTop = 64.0f + BUTTON_HEIGHT + LIP_DEPTH;
    SceneObject& title =
        engine::CreateUiObject(card, "Title", TOP, {0.0f, -120.0f}, {spec.cardSize.x - 120.0f, 96.0f}, TOP);
    UiLabel& titleLabel =
        engine::AddLabel(title, spec.title,
                         {.fontSize = 68.0f, .color = popup_colors::INK, .bold = true, .shrinkToFit = false});
    titleLabel.shrinkToFit = true;
    titleLabel.minFontSize = 40.0f;

    const float starsHeight = spec.stars ? 140.0f : 0.0f;
    const float messageTop = 120.0f + 96.0f + 24.0f;
    // What is left between the title block and the lower rows: on a 700-high card 700 - 240 - 210
    // - 40 = 210. With stars it would be 70, so the floor of 80 applies and takes 10 of the 40
    // kept spare.
    const float messageHeight =
        std::max(80.0f, spec.cardSize.y - messageTop - buttonsTop - starsHeight - 40.0f);
    SceneObject& message = engine::CreateUiObject(card, "Message", TOP, {0.0f, -messageTop},
                                                  {spec.cardSize.x - 140.0f, messageHeight}, TOP);
    UiLabel& messageLabel = engine::AddLabel(
        message, spec.message,
        {.fontSize = 44.0f, .color = popup_colors::INK_SOFT, .bold = false, .shrinkToFit = false});
    messageLabel.wrap = true;
    messageLabel.shrinkToFit = true;
    messageLabel.minFontSize = 28.0f;
    messageLabel.lineSpacing = 1.15f;

    if (spec.stars) AddStars(card, buttonsTop + 40.0f + 48.0f);

    const std::size_t count = spec.buttons.size();
    const float gap = 32.0f;
    const float rowWidth = spec.cardSize.x - 112.0f;
    // Two buttons on an 880-wide card share 768 less one gap, 368 each, centred at -200 and 200. A
    // single one is capped at 560 and centred. The count > 1 test also keeps an empty list away
    // from count - 1, which would wrap, and from a division by zero.
    const float width = count > 1
                            ? (rowWidth - gap * static_cast<float>(count - 1)) / static_cast<float>(count)
                            : std::min(rowWidth, 560.0f);
    for (std::size_t i = 0; i < count; ++i) {
        const PopupButtonLook& button = spec.buttons[i];
        const float x =
            count > 1 ? -rowWidth * 0.5f + width * 0.5f + static_cast<float>(i) * (width + gap) : 0.0f;
        SceneObject& pill = AddPill(card, button, {x, 64.0f}, width);
        auto* clickable = pill.GetComponent<engine::UiButton>();
        clickable->isDefault = button.role == PopupButtonRole::OK;
        if (button.role == PopupButtonRole::OK) {
            clickable->AddOnClick(popup, [&popup] { popup.OnEventOK(); });
        } else {
            clickable->AddOnClick(popup, [&popup] { popup.OnEventNegative(); });
        }
        // Only the last button's label is handed to the popup, so a button text passed to SetText
        // later replaces that of the rightmost pill. With no buttons TextButton is left as it was.
        if (i + 1 == count) {
            popup.TextButton = button.text;
            if (auto* text = pill.GetComponentInChildren<UiLabel>(true))
                popup.labelButton = engine::Handle<UiLabel>(*text);
        }
    }

    // Anchor and pivot are both the top right corner, so the offset of -28 keeps the button's
    // edges 28 inside the card.
    SceneObject& close =
        engine::CreateUiObject(card, "Close", {1.0f, 1.0f}, {-28.0f, -28.0f}, {88.0f, 88.0f}, {1.0f, 1.0f});
    engine::AddImage(close, popup_colors::GREY, 44.0f, true);
    SceneObject& cross = engine::CreateUiObject(close, "Cross", CENTER, {0.0f, 0.0f}, {40.0f, 40.0f});
    UiImage& crossImage = cross.AddComponent<UiImage>();
    crossImage.sprite = "close";
    crossImage.color = popup_colors::INK_SOFT;
    crossImage.preserveAspect = true;
    crossImage.raycastTarget = false;
    close.AddComponent<engine::UiButton>().AddOnClick(popup, [&popup] { popup.OnEventClose(); });

    // The labels got these texts when created; storing them lets a later SetText leave one out and
    // keep it. OnTextsChanged is not called here, so the language font comes with the first
    // SetText.
    popup.TextTitle = spec.title;
    popup.TextMessage = spec.message;
    popup.labelTitle = engine::Handle<UiLabel>(titleLabel);
    popup.labelMessage = engine::Handle<UiLabel>(messageLabel);
}

void PopupAppear::OnActivated() {
    engine::TweenSystem& tweens = GetEngine().Tweens();
    engine::Transform& card = GetTransform();
    // The starting values are set on each activation, so a popup that was deactivated and is shown
    // again pops from the beginning.
    card.SetLocalScale(glm::vec3(0.86f));
    tweens.Scale(card, glm::vec3(1.0f), DURATION).SetEase(engine::Ease::OutBack).SetIgnoreTimeScale();
    if (engine::SceneObject* root = Object().Parent()) {
        if (auto* group = root->GetComponent<engine::CanvasGroup>()) {
            group->SetAlpha(0.0f);
            // The fade takes 0.168 s of the 0.28 s, so the popup is opaque before the card
            // settles. Ignoring the time scale keeps both tweens running while game time is
            // stopped.
            engine::TweenAlpha(*group, 1.0f, DURATION * 0.6f).SetIgnoreTimeScale();
        }
    }
}

}  // namespace core
