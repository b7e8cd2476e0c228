/*
 * Lets the game's bot play through RunGame and judges the result from outside, by exit code,
 * printed report, trace and the files left behind. One test hands the level saved by a bot run to
 * a plain second launch; the other plays one seed twice and compares the traces byte for byte.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "play/play_fixture.h"

namespace play {
namespace {

class Autoplay : public PlayTest {};

// Stops at the first BUILD_STAGE event, so stages built later in the run don't count; -1 means the
// trace holds none.
int BuiltLevel(const GameResult& run) {
    for (const auto& line : run.OfKind("event")) {
        if (line.value("type", "") == "BUILD_STAGE") return line["payload"]["level"].get<int>();
    }
    return -1;
}

TEST_F(Autoplay, BotClearsTheFirstLevelAndQuitsWithTheNextOneSaved) {
    RunSettings settings;
    settings.quitAfter = 120.0;  // a safety net only: --levels ends the run
    const GameResult run = RunGame({"--autoplay", "--levels", "1", "--report"}, settings);
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    const std::vector<std::string> events = run.Events();
    EXPECT_NE(std::find(events.begin(), events.end(), "ON_ENTER_GOAL"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "END_GAME"), events.end());
    EXPECT_NE(run.out.find("cleared: 1"), std::string::npos) << run.out;
    std::vector<std::string> appEvents;
    for (const auto& line : run.OfKind("app_event")) {
        appEvents.push_back(line.value("name", ""));
        // Levels are counted from 0 here: the cleared level reports 0, and the launch below builds
        // 1.
        EXPECT_EQ(line["params"]["LEVEL_NUMBER"], 0) << line.dump();
    }
    EXPECT_EQ(appEvents, (std::vector<std::string>{"LEVEL_STARTED", "LEVEL_CLEARED"}));
    EXPECT_TRUE(std::filesystem::exists(DataDir() / "app_events.jsonl"));
    EXPECT_NE(run.out.find("game seconds:"), std::string::npos) << run.out;

    RunSettings next;
    next.quitAfter = 0.5;
    const GameResult after = RunGame({}, next);
    ASSERT_EQ(after.exitCode, 0) << after.Describe();
    EXPECT_EQ(BuiltLevel(after), 1) << after.traceText;
}

TEST_F(Autoplay, TwoBotRunsWithTheSameSeedWriteByteIdenticalTraces) {
    RunSettings settings;
    // Both runs name their own --data-dir. In a shared folder the second would start from the
    // level saved by the first, and the traces would differ.
    settings.dataDir = false;
    settings.seed = 5;
    settings.quitAfter = 120.0;
    const auto runIn = [&](const char* data) {
        return RunGame({"--data-dir", Path(data).string(), "--autoplay", "--levels", "2"}, settings);
    };
    const GameResult first = runIn("first");
    const GameResult second = runIn("second");
    ASSERT_EQ(first.exitCode, 0) << first.Describe();
    ASSERT_EQ(second.exitCode, 0) << second.Describe();
    // Physics, tweens, sequences, the generator's draws and the bot all took part.
    EXPECT_GT(first.trace.size(), 500u);
    EXPECT_EQ(first.traceText, second.traceText);
}

}  // namespace
}  // namespace play
