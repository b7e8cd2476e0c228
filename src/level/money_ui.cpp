/*
 * Keeps the jewel counter's number current and lends the counter to popups. Events drive it: a
 * balance change rewrites the label, an opening result screen or shop takes the whole object under
 * itself on a higher layer, and a pop request squashes the icon. The home parent is remembered at
 * creation, before any loan, so Init can bring the counter back.
 */
#include "level/money_ui.h"

#include <string>

#include "core/game/game_manager.h"
#include "engine/anim/tween_system.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "level/game_over_ui.h"

namespace level {

// Walks the whole subtree, because setting the parent's layer alone would leave the label and icon
// on the old one.
void SetLayerRecursively(engine::SceneObject& object, int layer) {
    object.SetLayer(layer);
    for (int i = 0; i < object.ChildCount(); ++i) SetLayerRecursively(object.Child(i), layer);
}

void MoneyUI::OnCreated() {
    if (engine::SceneObject* current = Object().Parent()) parent_ = current->GetHandle();
    core::EventManager::Subscribe<core::EVENT_TYPE::UPDATE_MONEY_UI>(*this, &MoneyUI::OnUpdateUI);
    core::EventManager::Subscribe<core::EVENT_TYPE::OPEN_COMPLETE>(*this, &MoneyUI::OnGoal);
    core::EventManager::Subscribe<core::EVENT_TYPE::OPEN_SKIN_UI>(*this, &MoneyUI::OnOpenSkinUI);
    core::EventManager::Subscribe<core::EVENT_TYPE::MONEY_UI_POP>(*this, &MoneyUI::OnPop);
    ShowBalance();
}

// Mirrors OnCreated pair for pair; an event added there needs its line here too.
void MoneyUI::OnDestroyed() {
    core::EventManager::Unsubscribe<core::EVENT_TYPE::UPDATE_MONEY_UI>(*this, &MoneyUI::OnUpdateUI);
    core::EventManager::Unsubscribe<core::EVENT_TYPE::OPEN_COMPLETE>(*this, &MoneyUI::OnGoal);
    core::EventManager::Unsubscribe<core::EVENT_TYPE::OPEN_SKIN_UI>(*this, &MoneyUI::OnOpenSkinUI);
    core::EventManager::Unsubscribe<core::EVENT_TYPE::MONEY_UI_POP>(*this, &MoneyUI::OnPop);
}

void MoneyUI::ShowBalance() {
    if (engine::UiLabel* label = moneyText.Get())
        label->SetText(std::to_string(core::GameManager::Instance()->GetMoney()));
}

// The event carries no amount, so the balance is read afresh from the GameManager.
void MoneyUI::OnUpdateUI(core::EVENT_TYPE, engine::Component*, const core::NoPayload&) {
    ShowBalance();
}

void MoneyUI::MoveOnto(engine::Component& sender) {
    GetTransform().SetParent(&sender.GetTransform(), false);
    SetLayerRecursively(Object(), ABOVE_POPUP_LAYER);
}

void MoneyUI::OnGoal(core::EVENT_TYPE, engine::Component* sender, const core::NoPayload&) {
    if (sender == nullptr) return;
    MoveOnto(*sender);
    // Other senders may borrow the counter too, but only the result screen has an effect to start.
    // It runs after MoveOnto, so the counter is already on the popup.
    if (auto* result = dynamic_cast<GameOverUI*>(sender)) result->StartEffect(Object(), 10);
}

void MoneyUI::OnOpenSkinUI(core::EVENT_TYPE, engine::Component* sender, const core::NoPayload&) {
    if (sender == nullptr) return;
    // The shop binds the counter it finds among its children.
    MoveOnto(*sender);
}

void MoneyUI::Init() {
    // If the old parent is gone the counter stays where it is, but its layer is still reset.
    if (engine::SceneObject* home = parent_.Get()) GetTransform().SetParent(&home->GetTransform(), false);
    SetLayerRecursively(Object(), UI_LAYER);
}

void MoneyUI::OnPop(core::EVENT_TYPE, engine::Component*, const core::NoPayload&) {
    // The sequence is stopped before its tween is killed, so it cannot start another step in
    // between.
    if (pop_.IsSet()) StopSequence(pop_);
    // The old pop's last squash must not keep writing over the new one.
    GetEngine().Tweens().Kill(popTween_);
    pop_ = StartSequence(Pop());
}

engine::Sequence MoneyUI::Pop() {
    engine::UiImage* icon = moneyIcon.Get();
    if (icon == nullptr) co_return;
    engine::TweenSystem& tweens = GetEngine().Tweens();
    engine::Transform& transform = icon->GetTransform();
    // An interrupted pop may have left the icon squashed, so each one starts from unit scale.
    transform.SetLocalScale(glm::vec3(1.0f));
    static constexpr glm::vec3 STEPS[] = {
        {1.2f, 0.8f, 1.0f}, {0.8f, 1.2f, 1.0f}, {1.1f, 0.9f, 1.0f}, {0.9f, 1.1f, 1.0f}, {1.0f, 1.0f, 1.0f}};
    // Five steps of 0.05 s make a 0.25 s wobble that weakens from 20 % to 10 % and ends at exactly
    // unit scale. The running tween is stored at each step so that OnPop can kill it.
    for (const glm::vec3& step : STEPS) {
        popTween_ = tweens.Scale(transform, step, 0.05f);
        co_await engine::Seconds(0.05f);
    }
}

}  // namespace level
