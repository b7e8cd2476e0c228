/*
 * Routes pointer, text and resize events into one engine's UI. Pointer positions are flipped to
 * screen pixels with y up and go to Feed, which lays out the UI, ends a text edit when a press
 * lands outside its field, and hands the sample to the dispatcher. The dispatcher's events come
 * back through Deliver, which finds the target object and calls its hook. Typed text and keys go
 * to the focused field, which UiContext keeps along with the screen size.
 */
#include "engine/canvas/ui_input.h"

#include "engine/canvas/ui_context.h"
#include "engine/canvas/ui_text_field.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/window/platform_event.h"

namespace engine {

namespace {

PointerHook HookOf(UiEventKind kind) {
    // The two enumerations share their order (see UiEventKind).
    return static_cast<PointerHook>(static_cast<std::uint8_t>(kind));
}

}  // namespace

UiInput::UiInput(Engine& engine) : context_(UiContext::Acquire(engine)), dispatcher_(*this) {
    context_.SetInput(this);
    // Sets the context's own size again so that the drag threshold is computed before the first
    // event.
    SetScreenSize(context_.ScreenSize());
}

UiInput::~UiInput() {
    dispatcher_.SetEnabled(false);
    // Another router may have registered itself since; its entry must stay.
    if (context_.Input() == this) context_.SetInput(nullptr);
    // Comes last: the context may end with its final user, so nothing may touch context_ after
    // this.
    context_.Release();
}

UiInput* UiInput::Find(const Engine& engine) {
    const UiContext* context = UiContext::Find(engine);
    return context ? context->Input() : nullptr;
}

void UiInput::SetScreenSize(glm::vec2 pixels) {
    context_.SetScreenSize(pixels);
    // The game's canvases all scale from the same reference, so one threshold fits them.
    const CanvasScaling scaling = CanvasScalerModel{}.Compute(context_.ScreenSize());
    dispatcher_.SetDragThreshold(ScaledDragThreshold(scaling));
}

glm::vec2 UiInput::ToScreen(glm::vec2 windowPixels) const {
    // Window y runs down from the top: on a screen 1920 high, y 100 becomes 1820.
    return {windowPixels.x, context_.ScreenSize().y - windowPixels.y};
}

void UiInput::PointerDown(int pointerId, glm::vec2 windowPixels) {
    Feed({PointerAction::Down, pointerId, ToScreen(windowPixels)});
}

void UiInput::PointerMove(int pointerId, glm::vec2 windowPixels) {
    Feed({PointerAction::Move, pointerId, ToScreen(windowPixels)});
}

void UiInput::PointerUp(int pointerId, glm::vec2 windowPixels) {
    Feed({PointerAction::Up, pointerId, ToScreen(windowPixels)});
}

void UiInput::Feed(const PointerInput& input) {
    if (!dispatcher_.IsEnabled()) return;
    // A handler may feed input while an outer sample is still being routed over the builder's
    // tree. The nested call therefore lays out into its own `fresh` tree, leaving the outer one
    // intact.
    const bool nested = routing_;
    routing_ = true;
    // Restores the flag on every way out, so only the outermost call ends the routing state.
    struct RoutingScope {
        bool& routing;
        bool was;
        ~RoutingScope() { routing = was; }
    } scope{routing_, nested};
    // Handlers may have moved, hidden or destroyed UI since the last sample: the kept layout is
    // checked against everything it read and laid out again where anything changed.
    UiTree fresh;
    const auto layOut = [&]() -> const UiTree& {
        if (!nested) return treeBuilder_.Build(context_);
        fresh = BuildUiTree(context_);
        return fresh;
    };
    const UiTree* tree = &layOut();
    if (input.action == PointerAction::Down) {
        if (UiTextField* field = context_.FocusedTextField()) {
            const int index = tree->snapshot.HitTest(input.position);
            const SceneObject* hit = index >= 0 ? tree->objects[static_cast<std::size_t>(index)] : nullptr;
            // A press on empty space counts as outside the field too. Moves and releases do not
            // end the edit.
            if (hit == nullptr || !field->Contains(*hit)) {
                field->EndEdit();
                // End-edit listeners may have changed what is on screen.
                tree = &layOut();
            }
        }
    }
    dispatcher_.Route(input, tree->snapshot);
}

void UiInput::TypeText(std::string_view utf8) {
    if (UiTextField* field = context_.FocusedTextField()) field->InsertText(utf8);
}

void UiInput::PressKey(TextEditKey key) {
    if (UiTextField* field = context_.FocusedTextField()) field->PressKey(key);
}

void UiInput::SetPlatformShowsKeyboard(bool shows) {
    context_.SetPlatformShowsKeyboard(shows);
}

bool UiInput::WantsTextInput() const {
    return context_.FocusedTextField() != nullptr;
}

// Returns whether the event was used up. Text and keys count as used even when no field has focus,
// while a resize is applied here yet returns false so that the caller can still act on it.
bool UiInput::Handle(const PlatformEvent& event) {
    switch (event.type) {
        case PlatformEventType::PointerDown:
            PointerDown(event.pointerId, event.position);
            return true;
        case PlatformEventType::PointerMove:
            PointerMove(event.pointerId, event.position);
            return true;
        case PlatformEventType::PointerUp:
            PointerUp(event.pointerId, event.position);
            return true;
        case PlatformEventType::TextInput:
            TypeText(event.text);
            return true;
        case PlatformEventType::TextKey:
            PressKey(event.textKey);
            return true;
        case PlatformEventType::Resized:
            SetScreenSize(glm::vec2(event.size));
            return false;
        default:
            return false;
    }
}

void UiInput::SetLastInputFromTouch(bool touch) {
    context_.SetLastInputFromTouch(touch);
    // Only a change to another kind of input closes the keypad.
    if (touch) return;
    if (UiTextField* field = context_.FocusedTextField()) field->CloseKeypad();
}

void UiInput::SetEnabled(bool enabled) {
    dispatcher_.SetEnabled(enabled);
}

SceneObject* UiInput::HitTest(glm::vec2 screenPixels) {
    // Builds a separate tree, so a call from inside a handler does not disturb the one being
    // routed. The position is in screen pixels with y up, unlike the window positions the pointer
    // methods take.
    const UiTree tree = BuildUiTree(context_);
    const int index = tree.snapshot.HitTest(screenPixels);
    return index >= 0 ? tree.objects[static_cast<std::size_t>(index)] : nullptr;
}

void UiInput::Deliver(UiNodeId target, UiEventKind kind, const PointerEventData& data) {
    SceneObject* object = ObjectOfUiNode(target);
    // The target may have been destroyed or hidden since the layout; its event is then dropped.
    if (object == nullptr || !object->ActiveInHierarchy()) return;
    // Handlers take the event by mutable reference, so they get a copy and their changes do not
    // reach the caller's data.
    PointerEventData event = data;
    object->SendPointer(HookOf(kind), event);
}

}  // namespace engine
