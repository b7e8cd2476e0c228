#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/button_model.h"

namespace engine {
class SceneObject;
}

namespace runner::ui {

// A button that shows one child object while it can be pressed and another while it cannot,
// instead of tinting its graphic. Either object may be missing.
class ButtonActiveGameobject : public engine::Component {
public:
    engine::Handle<engine::SceneObject> ObjNormalState;
    engine::Handle<engine::SceneObject> ObjDisabledState;

    // Normal and Disabled swap the objects; Highlighted and Pressed leave them as they are.
    void ApplyState(engine::ButtonState state);

    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    engine::Handle<engine::Component> button_;
    engine::CallbackList<engine::ButtonState, engine::ButtonState, bool>::Id subscription_ = 0;
};

}  // namespace runner::ui
