#pragma once

#include "engine/canvas/ui_input.h"
#include "engine/input/pointer_target.h"

namespace engine {
class Engine;
}

namespace app {

// Hands the app's pointer stream to the UI canvas's input router, which hit-tests it and delivers
// it to the components' pointer hooks.
class UiPointerTarget : public engine::PointerTarget {
public:
    explicit UiPointerTarget(engine::Engine& engine) : engine_(engine), input_(engine) {}

    void Send(const engine::PointerInput& sample) override;
    std::optional<glm::vec2> CentreOf(std::string_view objectName) const override;
    void SendText(std::string_view utf8) override { input_.TypeText(utf8); }
    void SendTextKey(engine::TextEditKey key) override { input_.PressKey(key); }
    bool WantsTextInput() const override { return input_.WantsTextInput(); }
    void SetLastInputFromTouch(bool touch) override { input_.SetLastInputFromTouch(touch); }

    engine::UiInput& Input() { return input_; }

private:
    engine::Engine& engine_;
    engine::UiInput input_;
};

}  // namespace app
