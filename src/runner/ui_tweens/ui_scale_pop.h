#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/component.h"

namespace runner::ui {

// A squash-and-stretch pop that repeats while the element is active (the jewel counter, a price).
class UIScalePop : public engine::Component {
public:
    float delay = 1.0f;
    float duration = 0.3f;
    glm::vec2 sizeDelta{0.1f, 0.1f};

    void OnActivated() override;
    void OnDeactivated() override;

private:
    engine::Sequence Pop();

    engine::SequenceHandle pop_;
};

}  // namespace runner::ui
