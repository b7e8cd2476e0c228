/*
 * Registers build functions for popup templates under names derived from the popup type, so the
 * popup list can lead from a type to something the engine can instantiate. Registration only
 * stores a function and its look; the objects are built when a template's function runs on a fresh
 * root. The button helpers fill in the looks, RegisterBox ties a look to a popup component, and
 * each registration first checks that the name is still free. The list template stores names only,
 * so it does not depend on the order in which the popups are registered.
 */
#include "core/popup/popup_templates.h"

#include "core/popup/popup.h"
#include "core/popup/popup_list.h"
#include "core/popup/popup_look.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_building.h"
#include "engine/canvas/ui_button.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/canvas/ui_object.h"
#include "engine/render/color.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template_registry.h"

namespace core {
namespace {

namespace colors = popup_colors;

// White reads at under 3:1 on the bright faces; a deep ink at over 5:1.
PopupButtonLook Primary(std::string text, glm::vec4 color, glm::vec4 lip) {
    // The text colour is picked from the two candidates against the face colour, so a new face
    // colour needs no matching text colour here. The last field, the object name, stays empty
    // unless Named fills it.
    return {std::move(text),
            PopupButtonRole::OK,
            color,
            lip,
            engine::ReadableOn(color, colors::CARD, colors::BUTTON_INK),
            {}};
}

PopupButtonLook Secondary(std::string text) {
    return {std::move(text), PopupButtonRole::Negative, colors::GREY, colors::GREY_LIP, colors::INK, {}};
}

// A button the bot and the tests find by name.
PopupButtonLook Named(PopupButtonLook button, std::string objectName) {
    // The button is taken by value, so a look from Primary or Secondary can be passed straight in
    // and comes back with just the name changed.
    button.objectName = std::move(objectName);
    return button;
}

// T is the popup component put on the root, so boxes that share a layout can still behave
// differently. BuildPopupBox must accept a T.
template <class T>
void RegisterBox(engine::TemplateRegistry& templates, PopupType type, PopupBoxLook spec) {
    const std::string name = PopupTemplateName(type);
    // The first registration wins, which also makes a repeated call harmless.
    if (templates.Has(name)) return;
    // The function owns its copy of the look, as it can run long after RegisterBox has returned
    // and once for each popup made. It reads that copy without changing it, so each instance
    // starts from the same look.
    templates.Register(name, [spec = std::move(spec)](engine::SceneObject& root) {
        root.SetLayer(5);
        BuildPopupBox(root, root.AddComponent<T>(), spec);
    });
}

// The test popup: a bare card with a title and a close cross.
void BuildTestPopup(engine::SceneObject& root) {
    root.SetLayer(5);
    auto& popup = root.AddComponent<PopupTest1>();
    root.AddComponent<engine::RectTransform>().SetStretch();
    engine::SceneObject& card =
        engine::CreateUiObject(root, "Card", {0.5f, 0.5f}, {0.0f, 0.0f}, {720.0f, 400.0f});
    auto& image = card.AddComponent<engine::UiImage>();
    image.cornerRadius = 64.0f;
    card.AddComponent<PopupAppear>();
    engine::SceneObject& title =
        engine::CreateStretchedUiObject(card, "Title", {40.0f, 40.0f}, {40.0f, 40.0f});
    engine::AddLabel(title, "Test popup",
                     {.fontSize = 60.0f, .color = colors::INK, .bold = true, .shrinkToFit = false});
    // The button sits on the card itself, so a click on the card closes the popup. The captured
    // reference points at the component on the root, the card's parent.
    card.AddComponent<engine::UiButton>().AddOnClick(popup, [&popup] { popup.OnEventClose(); });
}

}  // namespace

std::string PopupTemplateName(PopupType type) {
    // The prefix is added even when the type's name already begins with it: Rating gives
    // "PopupRating", while PopupCommonInfo gives "PopupPopupCommonInfo". Code that registers a
    // template should get the name from here and not spell it out.
    return "Popup" + std::string(PopupTypeName(type));
}

void RegisterPopupTemplates(engine::TemplateRegistry& templates) {
    if (!templates.Has(POPUP_LIST_TEMPLATE)) {
        templates.Register(POPUP_LIST_TEMPLATE, [](engine::SceneObject& root) {
            auto& list = root.AddComponent<PopupList>();
            // Runs from 0 to 6, which leaves out PopupNone at -1 and Max at 7. A new type is
            // picked up here as long as it is numbered below Max without gaps.
            for (int type = 0; type < static_cast<int>(PopupType::Max); ++type) {
                list.listPopupType.push_back(static_cast<PopupType>(type));
                // The two lists are matched by position, so both must grow in the same step: index
                // 3 holds Test1 and "PopupTest1".
                list.listPopupObject.push_back(PopupTemplateName(static_cast<PopupType>(type)));
            }
        });
    }
    // The default texts are the templates'; openers replace them through SetText.
    RegisterBox<PopupCommonYesNo>(
        templates, PopupType::PopupCommonYesNo,
        {.title = "Are you sure?",
         .message = "Do you want to continue?",
         .badgeIcon = "question",
         .badgeColor = colors::BLUE,
         .buttons = {Secondary("No"), Primary("Yes", colors::GREEN, colors::GREEN_LIP)}});
    RegisterBox<PopupCommonInfo>(templates, PopupType::PopupCommonInfo,
                                 {.title = "Notice",
                                  .message = "All set!",
                                  .badgeIcon = "check",
                                  .badgeColor = colors::GREEN,
                                  .buttons = {Primary("OK", colors::BLUE, colors::BLUE_LIP)}});
    RegisterBox<PopupCommonAlarm>(templates, PopupType::PopupCommonAlarm,
                                  {.title = "Oops!",
                                   .message = "Something went wrong. Please try again.",
                                   .badgeIcon = "close",
                                   .badgeColor = colors::PINK,
                                   .buttons = {Primary("OK", colors::PINK, colors::PINK_LIP)}});
    // Unlike the boxes above, this one names its buttons, sets its own card size and turns the
    // stars on.
    RegisterBox<RatingPopup>(
        templates, PopupType::Rating,
        {.title = "Enjoying the game?",
         .message = "Rate us on the store. It only takes a moment and helps a lot!",
         .badgeIcon = "heart",
         .badgeColor = colors::PINK,
         .buttons = {Named(Secondary("Later"), RATING_CLOSE_BUTTON),
                     Named(Primary("Rate", colors::AMBER, colors::AMBER_LIP), RATING_OK_BUTTON)},
         .cardSize = {880.0f, 860.0f},
         .stars = true});
    if (!templates.Has(PopupTemplateName(PopupType::Test1)))
        templates.Register(PopupTemplateName(PopupType::Test1), BuildTestPopup);
}

}  // namespace core
