/*
 * Gives the game wrong arguments, broken data tables, a bad settings file and a bad input script,
 * then checks the exit code and the text of the complaint. A refused command line ends with 2,
 * refused data with 1, and help, version and a passing level check with 0. Tables are broken in a
 * copy of the assets, which the game is pointed at with --assets.
 */
#include <string>
#include <vector>

#include "play/play_fixture.h"

namespace play {
namespace {

class BadInput : public PlayTest {};

// The message is a fragment looked for anywhere in the error output, so the wording around it may
// change freely.
struct UsageCase {
    std::vector<std::string> arguments;
    std::string message;
};

TEST_F(BadInput, BadCommandLineExitsWithCodeTwoAndSaysWhy) {
    const std::vector<UsageCase> cases = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--seed", "many"}, "bad value \"many\" for --seed"},
        {{"--window", "0x960"}, "bad value \"0x960\" for --window"},
        {{"--input"}, "--input needs a value"},
        {{"stray"}, "unexpected argument \"stray\""},
        {{"--screenshot", "a.png"}, "needs a time"},
        {{"--scene", "NoSuchScene"}, "no scene \"NoSuchScene\""},
    };
    RunSettings settings;
    settings.trace = false;
    // The cases bring their own options, among them a bad --seed, so the settings should not
    // supply a seed as well.
    settings.seed.reset();
    for (const UsageCase& usage : cases) {
        const GameResult run = RunGame(usage.arguments, settings);
        EXPECT_EQ(run.exitCode, 2) << usage.message << "\n" << run.Describe();
        EXPECT_NE(run.err.find(usage.message), std::string::npos) << run.Describe();
    }
}

TEST_F(BadInput, HelpAndVersionPrintAndSucceed) {
    // Everything the settings would otherwise ask for is switched off, so the flag under test has
    // to work alone.
    RunSettings bare;
    bare.headless = false;
    bare.seed.reset();
    bare.quitAfter.reset();
    bare.trace = false;
    bare.dataDir = false;
    const GameResult help = RunGame({"--help"}, bare);
    EXPECT_EQ(help.exitCode, 0);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test: 0
    // means the output begins with the usage line.
    EXPECT_EQ(help.out.rfind("Usage: velloway", 0), 0u) << help.out;
    const GameResult shortHelp = RunGame({"-h"}, bare);
    EXPECT_EQ(shortHelp.exitCode, 0);
    EXPECT_EQ(shortHelp.out, help.out);
    const GameResult version = RunGame({"--version"}, bare);
    EXPECT_EQ(version.exitCode, 0);
    // The version macro is a string literal joined to its neighbours at compile time. Comparing
    // the whole output also rules out any extra line.
    EXPECT_EQ(version.out, "velloway " VELLOWAY_VERSION "\n");
}

struct BrokenTable {
    std::string fixture;  // folder of tests/play/fixtures holding the broken table
    std::string file;
    std::vector<std::string> mentions;  // row and field
};

TEST_F(BadInput, BrokenDataTableStopsStartUpNamingFileRowAndField) {
    const std::vector<BrokenTable> cases = {
        {"broken_common_value", "CommonValueDB.json", {"dataArray[1]", "\"val\""}},
        {"broken_stage", "StageDB.json", {"row 1", "\"corner\""}},
        {"unplayable_common_value", "CommonValueDB.json", {"dataArray[0]", "\"defaultSpeed\"", "\"val\""}},
    };
    for (const BrokenTable& table : cases) {
        // The copy is asked for again in each case, so that one table is at fault at a time and
        // the source assets stay as they are.
        const std::filesystem::path assets = CopyAssets();
        std::filesystem::copy_file(Fixture(table.fixture) / table.file, assets / "data" / table.file,
                                   std::filesystem::copy_options::overwrite_existing);
        const GameResult run = RunGame({"--assets", assets.string()});
        EXPECT_EQ(run.exitCode, 1) << table.file << "\n" << run.Describe();
        EXPECT_NE(run.err.find(table.file), std::string::npos) << run.Describe();
        for (const std::string& mention : table.mentions) {
            EXPECT_NE(run.err.find(mention), std::string::npos) << mention << "\n" << run.Describe();
        }
        // Start-up stopped before the game ran a single frame.
        EXPECT_TRUE(run.Scenes("load").empty());
    }
}

TEST_F(BadInput, BrokenSettingsOrInputScriptStopsStartUpNamingWhere) {
    const GameResult settings = RunGame({"--settings", Fixture("unknown_setting.json").string()});
    EXPECT_EQ(settings.exitCode, 1) << settings.Describe();
    EXPECT_NE(settings.err.find("GameServerUrl"), std::string::npos) << settings.Describe();

    const GameResult script = RunGame({"--input", Script("bad_field.jsonl").string()});
    EXPECT_EQ(script.exitCode, 1) << script.Describe();
    EXPECT_NE(script.err.find("bad_field.jsonl:2:"), std::string::npos) << script.Describe();
}

TEST_F(BadInput, LevelCheckRunsFromTheCommandLine) {
    RunSettings bare;
    // No time limit is set: the check has to end the process by itself.
    bare.quitAfter.reset();
    bare.trace = false;
    bare.dataDir = false;
    const GameResult sound = RunGame({"--check-levels", "0..3"}, bare);
    EXPECT_EQ(sound.exitCode, 0) << sound.Describe();

    const std::filesystem::path assets = CopyAssets();
    std::filesystem::copy_file(Fixture("broken_stage") / "StageDB.json", assets / "data" / "StageDB.json",
                               std::filesystem::copy_options::overwrite_existing);
    // The range is left out this time, so the option must also work without a value. Both output
    // streams are searched, as the table's name may be in either.
    const GameResult broken = RunGame({"--check-levels", "--assets", assets.string()}, bare);
    EXPECT_EQ(broken.exitCode, 1) << broken.Describe();
    EXPECT_NE((broken.out + broken.err).find("StageDB.json"), std::string::npos) << broken.Describe();
}

}  // namespace
}  // namespace play
