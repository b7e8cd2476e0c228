/*
 * Ties game events to the in-game overlay. Four handlers are subscribed on creation and removed on
 * destruction. A death or a clear starts a timed sequence that opens the same GameOver popup,
 * which is then switched to its failed or completed state. Opening the skin shop turns swipe input
 * off until the shop's closing event turns it on again.
 */
#include "level/game_ui.h"

#include <utility>

#include "core/game/game_manager.h"
#include "core/popup/popup_manager.h"
#include "core/sound/game_sound.h"
#include "engine/base/random.h"
#include "engine/canvas/ui_image.h"
#include "engine/engine.h"
#include "engine/scene/object_pool.h"
#include "engine/scene/scene_object.h"
#include "level/game_over_ui.h"
#include "level/timer_ui.h"
#include "level/world.h"

namespace level {

void GameUI::OnCreated() {
    core::EventManager::Subscribe<core::EVENT_TYPE::END_GAME>(*this, &GameUI::OnGameClear);
    core::EventManager::Subscribe<core::EVENT_TYPE::DEAD>(*this, &GameUI::OnGameOver);
    core::EventManager::Subscribe<core::EVENT_TYPE::CREATE_POP_TEXT>(*this, &GameUI::OnPlayerPass);
    core::EventManager::Subscribe<core::EVENT_TYPE::ON_CLOSE_SKIN_UI>(*this, &GameUI::OnCloseSkinUI);
    ShowSoundState();
}

// Mirrors OnCreated pair by pair; an event added there needs its line here too.
void GameUI::OnDestroyed() {
    core::EventManager::Unsubscribe<core::EVENT_TYPE::END_GAME>(*this, &GameUI::OnGameClear);
    core::EventManager::Unsubscribe<core::EVENT_TYPE::DEAD>(*this, &GameUI::OnGameOver);
    core::EventManager::Unsubscribe<core::EVENT_TYPE::CREATE_POP_TEXT>(*this, &GameUI::OnPlayerPass);
    core::EventManager::Unsubscribe<core::EVENT_TYPE::ON_CLOSE_SKIN_UI>(*this, &GameUI::OnCloseSkinUI);
}

void GameUI::ShowSoundState() {
    if (engine::UiImage* image = soundToggleImage.Get())
        image->sprite = soundToggleSprites[core::GameSound::IsMuteAll() ? 0 : 1];
}

void GameUI::OnMuteEvent() {
    // Toggled before the click plays, so the click falls under the new setting.
    core::GameSound::ToggleMuteAll();
    ShowSoundState();
    core::GameSound::Play(core::SOUND_TYPE::BUTTON_TOUCH);
}

void GameUI::SetInputAreaEnabled(bool enabled) {
    if (engine::UiImage* area = inputArea.Get()) area->raycastTarget = enabled;
}

void GameUI::OnEventOpenSkinUI() {
    // Only ON_CLOSE_SKIN_UI turns the area back on, so the shop has to raise it however it closes.
    SetInputAreaEnabled(false);
    core::PopupManager::Instance()->OpenCommonPopup(core::PopupType::Skin, "Skin", "select", {}, {}, {}, true,
                                                    false);
}

void GameUI::OnCloseSkinUI(core::EVENT_TYPE, engine::Component*, const core::NoPayload&) {
    SetInputAreaEnabled(true);
}

void GameUI::OnPlayerPass(core::EVENT_TYPE, engine::Component*, const core::NoPayload&) {
    engine::SceneObject* pop = GetEngine().Pool().Spawn("PopText");
    if (pop == nullptr) return;
    pop->GetTransform().SetParent(&GetTransform(), false);
    // Scatters the word up to 20 units each way around (0, 200), so repeated words rarely cover
    // each other exactly.
    const float x = engine::Random::Range(-20.0f, 20.0f);
    const float y = engine::Random::Range(-20.0f, 20.0f);
    pop->GetTransform().SetLocalPosition({x, 200.0f + y, 0.0f});
}

void GameUI::OnGameOver(core::EVENT_TYPE, engine::Component*, const core::NoPayload&) {
    StartSequence(WaitForPopup(FAIL_POPUP_DELAY, [this] { ShowFailure(); }));
}

void GameUI::OnGameClear(core::EVENT_TYPE, engine::Component*, const bool&) {
    StartSequence(WaitForPopup(CLEAR_POPUP_DELAY, [this] { ShowSuccess(); }));
}

// The action is taken by value on purpose: the coroutine keeps its own copy across the wait,
// whereas a reference would outlive the caller's temporary.
engine::Sequence GameUI::WaitForPopup(float delay, std::function<void()> action) {
    co_await engine::Seconds(delay);
    action();
}

// The saved level counts from 0 and has not moved, hence the + 1: failing with 4 saved shows
// "LEVEL 5". Clearing that level saves 5, and ShowSuccess shows the same title without adding.
void GameUI::ShowFailure() {
    core::PopupCommon* popup = core::PopupManager::Instance()->OpenCommonPopup(
        core::PopupType::GameOver, LevelTitle(core::GameManager::Instance()->GetLevel() + 1), "No, Thanks",
        {}, {}, {}, true, false);
    // The cast also yields null when no popup was opened.
    auto* result = dynamic_cast<GameOverUI*>(popup);
    if (result == nullptr) return;
    // Comes before the timer starts, so the popup is already listening for HIDE_CONTINUE.
    result->OnFail();
    if (auto* timer = result->Object().GetComponentInChildren<TimerUI>(true)) timer->OnShow();
}

void GameUI::ShowSuccess() {
    // The level director has already moved the saved level on, so this is the cleared one from 1.
    core::PopupCommon* popup = core::PopupManager::Instance()->OpenCommonPopup(
        core::PopupType::GameOver, LevelTitle(core::GameManager::Instance()->GetLevel()), "No, Thanks", {},
        {}, {}, true, false);
    auto* result = dynamic_cast<GameOverUI*>(popup);
    if (result == nullptr) return;
    const World* director = world.Get();
    // Without a world the popup still reports a clear, with 0 earned.
    result->OnComplete(director != nullptr ? director->GetEarned() : 0);
}

}  // namespace level
