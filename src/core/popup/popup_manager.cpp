/*
 * Keeps a stack of open popups whose last entry is also held as the current one, so presses,
 * closing and type checks work on the same top popup. Opening instantiates the template paired
 * with the type, lets the popup take its callbacks, then pushes it and sets up the shared back
 * blocker. Closing pops the top and makes the popup below current again, or falls back to the
 * no-popup state. The popup list must have been made in OnCreated first, since opening looks
 * template names up in it.
 */
#include "core/popup/popup_manager.h"

#include <exception>
#include <utility>

#include "core/log.h"
#include "core/platform/core_services.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace core {

void BackBlocker::OnPointerDown(engine::PointerEventData&) {
    if (!pressEnabled) return;
    // Existing can give null, so a press that arrives without a manager is dropped.
    if (PopupManager* popups = PopupManager::Existing()) popups->OnPressBlocker();
}

void PopupManager::Trace(PopupTraceAction action, const Popup& popup) {
    if (const auto& hook = core::Services().trace.popup)
        hook(action, PopupTypeName(popup.m_PopupType), popup.TitleText());
}

void PopupManager::OnCreated() {
    if (!PrefabPopupList.empty()) {
        engine::SceneObject* list = GetEngine().Instantiate(PrefabPopupList, &GetTransform());
        if (PopupList* found = list != nullptr ? list->GetComponent<PopupList>() : nullptr) {
            m_PopupList = engine::Handle<PopupList>(*found);
        } else {
            core::Log(
                core::LogLevel::Error, "popup",
                "popup list template \"" + PrefabPopupList + "\" made no popup list; no popup can open");
        }
    }
    MonoSingleton<PopupManager>::OnCreated();
}

void PopupManager::OnFirstActive() {
    SetBlockerActive(false);
}

// The blocker can only be slotted beneath a popup when both share this parent.
engine::SceneObject& PopupManager::PopupParent() {
    engine::SceneObject* parent = ParentPopupGroup.Get();
    return parent != nullptr ? *parent : Object();
}

Popup* PopupManager::Open(PopupType type, bool enableBackCloseButton, Action actionCloseEvent,
                          Action actionEvent, Action actionNegativeEvent, bool holdEventOK,
                          bool holdEventNegative, bool /*isReserve*/, bool enableOverlapPopup,
                          bool disableBackKey, bool enableBlocking) {
    bool opened = false;
    Popup* popup = OpenPopup(type, enableBackCloseButton, std::move(actionCloseEvent), std::move(actionEvent),
                             std::move(actionNegativeEvent), holdEventOK, holdEventNegative,
                             enableOverlapPopup, disableBackKey, enableBlocking, opened);
    // A popup that was already on top leaves `opened` false and is not traced a second time;
    // `opened` being true also guarantees that `popup` is not null here.
    if (opened) Trace(PopupTraceAction::Open, *popup);
    return popup;
}

PopupCommon* PopupManager::OpenCommonPopup(PopupType type, std::string_view title, std::string_view message,
                                           Action actionCloseEvent, Action actionEvent,
                                           Action actionNegativeEvent, bool enableBackCloseButton,
                                           bool disableBackKey) {
    bool opened = false;
    Popup* popup =
        OpenPopup(type, enableBackCloseButton, std::move(actionCloseEvent), std::move(actionEvent),
                  std::move(actionNegativeEvent), false, false, false, disableBackKey, true, opened);
    auto* common = dynamic_cast<PopupCommon*>(popup);
    // This also runs when the popup was already on top, so a repeated call replaces its texts
    // while its callbacks stay the earlier ones. When the template's popup is not a PopupCommon,
    // it stays open but the caller gets null.
    if (common != nullptr) common->SetText(title, message, {});
    // Traced once the texts are in, so the trace shows the title the player sees.
    if (opened) Trace(PopupTraceAction::Open, *popup);
    return common;
}

Popup* PopupManager::OpenPopup(PopupType type, bool enableBackCloseButton, Action actionCloseEvent,
                               Action actionEvent, Action actionNegativeEvent, bool holdEventOK,
                               bool holdEventNegative, bool enableOverlapPopup, bool disableBackKey,
                               bool enableBlocking, bool& opened) {
    opened = false;
    // Only the top is compared: the same type lying deeper in the stack gets a second instance. On
    // this early return the callbacks and flags just passed in are dropped.
    if (Popup* top = CurrentPopup.Get(); top != nullptr && CurrentPopupType == type) return top;

    const PopupList* list = m_PopupList.Get();
    const std::string* templateName = list != nullptr ? list->TemplateFor(type) : nullptr;
    if (templateName == nullptr) return nullptr;

    engine::SceneObject& parent = PopupParent();
    engine::SceneObject* instance = GetEngine().Instantiate(*templateName, &parent.GetTransform());
    if (instance == nullptr) return nullptr;
    if (!instance->ActiveSelf()) instance->SetActive(true);
    RefreshPopupLayout();

    Popup* popup = instance->GetComponent<Popup>();
    if (popup == nullptr) {
        // Left standing it would cover the screen while nothing could ever close it.
        core::Log(core::LogLevel::Error, "popup",
                  "template \"" + *templateName + "\" has no popup component");
        instance->Destroy();
        return nullptr;
    }

    popup->EnableOverlapPopup = enableOverlapPopup;
    popup->DisableBackKey = disableBackKey;
    engine::Transform& transform = instance->GetTransform();
    // Later siblings draw over earlier ones, so being last puts the popup above those already
    // open. PlaceBlockerBelow relies on this position too.
    transform.SetAsLastSibling();
    transform.SetLocalPosition(glm::vec3(0.0f));

    popup->Open(type, std::move(actionEvent), std::move(actionNegativeEvent), std::move(actionCloseEvent),
                holdEventOK, holdEventNegative);
    IsActive = true;

    if (popup->EnableOverlapPopup) PlaceBlockerBelow(*instance);

    listOpenedPopupObject.emplace_back(*popup);
    // Remembered on the popup because there is one blocker for the whole stack: Close reads the
    // flag back when this popup becomes the top again.
    popup->enableBackBlockingClose = enableBackCloseButton;
    CurrentPopup = engine::Handle<Popup>(*popup);
    CurrentPopupType = type;

    popup->SoundPlayShow();
    SetBlockerPress(popup->enableBackBlockingClose);
    // Passing false leaves the blocker as it is; it does not hide one that an earlier popup has
    // shown.
    if (enableBlocking) SetBlockerActive(true);
    opened = true;
    return popup;
}

