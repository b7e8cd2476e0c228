#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace play {

// What one run of the real game binary left behind.
struct GameResult {
    int exitCode = -1;
    bool timedOut = false;
    std::string out;  // stdout
    std::string err;  // stderr
    std::string traceText;
    std::vector<nlohmann::ordered_json> trace;  // one object per trace line

    // Trace lines of one kind, in order.
    std::vector<nlohmann::ordered_json> OfKind(std::string_view kind) const;
    // The "name" of every scene line with this action ("load" or "unload"), in order.
    std::vector<std::string> Scenes(std::string_view action) const;
    // The "type" of every event line, in order.
    std::vector<std::string> Events() const;
    // Exit code, output and the last lines of stderr, for failure messages.
    std::string Describe() const;
};

struct RunSettings {
    // Added before the arguments of the run: headless, a seed, a data folder and a trace of the
    // test's own, and a time limit so a test never waits for a run that does not end.
    bool headless = true;
    std::optional<uint64_t> seed = 1;
    std::optional<double> quitAfter = 3.0;
    bool trace = true;
    bool dataDir = true;
    // Variables set for the child on top of the test's environment.
    std::map<std::string, std::string> environment;
    // Variables of the test's environment the child does not get.
    std::vector<std::string> unsetEnvironment;
    // Wall-clock seconds before the run is killed and reported as timed out.
    double timeoutSeconds = 240.0;
};

// Runs the game binary as a child process in a folder of its own, the way a player or a CI job
// would, and reads back what it wrote. Each test gets a fresh folder (kept when the test fails, so
// its trace can be read).
class PlayTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the game with `arguments` after the settings' own; the trace goes to a new file each run.
    GameResult RunGame(const std::vector<std::string>& arguments, const RunSettings& settings = {});

    // The test's folder, and files in it.
    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path Path(std::string_view name) const { return folder_ / name; }
    // The data folder the runs of this test share (so a second run sees the first one's saves).
    std::filesystem::path DataDir() const { return folder_ / "data"; }
    // An input script of tests/play/scripts.
    static std::filesystem::path Script(std::string_view name);
    // A fixture file of tests/play/fixtures.
    static std::filesystem::path Fixture(std::string_view name);
    // A copy of the game's assets folder in the test's folder, for a test to break.
    std::filesystem::path CopyAssets();
    void WriteFile(const std::filesystem::path& file, std::string_view text) const;

private:
    std::filesystem::path folder_;
    int runs_ = 0;
};

}  // namespace play
