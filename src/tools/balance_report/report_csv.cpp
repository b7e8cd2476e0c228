/*
 * Turns the measured sets into two CSV texts, one with a row per level run and one with a row per
 * ad moment. Both start with a header line and pass each row through Join, which has Field quote
 * the cells that need it, so callers hand over raw text. Slack and wall figures a run doesn't have
 * become empty cells, while a missing mean speed is written as 0.
 */
#include "tools/balance_report/report_csv.h"

#include <cstdio>

namespace tools::balance_report {
namespace {

// Fixed notation with the given number of decimals: Number(12.345, 1) gives 12.3. The buffer holds
// 63 characters and snprintf cuts anything longer.
std::string Number(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// Quoted only when it must be.
std::string Field(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        // A quote inside a quoted cell is doubled, so a"b comes out as "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string Join(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += Field(fields[i]);
    }
    return line + "\n";
}

std::string_view KindName(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::RewardedOffer:
            return "rewarded_offer";
        case AdKind::Rating:
            break;
    }
    return "rating";
}

}  // namespace

// LevelsCsv lists its cells in this same order without checking, so a column added, moved or
// removed here needs the same change there. The static vector is built on the first call and lives
// on, which keeps the returned reference valid.
const std::vector<std::string>& LevelsCsvColumns() {
    static const std::vector<std::string> columns = {"set",
                                                     "saved_level",
                                                     "level",
                                                     "seed",
                                                     "outcome",
                                                     "run_seconds",
                                                     "tiles",
                                                     "walls",
                                                     "jewels_placed",
                                                     "jewels_collected",
                                                     "booster_placed",
                                                     "booster_taken",
                                                     "passes",
                                                     "top_speed",
                                                     "mean_speed",
                                                     "slack_seconds",
                                                     "slack_at_least",
                                                     "tightest_wall",
                                                     "tightest_tile",
                                                     "tightest_pattern_row",
                                                     "tightest_map",
                                                     "replays",
                                                     "problem"};
    return columns;
}

std::string LevelsCsv(const std::vector<MeasuredSet>& sets) {
    std::string csv = Join(LevelsCsvColumns());
    for (const MeasuredSet& set : sets) {
        for (const LevelMeasurement& run : set.runs) {
            const LevelRecord& bot = run.bot;
            // The bot's own outcome is only used for a run that was played and ended in time; the
            // other two cases are tested first.
            const std::string outcome = !run.played    ? "not played"
                                        : run.timedOut ? "timed out"
                                                       : std::string(OutcomeName(bot.outcome));
            // The mean speed below divides by this: a cleared run of 120 units in 8 s gives 15.00,
            // while a run of 0 s or one that wasn't cleared gives 0.
            const double seconds = bot.RunSeconds();
            // World units per second along the track to the goal.
            const double meanSpeed = run.Cleared() && seconds > 0.0 ? bot.progressLength / seconds : 0.0;
            const bool slack = run.slack.measured;
            const int wall = run.slack.tightestWall;
            // The wall index counts from 0 and may be negative or past the end, so it is looked up
            // only when it is in range and the slack was measured.
            const bool wallKnown = slack && wall >= 0 && wall < static_cast<int>(bot.walls.size());
            const LaidWall tightest = wallKnown ? bot.walls[static_cast<size_t>(wall)] : LaidWall{};
            // Saved levels and walls count from 0 and are shown from 1, so saved level 4 has level
            // 5 beside it. The tile, pattern row and map keep their stored numbers, and a negative
            // pattern row leaves its cell empty.
            csv += Join({set.name,
                         std::to_string(run.level),
                         std::to_string(run.level + 1),
                         std::to_string(run.seed),
                         outcome,
                         Number(seconds, 2),
                         std::to_string(bot.tiles),
                         std::to_string(bot.walls.size()),
                         std::to_string(bot.jewelsPlaced),
                         std::to_string(bot.jewels),
                         bot.boosterPlaced ? "yes" : "no",
                         bot.boosterTaken ? "yes" : "no",
                         std::to_string(bot.passes),
                         Number(bot.topSpeed, 3),
                         Number(meanSpeed, 2),
                         slack ? Number(run.slack.Seconds(), 2) : "",
                         slack ? (run.slack.atLeast ? "yes" : "no") : "",
                         wallKnown ? std::to_string(wall + 1) : "",
                         wallKnown ? std::to_string(tightest.tile) : "",
                         wallKnown && tightest.patternRow >= 0 ? std::to_string(tightest.patternRow) : "",
                         wallKnown ? std::to_string(tightest.map) : "",
                         std::to_string(run.slack.replays),
                         run.problem});
        }
    }
    return csv;
}

std::string AdsCsv(const std::vector<MeasuredSet>& sets) {
    std::string csv = Join({"set", "session", "seconds", "kind", "cause", "level", "attempt"});
    for (const MeasuredSet& set : sets) {
        // The straight session comes first, then the one with failures. A failEvery above 0 picks
        // the label, so 3 gives "fail every 3".
        for (const AdTimeline* timeline : {&set.straight, &set.failing}) {
            const std::string session =
                timeline->failEvery > 0 ? "fail every " + std::to_string(timeline->failEvery) : "straight";
            for (const AdMoment& moment : timeline->moments) {
                csv += Join({set.name, session, Number(moment.at, 2), std::string(KindName(moment.kind)),
                             moment.cause, std::to_string(moment.level + 1), std::to_string(moment.attempt)});
            }
        }
    }
    return csv;
}

}  // namespace tools::balance_report
