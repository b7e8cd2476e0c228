/*
 * Turns pointer samples into down, up, click, hover and drag events for UI nodes. Each sample is
 * hit-tested against a snapshot, giving a chain of nodes from the one hit up to its canvas root,
 * and the nearest node in the chain with a matching handler receives the event. Press fixes the
 * targets for the whole press, Move updates hover and drags, and Release and cancellation both end
 * in Finish. Handlers may call back into the dispatcher, so a pointer's state is looked up again
 * by session number after an event before it is used further.
 */
#include "engine/ui/ui_input_dispatcher.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

namespace {

template <class Chain>
bool Contains(const Chain& chain, UiNodeId id) {
    return std::any_of(chain.begin(), chain.end(), [id](const auto& link) { return link.id == id; });
}

}  // namespace

UiInputDispatcher::UiInputDispatcher(UiEventSink& sink, float dragThresholdPixels) : sink_(sink) {
    SetDragThreshold(dragThresholdPixels);
}

void UiInputDispatcher::SetDragThreshold(float pixels) {
    // Negative and non-finite values become 0, and then the first move with a nonzero delta starts
    // a drag.
    dragThreshold_ = std::isfinite(pixels) ? std::max(0.0f, pixels) : 0.0f;
}

bool UiInputDispatcher::IsPointerDown(int pointerId) const {
    const auto found = pointers_.find(pointerId);
    return found != pointers_.end() && found->second.down;
}

bool UiInputDispatcher::IsDragging(int pointerId) const {
    const auto found = pointers_.find(pointerId);
    return found != pointers_.end() && found->second.dragging;
}

void UiInputDispatcher::SetEnabled(bool enabled) {
    // Cleared before cancelling, so input that a handler routes during the cancellation is
    // ignored.
    enabled_ = enabled;
    if (!enabled) {
        CancelAll();
    }
}

void UiInputDispatcher::CancelAll() {
    std::map<int, PointerState> pointers;
    // The map is emptied before handlers run, so a nested CancelAll finds none of these pointers
    // again and Live no longer returns them.
    pointers.swap(pointers_);
    for (auto& [pointerId, state] : pointers) {
        Finish(pointerId, std::move(state));
    }
}

void UiInputDispatcher::Route(const PointerInput& input, const CanvasSnapshot& snapshot) {
    if (!enabled_) {
        return;
    }
    switch (input.action) {
        case PointerAction::Down:
            Press(input.pointerId, input.position, snapshot);
            break;
        case PointerAction::Move:
            Move(input.pointerId, input.position, snapshot);
            break;
        case PointerAction::Up:
            Release(input.pointerId, input.position, snapshot);
            break;
    }
}

void UiInputDispatcher::Press(int pointerId, glm::vec2 position, const CanvasSnapshot& snapshot) {
    auto found = pointers_.find(pointerId);
    if (found != pointers_.end() && found->second.down) {
        // The up of the previous press never came (a lost window focus): end that press first.
        PointerState lost = std::move(found->second);
        pointers_.erase(found);
        Finish(pointerId, std::move(lost));
        // The handlers just run may have switched the dispatcher off; going on would start a press
        // after the cancellation.
        if (!enabled_) {
            return;
        }
    }

    PointerState& state = pointers_[pointerId];
    // A nonzero session means earlier moves already tracked this pointer, so the delta runs from
    // its last position. A first touch has no earlier position and gets a delta of zero.
    const bool hovering = state.session != 0;
    // A press takes a new session, so a caller still holding the previous number gets nullptr from
    // Live and stops.
    state.session = nextSession_++;
    state.delta = hovering ? position - state.position : glm::vec2{0.0f};
    state.position = position;
    state.pressPosition = position;
    state.down = true;
    state.dragging = false;

    const Chain chain = ChainAt(snapshot, position);
    state.pressed = chain.empty() ? NO_UI_NODE : chain.front().id;
    state.current = state.pressed;
    state.downTarget = FirstHandler(chain, UiEventKind::Down);
    state.upTarget = FirstHandler(chain, UiEventKind::Up);
    state.clickTarget = FirstHandler(chain, UiEventKind::Click);
    // One node takes the whole drag: the nearest that handles at least one of the three drag
    // events. Its mask is kept so that SendDrag can skip the kinds it lacks.
    const Link* drag = FirstHandler(chain, DRAG_EVENTS);
    state.dragTarget = drag ? drag->id : NO_UI_NODE;
    state.dragHandles = drag ? drag->handles : 0;
    state.eligibleForClick = state.clickTarget != NO_UI_NODE;

    const std::uint64_t session = state.session;
    // Enter and exit events go out before the down, and one of their handlers may end this press;
    // the down is then not sent.
    if (!Rehover(pointerId, session, chain)) {
        return;
    }
    if (PointerState* live = Live(pointerId, session); live && live->downTarget != NO_UI_NODE) {
        Send(live->downTarget, UiEventKind::Down, pointerId, *live);
    }
}

