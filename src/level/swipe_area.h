#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/component.h"

namespace engine {
class SceneObject;
}

namespace level {

// The game scene's play input: a UI element over the play area. Its first press starts the run;
// every drag movement of more than DRAG_THRESHOLD pixels from the last reported point raises
// ON_SWIPE_INPUT with that point minus the current one. It does not read directions itself.
//
// Pixels here are the reference phone's, a 540 x 960 screen (half the canvas's reference units),
// whatever the window: a drag over the same share of the screen reshapes the runner as much in
// every window, and a 540 x 960 window (every headless run) sees its own pixels.
class SwipeArea : public engine::Component {
public:
    static constexpr float DRAG_THRESHOLD = 2.0f;
    static constexpr float REFERENCE_PIXELS_PER_CANVAS_UNIT = 0.5f;

    // Shared by every pointer: a second finger continues from where the first was last reported.
    glm::vec2 lastTouched{0.0f};
    bool isFirstTouch = true;

    void OnCreated() override;
    void OnPointerDown(engine::PointerEventData& event) override;
    void OnBeginDrag(engine::PointerEventData& event) override;
    void OnDrag(engine::PointerEventData& event) override;

    // The first touch without a pointer (the keyboard's confirm key): starts the run once.
    void Touch();
    // A drag of `delta` reference pixels (payload direction) without a pointer: held keys.
    void Reshape(glm::vec2 delta);

private:
    glm::vec2 ToReference(glm::vec2 screenPixels) const;
};

// The swipe area as a UI object named "SwipeArea" stretched over `parent` (a canvas or a panel in
// it). Make it before the HUD's buttons so that they stay above it and keep their own touches.
SwipeArea& CreateSwipeArea(engine::SceneObject& parent);

}  // namespace level
