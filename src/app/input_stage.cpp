/*
 * Turns one frame's input into pointer, text, key, pause and quit calls. OnInput first refreshes
 * the portrait area, which the pointer code below relies on, then lets the bot, the script and the
 * window act in that order. Scripted pointers go straight to the pointer target, while scripted
 * keys and text are pushed into the window ahead of PumpEvents and handled as its events. Held
 * play keys move the runner last, once the frame's key changes are known.
 */
#include "app/input_stage.h"

#include <string>

#include "core/platform/core_services.h"
#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/platform/termination_signal.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/window/window.h"
#include "tools/autoplay/autoplay_hooks.h"

namespace app {
namespace {

constexpr const char* TAG = "input";

// Scripted pointers press as the mouse does.
constexpr int SCRIPT_POINTER = 0;

}  // namespace

InputStage::InputStage(engine::Window& window, engine::PointerTarget& pointer, engine::QuitRequest& quit)
    : window_(window), pointer_(pointer), quit_(quit), keyboard_(pointer) {
    // Only a starting capacity: the same vector serves every frame and may grow past it.
    events_.reserve(16);
}

glm::vec2 InputStage::CanvasToScreen(glm::vec2 canvasUnits) const {
    // Works from the window's present size instead of area_, so the answer holds even before the
    // first OnInput has filled that in.
    const engine::CanvasScalerModel scaler{{engine::SCRIPT_CANVAS_WIDTH, engine::SCRIPT_CANVAS_HEIGHT}};
    const glm::ivec2 area = engine::PortraitArea::Of(window_.DrawableSize()).size;
    return scaler.Compute(glm::vec2(area)).CanvasToScreen(canvasUnits);
}

void InputStage::OnInput(engine::Engine& engine) {
    // A signal only files a quit request; the rest of this frame's input is still handled.
    if (const auto signal = engine::TakeTerminationSignal()) {
        quit_.Request(std::string(engine::SignalName(*signal)) + " asked the game to stop");
    }
    const glm::ivec2 window = window_.DrawableSize();
    // Has to come before any input: the tap's bounds check and FromWindow use area_, and after a
    // resize an old area would put pointers in the wrong place.
    area_ = engine::PortraitArea::Of(window);
    if (screenSizeListener_) screenSizeListener_(window, area_);
    if (bot_ != nullptr) bot_->OnInput(engine);
    for (const engine::ScriptedInput& input : script_.Due(engine.RunningTime())) Apply(engine, input);
    // Emptied so that no event of the last frame can be applied a second time.
    events_.clear();
    window_.PumpEvents(events_);
    for (const engine::PlatformEvent& event : events_) Apply(engine, event);
    // Comes after the events, so a key pressed in this frame already counts and one released in it
    // no longer does.
    keyboard_.OnFrame(engine);
    // Asked last, because a tap or key handled above may have opened or left a text field.
    window_.SetTextInputActive(pointer_.WantsTextInput());
}

void InputStage::SetPaused(engine::Engine& engine, bool paused, std::string_view why) {
    // Pausing is one flag, not a count. A second pause request is dropped without a log line, and
    // a single resume ends the pause whoever asked for it: after a pause by the script and another
    // by focus loss, the window's return alone sets the app running.
    if (engine.IsApplicationPaused() == paused) return;
    engine::Log::Info(TAG, std::string(paused ? "paused: " : "resumed: ") + std::string(why));
    engine.SetApplicationPaused(paused);
}

void InputStage::SendPointer(engine::PointerAction action, int pointerId, glm::vec2 screenPosition) {
    pointer_.Send(engine::PointerInput{action, pointerId, screenPosition});
}

void InputStage::Apply(engine::Engine& engine, const engine::ScriptedInput& input) {
    using Type = engine::ScriptedInputType;
    switch (input.type) {
        case Type::Down:
            SendPointer(engine::PointerAction::Down, SCRIPT_POINTER, CanvasToScreen(input.position));
            break;
        case Type::Move:
            SendPointer(engine::PointerAction::Move, SCRIPT_POINTER, CanvasToScreen(input.position));
            break;
        case Type::Up:
            SendPointer(engine::PointerAction::Up, SCRIPT_POINTER, CanvasToScreen(input.position));
            break;
        case Type::Tap: {
            // The centre is already in pixels of the portrait area, as the check against
            // area_.size shows, so it skips CanvasToScreen. A target that is not found costs a
            // warning with the script's line number, and the script goes on.
            const auto centre = pointer_.CentreOf(input.target);
            if (!centre) {
                engine::Log::Warning(TAG, "script line " + std::to_string(input.line) +
                                              ": no active UI object \"" + input.target + "\" to tap");
                break;
            }
            // A finger cannot press what lies outside the play area.
            if (centre->x < 0.0f || centre->y < 0.0f || centre->x > static_cast<float>(area_.size.x) ||
                centre->y > static_cast<float>(area_.size.y)) {
                engine::Log::Warning(TAG, "script line " + std::to_string(input.line) + ": \"" +
                                              input.target + "\" is off screen, not tapped");
                break;
            }
            // Both halves go out together at one point, so no other input can come between them
            // and turn the tap into a drag.
            SendPointer(engine::PointerAction::Down, SCRIPT_POINTER, *centre);
            SendPointer(engine::PointerAction::Up, SCRIPT_POINTER, *centre);
            break;
        }
        case Type::Key: {
            // Keys take the keyboard's path: they reach the UI as the window's events, translated as
            // the window translates the real keys.
            engine::PlatformEvent key;
            // A text key is only the starting value: the names tested below change the type,
            // except for enter in a text field, which keeps it for the first of its two events.
            key.type = engine::PlatformEventType::TextKey;
            key.touch = true;  // scripted input counts as touch
            const bool typing = pointer_.WantsTextInput();
            if (input.key == "escape") {
                key.type = engine::PlatformEventType::Back;
            } else if (input.key == "up" || input.key == "down") {
                key.type = engine::PlatformEventType::PlayKey;
                key.playKey = input.key == "up" ? engine::PlayKey::Taller : engine::PlayKey::Flatter;
                // Only the reshape keys have a release: "up" starts the hold and its release entry
                // sends pressed = false, which ends it. The confirm keys are sent as presses
                // alone, since KeyboardPlay does nothing on their release.
                key.pressed = !input.release;
            } else if (input.key == "space" || (input.key == "enter" && !typing)) {
                key.type = engine::PlatformEventType::PlayKey;
                key.playKey = engine::PlayKey::Confirm;
                key.pressed = true;
            } else if (input.key == "enter") {
                key.textKey = engine::TextEditKey::Enter;
                // The first of two events: the second is sent by the push shared by all keys
                // below, so the field gets its Enter before Confirm looks for a button.
                window_.Push(key);
                // Enter also confirms once the field has its value.
                key.type = engine::PlatformEventType::PlayKey;
                key.playKey = engine::PlayKey::Confirm;
                key.pressed = true;
            }
            window_.Push(key);
            break;
        }
        case Type::Text: {
            engine::PlatformEvent typed;
            typed.type = engine::PlatformEventType::TextInput;
            typed.touch = true;  // scripted input counts as touch
            typed.text = input.text;
            window_.Push(typed);
            break;
        }
        case Type::Pause:
            SetPaused(engine, true, "by the input script");
            break;
        case Type::Resume:
            SetPaused(engine, false, "by the input script");
            break;
        case Type::Quit:
            quit_.Request("the input script asked to quit");
            break;
    }
}

void InputStage::Apply(engine::Engine& engine, const engine::PlatformEvent& event) {
    using Type = engine::PlatformEventType;
    switch (event.type) {
        case Type::PointerDown:
            // Set before the press is sent, so whatever the press sets off already sees the right
            // kind of input. Moves and releases leave the flag alone.
            pointer_.SetLastInputFromTouch(event.touch);
            SendPointer(engine::PointerAction::Down, event.pointerId, area_.FromWindow(event.positionYUp));
            break;
        case Type::PointerMove:
            SendPointer(engine::PointerAction::Move, event.pointerId, area_.FromWindow(event.positionYUp));
            break;
        case Type::PointerUp:
            SendPointer(engine::PointerAction::Up, event.pointerId, area_.FromWindow(event.positionYUp));
            break;
        case Type::Back:
            core::ReportBackKey();
            break;
        case Type::TextInput:
            // Real typing clears the touch flag; text marked as touch leaves it as it was and does
            // not set it.
            if (!event.touch) pointer_.SetLastInputFromTouch(false);
            pointer_.SendText(event.text);
            break;
        case Type::TextKey:
            if (!event.touch) pointer_.SetLastInputFromTouch(false);
            pointer_.SendTextKey(event.textKey);
            break;
        case Type::PlayKey:
            pointer_.SetLastInputFromTouch(false);
            keyboard_.Key(engine, event.playKey, event.pressed);
            break;
        case Type::Pause:
            // Done here and not in SetPaused, which returns early when the app is already paused;
            // held keys must be dropped in that case too.
            keyboard_.ReleaseAll();
            SetPaused(engine, true, "the window lost focus or was minimised");
            break;
        case Type::Resume:
            SetPaused(engine, false, "the window is back");
            break;
        // Nothing to do: OnInput reads the drawable size anew at the start of each frame.
        case Type::Resized:
        case Type::Exposed:
            break;
        case Type::Quit:
            quit_.Request("the window was closed");
            break;
    }
}

}  // namespace app
