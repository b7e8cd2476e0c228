#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/window/image_file.h"
#include "play/play_fixture.h"
#include "play/shop_save.h"

namespace play {
namespace {

class Shop : public PlayTest {};

// What happened in a run, one entry per trace line that matters here: "event:CHANGE_SKIN",
// "sound:ui_skin_get", "app:SKIN_UNLOCK", in trace order.
std::vector<std::string> Timeline(const GameResult& run) {
    std::vector<std::string> entries;
    for (const auto& line : run.trace) {
        const std::string kind = line.value("kind", "");
        if (kind == "event") entries.push_back("event:" + line.value("type", ""));
        if (kind == "sound") entries.push_back("sound:" + line.value("clip", ""));
        if (kind == "app_event") entries.push_back("app:" + line.value("name", ""));
    }
    return entries;
}

int Count(const std::vector<std::string>& timeline, const std::string& entry) {
    return static_cast<int>(std::count(timeline.begin(), timeline.end(), entry));
}

// Whether the timeline has every one of `expected`, each after the one before.
bool InOrder(const std::vector<std::string>& timeline, const std::vector<std::string>& expected) {
    auto from = timeline.begin();
    for (const std::string& entry : expected) {
        from = std::find(from, timeline.end(), entry);
        if (from == timeline.end()) return false;
        ++from;
    }
    return true;
}

double TimeOfEvent(const GameResult& run, const std::string& type) {
    for (const auto& line : run.OfKind("event")) {
        if (line.value("type", "") == type) return line.value("t", -1.0);
    }
    return -1.0;
}

// How far apart two screenshots are around the runner, which stands in the middle of the start
// screen: the mean difference of their colour channels there, 0 to 1.
float RunnerDifference(const std::filesystem::path& first, const std::filesystem::path& second) {
    auto a = engine::LoadImageFile(first);
    auto b = engine::LoadImageFile(second);
    EXPECT_TRUE(a.ok() && b.ok()) << first << " " << second;
    if (!a.ok() || !b.ok() || a->width != b->width || a->height != b->height) return -1.0f;
    double sum = 0.0;
    int samples = 0;
    for (int y = a->height * 47 / 100; y < a->height * 59 / 100; ++y) {
        for (int x = a->width * 41 / 100; x < a->width * 59 / 100; ++x) {
            const glm::vec4 p = a->ColorAt(x, y);
            const glm::vec4 q = b->ColorAt(x, y);
            sum += (std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b)) / 3.0f;
            ++samples;
        }
    }
    return static_cast<float>(sum / samples);
}

TEST_F(Shop, ScriptedPurchaseWinsASkinTheRunnerWearsAfterTheShopAndAfterARelaunch) {
    // Exactly the first page's price: equal jewels suffice.
    ASSERT_EQ(WriteProgress(DataDir(), core::PlayerData(0, 150, std::vector<int>{0}, 0)), std::nullopt);
    RunSettings settings;
    settings.quitAfter = 8.5;
    // The script taps every cell that could have won: only the won one is owned, so only it answers.
    const GameResult run = RunGame(
        {"--input", Script("shop_buy_and_wear.jsonl").string(), "--window", "360x640", "--screenshot",
         Path("before.png").string(), "--at", "0.9", "--screenshot", Path("after.png").string(), "--at", "8"},
        settings);
    ASSERT_EQ(run.exitCode, 0) << run.Describe();

    const std::vector<std::string> timeline = Timeline(run);
    ASSERT_TRUE(InOrder(
        timeline, {"event:OPEN_SKIN_UI", "event:SKIN_UNLOCK", "app:SKIN_UNLOCK", "sound:ui_skin_circulate",
                   "sound:ui_skin_get", "event:CHANGE_SKIN", "event:ON_CLOSE_SKIN_UI"}))
        << run.traceText;
    // Eight cells to spin over: two full laps, then on to the won one in the third.
    const int circulate = Count(timeline, "sound:ui_skin_circulate");
    EXPECT_GE(circulate, 16);
    EXPECT_LE(circulate, 23);
    EXPECT_EQ(Count(timeline, "event:CHANGE_SKIN"), 1) << "only the won cell is owned among those tapped";
    EXPECT_EQ(Count(timeline, "event:SKIN_UNLOCK"), 1);

    const core::PlayerData saved = ReadProgress(DataDir());
    EXPECT_EQ(saved.money, 0);
    ASSERT_EQ(saved.skins.size(), 2u);
    const int won = saved.skins[1];
    EXPECT_GE(won, 1);
    EXPECT_LE(won, 8);
    EXPECT_EQ(saved.selected, won);
    // The script taps cell k at 5.0 + 0.1 (k - 1) seconds: the choice came with the won cell's tap.
    EXPECT_NEAR(TimeOfEvent(run, "CHANGE_SKIN"), 5.0 + 0.1 * (won - 1), 0.03);

    RunSettings relaunch;
    relaunch.quitAfter = 8.5;
    const GameResult again =
        RunGame({"--window", "360x640", "--screenshot", Path("relaunch_before.png").string(), "--at", "0.9",
                 "--screenshot", Path("relaunch_after.png").string(), "--at", "8"},
                relaunch);
    ASSERT_EQ(again.exitCode, 0) << again.Describe();
    const core::PlayerData kept = ReadProgress(DataDir());
    EXPECT_EQ(kept.skins, saved.skins);
    EXPECT_EQ(kept.selected, won);

    // The runner on the start screen. At the same moment of the level's wait, the relaunch shows
    // another character than the first run did before the shop, and the one the first run showed
    // after it (only the character's bob differs).
    const float beforeAndRelaunch = RunnerDifference(Path("before.png"), Path("relaunch_before.png"));
    const float afterAndRelaunch = RunnerDifference(Path("after.png"), Path("relaunch_after.png"));
    EXPECT_GT(beforeAndRelaunch, 0.02f);
    EXPECT_LT(afterAndRelaunch, 0.5f * beforeAndRelaunch);
}

TEST_F(Shop, BotSpendsItsJewelsBeforeTheRunTurningToThePageItCanAfford) {
    // One skin left on the first page (it pops at once, with no roulette), then the second page's price.
    ASSERT_EQ(WriteProgress(DataDir(), core::PlayerData(0, 450, std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}, 3)),
              std::nullopt);
    RunSettings settings;
    settings.quitAfter = 120.0;  // a safety net only: --levels ends the run
    const GameResult run = RunGame({"--autoplay", "--autoplay-shop", "--levels", "1", "--report"}, settings);
    ASSERT_EQ(run.exitCode, 0) << run.Describe();

