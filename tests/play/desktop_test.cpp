/*
 * Starts the game as a desktop program and checks its behaviour towards the player's system: the
 * exit without a display, the folders it leaves alone, what it prints, and how mouse and keyboard
 * input reach the runner. Input comes from scripts and results are read from the exit code,
 * stderr, the trace and the file system. Folder checks work because the environment points the
 * game at directories inside the test's own area.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "play/play_fixture.h"

namespace play {
namespace {

class Desktop : public PlayTest {};

// The y parts of every swipe the runner got, in order.
std::vector<float> SwipesY(const GameResult& run) {
    // The payload is a two-part vector in the trace, and index 1 is its y.
    std::vector<float> swipes;
    for (const auto& line : run.OfKind("event")) {
        if (line.value("type", "") == "ON_SWIPE_INPUT") swipes.push_back(line["payload"][1].get<float>());
    }
    return swipes;
}

float Sum(const std::vector<float>& values) {
    float sum = 0.0f;
    for (float value : values) sum += value;
    return sum;
}

// A folder that was never created counts as empty. The existence check comes first because
// is_empty reports an error for a missing path, and the error_code overloads keep either call from
// throwing.
bool Empty(const std::filesystem::path& folder) {
    std::error_code error;
    return !std::filesystem::exists(folder, error) || std::filesystem::is_empty(folder, error);
}

TEST_F(Desktop, WithNoDisplayTheGameSaysSoAndExitsBeforeTouchingAnySave) {
    RunSettings settings;
    settings.headless = false;
    settings.trace = false;
    settings.dataDir = false;
    // Ends the run if a window does open after all, so the test fails on the exit code instead of
    // hanging.
    settings.quitAfter = 5.0;
    // No server answers an empty display name, and no driver was chosen by the player.
    settings.unsetEnvironment = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"};
    settings.environment["DISPLAY"] = "";
    // Moves the log location into the test's area, where a stray write can be noticed.
    settings.environment["XDG_STATE_HOME"] = Path("state").string();
    const GameResult run = RunGame({}, settings);
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_NE(
        run.err.find("no display: run with --headless, or set SDL_VIDEODRIVER=offscreen for screenshots"),
        std::string::npos)
        << run.err;
    EXPECT_TRUE(Empty(Path("xdg"))) << "the data folder was touched";
    EXPECT_TRUE(Empty(Path("state"))) << "the log folder was touched";
}

TEST_F(Desktop, HeadlessRunsWithoutADataFolderLeaveThePlayersFilesAloneAndTheTerminalQuiet) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
    };
    const std::vector<Case> cases = {
        // App events, saves and the log.
        {"a level", {"--input", Script("one_tap.jsonl").string()}},
        // A saved map.
        {"the editor", {"--scene", "editor", "--input", Script("editor_drag_paint.jsonl").string()}},
    };
    for (const Case& c : cases) {
        RunSettings settings;
        // With no data folder passed, a write would land in the player's default location, which
        // is the case under test.
        settings.dataDir = false;
        settings.environment["XDG_STATE_HOME"] = Path("state").string();
        const GameResult run = RunGame(c.arguments, settings);
        ASSERT_EQ(run.exitCode, 0) << c.what << "\n" << run.Describe();
        EXPECT_TRUE(Empty(Path("xdg"))) << c.what << " wrote into the player's data folder";
        EXPECT_TRUE(Empty(Path("state"))) << c.what << " wrote into the player's log folder";
        std::istringstream lines(run.err);
        for (std::string line; std::getline(lines, line);) {
            // rfind with position 0 matches only at the start of the line, so a warning that
            // merely contains "info " is accepted.
            EXPECT_NE(line.rfind("info ", 0), 0u) << c.what << ": an info line on the terminal: " << line;
        }
    }
    // --verbose brings the info lines back.
    RunSettings verbose;
    verbose.environment["XDG_STATE_HOME"] = Path("state").string();
    const GameResult loud = RunGame({"--verbose"}, verbose);
    ASSERT_EQ(loud.exitCode, 0) << loud.Describe();
    EXPECT_NE(loud.err.find("info [app] random seed 1"), std::string::npos) << loud.err;
}

TEST_F(Desktop, ADragReachesTheRunnerWholeFromThePressAsTheSameShareOfTheScreenInEveryWindow) {
    // One move of 200 canvas units down the screen: 100 of the reference phone's pixels (a finger
    // moving down gives a positive y), whatever the window (a wide one pillarboxes the portrait area).
    for (const char* window : {"540x960", "360x640", "960x540", "540x720", "1080x1920"}) {
        const GameResult run = RunGame({"--window", window, "--input", Script("one_drag.jsonl").string()});
        ASSERT_EQ(run.exitCode, 0) << window << "\n" << run.Describe();
        const std::vector<float> swipes = SwipesY(run);
        // A single swipe must carry the whole distance from the press. If the travel before the
        // drag was recognised were lost, the value below would fall short of 100.
        ASSERT_EQ(swipes.size(), 1u) << window << ": the drag's only move is its first\n" << run.traceText;
        EXPECT_NEAR(swipes[0], 100.0f, 0.01f) << window;
    }
}

TEST_F(Desktop, KeysPlayTheLevelSpaceStartsItAndHeldArrowsReshapeAtASteadyRate) {
    RunSettings settings;
    settings.quitAfter = 2.0;
    const GameResult run = RunGame({"--input", Script("keyboard_play.jsonl").string()}, settings);
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    const std::vector<std::string> events = run.Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "START_GAME"), 1) << "only the first Space starts it";

    std::vector<float> taller;
    std::vector<float> flatter;
    for (const auto& line : run.OfKind("event")) {
        if (line.value("type", "") != "ON_SWIPE_INPUT") continue;
        const double t = line["t"].get<double>();
        const float y = line["payload"][1].get<float>();
        (t < 1.4 ? taller : flatter).push_back(y);
    }
    // 1000 reference pixels a second: Up held 0.2 s (ten frames), Down 0.1 s (five).
    ASSERT_EQ(taller.size(), 10u) << run.traceText;
    ASSERT_EQ(flatter.size(), 5u) << run.traceText;
    // Ten frames in 0.2 s are 0.02 s each, and 1000 x 0.02 = 20 pixels a frame. Up is negative
    // because a swipe is last minus current position, so upward movement gives a negative y.
    for (float y : taller) EXPECT_NEAR(y, -20.0f, 1e-3f);
    for (float y : flatter) EXPECT_NEAR(y, 20.0f, 1e-3f);
    // Ten swipes of -20 add up to -200, the full 0.2 s at that rate, so no frame of the hold is
    // lost or counted twice.
    EXPECT_NEAR(Sum(taller), -200.0f, 0.01f);
}

}  // namespace
}  // namespace play
