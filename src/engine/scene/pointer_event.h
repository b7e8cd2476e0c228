#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

// What the UI input layer hands to a component's pointer hooks, the one pointer event type of the
// engine. Positions are screen pixels with the origin at the bottom-left and y up.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    // Movement since the previous event of this pointer.
    glm::vec2 delta{0.0f};
    // Where the pointer went down.
    glm::vec2 pressPosition{0.0f};
    // UI node ids (engine::UiNodeId, a packed object handle): the element the touch landed on when
    // it went down (0 while only hovering) and the element under the pointer now.
    std::uint64_t pressed = 0;
    std::uint64_t hovered = 0;
    bool dragging = false;
    // A handler sets this to stop the event from reaching anything further.
    bool used = false;
};

enum class PointerHook : std::uint8_t { Down, Up, Click, Enter, Exit, BeginDrag, Drag, EndDrag };
enum class TriggerHook { Enter, Stay, Exit };

// Which pointer hooks a component type implements, one bit per PointerHook.
using PointerHookMask = std::uint8_t;

constexpr PointerHookMask PointerHookBit(PointerHook hook) {
    return static_cast<PointerHookMask>(1u << static_cast<unsigned>(hook));
}

}  // namespace engine
