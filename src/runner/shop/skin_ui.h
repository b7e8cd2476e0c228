#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "core/events/event_payload.h"
#include "core/events/event_type.h"
#include "core/popup/popup.h"
#include "engine/loop/sequence.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "level/money_ui.h"

namespace engine {
class SceneObject;
}

namespace runner::shop {

class PaginationUI;
class SkinSlot;

// The skin shop popup: two pages of nine live characters, a buy button that spends the page's
// price on a roulette over the page's unowned skins, and a video button that pays bonus jewels.
// Owned skins are chosen by a tap on their cell.
class SkinUI : public core::PopupCommon {
public:
    std::array<float, 2> skinPrice{0.0f, 0.0f};
    std::vector<engine::Handle<SkinSlot>> skinSlots;
    engine::Handle<PaginationUI> pagination;
    // False while the roulette runs: buying and closing do nothing then.
    bool interactable = true;
    engine::Handle<engine::SceneObject> buyButton;
    engine::Handle<engine::SceneObject> buyButtonText;
    engine::Handle<engine::SceneObject> rewardButton;
    engine::Handle<engine::SceneObject> rewardButtonText;
    // The jewel counter borrowed from the overlay while the shop is open, and where it is held.
    engine::Handle<level::MoneyUI> moneyUI;
    glm::vec2 mup{0.0f};

    void Open(core::PopupType popupType, Action actionEvent, Action actionNegativeEvent,
              Action actionCloseEvent, bool holdOK, bool holdNegative) override;
    void OnEventBuySkin();
    void OnEventWatchAd();
    // Nothing while the roulette runs.
    void OnEventClose() override;
    // The unowned skins of the current page in slot order; nothing when all are owned.
    std::optional<std::vector<int>> isBuyable() const;
    // The counter borrowed for the shop's life (it moves itself onto the shop on OPEN_SKIN_UI),
    // held still at its place on screen and given back on close.
    void Bind(level::MoneyUI& counter);
    void StartEffect(engine::SceneObject& counter, int money);
    void CreateEffectExplosion();
    void OnSetPage(core::EVENT_TYPE eventType, engine::Component* sender, const int& param);

    float CurrentPrice() const;
    bool IsRouletteRunning() const { return rouletteRunning_; }
    // The skin the last roulette gave (-1 before any): the cell a player taps to wear it.
    int LastWonSkin() const { return lastWonSkin_; }
    bool IsBound() const { return moneyUI.IsAlive(); }

    void OnCreated() override;
    void OnFirstActive() override;
    void OnLateFrame() override;
    void OnDestroyed() override;

    // The roulette over the current page's unowned cells, stopping on targetIndex (which the
    // player owns from its first step on).
    engine::Sequence Circulate(int targetIndex);

protected:
    void OnTextsChanged() override;

private:
    engine::Sequence OpenElastic();
    engine::Sequence CreateEffect(float delay, engine::Handle<engine::SceneObject> ui, bool last);
    void SetInteractable(bool value);
    int CurrentPage() const;

    bool subscribedToPages_ = false;
    bool rouletteRunning_ = false;
    int lastWonSkin_ = -1;
    // Where the borrowed counter sits on the HUD: holding it still under the shop rewrites its
    // anchored position, which would otherwise go back with it.
    glm::vec2 counterHome_{0.0f};
};

}  // namespace runner::shop
