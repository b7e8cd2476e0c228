#pragma once

#include <glm/vec2.hpp>

#include <string_view>

#include "engine/canvas/ui_text_field.h"
#include "engine/canvas/ui_tree.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/ui_input_dispatcher.h"

namespace engine {

class Engine;
class UiContext;
struct PlatformEvent;

// Routes the app's pointer stream to the UI: each sample is hit-tested against the active canvases
// as they are at that moment (sibling order, sort order, layer 20 above the popup backdrop, groups
// that do not block raycasts skipped) and becomes the components' pointer hooks (down, up, click,
// enter, exit, begin-drag, drag, end-drag) on the nearest object up the hit chain that implements
// each. The drag threshold is 10 reference pixels, scaled with the screen. Switched off (the event
// system's enabled flag) it drops every sample and lets go of held pointers without clicks. Typed
// text goes to the text field being edited; a press anywhere but on that field (or its keypad) ends
// the editing before the press is delivered.
class UiInput : public UiEventSink {
public:
    explicit UiInput(Engine& engine);
    ~UiInput() override;
    UiInput(const UiInput&) = delete;
    UiInput& operator=(const UiInput&) = delete;

    // The router of `engine`, if the app made one.
    static UiInput* Find(const Engine& engine);

    // The window's drawable size in pixels; pointer positions are in the same pixels.
    void SetScreenSize(glm::vec2 pixels);

    // Window pixels with y down, as the platform reports them.
    void PointerDown(int pointerId, glm::vec2 windowPixels);
    void PointerMove(int pointerId, glm::vec2 windowPixels);
    void PointerUp(int pointerId, glm::vec2 windowPixels);
    // Screen pixels with y up.
    void Feed(const PointerInput& input);
    // Typed text and editing keys, for the text field being edited (dropped when none is).
    void TypeText(std::string_view utf8);
    void PressKey(TextEditKey key);
    // A text field is being edited: the platform's text input (a phone's keyboard) should be on.
    bool WantsTextInput() const;
    // The platform shows its own keyboard for text (a phone): digits-only fields open no keypad.
    void SetPlatformShowsKeyboard(bool shows);
    void SetLastInputFromTouch(bool touch);

    // Routes a pointer or text event of the window (and follows a resize); false for any other event.
    bool Handle(const PlatformEvent& event);

    void SetEnabled(bool enabled);
    bool IsEnabled() const { return dispatcher_.IsEnabled(); }
    // Lets go of every held pointer without clicks (a scene change).
    void CancelAll() { dispatcher_.CancelAll(); }
    bool IsPointerDown(int pointerId) const { return dispatcher_.IsPointerDown(pointerId); }
    bool IsDragging(int pointerId) const { return dispatcher_.IsDragging(pointerId); }
    float DragThreshold() const { return dispatcher_.DragThreshold(); }

    // The frontmost object under a point (screen pixels, y up) that catches touches, or null.
    SceneObject* HitTest(glm::vec2 screenPixels);

    void Deliver(UiNodeId target, UiEventKind kind, const PointerEventData& data) override;

private:
    glm::vec2 ToScreen(glm::vec2 windowPixels) const;

    UiContext& context_;
    UiInputDispatcher dispatcher_;
    // The layout samples are routed against. A drag sends a sample nearly every frame, and most
    // find the UI as the last one left it, so the layout is kept while nothing it read has changed.
    UiTreeBuilder treeBuilder_;
    // A sample fed from inside a handler of another is routed against a layout of its own, so that
    // the outer sample's tree stays as it was.
    bool routing_ = false;
};

}  // namespace engine
