#pragma once

#include <glm/vec2.hpp>

namespace engine {

// What the UI input layer hands to a component's pointer hooks. Positions are screen pixels with
// the origin at the bottom-left and y up.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    // Movement since the previous event of this pointer.
    glm::vec2 delta{0.0f};
    // Where the pointer went down.
    glm::vec2 pressPosition{0.0f};
    bool dragging = false;
    // A handler sets this to stop the event from reaching anything further.
    bool used = false;
};

enum class PointerHook { Down, Up, Click, Exit, BeginDrag, Drag, EndDrag };
enum class TriggerHook { Enter, Stay, Exit };

}  // namespace engine
