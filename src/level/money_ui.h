#pragma once

#include "core/events/event_manager.h"
#include "engine/anim/tween_system.h"
#include "engine/loop/sequence.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class UiImage;
class UiLabel;
}  // namespace engine

namespace level {

// The jewel balance on the HUD. The result screen and the skin shop borrow it onto their popups,
// above the blur, and hand it back with Init.
class MoneyUI : public engine::Component {
public:
    static constexpr int UI_LAYER = 5;
    static constexpr int ABOVE_POPUP_LAYER = 20;

    engine::Handle<engine::UiLabel> moneyText;
    engine::Handle<engine::UiImage> moneyIcon;

    // Back onto the HUD and the UI layer.
    void Init();

    void OnUpdateUI(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);
    void OnGoal(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);
    void OnOpenSkinUI(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);
    void OnPop(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    engine::Sequence Pop();
    void ShowBalance();
    void MoveOnto(engine::Component& sender);

    engine::Handle<engine::SceneObject> parent_;
    engine::SequenceHandle pop_;
    engine::TweenHandle popTween_;
};

// Puts an object and everything below it on one layer.
void SetLayerRecursively(engine::SceneObject& object, int layer);

}  // namespace level
