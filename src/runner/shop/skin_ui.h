#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "core/events/event_payload.h"
#include "core/events/event_type.h"
#include "engine/loop/sequence.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class SceneObject;
}

namespace runner::shop {

class PaginationUI;
class SkinSlot;

// The skin shop popup: two pages of nine live characters, a buy button that spends the page's
// price on a roulette over the page's unowned skins, and a video button that pays bonus jewels.
// Owned skins are chosen by a tap on their cell.
class SkinUI : public engine::Component {
public:
    // The popup type it is opened as (the popup manager's "Skin").
    static constexpr int POPUP_TYPE_SKIN = 5;
    using Action = std::function<void()>;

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
    engine::Handle<engine::Component> moneyUI;
    glm::vec2 mup{0.0f};

    void Open(int popupType, Action actionEvent, Action actionNegativeEvent, Action actionCloseEvent,
              bool holdEventOK, bool holdEventNegative);
    void OnEventBuySkin();
    void OnEventWatchAd();
    void OnEventClose();
    // The unowned skins of the current page in slot order; nothing when all are owned.
    std::optional<std::vector<int>> isBuyable() const;
    // The counter borrowed for the shop's life; giveBack returns it to the overlay on close.
    void Bind(engine::Component& counter, Action giveBack);
    void StartEffect(engine::SceneObject& counter, int money);
    void CreateEffectExplosion();
    void OnSetPage(EVENT_TYPE eventType, engine::Component* sender, const EventPayload& param);

    float CurrentPrice() const;
    bool IsRouletteRunning() const { return rouletteRunning_; }
    bool IsBound() const { return moneyUI.IsAlive(); }
    int PopupType() const { return popupType_; }

    void OnCreated() override;
    void OnFirstActive() override;
    void OnLateFrame() override;
    void OnDestroyed() override;

    // The roulette over the current page's unowned cells, stopping on targetIndex (which the
    // player owns from its first step on).
    engine::Sequence Circulate(int targetIndex);

private:
    engine::Sequence OpenElastic();
    engine::Sequence CreateEffect(float delay, engine::Handle<engine::SceneObject> ui, bool last);
    void SetInteractable(bool value);
    int CurrentPage() const;

    int popupType_ = -1;
    Action eventOK_;
    Action eventNegative_;
    Action eventClose_;
    bool holdEventOK_ = false;
    bool holdEventNegative_ = false;
    Action giveBackCounter_;
    bool subscribedToPages_ = false;
    bool rouletteRunning_ = false;
};

}  // namespace runner::shop
