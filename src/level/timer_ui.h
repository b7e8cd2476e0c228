#pragma once

#include <glm/vec4.hpp>

#include "engine/loop/sequence.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class UiImage;
class UiLabel;
}  // namespace engine

namespace level {

// The revive countdown on the failed result: whole seconds in the middle of a ring that empties;
// the last three seconds turn red, and at zero it pops away and hides the revive button.
class TimerUI : public engine::Component {
public:
    static constexpr float SECONDS = 8.0f;

    glm::vec4 defaultTextColor{1.0f};
    glm::vec4 hilightedTextColor{1.0f, 0.3f, 0.3f, 1.0f};
    engine::Handle<engine::UiLabel> timeText;
    engine::Handle<engine::UiImage> fillImage;

    // Starts the count from the top; a count already running starts over.
    void OnShow();

private:
    engine::Sequence CountDown(float seconds);
    engine::Sequence ScalePop(int seconds);

    engine::SequenceHandle countDown_;
    engine::SequenceHandle scalePop_;
};

}  // namespace level