    const core::PlayerData saved = ReadProgress(DataDir());
    ASSERT_EQ(saved.skins.size(), 10u);
    EXPECT_EQ(saved.skins[8], 8);
    const int won = saved.skins[9];
    EXPECT_GE(won, 9);
    EXPECT_LE(won, 17);
    EXPECT_EQ(saved.selected, won);
    EXPECT_EQ(saved.money, 0);
    EXPECT_NE(run.out.find("skins bought: 2\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("worn after shopping: Character" + std::to_string(won) + "\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("cleared: 1"), std::string::npos) << run.out;

    const std::vector<std::string> timeline = Timeline(run);
    EXPECT_TRUE(InOrder(
        timeline, {"event:OPEN_SKIN_UI", "event:SKIN_UNLOCK", "sound:ui_skin_get", "event:CHANGE_SKIN",
                   "event:SET_PAGE", "event:SKIN_UNLOCK", "sound:ui_skin_circulate", "sound:ui_skin_get",
                   "event:CHANGE_SKIN", "event:ON_CLOSE_SKIN_UI", "event:START_GAME", "event:END_GAME"}))
        << run.traceText;
    EXPECT_EQ(Count(timeline, "event:OPEN_SKIN_UI"), 1) << "nothing left to afford after the first visit";
    bool turned = false;
    for (const auto& line : run.OfKind("event")) {
        if (line.value("type", "") == "SET_PAGE" && line["payload"] == 1) turned = true;
    }
    EXPECT_TRUE(turned) << "the finger dragged the strip to the second page";
    for (const auto& line : run.OfKind("log")) {
        EXPECT_NE(line.value("level", ""), "warning") << line.dump();
    }
}

TEST_F(Shop, BotShortOfThePriceGoesStraightToTheRun) {
    ASSERT_EQ(WriteProgress(DataDir(), core::PlayerData(0, 149, std::vector<int>{0}, 0)), std::nullopt);
    const GameResult run = RunGame({"--autoplay", "--autoplay-shop", "--report"});
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    const std::vector<std::string> timeline = Timeline(run);
    EXPECT_EQ(Count(timeline, "event:OPEN_SKIN_UI"), 0);
    EXPECT_EQ(Count(timeline, "event:START_GAME"), 1);
    EXPECT_NE(run.out.find("skins bought: 0\n"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace play
