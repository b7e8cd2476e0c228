#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/result.h"

namespace app {

// A bad command line ends the program with this code, after the parser's message.
inline constexpr int USAGE_EXIT_CODE = 2;

struct WindowSize {
    int width = 0;
    int height = 0;
};

struct ScreenshotRequest {
    std::filesystem::path file;
    double at = 0.0;  // game seconds
};

// Saved level numbers, both ends included.
struct LevelRange {
    int first = 0;
    int last = 0;
};

// Everything the command line can ask for. Level numbers are saved levels: 0 is the first level
// (shown to the player as "LEVEL 1").
struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::optional<uint64_t> seed;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> settingsFile;
    std::optional<std::filesystem::path> assetsDir;
    std::optional<std::filesystem::path> traceFile;
    std::optional<std::filesystem::path> inputFile;
    std::optional<double> quitAfter;  // game seconds
    std::optional<WindowSize> window;
    // The 3D world's share of the window's side; none is "auto" (less on a software renderer).
    std::optional<float> worldResolution;
    std::optional<int> startLevel;
    std::optional<std::string> scene;
    std::vector<ScreenshotRequest> screenshots;  // in the order given
    bool stats = false;
    bool checkLevels = false;
    std::optional<LevelRange> checkLevelRange;  // with checkLevels; none means every level
    bool autoplay = false;
    bool autoplayRevive = false;
    bool autoplayShop = false;
    std::optional<int> levels;
    bool report = false;
    std::optional<std::filesystem::path> editorOut;   // where the editor scene saves maps
    std::optional<int> editorLoad;                    // map number (1-based) the editor opens
    std::optional<std::filesystem::path> gatherMaps;  // folder of map files to append to the table
    // Where a windowed run writes every pipeline state it drew with (the list the game warms).
    std::optional<std::filesystem::path> pipelineStatesOut;
    // Start the local service host in-process and point every service address at it.
    bool localServices = false;
    // The terminal shows the log's info lines too, not only warnings and errors.
    bool verbose = false;
    // What one level and its touches came to, for the balance report's runs (and for anyone).
    std::optional<std::filesystem::path> recordLevel;
    std::optional<std::filesystem::path> recordInput;
    // The balance report over these levels, with its own options.
    std::optional<LevelRange> balanceReport;
    std::optional<int> seeds;
    std::optional<std::filesystem::path> outDir;
    std::optional<std::filesystem::path> compareAssets;
    std::optional<int> failEvery;
    std::optional<int> jobs;
};

// Parses the arguments after the program name. "--name value" and "--name=value" are both accepted.
// An unknown option, a missing or malformed value, an option given twice or a stray argument is an
// error whose message says which; the caller prints it and exits with USAGE_EXIT_CODE.
engine::Result<Options> ParseCommandLine(std::span<const std::string_view> arguments);
engine::Result<Options> ParseCommandLine(int argc, const char* const* argv);

std::string HelpText(std::string_view program = "velloway");
std::string VersionText();

}  // namespace app
