#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/component.h"

namespace runner::ui {

// Makes a UI element appear with a squash: it fades in while it stretches wide, then tall, then
// settles at full size; its button accepts touches only once it has settled. Hidden once, when
// created; shown again from wherever it is each time it becomes active.
class UIShow : public engine::Component {
public:
    float delay = 0.0f;
    float duration = 0.6f;
    glm::vec2 sizeDelta{0.2f, 0.2f};

    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    engine::Sequence Show();

    std::vector<engine::Handle<engine::Component>> graphics_;
    bool hasButton_ = false;
    engine::SequenceHandle show_;
};

}  // namespace runner::ui
