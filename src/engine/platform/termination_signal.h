#pragma once

#include <optional>

namespace engine {

// SIGTERM and SIGINT become a request the main loop reads, so the game quits as it does when
// asked (saving, closing its files) and logs the signal by name.
void CatchTerminationSignals();
// The signal caught since the last call, if any.
std::optional<int> TakeTerminationSignal();
const char* SignalName(int signal);

}  // namespace engine