// Does not run the popup's close action; CloseAllPopup calls that itself when asked.
void PopupManager::Close() {
    if (Popup* current = CurrentPopup.Get()) {
        if (current->EnableOverlapPopup) {
            // Undoes PlaceBlockerBelow: the blocker had been raised above the lower popups and
            // goes back beneath them.
            if (engine::SceneObject* blocker = ObjBackBlocking.Get())
                blocker->GetTransform().SetAsFirstSibling();
        }
        current->SoundPlayHide();
        Trace(PopupTraceAction::Close, *current);
        if (current->DontDestroy) {
            // A popup marked DontDestroy is only hidden, so its object outlives its place in the
            // stack.
            current->Object().SetActive(false);
        } else {
            current->Object().Destroy();
        }
    }
    if (!listOpenedPopupObject.empty()) listOpenedPopupObject.pop_back();

    if (!listOpenedPopupObject.empty()) {
        if (Popup* below = listOpenedPopupObject.back().Get()) {
            below->Object().SetActive(true);
            CurrentPopup = engine::Handle<Popup>(*below);
            CurrentPopupType = below->m_PopupType;
            RefreshPopupLayout();
            // The blocker's press switch still holds the closed popup's setting, so it is set
            // again from the one now on top.
            SetBlockerPress(below->enableBackBlockingClose);
            return;
        }
    }
    ResetToNoPopup();
}

void PopupManager::CloseAllPopup(bool runCloseActions) {
    // The count is taken once, so close actions that open further popups cannot keep the loop
    // running without end.
    for (std::size_t remaining = listOpenedPopupObject.size(); remaining > 0; --remaining) {
        Popup* top = CurrentPopup.Get();
        // The action is copied before Close, which may destroy the popup that owns it, and is
        // called only after the popup has left the stack.
        Action closeAction = runCloseActions && top != nullptr ? top->eventClose : Action{};
        try {
            Close();
            if (closeAction) closeAction();
        } catch (const std::exception& error) {
            // A failure is logged and the loop goes on, so one throwing action does not keep the
            // remaining popups open.
            core::Log(core::LogLevel::Error, "popup", std::string("closing a popup failed: ") + error.what());
        }
    }
    listOpenedPopupObject.clear();
    ResetToNoPopup();
}

void PopupManager::OnPressBlocker() {
    Popup* top = CurrentPopup.Get();
    // A press closes the popup only when two switches agree: the blocker's pressEnabled, checked
    // before this call, and the popup's own UseClosingByBlocker.
    if (top != nullptr && top->UseClosingByBlocker) top->OnEventClose();
}

bool PopupManager::IsOpendPopupObject(PopupType type) const {
    for (const auto& handle : listOpenedPopupObject) {
        if (const Popup* popup = handle.Get(); popup != nullptr && popup->m_PopupType == type) return true;
    }
    return false;
}

void PopupManager::PlaceBlockerBelow(engine::SceneObject& popupObject) {
    engine::SceneObject* blocker = ObjBackBlocking.Get();
    // Sibling indexes only compare under one parent, so a blocker placed elsewhere is left where
    // it is.
    if (blocker == nullptr || blocker->Parent() != popupObject.Parent()) return;
    engine::Transform& blockerTransform = blocker->GetTransform();
    const int popupIndex = popupObject.GetTransform().GetSiblingIndex();
    const int blockerIndex = blockerTransform.GetSiblingIndex();
    // Taking the blocker out from before the popup shifts the popup down by one. With the blocker
    // at 0 and the popup at 3, the target is 2, and the popup ends up at 3 directly above it. A
    // blocker that comes after the popup takes the popup's index and pushes it up.
    blockerTransform.SetSiblingIndex(blockerIndex < popupIndex ? popupIndex - 1 : popupIndex);
}

void PopupManager::SetBlockerPress(bool enabled) {
    if (BackBlocker* trigger = EventTriggerBackBlocking.Get()) trigger->pressEnabled = enabled;
}

void PopupManager::SetBlockerActive(bool active) {
    if (engine::SceneObject* blocker = ObjBackBlocking.Get()) blocker->SetActive(active);
}

void PopupManager::RefreshPopupLayout() {
    if (refreshPopupLayout) refreshPopupLayout();
}

// Leaves the stack itself alone; CloseAllPopup clears it before calling this.
void PopupManager::ResetToNoPopup() {
    IsActive = false;
    SetBlockerActive(false);
    CurrentPopupType = PopupType::PopupNone;
    CurrentPopup.Reset();
}

}  // namespace core
