#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/component.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/world/world_context.h"

namespace engine {

class UiContext;

// The root of a screen-space UI tree. Its rectangle is the whole screen in canvas units, scaled from
// a 1080 x 1920 portrait reference matching width; everything below with a RectTransform is laid
// out in it, drawn in sibling order and hit front to back. Higher sort orders draw later and take
// touches first (the popup canvas above the game's). 3D objects below it are left out of the world
// pass and drawn in the canvas's own model pass.
class Canvas : public Component {
public:
    int sortOrder = 0;
    CanvasScalerModel scaler;

    // The scaling for the screen the UI currently has.
    CanvasScaling Scaling() const;
    // The canvas size in canvas units (1080 wide on every portrait screen).
    glm::vec2 Size() const { return Scaling().canvasSize; }
    // Screen pixels (y up, origin bottom-left) to canvas units, and back.
    glm::vec2 ScreenToCanvas(glm::vec2 screenPixels) const { return Scaling().ScreenToCanvas(screenPixels); }
    glm::vec2 CanvasToScreen(glm::vec2 units) const { return Scaling().CanvasToScreen(units); }

    // Order among canvases of equal sort order: when each became active.
    uint64_t ActivationSerial() const { return activationSerial_; }

    void OnActivated() override;
    void OnDeactivated() override;

private:
    // The last scaling worked out and what it was worked out from: asked many times a frame (layout
    // checks, the ads' banner), it changes only with the screen or the scaler.
    struct ScalingMemo {
        bool known = false;
        glm::vec2 screen{0.0f};
        CanvasScalerModel model;
        CanvasScaling scaling;
    };

    mutable ScalingMemo scalingMemo_;
    UiContext* context_ = nullptr;
    WorldMembership world_;
    bool excludedFromWorld_ = false;
    uint64_t activationSerial_ = 0;
};

}  // namespace engine
