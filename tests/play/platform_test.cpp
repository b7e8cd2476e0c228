#include <algorithm>
#include <string>
#include <vector>

#include "play/play_fixture.h"

namespace play {
namespace {

class Platform : public PlayTest {};

// The first log line whose message starts with `prefix`; a null object when there is none.
nlohmann::ordered_json LogLine(const GameResult& run, const std::string& prefix) {
    for (const auto& line : run.OfKind("log")) {
        if (line.value("message", "").rfind(prefix, 0) == 0) return line;
    }
    return nullptr;
}

TEST_F(Platform, PauseFreezesGameTimeAndPhysicsWhileFramesGoOn) {
    // Paused from 2 s to 12 s of running time: without the pause the runner would have met a wall.
    RunSettings settings;
    settings.quitAfter = 15.0;
    const GameResult run = RunGame({"--input", Script("pause_mid_run.jsonl").string()}, settings);
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    const auto paused = LogLine(run, "paused:");
    const auto resumed = LogLine(run, "resumed:");
    ASSERT_FALSE(paused.is_null()) << run.traceText;
    ASSERT_FALSE(resumed.is_null()) << run.traceText;

    EXPECT_EQ(resumed["frame"].get<int>() - paused["frame"].get<int>(), 500);  // 10 s of 1/50 s frames
    EXPECT_EQ(resumed["step"], paused["step"]);
    EXPECT_DOUBLE_EQ(resumed["t"].get<double>(), paused["t"].get<double>());
    // Nothing of the game happens in between: no events, sounds or popups.
    for (const auto& line : run.trace) {
        const int frame = line["frame"].get<int>();
        if (frame > paused["frame"].get<int>() && frame < resumed["frame"].get<int>()) {
            ADD_FAILURE() << "during the pause: " << line.dump();
        }
    }
    const std::vector<std::string> events = run.Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "DEAD"), 0) << run.traceText;
    // --quit-after counted running time: 15 s of it, of which 5 s were game time.
    EXPECT_NEAR(run.trace.back()["t"].get<double>(), 5.0, 0.03);
}

TEST_F(Platform, BackKeyClosesTheAdFirstThenQuitsOverTheResultPopup) {
    // The revive video is showing when the first escape comes, the result popup under it.
    RunSettings settings;
    settings.quitAfter = 14.0;
    const GameResult run = RunGame({"--input", Script("back_key_order.jsonl").string()}, settings);
    ASSERT_EQ(run.exitCode, 0) << run.Describe();

    std::vector<std::string> order;
    for (const auto& line : run.trace) {
        const std::string kind = line["kind"];
        if (kind == "ad" && line.value("action", "") == "close") order.push_back("ad closed");
        if (kind == "popup" && line.value("action", "") == "close") order.push_back("popup closed");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"ad closed"})) << run.traceText;
    EXPECT_FALSE(LogLine(run, "taken by the full-screen ad").is_null());
    // The second press reaches the game, which quits at once over the open result popup (the run
    // was to go on to 14 s).
    EXPECT_NEAR(run.trace.back()["t"].get<double>(), 9.0, 0.1);
}

TEST_F(Platform, MuteIsRememberedByTheNextRun) {
    const auto sounds = [](const GameResult& run) { return run.OfKind("sound").size(); };
    const auto storedMute = [](const GameResult& run) {
        nlohmann::ordered_json value;
        for (const auto& line : run.OfKind("prefs")) {
            if (line.value("key", "") == "SoundMuted") value = line["value"];
        }
        return value;
    };
    const GameResult muting = RunGame({"--input", Script("mute.jsonl").string()});
    ASSERT_EQ(muting.exitCode, 0) << muting.Describe();
    EXPECT_EQ(storedMute(muting), 1) << muting.traceText;
    EXPECT_EQ(sounds(muting), 0u) << muting.traceText;  // the button's own click is already muted

    // The next run starts muted: its first touch plays nothing.
    const GameResult muted = RunGame({"--input", Script("one_tap.jsonl").string()});
    ASSERT_EQ(muted.exitCode, 0) << muted.Describe();
    EXPECT_EQ(sounds(muted), 0u) << muted.traceText;

    // Toggling again unmutes (the click is heard) and that too is kept.
    const GameResult unmuting = RunGame({"--input", Script("mute.jsonl").string()});
    ASSERT_EQ(unmuting.exitCode, 0) << unmuting.Describe();
    EXPECT_EQ(storedMute(unmuting), 0) << unmuting.traceText;
    EXPECT_EQ(sounds(unmuting), 1u) << unmuting.traceText;
    const GameResult audible = RunGame({"--input", Script("one_tap.jsonl").string()});
    EXPECT_EQ(sounds(audible), 1u) << audible.traceText;
}

TEST_F(Platform, InALandscapeWindowEveryPopupButtonIsOnScreenAndAnswersATap) {
    // 960 x 540: taps by name press each button's centre, and a centre outside the window is not
    // tapped at all, so every step below needs its button on screen.
    RunSettings settings;
    settings.quitAfter = 20.0;
    const GameResult run =
        RunGame({"--window", "960x540", "--input", Script("wide_window_result.jsonl").string()}, settings);
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    std::vector<std::string> steps;
    for (const auto& line : run.trace) {
        const std::string kind = line["kind"];
        const std::string action = line.value("action", "");
        if (kind == "log" && line.value("level", "") == "warning") ADD_FAILURE() << line.dump();
        if (kind == "prefs" && line.value("key", "") == "SoundMuted")
            steps.push_back("sound " + line["value"].dump());
        if (kind == "ad" && line.value("format", "") == "rewarded" && (action == "show" || action == "close"))
            steps.push_back("video " + action);
        if (kind == "event" && line.value("type", "") == "REVIVE") steps.push_back("revive");
        if (kind == "scene" && action == "load" && line.value("name", "") == "Game") steps.push_back("game");
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"game", "sound 1", "sound 0", "video show", "video close",
                                               "revive", "game"}))
        << run.traceText;
}

}  // namespace
}  // namespace play
