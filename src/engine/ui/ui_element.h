#pragma once

#include <cstdint>
#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/ui/rect_layout.h"

namespace engine {

// Names one UI node for the scene binding: typically a scene object's weak handle (index and
// generation) packed into 64 bits, so a node destroyed between two pointer events is simply not found.
using UiNodeId = std::uint64_t;
inline constexpr UiNodeId NO_UI_NODE = 0;

// Object layer whose UI is drawn (and hit) above the popups' blurred backdrop.
inline constexpr int ABOVE_POPUP_BACKDROP_LAYER = 20;

// The same order as PointerHook, so a component's hook mask is its node's event mask.
enum class UiEventKind : std::uint8_t { Down, Up, Click, Enter, Exit, BeginDrag, Drag, EndDrag };

// Which pointer events a node has a handler for; events bubble past nodes that lack one.
using UiEventMask = std::uint16_t;

constexpr UiEventMask MaskOf(UiEventKind kind) {
    return static_cast<UiEventMask>(1u << static_cast<unsigned>(kind));
}
template <class... Kinds>
constexpr UiEventMask MaskOf(UiEventKind first, Kinds... rest) {
    return static_cast<UiEventMask>(MaskOf(first) | (MaskOf(rest) | ...));
}
constexpr bool Handles(UiEventMask mask, UiEventKind kind) {
    return (mask & MaskOf(kind)) != 0;
}

inline constexpr UiEventMask DRAG_EVENTS =
    MaskOf(UiEventKind::BeginDrag, UiEventKind::Drag, UiEventKind::EndDrag);

// Alpha and input switches that a group applies to its node and everything below it.
struct CanvasGroupModel {
    float alpha = 1.0f;
    // False makes buttons below non-interactable; pointer events still arrive.
    bool interactable = true;
    // False lets touches pass through the whole subtree to whatever lies underneath.
    bool blocksRaycasts = true;
    // Starts a fresh group: the groups above no longer multiply in.
    bool ignoreParentGroups = false;
};

// What the scene binding reports about one UI node when it builds a canvas snapshot. Scale, rotation
// and depth come from the node's transform; the rest from its UI components.
struct UiElement {
    bool active = true;
    RectLayout layout;
    glm::vec3 localScale{1.0f, 1.0f, 1.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float localZ = 0.0f;
    int layer = 0;
    // A graphic that catches touches (an image, or a label that asks to).
    bool raycastTarget = false;
    // Touches outside this rectangle miss its children (a scrolling strip's viewport).
    bool clipChildren = false;
    UiEventMask handles = 0;
    std::optional<CanvasGroupModel> group;
};

}  // namespace engine