void UiInputDispatcher::Move(int pointerId, glm::vec2 position, const CanvasSnapshot& snapshot) {
    PointerState& state = pointers_[pointerId];
    // For a pointer seen for the first time, the position is set before the delta is taken, which
    // makes that delta zero.
    if (state.session == 0) {
        state.session = nextSession_++;
        state.position = position;
    }
    state.delta = position - state.position;
    state.position = position;
    const std::uint64_t session = state.session;
    const Chain chain = ChainAt(snapshot, position);
    state.current = chain.empty() ? NO_UI_NODE : chain.front().id;

    if (!Rehover(pointerId, session, chain)) {
        return;
    }
    PointerState* live = Live(pointerId, session);
    if (!live || !live->down || live->dragTarget == NO_UI_NODE || live->delta == glm::vec2{0.0f}) {
        return;
    }
    // Distance is measured from the press, not from the last sample, so slow movement adds up.
    // With a threshold of 10, a press at (100, 100) starts dragging at (106, 108), exactly 10
    // away.
    if (!live->dragging && glm::distance(live->position, live->pressPosition) >= dragThreshold_) {
        live->dragging = true;
        // Once a drag has begun the press can no longer click, even if the pointer returns to
        // where it started.
        live->eligibleForClick = false;
        SendDrag(UiEventKind::BeginDrag, pointerId, *live);
        live = Live(pointerId, session);
        // The node pressed gives way to a different drag target: it gets its up now, between
        // BeginDrag and the first Drag. The target is cleared before sending, so neither Release
        // nor Finish sends a second up.
        if (live && live->upTarget != NO_UI_NODE && live->upTarget != live->dragTarget) {
            const UiNodeId released = live->upTarget;
            live->upTarget = NO_UI_NODE;
            Send(released, UiEventKind::Up, pointerId, *live);
            live = Live(pointerId, session);
        }
    }
    if (live && live->dragging) {
        SendDrag(UiEventKind::Drag, pointerId, *live);
    }
}

void UiInputDispatcher::Release(int pointerId, glm::vec2 position, const CanvasSnapshot& snapshot) {
    const auto found = pointers_.find(pointerId);
    if (found == pointers_.end()) {
        return;
    }
    // The pointer is forgotten before any handler runs, so a handler that switches the dispatcher off
    // cannot release it a second time.
    PointerState state = std::move(found->second);
    pointers_.erase(found);
    state.delta = position - state.position;
    state.position = position;
    const Chain chain = ChainAt(snapshot, position);
    state.current = chain.empty() ? NO_UI_NODE : chain.front().id;

    if (state.down) {
        if (state.upTarget != NO_UI_NODE) {
            Send(state.upTarget, UiEventKind::Up, pointerId, state);
        }
        // A click needs the same nearest click handler under the release as under the press. The
        // enabled check comes after the up event because that handler may have switched the
        // dispatcher off.
        if (enabled_ && state.eligibleForClick && !state.dragging &&
            FirstHandler(chain, UiEventKind::Click) == state.clickTarget) {
            Send(state.clickTarget, UiEventKind::Click, pointerId, state);
        }
        // Finish sends an up to a target that is still set, so it is cleared once the up has been
        // dealt with here.
        state.upTarget = NO_UI_NODE;
    }
    Finish(pointerId, std::move(state));
}

// Ends a pointer already removed from the map, in the order up, end of drag, exits. It works on
// its own copy of the state, so handlers that change the map do not disturb it.
void UiInputDispatcher::Finish(int pointerId, PointerState state) {
    if (state.down && state.upTarget != NO_UI_NODE) {
        Send(state.upTarget, UiEventKind::Up, pointerId, state);
    }
    if (state.down && state.dragging) {
        SendDrag(UiEventKind::EndDrag, pointerId, state);
    }
    const Chain hover = std::move(state.hover);
    state.hover.clear();
    for (const Link& link : hover) {
        if (Handles(link.handles, UiEventKind::Exit)) {
            Send(link.id, UiEventKind::Exit, pointerId, state);
        }
    }
}

