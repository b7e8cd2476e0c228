/*
 * Runs the result popup from its opening to the next scene or a revive. OnCreated hides both
 * panels, then OnFail or OnComplete shows the one that applies. Continue and reward go through
 * ShowRewardedVideo and act only after a payout, while close reloads the game scene. StartEffect
 * remembers the money counter in moneyUI, the reward burst aims at it again, and ReturnMoneyUI
 * resets and releases it before the popup closes.
 */
#include "level/game_over_ui.h"

#include <algorithm>
#include <string>

#include "core/game/game_manager.h"
#include "core/platform/core_services.h"
#include "core/popup/popup_manager.h"
#include "core/progress/ad_watch_log.h"
#include "core/scene/scene_control_manager.h"
#include "core/sound/game_sound.h"
#include "engine/anim/tween_system.h"
#include "engine/base/random.h"
#include "engine/canvas/ui_label.h"
#include "engine/engine.h"
#include "engine/scene/object_pool.h"
#include "engine/scene/scene_object.h"
#include "level/jewel_icon.h"
#include "level/level_services.h"
#include "level/money_ui.h"

namespace level {
namespace {

void SetActive(const engine::Handle<engine::SceneObject>& handle, bool active) {
    if (engine::SceneObject* object = handle.Get()) object->SetActive(active);
}

// Records the watched video and saves at once. Without a preference store nothing is recorded, and
// a failed save does not hold back the reward.
void StoreRewardWatched() {
    if (core::PreferenceStore* store = core::Services().preferences.get()) {
        store->SetString(core::AdWatchLog::KEY, core::AdWatchLog::YES);
        (void)store->Save();
    }
}

// Asks for a rewarded video; `onReward` runs only when the video paid out and the popup is still there.
void ShowRewardedVideo(GameOverUI& popup, void (*onReward)(GameOverUI&)) {
    const auto& show = Services().showRewardAVIAd;
    // With no video service set the tap ends here, without a reward.
    if (!show) return;
    // The callback holds a handle instead of the reference, because the popup can be destroyed
    // while the video plays.
    engine::Handle<GameOverUI> self(popup);
    show([self, onReward](bool rewarded) {
        GameOverUI* alive = self.Get();
        if (rewarded && alive != nullptr) onReward(*alive);
    });
}

}  // namespace

void GameOverUI::OnCreated() {
    SetActive(complete, false);
    SetActive(fail, false);
}

void GameOverUI::OnFirstActive() {
    core::GameSound::Play(core::SOUND_TYPE::POPUP_OPEN);
}

// OnFail is the one place that subscribes, so a popup for a cleared level gets here without a
// subscription.
void GameOverUI::OnDestroyed() {
    core::EventManager::Unsubscribe<core::EVENT_TYPE::HIDE_CONTINUE>(*this, &GameOverUI::OnHideContinue);
}

void GameOverUI::OnTextsChanged() {
    if (engine::UiLabel* title = titleText.Get()) title->SetText(TextTitle);
    if (engine::UiLabel* message = closeText.Get()) message->SetText(TextMessage);
}

void GameOverUI::OnFail() {
    if (engine::UiLabel* label = evalText.Get()) {
        label->SetText("FAILED");
        label->SetColor(failTextColor);
    }
    SetActive(fail, true);
    core::EventManager::Subscribe<core::EVENT_TYPE::HIDE_CONTINUE>(*this, &GameOverUI::OnHideContinue);
}

void GameOverUI::OnHideContinue(core::EVENT_TYPE, engine::Component*, const core::NoPayload&) {
    SetActive(continueBtn, false);
}

// Fills in the amounts and pays the level's money at once; the multiplied amount is kept in
// rewardAmount until a video pays it. Earning 12 shows 12 and offers 60.
void GameOverUI::OnComplete(int money) {
    core::GameManager& game = *core::GameManager::Instance();
    game.SetGameClearCount(game.GetGameClearCount() + 1);
    rewardAmount = money * REWARD_MULTIPLIER;
    if (engine::UiLabel* label = rewardText.Get()) label->SetText(std::to_string(money));
    if (engine::UiLabel* label = rewardButtonText.Get()) label->SetText(std::to_string(rewardAmount));
    if (engine::UiLabel* label = evalText.Get()) {
        label->SetText("COMPLETED");
        label->SetColor(completeTextColor);
    }
    SetActive(complete, true);
    // Raised before AddMoney, so a listener called right away still reads the old total.
    core::EventManager::Raise<core::EVENT_TYPE::OPEN_COMPLETE>(this);
    game.AddMoney(money);
}

// Clearing the handle makes a second call do nothing until StartEffect sets it again.
void GameOverUI::ReturnMoneyUI() {
    if (MoneyUI* counter = moneyUI.Get()) counter->Init();
    moneyUI.Reset();
}

void GameOverUI::OnEventContinue() {
    core::GameSound::Play(core::SOUND_TYPE::BUTTON_TOUCH);
    ShowRewardedVideo(*this, [](GameOverUI& popup) {
        popup.ReturnMoneyUI();
        StoreRewardWatched();
        core::EventManager::Raise<core::EVENT_TYPE::FB_EVENT_REWARD>(&popup, "Continue");
        core::EventManager::Raise<core::EVENT_TYPE::REVIVE>(&popup);
        // Copied out first, because eventClose belongs to the popup, which may be gone once Close
        // returns.
        const Action closeAction = popup.eventClose;
        core::PopupManager::Instance()->Close();
        if (closeAction) closeAction();
    });
}

void GameOverUI::OnEventReward() {
    core::GameSound::Play(core::SOUND_TYPE::BUTTON_TOUCH);
    ShowRewardedVideo(*this, [](GameOverUI& popup) {
        StoreRewardWatched();
        // The counter is known only if StartEffect ran before with an object that has a MoneyUI;
        // otherwise the bonus is paid without flying icons.
        if (MoneyUI* counter = popup.moneyUI.Get()) popup.StartEffect(counter->Object(), BONUS_ICONS);
        popup.CreateEffectExplosion();
        core::GameManager::Instance()->AddMoney(popup.rewardAmount);
        // The button goes only after a payout, so a video that did not pay can be tried again.
        SetActive(popup.rewardBtn, false);
        core::EventManager::Raise<core::EVENT_TYPE::REWARDED_OVER>(&popup);
        core::EventManager::Raise<core::EVENT_TYPE::FB_EVENT_REWARD>(&popup, "Clear Jewel");
    });
}

void GameOverUI::OnEventClose() {
    ReturnMoneyUI();
    core::GameSound::Play(core::SOUND_TYPE::BUTTON_TOUCH);
    core::SceneControlManager::Instance()->LoadScene(core::SceneType::Game, core::SceneChangeEffect::None,
                                                     glm::vec4(0.0f));
    // As in the revive path, the action is copied before Close. What follows uses managers and
    // constants, not this popup's members.
    const Action closeAction = eventClose;
    core::PopupManager::Instance()->Close();
    if (closeAction) closeAction();
    // The saved level is compared, whatever the result was, so a failed attempt at that level
    // passes too.
    if (core::GameManager::Instance()->GetLevel() == RATING_LEVEL) {
        core::PopupManager::Instance()->Open(core::PopupType::Rating, false, {},
                                             &core::RatingPopup::OpenStorePage, {}, false, false, false,
                                             false, false, true);
    }
}

// Launches one icon sequence per unit of money, up to MAX_ICONS: 3 starts icons at 0, 0.02 and
// 0.04 s, while 35 is cut to 20, the last at 0.38 s. Zero or less launches none, and then no
// counter update is raised from here.
void GameOverUI::StartEffect(engine::SceneObject& counter, int money) {
    if (auto* counterUi = counter.GetComponent<MoneyUI>()) moneyUI = engine::Handle<MoneyUI>(*counterUi);
    const int count = std::clamp(money, 0, MAX_ICONS);
    for (int i = 0; i < count; ++i) {
        StartSequence(
            CreateEffect(static_cast<float>(i) * ICON_STAGGER, counter.GetHandle(), i == count - 1));
    }
}

engine::Sequence GameOverUI::CreateEffect(float delay, engine::Handle<engine::SceneObject> counter,
                                          bool last) {
    co_await engine::Seconds(delay);
    engine::SceneObject* icon = GetEngine().Pool().Spawn("JewelEffect");
    engine::SceneObject* target = counter.Get();
    // Both are checked after the wait, since the counter may have gone in the meantime and the
    // pool may have no icon to give.
    if (icon == nullptr || target == nullptr) co_return;
    engine::Transform& transform = icon->GetTransform();
    transform.SetParent(&GetTransform(), false);
    transform.SetLocalPosition(glm::vec3(0.0f));
    transform.SetLocalScale(glm::vec3(0.0f));
    GetEngine().Tweens().LocalRotate(transform, engine::Random::InsideUnitSphere() * 360.0f, 0.3f,
                                     engine::RotateMode::Shortest);
    auto* jewel = icon->GetComponent<JewelIcon>();
    if (jewel == nullptr) co_return;
    const float arrival = jewel->OnCreated(*target);
    // OnCreated returns the flight time in seconds. Only the last icon waits for it and reports,
    // so the counter is updated once per burst rather than once per icon.
    if (last) {
        co_await engine::Seconds(arrival);
        core::EventManager::Raise<core::EVENT_TYPE::UPDATE_MONEY_UI>(this);
    }
}

void GameOverUI::CreateEffectExplosion() {
    core::GameSound::Play(core::SOUND_TYPE::UI_SKIN_GET);
    core::GameSound::Play(core::SOUND_TYPE::UI_SKIN_GET2);
    // The bursts are UI: they sit on this popup, a little in front of it, above the blur.
    for (const char* name : {"PopWaveExplosion", "PopLineExplosion"}) {
        engine::SceneObject* burst = GetEngine().Pool().Spawn(name);
        // A burst the pool cannot supply is skipped, and the other one still plays.
        if (burst == nullptr) continue;
        burst->GetTransform().SetParent(&GetTransform(), false);
        burst->GetTransform().SetLocalPosition(glm::vec3(0.0f, 0.0f, -10.0f));
        SetLayerRecursively(*burst, MoneyUI::ABOVE_POPUP_LAYER);
    }
}

}  // namespace level
