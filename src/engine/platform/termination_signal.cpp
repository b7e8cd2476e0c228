/*
 * The signal handler only stores a number, and the main loop collects it later; a second signal
 * before that replaces the first.
 */
#include "engine/platform/termination_signal.h"

#include <atomic>
#include <csignal>

namespace engine {
namespace {

std::atomic<int> caughtSignal{0};

extern "C" void RememberSignal(int signal) {
    caughtSignal.store(signal);
}

}  // namespace

void CatchTerminationSignals() {
    std::signal(SIGTERM, RememberSignal);
    std::signal(SIGINT, RememberSignal);
}

std::optional<int> TakeTerminationSignal() {
    // Reading and clearing in one atomic step keeps a signal that arrives in between from being
    // lost.
    const int signal = caughtSignal.exchange(0);
    if (signal == 0) return std::nullopt;
    return signal;
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        default:
            return "a signal";
    }
}

}  // namespace engine
