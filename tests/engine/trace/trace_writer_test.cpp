/*
 * Pins the exact text of the trace, one JSON object per line, so that two runs can be compared
 * byte for byte. Tests feed a writer through its typed calls and look at what arrives, either in a
 * sink that collects lines in memory or in a file on disk. The stamp set last goes in front of
 * every following line until it is changed. Number formatting, masking of secrets and the closed
 * state are covered separately.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/platform/platform_test_support.h"
#include "engine/trace/json_line.h"
#include "engine/trace/trace_writer.h"

using engine::PopupAction;
using engine::PrefsAction;
using engine::SceneAction;
using engine::TraceWriter;
using Json = nlohmann::ordered_json;

namespace {

// Runs the given calls against a writer whose sink appends to a local vector. The vector is
// declared before the writer, so it is destroyed after it and the sink's reference stays valid.
// Each view is copied into a string, which frees the tests from how long the writer keeps its
// buffer.
std::vector<std::string> Capture(const std::function<void(TraceWriter&)>& write) {
    std::vector<std::string> lines;
    TraceWriter trace;
    trace.OpenSink([&](std::string_view line) { lines.emplace_back(line); });
    write(trace);
    return lines;
}

// A session touching every kind, as a game run would.
void WriteSession(TraceWriter& trace) {
    // Two events per frame give 400 lines, and frames 0, 50, 100 and 150 add two more each, so a
    // session is 408 lines. Changing the loop means changing the newline count checked further
    // down.
    for (int frame = 0; frame < 200; ++frame) {
        trace.SetStamp(frame * 0.02, frame, frame);
        trace.Event("ON_SWIPE_INPUT", "SwipeArea", frame * 0.1f);
        trace.Event("ON_PLAYER_PASS", "Obstacle",
                    engine::TraceVector(glm::vec3(frame * 0.3f, 1.0f / 3.0f, -2.5f)));
        if (frame % 50 == 0) {
            trace.Prefs(PrefsAction::Set, "pd_money", frame);
            trace.AppEvent("LEVEL_CLEARED", 1.0, Json{{"level", frame}, {"time", frame * 0.02}});
        }
    }
}

}  // namespace

TEST(TraceWriter, EveryKindWritesItsFieldsInAFixedOrder) {
    const auto lines = Capture([](TraceWriter& trace) {
        // One stamp serves all the calls below, which is why a single prefix can be shared by the
        // expected lines.
        trace.SetStamp(1.5, 75, 80);
        trace.Scene(SceneAction::Load, "Game");
        trace.Scene(SceneAction::Unload, "Game");
        trace.Prefs(PrefsAction::Set, "pd_level", 3);
        trace.Prefs(PrefsAction::Delete, "Device");
        trace.Prefs(PrefsAction::DeleteAll);
        trace.Prefs(PrefsAction::Save);
        trace.Log("warning", "prefs", "a \"quoted\" text\n");
        // A null payload is written as null, whereas null params on an app event further down come
        // out as an empty object.
        trace.Event("DEAD", "Player", nullptr);
        trace.Event("START_PROGRESS_UI", "GroundGenerator", 123.5f);
        trace.Event("REVIVE", "GameOverUI", true);
        trace.Event("SET_BG_COLOR", "World", "#FFAA00");
        trace.Event("ON_SWIPE_INPUT", "SwipeArea", engine::TraceVector(glm::vec2(0.1f, -2.0f)));
        trace.Event("ON_ENTER_CORNER", "Corner", engine::TraceVector(glm::vec3(1.0f, 0.0f, 2.25f)));
        // The JSON value stores 0.3f as a double, roughly 0.3000000119, yet the expected text is
        // 0.3, so values nested in a payload need the short form as well.
        trace.Event("BUILD_STAGE", "World", Json{{"level", 4}, {"speed", 0.3f}});
        trace.Sound("crt_pass_0");
        trace.AppEvent("LEVEL_STARTED", 1.0, Json{{"level", 4}, {"skin", "s1"}});
        trace.AppEvent("AD_WATCHED", std::nullopt, nullptr);
        trace.Popup(PopupAction::Open, "GameOver", "LEVEL 5");
        trace.Ad(Json{{"action", "show"}, {"format", "rewarded"}});
        // Form fields are expected as an array of pairs in the order given, not as an object, so
        // "reqData" stays ahead of "b".
        trace.Http("POST", "https://log.example/tamblin_ng/", {{"reqData", "{}"}, {"b", "2"}});
        trace.HttpBody("POST", "https://hook.example/x", "{\"body\":1}");
        trace.Vibrate(50);
        trace.OpenUrl("market://details?id=com.velloway.game");
    });
    const std::string stamp = R"({"t":1.5,"frame":75,"step":80,"kind":)";
    const std::vector<std::string> expected = {
        stamp + R"("scene","action":"load","name":"Game"})",
        stamp + R"("scene","action":"unload","name":"Game"})",
        stamp + R"("prefs","action":"set","key":"pd_level","value":3})",
        stamp + R"("prefs","action":"delete","key":"Device"})",
        stamp + R"("prefs","action":"delete_all"})",
        stamp + R"("prefs","action":"save"})",
        stamp + R"("log","level":"warning","tag":"prefs","message":"a \"quoted\" text\n"})",
        stamp + R"("event","type":"DEAD","sender":"Player","payload":null})",
        stamp + R"("event","type":"START_PROGRESS_UI","sender":"GroundGenerator","payload":123.5})",
        stamp + R"("event","type":"REVIVE","sender":"GameOverUI","payload":true})",
        stamp + R"("event","type":"SET_BG_COLOR","sender":"World","payload":"#FFAA00"})",
        stamp + R"("event","type":"ON_SWIPE_INPUT","sender":"SwipeArea","payload":[0.1,-2]})",
        stamp + R"("event","type":"ON_ENTER_CORNER","sender":"Corner","payload":[1,0,2.25]})",
        stamp + R"("event","type":"BUILD_STAGE","sender":"World","payload":{"level":4,"speed":0.3}})",
        stamp + R"("sound","clip":"crt_pass_0"})",
        stamp + R"("app_event","name":"LEVEL_STARTED","value":1,"params":{"level":4,"skin":"s1"}})",
        stamp + R"("app_event","name":"AD_WATCHED","value":null,"params":{}})",
        stamp + R"("popup","action":"open","type":"GameOver","title":"LEVEL 5"})",
        stamp + R"("ad","action":"show","format":"rewarded"})",
        stamp +
            R"("http","method":"POST","url":"https://log.example/tamblin_ng/","fields":[["reqData","{}"],["b","2"]]})",
        stamp + R"("http","method":"POST","url":"https://hook.example/x","body":"{\"body\":1}"})",
        stamp + R"("vibrate","ms":50})",
        stamp + R"("open_url","url":"market://details?id=com.velloway.game"})",
    };
    // Fatal on purpose: with differing counts the loop below would index past the end of the
    // shorter vector.
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], expected[i]);
    }
}

TEST(TraceWriter, NumbersPrintTheSameShortFormEveryTime) {
    // The same number is tried as float and as double because the digits needed differ by type: a
    // third takes 0.33333334 as a float but 0.3333333333333333 as a double.
    EXPECT_EQ(engine::FormatNumber(0.1f), "0.1");
    EXPECT_EQ(engine::FormatNumber(0.1), "0.1");
    EXPECT_EQ(engine::FormatNumber(1.0 / 3.0), "0.3333333333333333");
    EXPECT_EQ(engine::FormatNumber(1.0f / 3.0f), "0.33333334");
    EXPECT_EQ(engine::FormatNumber(-0.0), "-0");
    EXPECT_EQ(engine::FormatNumber(1e21), "1e+21");
    // JSON has no literal for NaN or infinity, so null keeps the line parseable.
    EXPECT_EQ(engine::FormatNumber(std::nan("")), "null");
    EXPECT_EQ(engine::FormatNumber(INFINITY), "null");

    // Summed frame times print as the time they stand for.
    double t = 0.0;
    // Adding 0.02 six times in binary can miss 0.12 in the last digits, and printing the raw sum
    // in full would show that error in the stamp.
    for (int i = 0; i < 6; ++i) {
        t += 0.02;
    }
    const auto lines = Capture([t](TraceWriter& trace) {
        trace.SetStamp(t, 6, 6);
        trace.Sound("x");
    });
    EXPECT_EQ(lines.at(0), R"({"t":0.12,"frame":6,"step":6,"kind":"sound","clip":"x"})");
}

TEST(TraceWriter, TheSameSessionGivesAByteIdenticalFile) {
    test_support::TempFolder folder;
    const auto first = folder / "a.jsonl";
    const auto second = folder / "b.jsonl";
    // The writer lives only for one pass, so it is destroyed before either file is read back
    // below.
    for (const auto& file : {first, second}) {
        TraceWriter trace;
        ASSERT_TRUE(trace.Open(file).ok());
        WriteSession(trace);
    }
    const std::string a = test_support::ReadFile(first);
    const std::string b = test_support::ReadFile(second);
    // Two empty files would also be equal; the minimum size makes sure the comparison has
    // something to compare.
    EXPECT_GT(a.size(), 10000u);
    // A plain boolean keeps a failure from printing both files in full.
    EXPECT_TRUE(a == b);
    EXPECT_EQ(std::count(a.begin(), a.end(), '\n'), 408);
}

TEST(TraceWriter, SecretsNeverReachTheTrace) {
    const std::string key = "Pw4Ghu8Rk2XcbeqvLMaYtnsJF";
    const std::string hook =
        "https://wh.jandi.com/connect-api/webhook/12345678/0123456789abcdef0123456789abcdef";
    std::vector<std::string> lines;
    TraceWriter trace;
    trace.OpenSink([&](std::string_view line) { lines.emplace_back(line); });
    // Registered before the first write, since the four calls below carry these strings in a URL,
    // a form field, a log message, and both the key and the value of a payload.
    trace.SetSecrets({key, hook, ""});
    trace.HttpBody("POST", hook, "{}");
    trace.Http("POST", "https://log.example/", {{"key", key}});
    trace.Log("error", "prefs", "decrypt with " + key + " failed");
    trace.Event("X", "Y", Json{{key, key}});
    // Without this count, a writer that emitted nothing would pass the loop unnoticed.
    ASSERT_EQ(lines.size(), 4u);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(key), std::string::npos) << line;
        // Searching for the tail of the hook rather than the whole URL also catches a line where
        // only the front part was masked.
        EXPECT_EQ(line.find("0123456789abcdef0123456789abcdef"), std::string::npos) << line;
        // The mask must be present too; otherwise dropping the text altogether would satisfy the
        // two searches above.
        EXPECT_NE(line.find("***"), std::string::npos) << line;
    }
}

TEST(TraceWriter, AClosedWriterIgnoresEverything) {
    TraceWriter trace;
    EXPECT_FALSE(trace.IsOpen());
    // Neither a file nor a sink is attached yet, so the check is simply that these calls return
    // normally.
    trace.Sound("x");
    trace.Prefs(PrefsAction::Save);
    EXPECT_FALSE(trace.Open("/nonexistent-folder/trace.jsonl").ok());
}
