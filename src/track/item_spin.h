#pragma once

#include "engine/scene/component.h"

namespace track {

// Turns a pick-up's model about the vertical axis so it catches the light: a full spin, or a gentle
// sway to either side for a badge that must keep facing the runner.
class ItemSpin : public engine::Component {
public:
    static constexpr float JEWEL_DEGREES_PER_SECOND = 120.0f;
    static constexpr float BOOSTER_SWAY_DEGREES = 25.0f;

    explicit ItemSpin(float degrees, bool sway = false) : degrees_(degrees), sway_(sway) {}

    void OnActivated() override { elapsed_ = 0.0f; }
    void OnFrame() override;

private:
    float degrees_;
    bool sway_;
    float elapsed_ = 0.0f;
};

}  // namespace track
