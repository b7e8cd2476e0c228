#pragma once

#include "engine/input/pointer_target.h"
#include "engine/window/platform_event.h"

namespace engine {
class Engine;
}

namespace app {

// Play from the keyboard, as a desktop player expects: the reshape keys bend the runner at a
// steady rate while held, and the confirm key presses the main button of what is open (through
// the pointer path, as a tap there would) or, with nothing open, is the first touch of the level.
class KeyboardPlay {
public:
    // Reference pixels a held key drags per second of game time: the runner's whole range of
    // shapes (400 of them) in 0.4 s.
    static constexpr float RESHAPE_PIXELS_PER_SECOND = 1000.0f;

    explicit KeyboardPlay(engine::PointerTarget& pointer) : pointer_(pointer) {}

    void Key(engine::Engine& engine, engine::PlayKey key, bool pressed);
    // Once a frame: the held reshape keys' share of the frame.
    void OnFrame(engine::Engine& engine);
    // Forgets held keys (focus lost: their release goes to another window).
    void ReleaseAll();

private:
    void Confirm(engine::Engine& engine);

    engine::PointerTarget& pointer_;
    bool tallerHeld_ = false;
    bool flatterHeld_ = false;
};

}  // namespace app
