#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/component.h"

namespace runner::ui {

// Whether the screen has a notch to keep clear of, as the UI manager reports it (no device does
// yet); without a UI manager there is none.
bool IsNotchScreen();

// Moves a UI element down out of a notch: records where it sat, and on a notched screen puts it
// at (x, yPosition).
class SupportNotchScreenAnchoredPosition : public engine::Component {
public:
    float yPosition = 0.0f;
    glm::vec2 orgAnchoredPosition{0.0f};

    void OnFirstActive() override;
    // The anchored position after fitting, from the one the element had.
    glm::vec2 SetPosition(glm::vec2 current) const { return {current.x, yPosition}; }

private:
    bool recorded_ = false;
};

// Changes the canvas scaler's width-or-height match on a notched screen (taller screens fit by
// height instead).
class SupportNotchScreenCanvasScaler : public engine::Component {
public:
    float matchWidthOrHeight = 1.0f;
    float orgMathWidthOrHeight = 0.0f;

    void OnFirstActive() override;
    float SetValue() const { return matchWidthOrHeight; }

private:
    bool recorded_ = false;
};

}  // namespace runner::ui
