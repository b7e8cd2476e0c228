#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/popup/popup.h"
#include "core/popup/popup_list.h"
#include "core/singleton/mono_singleton.h"

namespace core {

// The full-screen back blocker's press trigger: while switched on, a press on the blocker goes to
// the popup manager.
class BackBlocker : public engine::Component {
public:
    bool pressEnabled = false;
    void OnPointerDown(engine::PointerEventData& event) override;
};

enum class PopupTraceAction { Open, Close };

// Makes popups from their templates by type, stacks them above the ones already open, keeps the
// back blocker behind them and closes the top one. Lives in a scene that stays loaded, so popups
// survive reloads of the game scene; every scene change closes them all.
class PopupManager : public MonoSingleton<PopupManager> {
public:
    using Action = Popup::Action;

    // Template of the popup list, made under the manager when it is created.
    std::string PrefabPopupList;
    engine::Handle<PopupList> m_PopupList;
    // Open popups, bottom first.
    std::vector<engine::Handle<Popup>> listOpenedPopupObject;
    engine::Handle<Popup> CurrentPopup;
    PopupType CurrentPopupType = PopupType::PopupNone;
    bool IsActive = false;
    // The back blocker, a sibling of the popups, and its press trigger.
    engine::Handle<engine::SceneObject> ObjBackBlocking;
    engine::Handle<BackBlocker> EventTriggerBackBlocking;
    // New popups are placed under it (the manager's own object when unset).
    engine::Handle<engine::SceneObject> ParentPopupGroup;
    // Forces the popup canvas to lay itself out again (its scaler switched off and on); set by
    // whoever builds the popup canvas.
    std::function<void()> refreshPopupLayout;

    // The popup on top when it has this type already; otherwise a new one stacked on top, or nothing
    // when the type has no template or the template makes no popup. `isReserve` has no effect.
    Popup* Open(PopupType type, bool enableBackCloseButton, Action actionCloseEvent = {},
                Action actionEvent = {}, Action actionNegativeEvent = {}, bool holdEventOK = false,
                bool holdEventNegative = false, bool isReserve = false, bool enableOverlapPopup = false,
                bool disableBackKey = false, bool enableBlocking = true);
    // Open with no holds, no overlap and the blocker shown, then the texts set. Only a PopupCommon is
    // returned.
    PopupCommon* OpenCommonPopup(PopupType type, std::string_view title, std::string_view message,
                                 Action actionCloseEvent = {}, Action actionEvent = {},
                                 Action actionNegativeEvent = {}, bool enableBackCloseButton = true,
                                 bool disableBackKey = false);
    // Closes the top popup; with nothing open it only resets to the no-popup state.
    void Close();
    // Closes every open popup, top first; their close actions run only when asked.
    void CloseAllPopup(bool runCloseActions = false);
    void OnPressBlocker();

    bool IsOpendPopupObject(PopupType type) const;
    bool IsOpenPopupNow() const { return IsActive; }

protected:
    void OnCreated() override;
    void OnFirstActive() override;

private:
    // `opened` tells a popup made now from the one already on top.
    Popup* OpenPopup(PopupType type, bool enableBackCloseButton, Action actionCloseEvent, Action actionEvent,
                     Action actionNegativeEvent, bool holdEventOK, bool holdEventNegative,
                     bool enableOverlapPopup, bool disableBackKey, bool enableBlocking, bool& opened);
    engine::SceneObject& PopupParent();
    void PlaceBlockerBelow(engine::SceneObject& popupObject);
    void RefreshPopupLayout();
    void SetBlockerPress(bool enabled);
    void SetBlockerActive(bool active);
    void ResetToNoPopup();
    static void Trace(PopupTraceAction action, const Popup& popup);
};

}  // namespace core
