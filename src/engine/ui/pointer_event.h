#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/ui_element.h"

namespace engine {

enum class PointerAction { Down, Move, Up };

// One sample of the window's pointer stream (mouse and touches alike), in screen pixels with y up.
// A move of a pointer that is not down is a mouse hovering.
struct PointerInput {
    PointerAction action = PointerAction::Move;
    int pointerId = 0;
    glm::vec2 position{0.0f, 0.0f};
};

// What a UI pointer handler learns about the pointer. Positions are screen pixels, y up.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f, 0.0f};
    // Movement since this pointer's previous sample.
    glm::vec2 delta{0.0f, 0.0f};
    glm::vec2 pressPosition{0.0f, 0.0f};
    // The element the touch landed on when it went down (kNoUiNode while only hovering).
    UiNodeId pressed = kNoUiNode;
    // The element under the pointer now.
    UiNodeId hovered = kNoUiNode;
    bool dragging = false;
};

// The scene binding's side of pointer routing: hands an event to the handlers of one node. A node
// that no longer exists is skipped silently; handlers may change or destroy the UI while they run.
class UiEventSink {
public:
    virtual ~UiEventSink() = default;
    virtual void Deliver(UiNodeId target, UiEventKind kind, const PointerEventData& data) = 0;
};

}  // namespace engine
