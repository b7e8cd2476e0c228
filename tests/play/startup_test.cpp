/*
 * Checks how a run starts, keeps time and ends, seen from outside: each test launches the game
 * through RunGame and reads its trace, its --stats output or both. A frame is 20 ms, so times turn
 * into frame counts (2 s is 100 frames), and the 0.021 s tolerance on event times is one frame
 * plus a small margin. The carry-over test depends on its two runs sharing a data folder, in that
 * order.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "play/play_fixture.h"

namespace play {
namespace {

class Startup : public PlayTest {};

int FramesFromStats(const std::string& out) {
    const size_t at = out.find("frames: ");
    // Skips the 8 characters of the label and lets stoi stop at the first non-digit: "frames: 150"
    // gives 150. Output without the label gives -1, which matches no expected count.
    return at == std::string::npos ? -1 : std::stoi(out.substr(at + 8));
}

int BuiltLevel(const GameResult& run) {
    for (const auto& line : run.OfKind("event")) {
        // Returns at the first BUILD_STAGE, so this is the level the run began with even when more
        // are built later; -1 means none was.
        if (line.value("type", "") == "BUILD_STAGE") return line["payload"]["level"].get<int>();
    }
    return -1;
}

TEST_F(Startup, EveryTraceLineStartsWithTimeFrameStepAndKindInOrder) {
    const GameResult run = RunGame({"--input", Script("drag_session.jsonl").string()});
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    ASSERT_FALSE(run.trace.empty());
    double lastTime = 0.0;
    int64_t lastFrame = 0;
    for (const auto& line : run.trace) {
        std::vector<std::string> keys;
        // The ordered JSON keeps the keys as written, which is what makes a check on the first
        // four possible; later keys are free to vary.
        for (const auto& [key, value] : line.items()) keys.push_back(key);
        ASSERT_GE(keys.size(), 4u) << line.dump();
        EXPECT_EQ((std::vector<std::string>{keys[0], keys[1], keys[2], keys[3]}),
                  (std::vector<std::string>{"t", "frame", "step", "kind"}))
            << line.dump();
        // Equal values pass, since several lines can share one frame; only a step backwards fails.
        EXPECT_GE(line["t"].get<double>(), lastTime) << line.dump();
        EXPECT_GE(line["frame"].get<int64_t>(), lastFrame) << line.dump();
        lastTime = line["t"].get<double>();
        lastFrame = line["frame"].get<int64_t>();
    }
}

TEST_F(Startup, SameSeedAndScriptGiveByteIdenticalTraces) {
    RunSettings settings;
    // The fixture's own data folder is turned off and each run names a different one, so the
    // second run cannot start from progress the first one saved.
    settings.dataDir = false;
    settings.seed = 7;
    const auto runIn = [&](const char* data) {
        return RunGame({"--data-dir", Path(data).string(), "--input", Script("drag_session.jsonl").string()},
                       settings);
    };
    const GameResult first = runIn("first");
    const GameResult second = runIn("second");
    ASSERT_EQ(first.exitCode, 0) << first.Describe();
    ASSERT_EQ(second.exitCode, 0) << second.Describe();
    ASSERT_FALSE(first.traceText.empty());
    EXPECT_EQ(first.traceText, second.traceText);
}

TEST_F(Startup, RunEndsAtQuitAfterOrWhenTheScriptQuits) {
    RunSettings settings;
    settings.quitAfter = 2.0;
    const GameResult timed = RunGame({"--stats"}, settings);
    ASSERT_EQ(timed.exitCode, 0) << timed.Describe();
    EXPECT_EQ(FramesFromStats(timed.out), 100) << timed.out;

    settings.quitAfter.reset();
    const GameResult scripted =
        RunGame({"--stats", "--input", Script("quit_early.jsonl").string()}, settings);
    ASSERT_EQ(scripted.exitCode, 0) << scripted.Describe();
    // The script quits at 1 s: fifty frames of 20 ms, give or take the frame it lands in.
    EXPECT_NEAR(FramesFromStats(scripted.out), 50, 1) << scripted.out;
}

TEST_F(Startup, StartLevelRewritesTheSavedProgressInOneCommitBeforeStartUp) {
    const GameResult run = RunGame({"--start-level", "4"});
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    std::vector<std::string> writes;
    for (const auto& line : run.OfKind("prefs")) {
        // The save line has no key, so its entry ends in a space: "save ".
        writes.push_back(line.value("action", "") + " " + line.value("key", ""));
        // Later writes are left out of the comparison; the first five lines have to be the rewrite
        // itself.
        if (writes.size() == 5) break;
    }
    EXPECT_EQ(writes, (std::vector<std::string>{"set pd_level", "set pd_money", "set pd_select",
                                                "set pd_skins", "save "}));
}

TEST_F(Startup, StartUpChainLoadsFirstLoadTemplateThenFirstLoadThenGame) {
    const GameResult run = RunGame({});
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    const std::vector<std::string> loads = run.Scenes("load");
    // Guards the begin() + 3 below, which would run past the end of a shorter list.
    ASSERT_GE(loads.size(), 3u) << run.traceText;
    EXPECT_EQ((std::vector<std::string>(loads.begin(), loads.begin() + 3)),
              (std::vector<std::string>{"FirstLoadTemplate", "FirstLoad", "Game"}));
}

TEST_F(Startup, ScriptedPressReachesTheSwipeAreaThroughTheUiAndStartsTheLevel) {
    const GameResult run = RunGame({"--input", Script("quit_early.jsonl").string()});
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    const auto events = run.OfKind("event");
    const auto start = std::find_if(events.begin(), events.end(),
                                    [](const auto& line) { return line.value("type", "") == "START_GAME"; });
    ASSERT_NE(start, events.end()) << run.traceText;
    // The script presses at 0.5 s; nothing starts the level before that.
    EXPECT_NEAR((*start)["t"].get<double>(), 0.5, 0.021);
}

TEST_F(Startup, ScriptedTapPressesTheNamedButtonWhichKeepsItsTouchFromTheSwipeArea) {
    const GameResult run = RunGame({"--input", Script("tap_sound.jsonl").string()});
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    // The first tap mutes (its click sound goes unheard), the second unmutes and is heard.
    std::vector<std::string> clips;
    for (const auto& line : run.OfKind("sound")) {
        clips.push_back(line.value("clip", ""));
        // Checked for every sound in the run, which ties the one expected click to the second tap.
        EXPECT_NEAR(line["t"].get<double>(), 1.5, 0.021) << line.dump();
    }
    EXPECT_EQ(clips, std::vector<std::string>{"common_button_touch"});
    const std::vector<std::string> events = run.Events();
    // No START_GAME at all: a touch that reached the swipe area would have started the level.
    EXPECT_EQ(std::find(events.begin(), events.end(), "START_GAME"), events.end());
}

TEST_F(Startup, SavedProgressCarriesOverToTheNextRunWithTheSameDataFolder) {
    RunSettings settings;
    settings.quitAfter = 0.5;
    const GameResult first = RunGame({"--start-level", "2"}, settings);
    ASSERT_EQ(first.exitCode, 0) << first.Describe();
    EXPECT_EQ(BuiltLevel(first), 2) << first.traceText;
    // No --start-level this time, so level 2 has to come from the first run's save.
    const GameResult second = RunGame({}, settings);
    ASSERT_EQ(second.exitCode, 0) << second.Describe();
    EXPECT_EQ(BuiltLevel(second), 2) << second.traceText;
}

TEST_F(Startup, BackKeyQuitsTheGameThroughItsNormalPath) {
    const GameResult run = RunGame({"--stats", "--input", Script("back_key.jsonl").string()});
    // 26 frames of 20 ms are 0.52 s; running to the time limit would give 150.
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    // Well before --quit-after's 3 s: the game manager quits at its next physics step.
    EXPECT_NEAR(FramesFromStats(run.out), 26, 1) << run.out;
}

}  // namespace
}  // namespace play
