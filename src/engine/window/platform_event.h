#pragma once

#include <string>

#include <glm/vec2.hpp>

namespace engine {

// The keys of text editing that are not characters.
enum class TextEditKey { Backspace, Enter };

// The keys a desktop player plays with: reshaping while held, and the confirm key (the first touch,
// or the main button of what is open).
enum class PlayKey { Taller, Flatter, Confirm };

enum class PlatformEventType {
    PointerDown,
    PointerMove,
    PointerUp,
    Back,       // keyboard escape or the phone's back key
    TextInput,  // typed text (UTF-8 in `text`), while a text field is edited
    TextKey,    // backspace or enter (`textKey`) while a text field is edited
    Pause,      // focus lost or minimised
    Resume,     // focus back and restored
    Resized,    // the drawable changed size (pixels in `size`)
    Exposed,    // the window's picture was damaged and must be drawn again
    PlayKey,    // `playKey` went down (`pressed`) or up
    Quit,
};

// One thing the platform tells the app this frame. Mouse and touch arrive as the same pointer stream:
// the mouse is pointer 0, fingers take the lowest free id from 1 up while they touch.
struct PlatformEvent {
    PlatformEventType type = PlatformEventType::PointerMove;
    int pointerId = 0;
    // Drawable pixels, origin top-left, y down.
    glm::vec2 position{0.0f};
    // Same point with the origin bottom-left, y up (the UI canvas convention).
    glm::vec2 positionYUp{0.0f};
    // A move while no button or finger is down (mouse hover).
    bool hover = false;
    glm::ivec2 size{0};
    std::string text{};
    TextEditKey textKey = TextEditKey::Backspace;
    PlayKey playKey = PlayKey::Confirm;
    bool pressed = false;
    // A pointer event of a finger rather than the mouse; typed text or a key that did not come
    // from a keyboard (scripted input).
    bool touch = false;
};

// Converts a y-down pixel position to y-up for a drawable `height` pixels tall.
inline glm::vec2 ToYUp(glm::vec2 position, int height) {
    return {position.x, static_cast<float>(height) - position.y};
}

}  // namespace engine
