#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/pointer_event.h"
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

// The scene binding's side of pointer routing: hands an event to the handlers of one node. A node
// that no longer exists is skipped silently; handlers may change or destroy the UI while they run.
class UiEventSink {
public:
    virtual ~UiEventSink() = default;
    virtual void Deliver(UiNodeId target, UiEventKind kind, const PointerEventData& data) = 0;
};

}  // namespace engine
