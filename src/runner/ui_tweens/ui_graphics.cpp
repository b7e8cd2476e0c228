#include "runner/ui_tweens/ui_graphics.h"

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace runner::ui {

// The canvas components are not part of this build yet: nothing to fade, no button to lock.
std::vector<engine::Handle<engine::Component>> FindGraphics(engine::SceneObject& /*object*/,
                                                            bool /*includeChildren*/) {
    return {};
}

float GetGraphicAlpha(engine::Component& /*graphic*/) {
    return 1.0f;
}

void SetGraphicAlpha(engine::Component& /*graphic*/, float /*alpha*/) {}

engine::TweenHandle FadeGraphic(engine::Component& /*graphic*/, float /*alpha*/, float /*duration*/) {
    return {};
}

bool HasButton(const engine::SceneObject& /*object*/) {
    return false;
}

void SetButtonInteractable(engine::SceneObject& /*object*/, bool /*interactable*/) {}

engine::Component* FindButton(engine::SceneObject& /*object*/) {
    return nullptr;
}

engine::ButtonModel* ButtonModelOf(engine::Component& /*button*/) {
    return nullptr;
}

}  // namespace runner::ui

namespace runner::ui {

glm::vec2 GetAnchoredPosition(const engine::SceneObject& /*object*/) {
    return {0.0f, 0.0f};
}

void SetAnchoredPosition(engine::SceneObject& /*object*/, glm::vec2 /*position*/) {}

float GetCanvasMatch(const engine::SceneObject& /*object*/) {
    return 0.0f;
}

void SetCanvasMatch(engine::SceneObject& /*object*/, float /*match*/) {}

}  // namespace runner::ui

namespace runner::ui {

void SetImageColor(engine::SceneObject& /*object*/, glm::vec4 /*color*/) {}

void SetLabelText(engine::SceneObject& /*object*/, const std::string& /*text*/) {}

glm::vec2 GetSizeDelta(const engine::SceneObject& /*object*/) {
    return {0.0f, 0.0f};
}

void SetSizeDelta(engine::SceneObject& /*object*/, glm::vec2 /*size*/) {}

engine::TweenHandle TweenAnchoredAxis(engine::SceneObject& /*object*/, int /*axis*/, float /*to*/,
                                      float /*duration*/, engine::Ease /*ease*/) {
    return {};
}

float CanvasUnitsPerPixel(const engine::SceneObject& /*object*/) {
    return 1.0f;
}

}  // namespace runner::ui
