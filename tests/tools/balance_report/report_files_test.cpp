/*
 * Checks the balance report's written forms: the JSON record of one level, the CSV of runs and the
 * HTML page. Cleared() makes a record by hand, and SmallSet() gathers four of them, spoils two and
 * summarises the set for the CSV and page writers. The tests look for exact pieces of text, so a
 * changed column order, number format or class name shows up here.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "tools/balance_report/level_record.h"
#include "tools/balance_report/report_csv.h"
#include "tools/balance_report/report_page.h"

namespace {

using namespace tools::balance_report;

LevelRecord Cleared(int level, int jewels) {
    LevelRecord record;
    record.level = level;
    record.tiles = 30;
    // The third value is patternRow. The second wall's -1 means it has none, which the CSV shows
    // as an empty column.
    record.walls = {{6, 3, 12, 1, 0.0f, 0.35f, 30.0f}, {9, 7, -1, 2, 0.0f, 0.35f, 45.0f}};
    // One more than collected, so the two counts can't be mistaken for each other in a row.
    record.jewelsPlaced = jewels + 1;
    record.outcome = RunOutcome::Cleared;
    record.levelLoadedAt = 0.12;
    record.startedAt = 0.72;
    record.endedAt = 20.72;
    record.jewels = jewels;
    record.progressLength = 140.0f;
    return record;
}

MeasuredSet SmallSet(const std::string& name) {
    MeasuredSet set;
    set.name = name;
    set.prices.pagePrices = {150.0f, 300.0f};
    set.prices.slotsPerPage = 9;
    set.prices.slotCount = 18;
    for (int level = 0; level < 4; ++level) {
        LevelMeasurement run;
        run.level = level;
        run.seed = 1;
        run.played = true;
        run.bot = Cleared(level, level);
        // The 1 is the tightest wall counted from 0, so the CSV names wall 2. Level 0's value of 5
        // is printed there as 0.10.
        run.slack = {true, 5 + level, false, 1, 9};
        set.runs.push_back(run);
    }
    // A run that never ended, and one whose replay went its own way.
    set.runs[2].bot.outcome = RunOutcome::Unfinished;
    set.runs[2].timedOut = true;
    set.runs[2].slack = {};
    set.runs[3].slack = {};
    // The commas are needed: they make the CSV writer quote this text.
    set.runs[3].problem = "the replay, without delay, did not clear";
    // Comes last, so that the summary is made from the runs as altered above.
    Summarise(set, 3);
    return set;
}

TEST(LevelRecord, RoundTripsAndNamesAMissingField) {
    const LevelRecord record = Cleared(7, 4);
    auto parsed = ParseLevelRecord(WriteLevelRecord(record), "record.json");
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->level, 7);
    ASSERT_EQ(parsed->walls.size(), 2u);
    EXPECT_EQ(parsed->walls[0].patternRow, 12);
    EXPECT_EQ(parsed->walls[1].patternRow, -1);
    // Counted from startedAt, not from levelLoadedAt: 20.72 - 0.72 = 20.
    EXPECT_DOUBLE_EQ(parsed->RunSeconds(), 20.0);

    std::string broken = WriteLevelRecord(record);
    // The quotes in the search keep it from matching "jewelsPlaced". Only the key's spelling
    // changes, so the text is still valid JSON and the one thing wrong is the missing field.
    broken.replace(broken.find("\"jewels\""), 8, "\"jewelz\"");
    auto refused = ParseLevelRecord(broken, "record.json");
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("record.json"), std::string::npos);
    // The error must name the field that was expected, not the "jewelz" that was found.
    EXPECT_NE(refused.error().find("jewels"), std::string::npos);
}

TEST(LevelsCsv, OneRowPerRunWithEveryColumnAndQuotedText) {
    const std::string csv = LevelsCsv({SmallSet("shipped, as built")});
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line.substr(0, 22), "set,saved_level,level,");
    std::vector<std::string> rows;
    while (std::getline(lines, line)) rows.push_back(line);
    ASSERT_EQ(rows.size(), 4u);
    // rfind() from position 0 tests the start of the row. Level 0 is printed as 1, the run lasts
    // 20.00 s over 30 tiles and 2 walls, and 0 of 1 jewels were collected.
    EXPECT_EQ(rows[0].rfind("\"shipped, as built\",0,1,1,cleared,20.00,30,2,1,0,", 0), 0u) << rows[0];
    // The tightest wall is the second: 1-based wall 2 on tile 9, no pattern row (a fallback), map 7.
    EXPECT_NE(rows[0].find(",0.10,no,2,9,,7,9,"), std::string::npos) << rows[0];
    // The record's outcome is Unfinished, but the row reports the time-out.
    EXPECT_NE(rows[2].find(",timed out,"), std::string::npos) << rows[2];
    EXPECT_NE(rows[3].find("\"the replay, without delay, did not clear\""), std::string::npos) << rows[3];
}

TEST(ReportPage, DrawsEveryChartForBothSetsAndEscapesNames) {
    const std::string page = ReportPage({SmallSet("base"), SmallSet("<wide & tall>")}, {0, 3, 1, 3, 12.0});
    size_t charts = 0;
    for (size_t at = page.find("<svg class=\"chart\""); at != std::string::npos;
         at = page.find("<svg class=\"chart\"", at + 1))
        ++charts;
    // Four charts in all, not four for each of the two sets.
    EXPECT_EQ(charts, 4u);
    for (const char* mark : {"class=\"slack-line\"", "class=\"slack-min\"", "class=\"jewels-collected\"",
                             "class=\"cumulative-bonus\"", "class=\"ad-offer\"", "class=\"price\""}) {
        EXPECT_NE(page.find(mark), std::string::npos) << mark;
    }
    EXPECT_NE(page.find("&lt;wide &amp; tall&gt;"), std::string::npos);
    // Finding the escaped name once doesn't rule out a raw copy elsewhere on the page.
    EXPECT_EQ(page.find("<wide & tall>"), std::string::npos);
    // Nothing is fetched: no script source, no stylesheet link, no external image.
    EXPECT_EQ(page.find("src="), std::string::npos);
    EXPECT_EQ(page.find("<link"), std::string::npos);
}

}  // namespace
