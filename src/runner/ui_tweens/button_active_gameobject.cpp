#include "runner/ui_tweens/button_active_gameobject.h"

#include "engine/scene/scene_object.h"
#include "runner/ui_tweens/ui_graphics.h"

namespace runner::ui {

void ButtonActiveGameobject::ApplyState(engine::ButtonState state) {
    if (state != engine::ButtonState::Normal && state != engine::ButtonState::Disabled) return;
    const bool normal = state == engine::ButtonState::Normal;
    if (engine::SceneObject* object = ObjNormalState.Get()) object->SetActive(normal);
    if (engine::SceneObject* object = ObjDisabledState.Get()) object->SetActive(!normal);
}

void ButtonActiveGameobject::OnFirstActive() {
    engine::Component* button = FindButton(Object());
    engine::ButtonModel* model = button != nullptr ? ButtonModelOf(*button) : nullptr;
    if (model == nullptr) return;
    model->transition = engine::ButtonTransition::None;
    button_ = button->GetHandle();
    const engine::Handle<ButtonActiveGameobject> self(*this);
    subscription_ = model->onStateChanged.Add([self](engine::ButtonState, engine::ButtonState state, bool) {
        if (ButtonActiveGameobject* alive = self.Get()) alive->ApplyState(state);
    });
    ApplyState(model->State());
}

void ButtonActiveGameobject::OnDestroyed() {
    engine::Component* button = button_.Get();
    engine::ButtonModel* model = button != nullptr ? ButtonModelOf(*button) : nullptr;
    if (model != nullptr && subscription_ != 0) model->onStateChanged.Remove(subscription_);
}

}  // namespace runner::ui
