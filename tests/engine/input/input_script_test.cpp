/*
 * Checks scripted input from text to playback: Parse turns lines of JSON into events sorted by
 * time, Load reads them from a file after checking the file itself, and InputScriptPlayer hands
 * the events out as the clock moves on. Parse and Load return a result holding either a script or
 * an error text, so the tests look at ok() before they touch one or the other. The player takes
 * the script over by move and remembers how far it has got, so the order of its Due calls matters.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "engine/input/input_script.h"

using engine::InputScript;
using engine::InputScriptPlayer;
using engine::ScriptedInputType;

TEST(InputScript, ParsesEveryTypeInTimeOrder) {
    const auto script = InputScript::Parse(R"({"t": 0.5, "type": "tap", "target": "ButtonSkin"}
{"t": 1.0, "type": "down", "x": 540, "y": 400}
{"t": 1.1, "type": "move", "x": 540.5, "y": 900}

{"t": 1.2, "type": "up", "x": 540, "y": 1920}
{"type": "pause"}
{"type": "resume", "t": 3}
{"type": "key", "key": "escape"}
{"type": "quit"}
{"t": 0.8, "type": "move", "x": 0, "y": 0}
{"t": 4, "type": "text", "text": "12"}
{"type": "key", "key": "backspace"}
)",
                                           "session.jsonl");
    ASSERT_TRUE(script.ok()) << script.error();
    const auto& events = script->Events();
    struct Expected {
        ScriptedInputType type;
        double t;
        int line;
    };
    const std::vector<Expected> expected = {
        {ScriptedInputType::Tap, 0.5, 1},    {ScriptedInputType::Move, 0.8, 10},
        {ScriptedInputType::Down, 1.0, 2},   {ScriptedInputType::Move, 1.1, 3},
        {ScriptedInputType::Up, 1.2, 5},     {ScriptedInputType::Pause, 1.2, 6},
        {ScriptedInputType::Resume, 3.0, 7}, {ScriptedInputType::Key, 3.0, 8},
        {ScriptedInputType::Quit, 3.0, 9},   {ScriptedInputType::Text, 4.0, 11},
        {ScriptedInputType::Key, 4.0, 12},
    };
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_EQ(events[i].type, expected[i].type);
        EXPECT_EQ(events[i].t, expected[i].t);
        EXPECT_EQ(events[i].line, expected[i].line);
    }
    EXPECT_EQ(events[0].target, "ButtonSkin");
    EXPECT_EQ(events[2].position, glm::vec2(540.0f, 400.0f));
    EXPECT_EQ(events[3].position, glm::vec2(540.5f, 900.0f));
    EXPECT_EQ(events[7].key, "escape");
    EXPECT_EQ(events[9].text, "12");
    EXPECT_EQ(events[10].key, "backspace");
}

TEST(InputScript, BadLinesNameTheLineAndTheField) {
    struct Case {
        std::string line;
        const char* expected;
    };
    // Columns count from 1: the text cut off after "type" is 17 characters long and fails at
    // column 18, one past its end. A "down" needs its own "t", unlike a key or a pause. The NUL
    // case passes a length because building a string from a plain literal would stop at the NUL.
    const Case cases[] = {
        {R"({"t": 1, "type": "down", "x": 1})", "s.jsonl:2: field \"y\" is missing"},
        {R"({"t": 1, "type": "down", "x": "1", "y": 2})", "s.jsonl:2: field \"x\" must be a number"},
        {R"({"t": 1, "type": "down", "x": 1081, "y": 2})", "s.jsonl:2: field \"x\" must lie on the canvas"},
        {R"({"t": 1, "type": "move", "x": 1, "y": -0.5})", "s.jsonl:2: field \"y\" must lie on the canvas"},
        {R"({"type": "down", "x": 1, "y": 2})", "s.jsonl:2: field \"t\" is missing"},
        {R"({"t": -1, "type": "up", "x": 1, "y": 2})", "s.jsonl:2: field \"t\" must not be negative"},
        {R"({"t": 1, "type": "swipe"})", "s.jsonl:2: field \"type\" has unknown value \"swipe\""},
        {R"({"t": 1})", "s.jsonl:2: field \"type\" is missing"},
        {R"({"t": 1, "type": "tap"})", "s.jsonl:2: field \"target\" is missing"},
        {R"({"t": 1, "type": "tap", "target": ""})", "s.jsonl:2: field \"target\" must be a non-empty text"},
        {R"({"type": "key", "key": "tab"})", "s.jsonl:2: field \"key\" has unknown value \"tab\""},
        {R"({"type": "key", "key": "up", "release": 1})",
         "s.jsonl:2: field \"release\" must be true or false"},
        {R"({"type": "key", "key": "space", "release": true})",
         "s.jsonl:2: field \"release\" is for the held keys"},
        {R"({"type": "quit", "x": 3})", "s.jsonl:2: field \"x\" is not known for type \"quit\""},
        {R"({"type": "text", "text": 12})", "s.jsonl:2: field \"text\" must be a non-empty text"},
        {R"({"t": 1, "type": "down", "x": 1, "y": 2, "pressure": 1})",
         "s.jsonl:2: field \"pressure\" is not known"},
        {R"([1, 2])", "s.jsonl:2: each line must be one JSON object"},
        {R"({"t": 1, "type": )", "s.jsonl:2: column 18, field \"type\": not valid JSON"},
        {R"({"t": 1e400, "type": "down", "x": 1, "y": 2})",
         "s.jsonl:2: column 11, field \"t\": value out of range"},
        // A NUL must not quietly end the line and drop what follows it.
        {std::string("{\"type\": \"pause\"}\0{\"type\": \"quit\"}", 35),
         "s.jsonl:2: column 18: control byte 0"},
        {"{\"type\":\x01\"quit\"}", "s.jsonl:2: column 9: control byte 1"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"type": "pause"})") + "\n" + c.line + "\n";
        const auto script = InputScript::Parse(text, "s.jsonl");
        ASSERT_FALSE(script.ok()) << c.line;
        EXPECT_NE(script.error().find(c.expected), std::string::npos) << script.error();
    }
    // A path that cannot be opened gives a failed result, just as a bad line does.
    EXPECT_FALSE(InputScript::Load("/nonexistent/input.jsonl").ok());
}

TEST(InputScript, OnlyARegularFileOfAtMost64MiBIsLoaded) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velloway-script-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path huge = folder / "huge.jsonl";
    {
        // The stream is a temporary, closed at the end of this statement, so the text is on file
        // before the resize below.
        std::ofstream(huge) << R"({"type": "quit"})"
                            << "\n";
    }
    // 67,108,865 bytes, one more than the limit, so this is the smallest file that must be
    // refused.
    std::filesystem::resize_file(huge, 64u * 1024u * 1024u + 1u);  // sparse: no real 64 MiB written
    // Reading /dev/zero never reaches an end, so it has to be refused by its file type and not by
    // how much was read.
    const std::pair<std::filesystem::path, const char*> cases[] = {
        {folder, "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {huge, "is larger than 64 MiB"},
    };
    for (const auto& [file, expected] : cases) {
        const auto script = InputScript::Load(file);
        ASSERT_FALSE(script.ok()) << file;
        EXPECT_NE(script.error().find(expected), std::string::npos) << script.error();
        EXPECT_NE(script.error().find(file.string()), std::string::npos) << script.error();
    }
    std::filesystem::remove_all(folder);
}

TEST(InputScript, ThePlayerHandsOutEachEventOnceWhenItsTimeComes) {
    auto script = InputScript::Parse(R"({"t": 0, "type": "down", "x": 1, "y": 1}
{"t": 1.0, "type": "move", "x": 1, "y": 2}
{"t": 1.0, "type": "up", "x": 1, "y": 2}
{"t": 2.5, "type": "quit"})",
                                     "s");
    ASSERT_TRUE(script.ok()) << script.error();
    InputScriptPlayer player(std::move(*script));
    EXPECT_EQ(player.Due(0.0).size(), 1u);
    // Asking again at the same time gives nothing, because the first call already used the event
    // up.
    EXPECT_EQ(player.Due(0.0).size(), 0u);
    // Ten frame steps of 0.1 fall just short of 1.0 in binary; the events still come at that frame.
    double t = 0.0;
    for (int i = 0; i < 10; ++i) {
        t += 0.1;
    }
    // Guards the premise: if the sum reached 1.0, the next call would no longer test the
    // tolerance.
    ASSERT_LT(t, 1.0);
    const auto due = player.Due(t);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].type, ScriptedInputType::Move);
    EXPECT_EQ(due[1].type, ScriptedInputType::Up);
    EXPECT_FALSE(player.Finished());
    // The tolerance stays below 0.01: an event at 2.5 is not yet due at 2.49.
    EXPECT_EQ(player.Due(2.49).size(), 0u);
    // A late call still delivers what was missed, and only then is the player finished.
    EXPECT_EQ(player.Due(100.0).size(), 1u);
    EXPECT_TRUE(player.Finished());
}
