#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/popup/popup_type.h"
#include "engine/canvas/ui_label.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace core {

// Base of every popup, on the root of its template's instance. The buttons end in the three
// handlers, which close the popup (unless held) and then run what the opener asked for.
class Popup : public engine::Component {
public:
    using Action = std::function<void()>;

    PopupType m_PopupType = PopupType::PopupNone;
    Action eventOK;
    Action eventNegative;
    Action eventClose;
    // When set, the OK or negative button runs its action without closing the popup.
    bool holdEventOK = false;
    bool holdEventNegative = false;
    // Whether a press on the back blocker may close this popup while it is on top.
    bool enableBackBlockingClose = false;
    // Whether a press on the back blocker closes it (a template may turn this off).
    bool UseClosingByBlocker = true;
    // The back blocker sits directly under this popup while it is open.
    bool EnableOverlapPopup = false;
    // On close, deactivate instead of destroying.
    bool DontDestroy = false;
    // Recorded from the opener; the back key always quits the app.
    bool DisableBackKey = false;

    // Stores what the opener gave.
    virtual void Open(PopupType popupType, Action actionEvent, Action actionNegativeEvent,
                      Action actionCloseEvent, bool holdOK, bool holdNegative);
    virtual void SoundPlayShow() {}
    virtual void SoundPlayHide() {}
    virtual void OnEventOK();
    virtual void OnEventNegative();
    virtual void OnEventClose();

    // What the trace shows as the popup's title; empty for popups without one.
    virtual std::string_view TitleText() const { return {}; }
};

// A popup with a title, a message and optionally a button text.
class PopupCommon : public Popup {
public:
    std::string TextTitle;
    std::string TextMessage;
    // Absent when the template has no button text.
    std::optional<std::string> TextButton;
    // The labels that show the texts; a template without one of them just keeps that text.
    engine::Handle<engine::UiLabel> labelTitle;
    engine::Handle<engine::UiLabel> labelMessage;
    engine::Handle<engine::UiLabel> labelButton;

    // Each text is set only when the given one is not empty (the button's only when there is one);
    // then the title and message take the font of the device's language.
    void SetText(std::string_view title, std::string_view message, std::string_view button);

    std::string_view TitleText() const override { return TextTitle; }

protected:
    // Shows the texts in the labels, the title and message in the device language's font.
    virtual void OnTextsChanged();
};

// The generic message boxes.
class PopupCommonYesNo : public PopupCommon {};
class PopupCommonInfo : public PopupCommon {};
class PopupCommonAlarm : public PopupCommon {};

// The store-rating request; its OK action (given by the opener) opens the game's store page.
class RatingPopup : public PopupCommonYesNo {
public:
    // The store page prefix of the settings ("market://details?id=") followed by the application id.
    static std::string StoreLink();
    static void OpenStorePage();
};

// A test popup without behaviour.
class PopupTest1 : public Popup {};

}  // namespace core
