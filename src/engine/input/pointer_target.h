#pragma once

#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/ui/pointer_event.h"
#include "engine/window/platform_event.h"

namespace engine {

// Where the app's pointer stream goes: the window's mouse and touches, the input script and the
// autoplay bot all reach the UI through one of these, so they take the same path a finger would.
// Positions are screen pixels with the origin at the bottom-left, y up.
class PointerTarget {
public:
    virtual ~PointerTarget() = default;

    virtual void Send(const PointerInput& sample) = 0;
    // The screen position of the centre of the first active UI object of that name; nothing when no
    // such object is on screen.
    virtual std::optional<glm::vec2> CentreOf(std::string_view objectName) const = 0;

    // Typed text and the editing keys go to the same UI, for the text field being edited.
    virtual void SendText(std::string_view /*utf8*/) {}
    virtual void SendTextKey(engine::TextEditKey /*key*/) {}
    // A text field is being edited, so the platform's text input should be on.
    virtual bool WantsTextInput() const { return false; }
    // Whether the latest input came from a touch screen (true) or a mouse or keyboard: only a
    // player without a keyboard at hand gets the on-screen keypad.
    virtual void SetLastInputFromTouch(bool /*touch*/) {}
};

}  // namespace engine
