#pragma once

#include <glm/vec4.hpp>

#include "core/events/event_manager.h"
#include "core/popup/popup.h"
#include "engine/loop/sequence.h"
#include "engine/scene/handle.h"

namespace engine {
class UiLabel;
}

namespace level {

class MoneyUI;

// The result popup of every attempt. Failed: "FAILED", a revive by rewarded video while the timer
// runs. Cleared: "COMPLETED", the level's jewels paid with a burst into the money counter and five
// times as many offered for a video. "No, Thanks" loads the game scene again.
class GameOverUI : public core::PopupCommon {
public:
    static constexpr int REWARD_MULTIPLIER = 5;
    static constexpr int COMPLETE_ICONS = 10;
    static constexpr int BONUS_ICONS = 20;
    static constexpr int MAX_ICONS = 20;
    static constexpr float ICON_STAGGER = 0.02f;
    // The saved level at which closing the result asks for a store rating.
    static constexpr int RATING_LEVEL = 3;

    engine::Handle<MoneyUI> moneyUI;
    engine::Handle<engine::SceneObject> complete;
    engine::Handle<engine::SceneObject> fail;
    engine::Handle<engine::SceneObject> continueBtn;
    engine::Handle<engine::SceneObject> rewardBtn;
    engine::Handle<engine::UiLabel> evalText;
    engine::Handle<engine::UiLabel> rewardText;
    engine::Handle<engine::UiLabel> titleText;
    // The bonus button's amount and the "No, Thanks" caption.
    engine::Handle<engine::UiLabel> rewardButtonText;
    engine::Handle<engine::UiLabel> closeText;
    glm::vec4 completeTextColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 failTextColor{0.9254f, 0.2156f, 0.2156f, 1.0f};
    int rewardAmount = 0;

    void OnFail();
    void OnHideContinue(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);
    void OnComplete(int money);
    void OnEventContinue();
    void OnEventReward();
    void OnEventClose() override;

    void StartEffect(engine::SceneObject& counter, int money);
    void CreateEffectExplosion();

protected:
    void OnCreated() override;
    void OnFirstActive() override;
    void OnDestroyed() override;
    void OnTextsChanged() override;

private:
    engine::Sequence CreateEffect(float delay, engine::Handle<engine::SceneObject> counter, bool last);
    void ReturnMoneyUI();
};

}  // namespace level
