#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "play/play_fixture.h"

namespace play {
namespace {

// The result loop through the real game: the result popup, the revive timer, the test ads and
// the rating request. The scripted runs fail on purpose: the runner is started and never steered,
// so it dies at the first wall of level 0 (5.4 s) and the failed popup opens 1.5 s later.
class ResultLoop : public PlayTest {};

using Line = nlohmann::ordered_json;
using Match = std::function<bool(const Line&)>;

Match Event(std::string type) {
    return [type](const Line& line) {
        return line.value("kind", "") == "event" && line.value("type", "") == type;
    };
}

Match EventWith(std::string type, std::string payload) {
    return [type, payload](const Line& line) {
        return Event(type)(line) && line["payload"].is_string() &&
               line["payload"].get<std::string>() == payload;
    };
}

Match Kind(std::string kind, std::string field, std::string value) {
    return [kind, field, value](const Line& line) {
        return line.value("kind", "") == kind && line.contains(field) && line[field].is_string() &&
               line[field].get<std::string>() == value;
    };
}

Match AppEvent(std::string name) {
    return Kind("app_event", "name", std::move(name));
}

Match Popup(std::string action, std::string type) {
    return [action, type](const Line& line) {
        return line.value("kind", "") == "popup" && line.value("action", "") == action &&
               line.value("type", "") == type;
    };
}

Match Scene(std::string action, std::string name) {
    return [action, name](const Line& line) {
        return line.value("kind", "") == "scene" && line.value("action", "") == action &&
               line.value("name", "") == name;
    };
}

Match Ad(std::string action, std::string format) {
    return [action, format](const Line& line) {
        return line.value("kind", "") == "ad" && line.value("action", "") == action &&
               line.value("format", "") == format;
    };
}

Match BotTap(std::string name) {
    return Kind("log", "message", "tap " + name);
}

// Where the first matching line at or after `from` is; -1 when there is none.
int Find(const GameResult& run, const Match& match, int from = 0) {
    for (int i = std::max(from, 0); i < static_cast<int>(run.trace.size()); ++i) {
        if (match(run.trace[i])) return i;
    }
    return -1;
}

int Count(const GameResult& run, const Match& match) {
    return static_cast<int>(std::count_if(run.trace.begin(), run.trace.end(), match));
}

double TimeAt(const GameResult& run, int index) {
    return run.trace.at(index)["t"].get<double>();
}

std::vector<int> BuiltLevels(const GameResult& run) {
    std::vector<int> levels;
    for (const auto& line : run.trace) {
        if (Event("BUILD_STAGE")(line)) levels.push_back(line["payload"]["level"].get<int>());
    }
    return levels;
}

std::vector<std::string> Warnings(const GameResult& run) {
    std::vector<std::string> messages;
    for (const auto& line : run.OfKind("log")) {
        if (line.value("level", "") == "warning") messages.push_back(line.value("message", ""));
    }
    return messages;
}

TEST_F(ResultLoop, WatchedReviveVideoContinuesTheRunInTheSameSceneWithABoost) {
    RunSettings settings;
    settings.quitAfter = 13.5;
    const GameResult run = RunGame({"--input", Script("result_revive.jsonl").string()}, settings);
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    EXPECT_TRUE(Warnings(run).empty()) << run.traceText;  // every tap found its button

    const int dead = Find(run, Event("DEAD"));
    const int opened = Find(run, Popup("open", "GameOver"), dead);
    ASSERT_GE(opened, 0) << run.traceText;
    EXPECT_NEAR(TimeAt(run, opened) - TimeAt(run, dead), 1.5, 0.03);
    // The tap plays the video; the tap on its close button after the countdown ends it, paid.
    const int shown = Find(run, Ad("show", "rewarded"), opened);
    ASSERT_GE(shown, 0) << run.traceText;
    EXPECT_DOUBLE_EQ(TimeAt(run, shown), 7.0);
    const int rewarded = Find(run, Kind("ad", "event", "rewarded"), shown);
    const int closed = Find(run, Ad("close", "rewarded"), shown);
    ASSERT_GT(closed, rewarded);
    ASSERT_GE(rewarded, 0);
    EXPECT_DOUBLE_EQ(TimeAt(run, closed), 12.5);
    EXPECT_TRUE(run.trace[closed]["reward_earned"].get<bool>());

    const int reward = Find(run, EventWith("FB_EVENT_REWARD", "Continue"), closed);
    const int revive = Find(run, Event("REVIVE"), reward);
    const int continued = Find(run, AppEvent("LEVEL_CONTINUED"), revive);
    ASSERT_GE(reward, 0) << run.traceText;
    ASSERT_GE(revive, 0) << run.traceText;
    ASSERT_GE(continued, 0) << run.traceText;
    EXPECT_GE(Find(run, Popup("close", "GameOver"), revive), 0);
    EXPECT_EQ(Count(run, Event("HIDE_CONTINUE")), 0);
    // The same scene goes on: no reload, the runner boosts and breaks through the next walls.
    EXPECT_EQ(Count(run, Scene("load", "Game")), 1);
    EXPECT_EQ(Count(run, Scene("unload", "Game")), 0);
    EXPECT_GE(Find(run, Kind("sound", "clip", "crt_get_boost"), revive), 0);
    EXPECT_GE(Find(run, Event("ON_PLAYER_PASS"), revive), 0);
    EXPECT_EQ(Count(run, Event("DEAD")), 1);
}

TEST_F(ResultLoop, TimedOutReviveLeavesOnlyNoThanksWhichReloadsTheSameLevel) {
    RunSettings settings;
    settings.quitAfter = 16.5;
    const GameResult run = RunGame({"--input", Script("result_timeout.jsonl").string()}, settings);
    ASSERT_EQ(run.exitCode, 0) << run.Describe();

    const int opened = Find(run, Popup("open", "GameOver"));
    const int hidden = Find(run, Event("HIDE_CONTINUE"), opened);
    ASSERT_GE(opened, 0) << run.traceText;
    ASSERT_GE(hidden, 0) << run.traceText;
    // Eight seconds of countdown and its closing squash.
    EXPECT_NEAR(TimeAt(run, hidden) - TimeAt(run, opened), 8.15, 0.1);
    EXPECT_LT(TimeAt(run, hidden), 15.5);
    // The revive button went with the timer: the late tap finds nothing and no video plays.
    EXPECT_EQ(Warnings(run),
              (std::vector<std::string>{"script line 3: no active UI object \"ContinueButton\" to tap"}));
    EXPECT_EQ(Count(run, Ad("show", "rewarded")), 0);
    EXPECT_EQ(Count(run, Event("REVIVE")), 0);

    const int closed = Find(run, Popup("close", "GameOver"), hidden);
    ASSERT_GE(closed, 0) << run.traceText;
    EXPECT_DOUBLE_EQ(TimeAt(run, closed), 15.8);
    EXPECT_GE(Find(run, Scene("unload", "Game"), closed), 0);
    EXPECT_GE(Find(run, Scene("load", "Game"), closed), 0);
    EXPECT_EQ(BuiltLevels(run), (std::vector<int>{0, 0}));
}

TEST_F(ResultLoop, BotAnswersAFailureWithNoThanksOrWithTheReviveAndItsWholeVideo) {
    // The script drags the runner out of shape just before the first wall, too late for the bot.
    struct Case {
        bool revive;
        double quitAfter;
    };
    for (const Case& test : {Case{false, 9.5}, Case{true, 15.0}}) {
        SCOPED_TRACE(test.revive ? "--autoplay-revive" : "--autoplay");
        RunSettings settings;
        settings.quitAfter = test.quitAfter;
        std::vector<std::string> arguments{"--autoplay", "--input", Script("result_shove.jsonl").string()};
        if (test.revive) arguments.push_back("--autoplay-revive");
        const GameResult run = RunGame(arguments, settings);
        ASSERT_EQ(run.exitCode, 0) << run.Describe();
        const int opened = Find(run, Popup("open", "GameOver"), Find(run, Event("DEAD")));
        ASSERT_GE(opened, 0) << run.traceText;
        if (!test.revive) {
            const int wayOn = Find(run, BotTap("CloseButton"), opened);
            ASSERT_GE(wayOn, 0) << run.traceText;
            EXPECT_NEAR(TimeAt(run, wayOn) - TimeAt(run, opened), 1.5, 0.1);
            EXPECT_EQ(Count(run, Ad("show", "rewarded")), 0);
            EXPECT_EQ(BuiltLevels(run), (std::vector<int>{0, 0}));
            continue;
        }
        EXPECT_GE(Find(run, BotTap("ContinueButton"), opened), 0) << run.traceText;
        const int rewarded = Find(run, Kind("ad", "event", "rewarded"), opened);
        const int closed = Find(run, Ad("close", "rewarded"), opened);
        ASSERT_GE(rewarded, 0) << run.traceText;
        ASSERT_GT(closed, rewarded) << run.traceText;
        // Closed by the bot at the video's end, not by the headless close a second later.
        EXPECT_LE(TimeAt(run, closed) - TimeAt(run, rewarded), 0.05);
        EXPECT_EQ(Find(run, BotTap("AdCloseButton"), closed), closed + 1);
        EXPECT_GE(Find(run, Event("REVIVE"), closed), 0);
        EXPECT_EQ(Count(run, BotTap("CloseButton")), 0);
        EXPECT_EQ(BuiltLevels(run), (std::vector<int>{0}));
    }
}

TEST_F(ResultLoop, ClearPaysItsJewelsOnceAndAWatchedBonusVideoFiveTimesAsManyOnce) {
    // The bot plays level 4 (it collects two jewels there) and takes "No, Thanks"; the script
    // taps the bonus button once the cleared popup is up, and the bot sits the video out and
    // closes it at its end.
    RunSettings settings;
    settings.quitAfter = 26.5;
    const GameResult run = RunGame(
        {"--autoplay", "--start-level", "4", "--input", Script("result_bonus.jsonl").string()}, settings);
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    EXPECT_TRUE(Warnings(run).empty()) << run.traceText;

    const int cleared = Find(run, AppEvent("LEVEL_CLEARED"));
    ASSERT_GE(cleared, 0) << run.traceText;
    const int earned = run.trace[cleared]["params"]["ACQUIRED_JEWEL"].get<int>();
    ASSERT_GT(earned, 0) << "the bot collects jewels on this level";
    const int opened = Find(run, Popup("open", "GameOver"), cleared);
    ASSERT_GE(opened, 0) << run.traceText;
    EXPECT_NEAR(TimeAt(run, opened) - TimeAt(run, cleared), 2.5, 0.03);

    const int closed = Find(run, Ad("close", "rewarded"), opened);
    ASSERT_GE(closed, 0) << run.traceText;
    EXPECT_TRUE(run.trace[closed]["reward_earned"].get<bool>());
    EXPECT_EQ(Find(run, BotTap("AdCloseButton"), closed), closed + 1);
    const int watched = Find(run, AppEvent("REWARD_AD_WATCHED"), closed);
    ASSERT_GE(watched, 0) << run.traceText;
    const auto& params = run.trace[watched]["params"];
    EXPECT_EQ(params["REWARD_AMOUNT"], 5 * earned);
    EXPECT_EQ(params["PLAYER_JEWEL_AMOUNT_BEFORE"], earned);  // the clear paid once
    EXPECT_EQ(Count(run, EventWith("FB_EVENT_REWARD", "Clear Jewel")), 1);
    EXPECT_EQ(Count(run, Event("REWARDED_OVER")), 1);

    // "No, Thanks" leads to the next level with the balance of both payments.
    const int next = Find(run, AppEvent("LEVEL_STARTED"), watched);
    ASSERT_GE(next, 0) << run.traceText;
    EXPECT_EQ(run.trace[next]["params"]["LEVEL_NUMBER"], 5);
    EXPECT_EQ(run.trace[next]["params"]["PLAYER_JEWEL_AMOUNT_BEFORE"], 6 * earned);
}

TEST_F(ResultLoop, ThirdStartAndThirdClearShowInterstitialsAndLevelThreeAsksForARating) {
    RunSettings settings;
    settings.quitAfter = 58.0;
    const GameResult run = RunGame({"--autoplay"}, settings);
    ASSERT_EQ(run.exitCode, 0) << run.Describe();

    // Games start with each load of the game scene; the third start and the third clear each
    // show an interstitial, which the bot closes once its countdown lets it.
    std::vector<int> loads;
    for (int at = Find(run, Scene("load", "Game")); at >= 0; at = Find(run, Scene("load", "Game"), at + 1))
        loads.push_back(at);
    ASSERT_EQ(loads.size(), 4u) << run.traceText;
    std::vector<int> clears;
    for (int at = Find(run, Event("END_GAME")); at >= 0; at = Find(run, Event("END_GAME"), at + 1))
        clears.push_back(at);
    ASSERT_EQ(clears.size(), 3u) << run.traceText;

    const int onStart = Find(run, EventWith("FB_EVENT_INTERSTITIAL", "ResultToLobby"));
    ASSERT_GT(onStart, loads[2]) << run.traceText;
    EXPECT_LT(onStart, Find(run, Event("START_GAME"), loads[2]));
    const int onClear = Find(run, EventWith("FB_EVENT_INTERSTITIAL", "Clear"));
    ASSERT_GT(onClear, clears[2]) << run.traceText;
    EXPECT_EQ(Count(run, Event("FB_EVENT_INTERSTITIAL")), 2);
    EXPECT_EQ(Count(run, Ad("show", "interstitial")), 2);
    for (const int raised : {onStart, onClear}) {
        const int shown = Find(run, Ad("show", "interstitial"), raised - 2);
        const int closed = Find(run, Ad("close", "interstitial"), shown);
        ASSERT_GE(shown, 0);
        ASSERT_GE(closed, 0) << run.traceText;
        EXPECT_NEAR(TimeAt(run, closed) - TimeAt(run, shown), 3.0, 0.05);
        EXPECT_EQ(Find(run, BotTap("AdCloseButton"), closed), closed + 1);
    }

    // "No, Thanks" after the clear that saved level 3 reloads the game scene and opens the rating
    // request over it; it stays open over the new scene until the bot declines it.
    EXPECT_EQ(Count(run, Popup("open", "Rating")), 1);
    const int rating = Find(run, Popup("open", "Rating"));
    ASSERT_GT(rating, clears[2]);
    EXPECT_TRUE(Popup("close", "GameOver")(run.trace[rating - 1]));
    EXPECT_LT(rating, loads[3]);
    EXPECT_GT(Find(run, Scene("unload", "Game"), rating), rating);
    const int declined = Find(run, Popup("close", "Rating"), rating);
    ASSERT_GT(declined, loads[3]) << run.traceText;
    EXPECT_EQ(Find(run, BotTap("RatingCloseButton"), declined), declined + 1);
    EXPECT_EQ(run.OfKind("open_url").size(), 0u);
    EXPECT_EQ(BuiltLevels(run), (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace play
