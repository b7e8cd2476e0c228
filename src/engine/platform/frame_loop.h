#pragma once

#include <functional>

namespace engine {

// Whether the platform itself calls each frame when the display wants one (a browser's
// requestAnimationFrame): the game then neither paces nor sleeps, it measures the time between
// frames. False on the desktop, and for headless runs everywhere.
bool FrameLoopIsPaced(bool headless);

// Calls `frame` until it returns false, then `finished`. The desktop loops here; a browser page
// hands `frame` to requestAnimationFrame and returns at once, so whatever the two use must be
// owned by them (the callbacks are kept until `finished` has run).
void RunFrameLoop(bool headless, std::function<bool()> frame, std::function<void()> finished);

}  // namespace engine