// Sends exits for nodes that left the chain, then enters for new ones; nodes in both get nothing.
// Moving between two buttons in one panel exits the first and enters the second, while the panel
// stays entered. Returns false when a handler ended this session, and the caller must then stop.
bool UiInputDispatcher::Rehover(int pointerId, std::uint64_t session, const Chain& chain) {
    PointerState* state = Live(pointerId, session);
    if (!state) {
        return false;
    }
    const Chain before = state->hover;
    // The tracked chain changes one link at a time, so a pointer cancelled by a handler midway is exited
    // from exactly the nodes it had entered.
    for (const Link& link : before) {
        if (Contains(chain, link.id)) {
            continue;
        }
        // The link goes before its exit is sent, so a cancellation inside that handler does not
        // exit the node twice.
        std::erase_if(state->hover, [&link](const Link& l) { return l.id == link.id; });
        if (Handles(link.handles, UiEventKind::Exit)) {
            Send(link.id, UiEventKind::Exit, pointerId, *state);
            state = Live(pointerId, session);
            if (!state) {
                return false;
            }
        }
    }
    for (const Link& link : chain) {
        if (Contains(before, link.id)) {
            continue;
        }
        // Added before the enter is sent, so a cancellation inside the handler still gives this
        // node its exit.
        state->hover.push_back(link);
        if (Handles(link.handles, UiEventKind::Enter)) {
            Send(link.id, UiEventKind::Enter, pointerId, *state);
            state = Live(pointerId, session);
            if (!state) {
                return false;
            }
        }
    }
    // Entered links were appended at the end; taking the chain whole restores hit-to-root order
    // and refreshes the handler masks of nodes that stayed.
    state->hover = chain;
    return true;
}

void UiInputDispatcher::Send(UiNodeId target, UiEventKind kind, int pointerId, const PointerState& state) {
    PointerEventData data;
    data.pointerId = pointerId;
    data.position = state.position;
    data.delta = state.delta;
    data.pressPosition = state.pressPosition;
    data.pressed = state.down ? state.pressed : NO_UI_NODE;
    data.hovered = state.current;
    data.dragging = state.dragging;
    sink_.Deliver(target, kind, data);
}

void UiInputDispatcher::SendDrag(UiEventKind kind, int pointerId, const PointerState& state) {
    if (state.dragTarget != NO_UI_NODE && Handles(state.dragHandles, kind)) {
        Send(state.dragTarget, kind, pointerId, state);
    }
}

// Returns nullptr when the pointer is gone or has started another session, which is how callers
// learn that a handler cancelled or replaced it.
UiInputDispatcher::PointerState* UiInputDispatcher::Live(int pointerId, std::uint64_t session) {
    const auto found = pointers_.find(pointerId);
    return found != pointers_.end() && found->second.session == session ? &found->second : nullptr;
}

UiInputDispatcher::Chain UiInputDispatcher::ChainAt(const CanvasSnapshot& snapshot, glm::vec2 position) {
    Chain chain;
    // A miss gives index -1 and an empty chain; otherwise the parent links lead up to the canvas
    // root, whose parent is -1.
    for (int index = snapshot.HitTest(position); index >= 0;) {
        const CanvasSnapshot::Node& node = snapshot.Nodes()[static_cast<std::size_t>(index)];
        chain.push_back({node.id, node.handles});
        index = node.parent;
    }
    return chain;
}

UiNodeId UiInputDispatcher::FirstHandler(const Chain& chain, UiEventKind kind) {
    const Link* link = FirstHandler(chain, MaskOf(kind));
    return link ? link->id : NO_UI_NODE;
}

// One shared bit is enough to match. The result points into `chain`, so it must not outlive it.
const UiInputDispatcher::Link* UiInputDispatcher::FirstHandler(const Chain& chain, UiEventMask mask) {
    for (const Link& link : chain) {
        if ((link.handles & mask) != 0) {
            return &link;
        }
    }
    return nullptr;
}

}  // namespace engine
