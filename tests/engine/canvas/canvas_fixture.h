#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_button.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_input.h"
#include "engine/canvas/ui_label.h"
#include "engine/canvas/ui_object.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"

namespace canvas_test {

// A headless engine with an input router on a 540 x 960 window (half the reference: one canvas
// unit is half a pixel) and a canvas ready to fill.
class CanvasFixture : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::UiInput input{engine};
    engine::Canvas* canvas = nullptr;

    void SetUp() override {
        input.SetScreenSize({540.0f, 960.0f});
        canvas = &engine::CreateCanvas(engine, "Canvas");
    }

    engine::SceneObject& Root() { return canvas->Object(); }

    // A touch target: a fixed rectangle with an image, in canvas units from the bottom-left corner.
    engine::SceneObject& Panel(engine::SceneObject& parent, std::string name, glm::vec2 center,
                               glm::vec2 size) {
        engine::SceneObject& object =
            engine::CreateUiObject(parent, std::move(name), {0.0f, 0.0f}, center, size);
        object.AddComponent<engine::UiImage>();
        return object;
    }

    // Canvas units to window pixels (y down) on the 540 x 960 window.
    static glm::vec2 Window(glm::vec2 canvasUnits) {
        return {canvasUnits.x * 0.5f, 960.0f - canvasUnits.y * 0.5f};
    }

    void Tap(glm::vec2 canvasUnits) {
        input.PointerDown(0, Window(canvasUnits));
        input.PointerUp(0, Window(canvasUnits));
    }
};

}  // namespace canvas_test
