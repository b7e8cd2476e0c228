/*
 * Runs the game on numbers out of range, overlong settings, paths that are no regular files and
 * outputs aimed at files it reads or keeps, then checks exit code, error text and what is left on
 * disk. Bad content and failed writes end with exit code 1, refused output paths with 2, and a
 * broken fonts file is only logged. Tests that overwrite or aim at an asset work on a copy from
 * CopyAssets, so the shipped ones are not at risk.
 */
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "play/play_fixture.h"
#include "test_paths.h"

namespace play {
namespace {

class HostileInput : public PlayTest {
protected:
    // Runs without the fixture's own trace, for runs that give --trace themselves or must not have one.
    GameResult RunUntraced(const std::vector<std::string>& arguments, RunSettings settings = {}) {
        // `settings` is this function's own copy, so the caller's settings keep their trace flag.
        settings.trace = false;
        return RunGame(arguments, settings);
    }
};

// For runs that must end by themselves with exit code 1; one that hangs until the time limit fails
// on timedOut too. The mentions are looked up one by one, so their order in the error text is not
// checked. Refused output paths end with 2 and are checked in their own tests.
void ExpectStoppedSaying(const GameResult& run, const std::vector<std::string>& mentions) {
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_FALSE(run.timedOut);
    for (const std::string& mention : mentions) {
        EXPECT_NE(run.err.find(mention), std::string::npos) << mention << "\n" << run.Describe();
    }
}

TEST_F(HostileInput, ANumberBeyondADoubleStopsStartUpNamingWhereItIs) {
    const std::filesystem::path script = Path("huge_time.jsonl");
    WriteFile(script, "{\"type\": \"pause\"}\n{\"t\": 1e400, \"type\": \"down\", \"x\": 1, \"y\": 2}\n");
    ExpectStoppedSaying(RunGame({"--input", script.string()}),
                        {"huge_time.jsonl:2: column 11, field \"t\": value out of range"});

    const std::filesystem::path settings = Path("huge_settings.json");
    // Two spaces, the quoted name, the colon and a space fill columns 1 to 14, so 1e400 ends in
    // column 19.
    WriteFile(settings, "{\n  \"StudioID\": 1e400\n}\n");
    ExpectStoppedSaying(RunGame({"--settings", settings.string()}),
                        {"huge_settings.json: line 2, column 19, field \"StudioID\": value out of range"});

    const std::filesystem::path assets = CopyAssets();
    // Replaces the whole table in the copied assets. Here the error gives the table and the path
    // to the field, with the array index counted from 0.
    WriteFile(assets / "data" / "CommonValueDB.json",
              R"({"dataArray": [{"key": "defaultSpeed", "val": 1e400}]})");
    ExpectStoppedSaying(RunGame({"--assets", assets.string()}),
                        {"CommonValueDB", "field \"dataArray\"[0].\"val\": value out of range"});
}

TEST_F(HostileInput, ABrokenFontsFileIsLoggedAndTheGameStillPlays) {
    const std::filesystem::path assets = CopyAssets();
    WriteFile(assets / "localization" / "fonts.json",
              R"({"FontDefault": "DejaVu Sans", "FontKorean": 1e400})");
    RunSettings settings;
    // No quit time: --levels 1 is to end the run, and the timeout only catches one that never
    // finishes.
    settings.quitAfter.reset();
    settings.timeoutSeconds = 120.0;
    const GameResult run = RunGame({"--assets", assets.string(), "--autoplay", "--levels", "1"}, settings);
    EXPECT_EQ(run.exitCode, 0) << run.Describe();
    EXPECT_FALSE(run.timedOut);
    const std::vector<std::string> loads = run.Scenes("load");
    EXPECT_NE(std::find(loads.begin(), loads.end(), "Game"), loads.end()) << run.traceText;
    bool logged = false;
    for (const auto& line : run.OfKind("log")) {
        // dump() writes the line as JSON again, so a quote inside the message appears as a
        // backslash and a quote; the search text has to carry that backslash. Both pieces must be
        // in the same log line.
        logged |= line.dump().find("fonts.json") != std::string::npos &&
                  line.dump().find("\\\"FontKorean\\\": value out of range") != std::string::npos;
    }
    EXPECT_TRUE(logged) << run.traceText;
}

TEST_F(HostileInput, AnOverlongSettingIsRefusedByNameFromAFileOrTheEnvironment) {
    const std::string longAddress = "https://example.com/" + std::string(30000, 'a');
    const std::filesystem::path settings = Path("long.json");
    WriteFile(settings, "{\"PolicyServerURL\": \"" + longAddress + "\"}");
    // The error has to name the setting, the place it came from and the limit, so a user with
    // several sources knows which one to shorten.
    ExpectStoppedSaying(RunUntraced({"--settings", settings.string()}),
                        {"setting \"PolicyServerURL\"", "long.json", "at most 2048"});

    RunSettings environment;
    // The variable is the setting's name in capitals behind a prefix, and the message is expected
    // to give both spellings.
    environment.environment["VELLOWAY_STOREPUBLICKEY"] = std::string(30000, 'Q');
    ExpectStoppedSaying(RunUntraced({}, environment),
                        {"setting \"StorePublicKey\"", "VELLOWAY_STOREPUBLICKEY", "at most 4096"});
}

TEST_F(HostileInput, AnInputThatIsNoScriptFileIsRefused) {
    // A folder with a script's extension: the name alone must not be enough to pass.
    std::filesystem::create_directories(Path("folder.jsonl"));
    ExpectStoppedSaying(RunUntraced({"--input", Path("folder.jsonl").string()}), {"is not a regular file"});
    // /dev/zero never reaches an end, so it has to be refused before anything tries to read it
    // whole.
    ExpectStoppedSaying(RunUntraced({"--input", "/dev/zero"}), {"/dev/zero is not a regular file"});
}

TEST_F(HostileInput, AScreenshotOrTraceThatCouldNotBeWrittenFailsTheRun) {
    // /dev/full takes the open and fails every write, like a full disk.
    ExpectStoppedSaying(RunUntraced({"--screenshot", "/dev/full", "--at", "0.5"}), {"screenshot /dev/full"});
    // The open succeeds, so only a check of the writes themselves can bring this error.
    ExpectStoppedSaying(RunUntraced({"--trace", "/dev/full"}), {"writing the trace file /dev/full failed"});
}

TEST_F(HostileInput, AnOutputPathThatIsAFileTheRunReadsOrKeepsIsRefusedUntouched) {
    ASSERT_EQ(RunGame({}).exitCode, 0);  // a first run leaves its saves in the data folder
    const std::filesystem::path script = Path("script.jsonl");
    // A copy, because the runs below name this file as their output.
    std::filesystem::copy_file(Script("quit_early.jsonl"), script);
    const std::filesystem::path settings = Path("settings.json");
    WriteFile(settings, R"({"StudioID": "VW"})");
    const std::filesystem::path assets = CopyAssets();
    // Reached another way than by its own name: a hard link to a table, a symlink to the save.
    const std::filesystem::path hardLink = Path("table-link.json");
    // A hard link shares no part of its path with the table, so comparing names cannot find it;
    // the two have to be recognised as the same file. Both must lie on one file system for the
    // link to be made.
    std::filesystem::create_hard_link(assets / "data" / "StageDB.json", hardLink);
    const std::filesystem::path symlink = Path("save-link.png");
    std::filesystem::create_symlink(DataDir() / "preferences.db", symlink);
    // `arguments` make the run read `file`, which is then also given as the output. They stay
    // empty for files in the data folder, which the game keeps in any case.
    struct Case {
        std::vector<std::string> arguments;
        std::filesystem::path file;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--input", script.string()}, script, "is the --input script"},
        {{"--settings", settings.string()}, settings, "is the --settings file"},
        {{"--assets", assets.string()}, assets / "settings.json", "inside the assets folder"},
        {{"--assets", assets.string()}, hardLink, "StageDB.json of the assets folder"},
        {{}, DataDir() / "preferences.db", "the saved file preferences.db"},
        {{}, symlink, "the saved file preferences.db"},
        {{}, DataDir() / "protected.db", "the saved file protected.db"},
        {{}, DataDir() / "app_events.jsonl", "the saved file app_events.jsonl"},
    };
    // Every option that writes a file goes through the same guard.
    const std::vector<std::vector<std::string>> outputs = {
        {"--trace"}, {"--screenshot", "", "--at", "0.2"}, {"--record-input"}, {"--record-level"}};
    // Four options times eight files makes 32 runs, each expected to stop before it touches the
    // file.
    for (const std::vector<std::string>& output : outputs) {
        for (const Case& c : cases) {
            // file_size follows symlinks and throws on a missing file, so the saves of the first
            // run have to exist by now.
            const auto sizeBefore = std::filesystem::file_size(c.file);
            std::vector<std::string> arguments = c.arguments;
            std::vector<std::string> option = output;
            // An option with more parts keeps an empty slot at index 1 for the path:
            // {"--screenshot", "", "--at", "0.2"} becomes --screenshot FILE --at 0.2. A lone
            // {"--trace"} gets the path appended.
            if (option.size() > 1)
                option[1] = c.file.string();
            else
                option.push_back(c.file.string());
            arguments.insert(arguments.end(), option.begin(), option.end());
            const GameResult run = RunUntraced(arguments);
            EXPECT_EQ(run.exitCode, 2) << output[0] << " " << c.message << "\n" << run.Describe();
            // The message has to name the option at fault, not only the file.
            EXPECT_NE(run.err.find(output[0] + " "), std::string::npos) << run.Describe();
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.Describe();
            EXPECT_EQ(std::filesystem::file_size(c.file), sizeBefore) << c.file;
        }
    }
}

TEST_F(HostileInput, ASymlinkInTheDataFolderIsMovedAsideNotWrittenThrough) {
    const std::filesystem::path victim = Path("victim.txt");
    WriteFile(victim, "the player's own file\n");
    // The folder has to be there before the game's first run, so that the links stand where it
    // wants to create its files.
    std::filesystem::create_directories(DataDir());
    const std::vector<std::string> names = {"app_events.jsonl", "preferences.db", "protected.db",
                                            "velloway.log"};
    for (const std::string& name : names) std::filesystem::create_symlink(victim, DataDir() / name);
    const GameResult run = RunGame({});
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    // Nothing was appended through any of the four links, and the file was not emptied.
    EXPECT_EQ(std::filesystem::file_size(victim), std::string("the player's own file\n").size());
    for (const std::string& name : names) {
        EXPECT_FALSE(std::filesystem::is_symlink(DataDir() / name)) << name;
        // is_symlink looks at the link itself, not its target: the link must survive under the new
        // name and not be deleted.
        EXPECT_TRUE(std::filesystem::is_symlink(DataDir() / (name + ".symlink"))) << name;
    }
    EXPECT_NE(run.err.find("a symlink stood at"), std::string::npos) << run.Describe();
}

TEST_F(HostileInput, TwoOutputsOnOnePathOrAnEditorFolderInTheAssetsAreRefused) {
    const std::filesystem::path shot = Path("shot.png");
    const std::filesystem::path assets = CopyAssets();
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // The second case spells the same file with an extra "/./", so paths that differ as text must
    // still be found equal.
    const std::vector<Case> cases = {
        {{"--trace", shot.string(), "--screenshot", shot.string(), "--at", "0.2"},
         "also the file of --trace"},
        {{"--screenshot", shot.string(), "--at", "0.2", "--screenshot",
          (Folder() / "." / "shot.png").string(), "--at", "0.4"},
         "also the file of --screenshot"},
        {{"--assets", assets.string(), "--scene", "editor", "--editor-out", (assets / "data").string()},
         "--editor-out " + (assets / "data").string() + " is inside the assets folder"},
    };
    for (const Case& c : cases) {
        const GameResult run = RunUntraced(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.message << "\n" << run.Describe();
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.Describe();
        // The refusal has to come before either output is created. The cases share this path, so a
        // file left by one would fail the next as well.
        EXPECT_FALSE(std::filesystem::exists(shot));
    }
}

TEST_F(HostileInput, GatheredMapsAreNotPrintedOverTheTableTheyAreReadFrom) {
    const std::filesystem::path assets = CopyAssets();
    const std::filesystem::path maps = Path("maps");
    std::filesystem::create_directories(maps);
    const std::filesystem::path table = assets / "data" / "ObstacleMapDB.json";
    const auto sizeBefore = std::filesystem::file_size(table);
    // The shell's ">>" opens the table for the game's standard output without emptying it.
    const std::string command = "'" + std::string(VELLOWAY_BINARY) + "' --assets '" + assets.string() +
                                "' --gather-maps '" + maps.string() + "' >> '" + table.string() +
                                "' 2>/dev/null";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so the code has to be extracted first.
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(std::filesystem::file_size(table), sizeBefore);
}

}  // namespace
}  // namespace play
