#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace runner::ui {

// Fades its own image and label out and in again, over and over while active ("tap to start").
class UIBlink : public engine::Component {
public:
    float delay = 0.0f;
    float duration = 1.2f;

    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    engine::Sequence Blink();

    std::vector<engine::Handle<engine::Component>> graphics_;
    engine::SequenceHandle blink_;
};

}  // namespace runner::ui
