/*
 * Runs the game's balance report as a separate process and checks its files against an ordinary
 * traced game. The main test makes a second set of tables with more jewels, has both sets
 * reported, then replays one reported level and seed with the bot and recomputes that row's
 * figures from the trace. This only holds while a level plays out the same for the same seed in
 * both modes. The other test covers refusals, told apart by exit code: 2 for bad options, 1 for
 * tables that cannot be used.
 */
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "play/play_fixture.h"

namespace play {
namespace {

class BalanceReport : public PlayTest {
protected:
    // The report runs games of its own; the fixture's trace, data folder and time limit are for games.
    static RunSettings Bare() {
        RunSettings bare;
        bare.headless = false;
        bare.seed.reset();
        bare.quitAfter.reset();
        bare.trace = false;
        bare.dataDir = false;
        return bare;
    }
};

using CsvRow = std::map<std::string, std::string>;

// levels.csv as rows keyed by the header's names (the report writes no quoted fields for these runs).
std::vector<CsvRow> ReadCsv(const std::filesystem::path& file) {
    // A missing file is not an error here: both reads fail and the result is empty, which the
    // caller's row count then catches.
    std::ifstream in(file);
    std::string line;
    std::vector<std::string> header;
    std::vector<CsvRow> rows;
    const auto split = [](const std::string& text) {
        std::vector<std::string> fields;
        std::stringstream stream(text);
        std::string field;
        while (std::getline(stream, field, ',')) fields.push_back(field);
        // getline gives no field after a final comma: "a,b," would yield two fields, not three.
        // Adding the empty one keeps the last column in the row, so at() finds it instead of
        // throwing.
        if (!text.empty() && text.back() == ',') fields.emplace_back();
        return fields;
    };
    if (std::getline(in, line)) header = split(line);
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = split(line);
        CsvRow row;
        // Stops at the shorter of the two, so a short line leaves its last columns out of the map.
        for (size_t i = 0; i < header.size() && i < fields.size(); ++i) row[header[i]] = fields[i];
        rows.push_back(row);
    }
    return rows;
}

// Returns the first match or null. The pointer refers into the caller's vector and dies with it,
// and a row without one of the three columns makes at() throw.
const CsvRow* Find(const std::vector<CsvRow>& rows, const std::string& set, int savedLevel, int seed) {
    for (const CsvRow& row : rows) {
        if (row.at("set") == set && row.at("saved_level") == std::to_string(savedLevel) &&
            row.at("seed") == std::to_string(seed))
            return &row;
    }
    return nullptr;
}

// Figures are compared with the CSV as text, so they need its fixed form: 31.5 becomes "31.50".
std::string TwoDecimals(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

TEST_F(BalanceReport, ItsFiguresAreWhatTheSameLevelShowsInItsTraceAndACompareSetIsMeasuredBeside) {
    // The compared tables place a jewel on nearly every free tile.
    const std::filesystem::path richer = CopyAssets();
    {
        std::ifstream in(richer / "data" / "CommonValueDB.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string table = text.str();
        // The match depends on the table's exact spacing, hence the assertion: without it a
        // reformatted table would break the replace. The text found is 24 characters long, the
        // length passed to replace.
        const size_t at = table.find("\"jewelProp\", \"val\": 0.25");
        ASSERT_NE(at, std::string::npos) << table;
        table.replace(at, 24, "\"jewelProp\", \"val\": 0.95");
        WriteFile(richer / "data" / "CommonValueDB.json", table);
    }
    const std::filesystem::path out = Path("report");
    const GameResult report = RunGame({"--balance-report", "5..5", "--seeds", "2", "--out", out.string(),
                                       "--compare", richer.string(), "--jobs", "2"},
                                      Bare());
    ASSERT_EQ(report.exitCode, 0) << report.Describe();
    EXPECT_NE(report.err.find("2/2, level"), std::string::npos) << "progress on stderr\n" << report.err;
    EXPECT_NE(report.out.find("report: "), std::string::npos) << report.out;
    EXPECT_TRUE(std::filesystem::exists(out / "report.html"));
    EXPECT_TRUE(std::filesystem::exists(out / "ads.csv"));

    const std::vector<CsvRow> rows = ReadCsv(out / "levels.csv");
    // One level, two seeds and two table sets: 1 x 2 x 2 = 4 rows.
    ASSERT_EQ(rows.size(), 4u);
    const CsvRow* row = Find(rows, "shipped", 5, 2);
    ASSERT_NE(row, nullptr);

    // The same level and seed, played by the bot with a trace.
    RunSettings settings;
    // Must equal the seed of the row picked above, or the two runs would play different levels.
    settings.seed = 2;
    settings.quitAfter = 240.0;
    const GameResult game = RunGame({"--start-level", "5", "--autoplay", "--levels", "1"}, settings);
    ASSERT_EQ(game.exitCode, 0) << game.Describe();
    double started = -1.0;
    double goal = -1.0;
    int jewels = 0;
    int passes = 0;
    bool boost = false;
    for (const auto& line : game.OfKind("event")) {
        const std::string type = line.value("type", "");
        if (type == "START_GAME" && started < 0.0) started = line["t"].get<double>();
        // Limits the counts to the run itself. The start is noted one line earlier and the goal
        // one line later, so START_GAME opens the window and whatever follows ON_ENTER_GOAL in the
        // trace is skipped.
        if (started < 0.0 || goal >= 0.0) continue;
        if (type == "ON_ENTER_GOAL") goal = line["t"].get<double>();
        // A comparison adds 1 when the type matches and 0 otherwise.
        jewels += type == "ON_GET_MONEY";
        passes += type == "ON_PLAYER_PASS";
        boost |= type == "ON_GET_BOOST";
    }
    ASSERT_GE(goal, 0.0) << "the bot did not reach the goal";
    EXPECT_EQ(row->at("outcome"), "cleared");
    EXPECT_EQ(row->at("run_seconds"), TwoDecimals(goal - started));
    EXPECT_EQ(row->at("jewels_collected"), std::to_string(jewels));
    EXPECT_EQ(row->at("passes"), std::to_string(passes));
    EXPECT_EQ(row->at("booster_taken"), boost ? "yes" : "no");
    EXPECT_FALSE(row->at("slack_seconds").empty());
    EXPECT_EQ(row->at("problem"), "");

    // Same seeds, same sections, many more jewels on them.
    int placed = 0;
    int placedRicher = 0;
    // The conditional picks which total to add to, so each set is summed over both seeds.
    for (const CsvRow& each : rows)
        (each.at("set") == "shipped" ? placed : placedRicher) += std::stoi(each.at("jewels_placed"));
    EXPECT_GT(placedRicher, placed + 4) << placedRicher << " against " << placed;
}

TEST_F(BalanceReport, BadOptionsAndBrokenTablesAreRefusedBeforeAGameIsPlayed) {
    const GameResult alone = RunGame({"--seeds", "3"}, Bare());
    EXPECT_EQ(alone.exitCode, 2) << alone.Describe();
    EXPECT_NE(alone.err.find("--balance-report"), std::string::npos) << alone.Describe();
    const GameResult backwards = RunGame({"--balance-report", "9..3"}, Bare());
    EXPECT_EQ(backwards.exitCode, 2) << backwards.Describe();
    // Zero seeds would leave nothing to play and is refused like any other bad option.
    const GameResult oneSeedTooMany = RunGame({"--balance-report", "0..1", "--seeds", "0"}, Bare());
    EXPECT_EQ(oneSeedTooMany.exitCode, 2) << oneSeedTooMany.Describe();

    const std::filesystem::path broken = CopyAssets();
    // Overwriting has to be asked for, since the copied assets already hold a StageDB.json. Only
    // the compared set is broken; the shipped one stays usable, yet the whole report must stop.
    std::filesystem::copy_file(Fixture("broken_stage") / "StageDB.json", broken / "data" / "StageDB.json",
                               std::filesystem::copy_options::overwrite_existing);
    const GameResult report = RunGame({"--balance-report", "0..0", "--seeds", "1", "--out",
                                       Path("report").string(), "--compare", broken.string()},
                                      Bare());
    EXPECT_EQ(report.exitCode, 1) << report.Describe();
    EXPECT_NE(report.err.find("StageDB.json"), std::string::npos) << report.Describe();
    EXPECT_NE(report.err.find("row 1"), std::string::npos) << report.Describe();
    // Tables are checked before any output, so no partial report may be left behind.
    EXPECT_FALSE(std::filesystem::exists(Path("report") / "report.html"));
}

}  // namespace
}  // namespace play
