/*
 * Drives the run's progress bar from events: one gives the track length, later ones give the
 * distance, and the goal hands the fill over to an easing loop. Every change of the fill goes
 * through SetFill, whose stored value is also what the final easing starts from.
 */
#include "level/progress_ui.h"

#include "engine/anim/tween_system.h"
#include "engine/canvas/ui_image.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"

namespace level {

// The two constants add up to 1, so a finished track fills the bar exactly: halfway gives 0.5 *
// 0.907 + 0.093 = 0.5465. The total must not be zero, which OnUpdateUI checks before calling.
float ProgressFillAmount(float current, float total) {
    return current * ProgressUI::FILL_SPAN / total + ProgressUI::START_FILL;
}

void ProgressUI::OnCreated() {
    core::EventManager::Subscribe<core::EVENT_TYPE::START_GAME>(*this, &ProgressUI::OnStartGame);
    core::EventManager::Subscribe<core::EVENT_TYPE::START_PROGRESS_UI>(*this, &ProgressUI::OnStartUI);
    core::EventManager::Subscribe<core::EVENT_TYPE::UPDATE_PROGRESS_UI>(*this, &ProgressUI::OnUpdateUI);
    core::EventManager::Subscribe<core::EVENT_TYPE::ON_ENTER_GOAL>(*this, &ProgressUI::OnGoal);
    // Zero scale lets Show grow the bar out of nothing.
    GetTransform().SetLocalScale(glm::vec3(0.0f));
    SetFill(START_FILL);
}

// Hiding waits until the subscriptions are in place, since OnStartGame is what makes the object
// active again.
void ProgressUI::OnFirstActive() {
    Object().SetActive(false);
}

void ProgressUI::OnDestroyed() {
    core::EventManager::Unsubscribe<core::EVENT_TYPE::START_GAME>(*this, &ProgressUI::OnStartGame);
    core::EventManager::Unsubscribe<core::EVENT_TYPE::START_PROGRESS_UI>(*this, &ProgressUI::OnStartUI);
    core::EventManager::Unsubscribe<core::EVENT_TYPE::UPDATE_PROGRESS_UI>(*this, &ProgressUI::OnUpdateUI);
    core::EventManager::Unsubscribe<core::EVENT_TYPE::ON_ENTER_GOAL>(*this, &ProgressUI::OnGoal);
}

// The plain share of the track, without the bar's head start: halfway is 0.5 here while the bar
// shows 0.5465.
float ProgressUI::GetPercent() const {
    // Before the track reports its length there is no progress to speak of.
    return total_ > 0.0f ? current_ / total_ : 0.0f;
}

void ProgressUI::OnStartUI(core::EVENT_TYPE, engine::Component*, const float& param) {
    total_ = param;
}

void ProgressUI::OnStartGame(core::EVENT_TYPE, engine::Component*, const core::NoPayload&) {
    Object().SetActive(true);
    StartSequence(Show());
}

void ProgressUI::OnUpdateUI(core::EVENT_TYPE, engine::Component*, const float& param) {
    current_ = param;
    // A track that never reported its length keeps the bar at its start instead of showing NaN.
    if (total_ > 0.0f) SetFill(ProgressFillAmount(current_, total_));
}

void ProgressUI::OnGoal(core::EVENT_TYPE, engine::Component*, const core::NoPayload&) {
    // A late distance update would pull the bar back while it eases to full.
    core::EventManager::Unsubscribe<core::EVENT_TYPE::UPDATE_PROGRESS_UI>(*this, &ProgressUI::OnUpdateUI);
    StartSequence(FillUp());
}

engine::Sequence ProgressUI::Show() {
    engine::TweenSystem& tweens = GetEngine().Tweens();
    engine::Transform& transform = GetTransform();
    // With the default 0.3 s, each part takes 0.1 s: wide and flat (1.2 by 0.8), narrow and tall
    // (0.8 by 1.2), then unit scale. The last tween is not waited for, so the sequence ends while
    // it still runs.
    const float third = duration / 3.0f;
    tweens.Scale(transform, {1.0f + sizeDelta.x, 1.0f - sizeDelta.y, 1.0f}, third);
    co_await engine::Seconds(third);
    tweens.Scale(transform, {1.0f - sizeDelta.x, 1.0f + sizeDelta.y, 1.0f}, third);
    co_await engine::Seconds(third);
    tweens.Scale(transform, glm::vec3(1.0f), third);
}

engine::Sequence ProgressUI::FillUp() {
    for (;;) {
        // Each physics step closes 8 % of the remaining gap, so the bar slows as it nears full:
        // 0.5 becomes 0.54, then 0.5768. Stepping with physics keeps the pace independent of the
        // frame rate.
        SetFill(fillAmount_ + (1.0f - fillAmount_) * FILL_UP_RATE);
        co_await engine::NextPhysicsStep();
    }
}

void ProgressUI::SetFill(float amount) {
    // Stored even when no indicator is bound, so FillAmount and the easing keep working without a
    // picture.
    fillAmount_ = amount;
    if (engine::UiImage* image = indicator.Get()) image->SetFillAmount(amount);
}

}  // namespace level
