#pragma once

#include <optional>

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
    // Follows the button on its object through every state change.
    void OnFrame() override;

private:
    std::optional<engine::ButtonState> shown_;
};

}  // namespace runner::ui
