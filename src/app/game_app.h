#pragma once

namespace app {

// The whole program: parses the command line and runs the game (windowed or headless), the level
// check or the help. Returns the process exit code: 0 on success, 2 for a bad command line, 1 for
// anything else that went wrong (the message says what).
int RunGame(int argc, const char* const* argv);

}  // namespace app
