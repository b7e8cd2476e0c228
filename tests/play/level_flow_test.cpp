#include <algorithm>
#include <string>
#include <vector>

#include "play/play_fixture.h"

namespace play {
namespace {

class LevelFlow : public PlayTest {};

// The first trace line of the kind whose "type" (events, popups) or "name" (app events) is `what`.
const nlohmann::ordered_json* First(const GameResult& run, std::string_view kind, std::string_view what) {
    for (const auto& line : run.trace) {
        if (line.value("kind", "") != kind) continue;
        if (line.value("type", "") == what || line.value("name", "") == what) return &line;
    }
    return nullptr;
}

double TimeOf(const nlohmann::ordered_json* line) {
    return line != nullptr ? (*line)["t"].get<double>() : -1.0;
}

TEST_F(LevelFlow, OneTapWithoutDragsRunsIntoTheFirstWallAndOffersTheResultPopup) {
    RunSettings settings;
    settings.quitAfter = 9.0;
    const GameResult run = RunGame({"--input", Script("one_tap.jsonl").string()}, settings);
    ASSERT_EQ(run.exitCode, 0) << run.Describe();

    const auto* start = First(run, "event", "START_GAME");
    const auto* started = First(run, "app_event", "LEVEL_STARTED");
    const auto* hit = First(run, "event", "ON_PLAYER_HIT");
    const auto* dead = First(run, "event", "DEAD");
    const auto* failed = First(run, "app_event", "LEVEL_FAILED");
    const auto* popup = First(run, "popup", "GameOver");
    ASSERT_TRUE(start && started && hit && dead && failed && popup) << run.traceText;

    EXPECT_LE(TimeOf(start), TimeOf(started));
    EXPECT_LT(TimeOf(started), TimeOf(hit));
    EXPECT_LE(TimeOf(hit), TimeOf(dead));
    EXPECT_LE(TimeOf(dead), TimeOf(failed));
    EXPECT_EQ((*failed)["params"]["LEVEL_NUMBER"], 0);
    EXPECT_EQ((*popup)["action"], "open");
    EXPECT_NEAR(TimeOf(popup) - TimeOf(dead), 1.5, 0.021);
    // One death only, however many blocks the runner touched.
    const std::vector<std::string> events = run.Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "DEAD"), 1);
}

// Each level's track shows up in the trace: the stage row, the sections with their tile codes,
// and the progress length the HUD is given.
TEST_F(LevelFlow, EveryLevelTracesItsStageSectionsAndProgressLength) {
    for (const int level : {0, 9, 30}) {
        SCOPED_TRACE("level " + std::to_string(level));
        RunSettings settings;
        settings.quitAfter = 0.5;
        const GameResult run = RunGame({"--start-level", std::to_string(level)}, settings);
        ASSERT_EQ(run.exitCode, 0) << run.Describe();

        const auto* stage = First(run, "event", "BUILD_STAGE");
        const auto* sections = First(run, "event", "GENERATE_GROUNDS");
        const auto* progress = First(run, "event", "START_PROGRESS_UI");
        ASSERT_TRUE(stage && sections && progress) << run.traceText;
        EXPECT_EQ((*stage)["payload"]["level"], level);

        const auto& list = (*sections)["payload"];
        ASSERT_TRUE(list.is_array());
        ASSERT_GE(list.size(), 2u);
        EXPECT_EQ(list.front()["sectionType"], "START");
        EXPECT_EQ(list.back()["sectionType"], "END");
        size_t tiles = 0;
        for (const auto& section : list) {
            ASSERT_TRUE(section["data"].is_array()) << section.dump();
            tiles += section["data"].size();
        }
        EXPECT_EQ((*progress)["payload"].get<int>(), static_cast<int>(5 * tiles) - 10);
    }
}

// Every load of the game scene counts a game started (every third shows an interstitial); the
// count survives the reloads because the game manager does.
TEST_F(LevelFlow, EveryGameSceneLoadCountsAGameStarted) {
    RunSettings settings;
    settings.quitAfter = 120.0;
    const GameResult run = RunGame({"--autoplay", "--levels", "2"}, settings);
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    std::vector<std::string> counts;
    for (const auto& line : run.OfKind("log")) {
        if (line.value("tag", "") == "GameScene") counts.push_back(line.value("message", ""));
    }
    ASSERT_GE(counts.size(), 2u) << run.traceText;
    EXPECT_EQ(counts[0], "game play count 1");
    EXPECT_EQ(counts[1], "game play count 2");
}

}  // namespace
}  // namespace play
