#pragma once

#include "app/pointer_target.h"

namespace engine {
class Engine;
}

namespace app {

// Hands the app's pointer stream to the UI canvas's input routing, which delivers it to the
// components' pointer hooks.
class UiPointerTarget : public PointerTarget {
public:
    explicit UiPointerTarget(engine::Engine& engine) : engine_(engine) {}

    void Send(const PointerSample& sample) override;
    std::optional<glm::vec2> CentreOf(std::string_view objectName) const override;

private:
    engine::Engine& engine_;
};

}  // namespace app
