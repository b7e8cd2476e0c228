#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/ui/canvas_snapshot.h"
#include "engine/ui/pointer_event.h"

namespace engine {

// Turns the pointer stream into UI events: down, up, click, enter, exit, begin-drag, drag and end-drag.
//
// A touch lands on the frontmost raycast target under it; each event goes to the nearest node, from the
// hit node up through its ancestors, that handles that kind. Down, up, click and drag targets are fixed
// when the pointer goes down. A drag starts once the pointer is `dragThresholdPixels` from where it went
// down and there is a node that handles dragging. A started drag always cancels the click, and when the
// drag is taken by another node than the pressed one (a page strip behind its cells), the pressed node
// gets its up at once, so its pressed look ends as the strip takes over. A click needs the release over
// the same click handler that was pressed. Enter and exit go to every node of the hovered chain that
// the pointer enters or leaves, without bubbling; a released pointer leaves everything.
//
// Switched off, the dispatcher drops every input and releases the pointers it was tracking (up,
// end-drag and exit, never a click), so no element stays pressed across a scene change.
class UiInputDispatcher {
public:
    explicit UiInputDispatcher(UiEventSink& sink, float dragThresholdPixels = 10.0f);
    UiInputDispatcher(const UiInputDispatcher&) = delete;
    UiInputDispatcher& operator=(const UiInputDispatcher&) = delete;

    // Routes one input against `snapshot`, which should describe the UI as it is now: rebuild it
    // between inputs, since handlers may move, hide or destroy nodes.
    void Route(const PointerInput& input, const CanvasSnapshot& snapshot);

    void SetEnabled(bool enabled);
    bool IsEnabled() const { return enabled_; }

    // Releases every tracked pointer as if lifted, without clicks.
    void CancelAll();

    void SetDragThreshold(float pixels);
    float DragThreshold() const { return dragThreshold_; }

    bool IsPointerDown(int pointerId) const;
    bool IsDragging(int pointerId) const;

private:
    struct Link {
        UiNodeId id = NO_UI_NODE;
        UiEventMask handles = 0;
    };
    using Chain = std::vector<Link>;  // hit node first, then its ancestors

    struct PointerState {
        std::uint64_t session = 0;
        bool down = false;
        bool dragging = false;
        bool eligibleForClick = false;
        glm::vec2 position{0.0f};
        glm::vec2 delta{0.0f};
        glm::vec2 pressPosition{0.0f};
        UiNodeId pressed = NO_UI_NODE;
        UiNodeId current = NO_UI_NODE;  // hit by the latest sample
        UiNodeId downTarget = NO_UI_NODE;
        UiNodeId upTarget = NO_UI_NODE;
        UiNodeId clickTarget = NO_UI_NODE;
        UiNodeId dragTarget = NO_UI_NODE;
        UiEventMask dragHandles = 0;
        Chain hover;
    };

    void Press(int pointerId, glm::vec2 position, const CanvasSnapshot& snapshot);
    void Move(int pointerId, glm::vec2 position, const CanvasSnapshot& snapshot);
    void Release(int pointerId, glm::vec2 position, const CanvasSnapshot& snapshot);
    void Finish(int pointerId, PointerState state);
    // Sends exits and enters for the move to `chain`; false when the pointer's session ended meanwhile.
    bool Rehover(int pointerId, std::uint64_t session, const Chain& chain);
    void Send(UiNodeId target, UiEventKind kind, int pointerId, const PointerState& state);
    // Sends a drag event when the drag target handles that kind.
    void SendDrag(UiEventKind kind, int pointerId, const PointerState& state);
    PointerState* Live(int pointerId, std::uint64_t session);

    static Chain ChainAt(const CanvasSnapshot& snapshot, glm::vec2 position);
    static UiNodeId FirstHandler(const Chain& chain, UiEventKind kind);
    static const Link* FirstHandler(const Chain& chain, UiEventMask mask);

    UiEventSink& sink_;
    float dragThreshold_;
    bool enabled_ = true;
    std::uint64_t nextSession_ = 1;
    std::map<int, PointerState> pointers_;
};

}  // namespace engine
