/*
 * Feeds argument lists to app::ParseCommandLine and checks either the Options that come back or
 * the text of the error. The tests share only the Parse helper and keep no state between them, so
 * they can run in any order. Accepted lists are checked field by field. Refused lists mostly sit
 * in tables that pair the arguments with a fragment the error must contain, which leaves the rest
 * of the wording free to change. The help text is searched for option names too, so renaming an
 * option means changing the parser, the help and these lists together.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace {

// Takes the vector by value so that a test can write its arguments as a brace list. The list
// starts with the first real argument, without a program name. The views point at string literals,
// which outlive the call.
engine::Result<app::Options> Parse(std::vector<std::string_view> arguments) {
    return app::ParseCommandLine(arguments);
}

}  // namespace

// Mixes the two spellings, "--name value" and "--name=value", in one list, so both ways of reading
// a value are exercised. Only --screenshot and --at occur twice, because a repeated --seed, for
// one, is refused.
TEST(CommandLine, EveryOptionReachesItsField) {
    // Order matters for one pair only: each --at gives the time of the --screenshot before it.
    // Here a.png gets 1 and b.png gets 2.5.
    auto options = Parse({"--headless",
                          "--seed",
                          "42",
                          "--data-dir",
                          "/tmp/d",
                          "--settings=/tmp/s.json",
                          "--assets",
                          "a",
                          "--trace",
                          "t.jsonl",
                          "--input",
                          "i.jsonl",
                          "--quit-after",
                          "12.5",
                          "--window",
                          "540x960",
                          "--start-level",
                          "3",
                          "--scene",
                          "demo",
                          "--screenshot",
                          "a.png",
                          "--at",
                          "1",
                          "--screenshot=b.png",
                          "--at=2.5",
                          "--stats",
                          "--check-levels",
                          "0..49",
                          "--autoplay",
                          "--autoplay-revive",
                          "--autoplay-shop",
                          "--levels",
                          "10",
                          "--report",
                          "--pipeline-states-out",
                          "states.txt"});
    // A failed parse has no Options to look into, so the test has to stop here instead of going on
    // to the field checks.
    ASSERT_TRUE(options.ok()) << options.error();
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->pipelineStatesOut, "states.txt");
    EXPECT_EQ(options->seed, 42u);
    EXPECT_EQ(options->dataDir, "/tmp/d");
    EXPECT_EQ(options->settingsFile, "/tmp/s.json");
    EXPECT_EQ(options->assetsDir, "a");
    EXPECT_EQ(options->traceFile, "t.jsonl");
    EXPECT_EQ(options->inputFile, "i.jsonl");
    // 12.5 has an exact binary form, so plain equality is enough here, as it is for the screenshot
    // times 1.0 and 2.5.
    EXPECT_EQ(options->quitAfter, 12.5);
    // The window is optional, and reading its width without a value would be undefined, hence
    // ASSERT before the two size checks.
    ASSERT_TRUE(options->window);
    EXPECT_EQ(options->window->width, 540);
    EXPECT_EQ(options->window->height, 960);
    EXPECT_EQ(options->startLevel, 3);
    EXPECT_EQ(options->scene, "demo");
    // Asserted first because the lines below index both entries. The entries keep the order of the
    // command line.
    ASSERT_EQ(options->screenshots.size(), 2u);
    EXPECT_EQ(options->screenshots[0].file, "a.png");
    EXPECT_EQ(options->screenshots[0].at, 1.0);
    EXPECT_EQ(options->screenshots[1].file, "b.png");
    EXPECT_EQ(options->screenshots[1].at, 2.5);
    EXPECT_TRUE(options->stats);
    EXPECT_TRUE(options->checkLevels);
    // Both ends of the range are kept as written: "0..49" gives first 0 and last 49, not one past
    // the end.
    ASSERT_TRUE(options->checkLevelRange);
    EXPECT_EQ(options->checkLevelRange->first, 0);
    EXPECT_EQ(options->checkLevelRange->last, 49);
    EXPECT_TRUE(options->autoplay && options->autoplayRevive && options->autoplayShop && options->report);
    EXPECT_EQ(options->levels, 10);
    // Neither option was in the list, so both flags must keep their default.
    EXPECT_FALSE(options->help || options->version);
}

TEST(CommandLine, CheckLevelsTakesAnOptionalRange) {
    // The range may be left out, so the parser has to look at the next argument before taking it.
    // "--headless" is an option, not a range: it must stay in the list and set its own flag, while
    // checkLevelRange stays empty.
    auto bare = Parse({"--check-levels", "--headless"});
    ASSERT_TRUE(bare.ok()) << bare.error();
    EXPECT_TRUE(bare->checkLevels);
    EXPECT_FALSE(bare->checkLevelRange);
    EXPECT_TRUE(bare->headless);

    // A lone number stands for a range of one level, so 7 becomes first 7 and last 7.
    auto single = Parse({"--check-levels", "7"});
    ASSERT_TRUE(single.ok()) << single.error();
    EXPECT_EQ(single->checkLevelRange->first, 7);
    EXPECT_EQ(single->checkLevelRange->last, 7);

    // An empty command line is valid and leaves these options unset; it is not a usage error.
    auto empty = Parse({});
    ASSERT_TRUE(empty.ok());
    EXPECT_FALSE(empty->checkLevels || empty->headless || empty->seed);
}

// Each of these ends the program with USAGE_EXIT_CODE after the message.
TEST(CommandLine, BadCommandLinesAreRejectedWithAClearMessage) {
    // The expected text is matched as a part of the message, so a case can quote just the piece
    // that matters to it.
    struct Case {
        std::vector<std::string_view> arguments;
        const char* expected;
    };
    // Some cases differ by little. "--seed --headless" lacks a value because an option is never
    // taken as one, yet "-1" is taken and then refused as a bad number. "--trace=" counts as no
    // value. A single dash, as in "-x", makes an unexpected argument, not an unknown option.
    // Twenty nines exceed the largest 64-bit number, about 1.8e19. Each screenshot needs its own
    // time: with a.png, b.png and one --at, the time goes to b.png and the error names a.png.
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"-x"}, "unexpected argument \"-x\""},
        {{"level3"}, "unexpected argument \"level3\""},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "--headless"}, "--seed needs a value"},
        {{"--seed", "-1"}, "bad value \"-1\" for --seed"},
        {{"--seed", "12abc"}, "bad value \"12abc\" for --seed"},
        {{"--seed", "99999999999999999999"}, "bad value"},
        {{"--seed", "1", "--seed", "2"}, "--seed is given more than once"},
        {{"--trace="}, "--trace needs a value"},
        {{"--quit-after", "soon"}, "bad value \"soon\" for --quit-after"},
        {{"--quit-after", "-3"}, "bad value \"-3\" for --quit-after"},
        {{"--quit-after", "inf"}, "bad value \"inf\" for --quit-after"},
        {{"--window", "540"}, "bad value \"540\" for --window"},
        {{"--window", "0x960"}, "bad value \"0x960\" for --window"},
        {{"--window", "540x960x2"}, "bad value"},
        {{"--window", "99999x960"}, "bad value"},
        // The window's limits: the HUD does not fit below 320 x 400, no driver goes past 8192.
        {{"--window", "319x960"}, "bad value \"319x960\" for --window: expected WIDTHxHEIGHT, from 320x400"},
        {{"--window", "540x399"}, "bad value \"540x399\" for --window"},
        {{"--window", "8193x960"}, "bad value \"8193x960\" for --window"},
        {{"--world-resolution", "0.2"},
         "bad value \"0.2\" for --world-resolution: expected auto, or a share"},
        {{"--world-resolution", "1.5"}, "bad value \"1.5\" for --world-resolution"},
        {{"--world-resolution", "nan"}, "bad value \"nan\" for --world-resolution"},
        {{"--world-resolution", "half"}, "bad value \"half\" for --world-resolution"},
        {{"--start-level", "-1"}, "bad value \"-1\" for --start-level"},
        // Level numbers stop well short of the int limit, so "level + 1" in a caption cannot wrap.
        {{"--start-level", "2147483647"},
         "bad value \"2147483647\" for --start-level: expected a saved level number, 0 to 999999"},
        {{"--start-level", "1000000"}, "bad value \"1000000\" for --start-level"},
        {{"--check-levels", "0..2147483647"}, "bad value \"0..2147483647\" for --check-levels"},
        {{"--levels", "0"}, "bad value \"0\" for --levels"},
        {{"--check-levels", "9..3"}, "bad value \"9..3\" for --check-levels"},
        {{"--check-levels=a..b"}, "bad value \"a..b\" for --check-levels"},
        {{"--check-levels", "1..", "--headless"}, "bad value \"1..\" for --check-levels"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--screenshot", "a.png"}, "--screenshot a.png needs a time"},
        {{"--screenshot", "a.png", "--screenshot", "b.png", "--at", "1"}, "--screenshot a.png needs a time"},
        {{"--at", "1"}, "--at 1 has no --screenshot FILE before it"},
        {{"--screenshot", "a.png", "--at", "later"}, "bad value \"later\" for --at"},
        {{"--levels", "3"}, "--levels tells the bot what to do: add --autoplay"},
        {{"--autoplay-shop"}, "--autoplay-shop tells the bot what to do: add --autoplay"},
    };
    for (const Case& c : cases) {
        const auto options = Parse(c.arguments);
        // An accepted list has no error to search, so the test stops here. The expected fragment
        // is printed to tell which case it was.
        ASSERT_FALSE(options.ok()) << c.expected;
        // EXPECT lets the loop go on, so one run shows every message whose wording has drifted.
        EXPECT_NE(options.error().find(c.expected), std::string::npos) << options.error();
    }
    // The number is visible to whatever starts the program, so a change to it should be a
    // deliberate one.
    EXPECT_EQ(app::USAGE_EXIT_CODE, 2);
}

// Nothing given and "auto" leave the choice to the game (a fraction on a software renderer).
TEST(CommandLine, WorldResolutionIsAutoOrAPinnedShare) {
    // An empty optional stands for "auto", whether it was written out or nothing was given. The
    // shares 0.25 and 1 are accepted, while 0.2 and 1.5 are refused in the table above. The
    // comparison is exact, so the text "0.6" must become the same float as the literal 0.6f.
    const std::vector<std::pair<std::vector<std::string_view>, std::optional<float>>> cases = {
        {{}, std::nullopt},
        {{"--world-resolution", "auto"}, std::nullopt},
        {{"--world-resolution", "1"}, 1.0f},
        {{"--world-resolution=0.6"}, 0.6f},
        {{"--world-resolution", "0.25"}, 0.25f},
    };
    for (const auto& [arguments, expected] : cases) {
        const auto options = Parse(arguments);
        ASSERT_TRUE(options.ok()) << options.error();
        // back() on an empty vector is undefined, so the case without arguments prints "none"
        // instead.
        EXPECT_EQ(options->worldResolution, expected) << (arguments.empty() ? "none" : arguments.back());
    }
}

TEST(CommandLine, HelpListsEveryOption) {
    // Parsing does not stop at --help: the --version after it is still read and both flags are
    // set. Which of them wins is left to the caller.
    auto help = Parse({"--help", "--version"});
    ASSERT_TRUE(help.ok());
    EXPECT_TRUE(help->help && help->version);
    // "-h" is accepted as a short form although another single-dash argument, "-x", is refused.
    auto shortHelp = Parse({"-h"});
    ASSERT_TRUE(shortHelp.ok());
    EXPECT_TRUE(shortHelp->help);
    const std::string text = app::HelpText();
    // Keep this list in step with the parser by hand; nothing here derives it. "VELLOWAY_" is a
    // name prefix, not an option, and one name in the text that contains it is enough.
    for (const char* option : {"--help",
                               "--version",
                               "--headless",
                               "--seed",
                               "--data-dir",
                               "--settings",
                               "--assets",
                               "--trace",
                               "--input",
                               "--quit-after",
                               "--window",
                               "--world-resolution",
                               "--start-level",
                               "--scene",
                               "--screenshot",
                               "--at",
                               "--stats",
                               "--check-levels",
                               "--autoplay",
                               "--autoplay-revive",
                               "--autoplay-shop",
                               "--levels",
                               "--report",
                               "VELLOWAY_",
                               "--pipeline-states-out"}) {
        EXPECT_NE(text.find(option), std::string::npos) << option;
    }
    // The two literals are joined at compile time, so VELLOWAY_VERSION has to be a macro that
    // expands to a string literal.
    EXPECT_EQ(app::VersionText(), "velloway " VELLOWAY_VERSION);
}

TEST(CommandLine, BalanceReportOptionsReachTheirFieldsAndNeedTheReport) {
    // The options after the range are accepted here because --balance-report is present; --seeds
    // and --compare are refused below without it.
    auto options =
        Parse({"--balance-report", "0..59", "--seeds", "5", "--out", "r", "--compare=other", "--fail-every",
               "3", "--jobs", "2", "--record-level", "l.json", "--record-input", "i.jsonl"});
    ASSERT_TRUE(options.ok()) << options.error();
    // The range doubles as the sign that a report was asked for, so it must be present before its
    // ends are read.
    ASSERT_TRUE(options->balanceReport);
    EXPECT_EQ(options->balanceReport->first, 0);
    EXPECT_EQ(options->balanceReport->last, 59);
    EXPECT_EQ(options->seeds, 5);
    EXPECT_EQ(options->outDir, "r");
    EXPECT_EQ(options->compareAssets, "other");
    EXPECT_EQ(options->failEvery, 3);
    EXPECT_EQ(options->jobs, 2);
    EXPECT_EQ(options->recordLevel, "l.json");
    EXPECT_EQ(options->recordInput, "i.jsonl");
    // Two kinds of refusal: options that do not fit together, and values outside their own limits.
    // --seeds is for the report only, whereas --seed is refused along with it, one letter apart. A
    // count of 0 seeds is too low, and so is 1 for --fail-every, while 5 and 3 pass above.
    const std::vector<std::pair<std::vector<std::string_view>, const char*>> refused = {
        {{"--seeds", "3"}, "--seeds is an option of the balance report"},
        {{"--compare", "a"}, "--compare is an option of the balance report"},
        {{"--balance-report", "4..2"}, "bad value \"4..2\" for --balance-report"},
        {{"--balance-report", "0..3", "--seeds", "0"}, "bad value \"0\" for --seeds"},
        {{"--balance-report", "0..3", "--fail-every", "1"}, "bad value \"1\" for --fail-every"},
        {{"--balance-report", "0..3", "--seed", "2"}, "--seed does not apply"},
    };
    for (const auto& [arguments, expected] : refused) {
        const auto rejected = Parse(arguments);
        ASSERT_FALSE(rejected.ok()) << expected;
        EXPECT_NE(rejected.error().find(expected), std::string::npos) << rejected.error();
    }
    // The help text has to name the report options as well, though they only matter together with
    // --balance-report.
    for (const char* option : {"--balance-report", "--seeds", "--out", "--compare", "--fail-every", "--jobs",
                               "--record-level", "--record-input"}) {
        EXPECT_NE(app::HelpText().find(option), std::string::npos) << option;
    }
}

TEST(CommandLine, EditorOptionsReachTheirFieldsAndAreListed) {
    // The editor options are given with --scene editor here, again with one value in the "="
    // spelling.
    auto options =
        Parse({"--scene", "editor", "--editor-out", "maps", "--editor-load=5", "--gather-maps", "drawn"});
    ASSERT_TRUE(options.ok()) << options.error();
    EXPECT_EQ(options->editorOut, "maps");
    EXPECT_EQ(options->editorLoad, 5);
    EXPECT_EQ(options->gatherMaps, "drawn");
    // Zero is refused here, unlike for --start-level, whose range begins at 0. A negative number
    // and a word fail in the same way.
    for (const char* bad : {"0", "-2", "first"}) {
        const auto rejected = Parse({"--editor-load", bad});
        ASSERT_FALSE(rejected.ok()) << bad;
        // Only the end of the phrase is searched for, so one fragment serves all three bad values.
        EXPECT_NE(rejected.error().find("for --editor-load"), std::string::npos) << rejected.error();
    }
    for (const char* option : {"--editor-out", "--editor-load", "--gather-maps"}) {
        EXPECT_NE(app::HelpText().find(option), std::string::npos) << option;
    }
}
