// The browser's answers: no threads, requestAnimationFrame drives the frames, and the saves live
// in memory until the page copies them to IndexedDB.
#include <emscripten.h>

#include <memory>

#include "engine/base/background_work.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/saves_storage.h"

extern "C" {
// web_platform.js
int velloway_in_browser();
void velloway_saves_written();
}

namespace engine {
namespace {

struct FrameLoopState {
    std::function<bool()> frame;
    std::function<void()> finished;
};

void CallFrame(void* argument) {
    auto* state = static_cast<FrameLoopState*>(argument);
    if (state->frame()) return;
    emscripten_cancel_main_loop();
    const std::unique_ptr<FrameLoopState> owned(state);
    owned->finished();
}

}  // namespace

bool PlatformHasThreads() {
    return false;
}

bool FrameLoopIsPaced(bool headless) {
    return !headless && velloway_in_browser() != 0;
}

void RunFrameLoop(bool headless, std::function<bool()> frame, std::function<void()> finished) {
    if (!FrameLoopIsPaced(headless)) {
        while (frame()) {
        }
        finished();
        return;
    }
    // Owned by the loop until its last frame. 0 frames a second: the display's own rate, through
    // requestAnimationFrame. This returns at once (and main after it), the page staying alive.
    auto* state = new FrameLoopState{std::move(frame), std::move(finished)};
    emscripten_set_main_loop_arg(CallFrame, state, 0, false);
}

const char* SavesJournalMode() {
    return "DELETE";
}

void SavesWritten() {
    velloway_saves_written();
}

}  // namespace engine
