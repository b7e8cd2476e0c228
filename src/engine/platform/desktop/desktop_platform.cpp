// The desktop's answers to the questions a second platform answers differently.
#include "engine/base/background_work.h"
#include "engine/platform/desktop/desktop_url_opener.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/saves_storage.h"

namespace engine {

bool PlatformHasThreads() {
    return true;
}

bool FrameLoopIsPaced(bool) {
    return false;
}

// Blocks the caller until the run is over. The loop body is empty because frame does the work and
// its result decides whether to go on; finished runs once, even if the first frame returns false.
void RunFrameLoop(bool, std::function<bool()> frame, std::function<void()> finished) {
    while (frame()) {
    }
    finished();
}

const char* SavesJournalMode() {
    return "WAL";
}

void SavesWritten() {}

std::unique_ptr<UrlOpener> MakeSystemUrlOpener(TraceWriter& trace) {
    return std::make_unique<DesktopUrlOpener>(trace);
}

}  // namespace engine
