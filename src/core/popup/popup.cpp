/*
 * Carries a button press to the callback the opener stored, and puts popup texts into their
 * labels. Open stores the callbacks and hold flags; a handler then copies its callback, closes
 * through the popup manager unless held, and runs the copy. Text changes go through SetText, which
 * stores first and refreshes the labels afterwards.
 */
#include "core/popup/popup.h"

#include "core/platform/core_services.h"
#include "core/popup/popup_manager.h"
#include "core/text/localizing_string_manager.h"

namespace core {

void Popup::Open(PopupType popupType, Action actionEvent, Action actionNegativeEvent, Action actionCloseEvent,
                 bool holdOK, bool holdNegative) {
    m_PopupType = popupType;
    eventOK = std::move(actionEvent);
    eventNegative = std::move(actionNegativeEvent);
    eventClose = std::move(actionCloseEvent);
    holdEventOK = holdOK;
    holdEventNegative = holdNegative;
}

// The action is taken before closing: closing may destroy this popup.
void Popup::OnEventOK() {
    const Action action = eventOK;
    // An action that opens another popup does so after this Close call, with the hold flag already
    // read.
    if (!holdEventOK) PopupManager::Instance()->Close();
    if (action) action();
}

void Popup::OnEventNegative() {
    const Action action = eventNegative;
    if (!holdEventNegative) PopupManager::Instance()->Close();
    if (action) action();
}

void Popup::OnEventClose() {
    const Action action = eventClose;
    PopupManager::Instance()->Close();
    if (action) action();
}

void PopupCommon::SetText(std::string_view title, std::string_view message, std::string_view button) {
    if (!title.empty()) TextTitle = title;
    if (!message.empty()) TextMessage = message;
    // A button text is replaced, never added: with TextButton absent the given one is dropped.
    // SetText("", "Sure?", "") changes the message alone.
    if (TextButton && !button.empty()) TextButton = std::string(button);
    OnTextsChanged();
}

void PopupCommon::OnTextsChanged() {
    engine::UiLabel* title = labelTitle.Get();
    engine::UiLabel* message = labelMessage.Get();
    if (title != nullptr) title->SetText(TextTitle);
    if (message != nullptr) message->SetText(TextMessage);
    if (engine::UiLabel* button = labelButton.Get(); button != nullptr && TextButton)
        button->SetText(*TextButton);
    const LocalizingStringManager& strings = *LocalizingStringManager::Instance();
    if (title != nullptr) strings.SetFont(*title);
    if (message != nullptr) strings.SetFont(*message);
}

std::string RatingPopup::StoreLink() {
    const GameSettings& settings = core::Services().gameSettings;
    // Joined without a separator, so storePageUrl must end exactly where the application id
    // starts.
    return settings.storePageUrl + settings.BundleName;
}

void RatingPopup::OpenStorePage() {
    if (const auto& open = core::Services().openUrl) open(StoreLink());
}

}  // namespace core
