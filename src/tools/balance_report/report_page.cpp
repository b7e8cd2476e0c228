/*
 * Builds the HTML report from summarised sets: text lines, four SVG charts and a table of levels.
 * ReportPage puts the parts together in reading order. The three charts over levels first find the
 * highest value in all sets, so that the sets share one axis, then draw set by set; the ad chart
 * has a fixed time axis and gives each session its own lane. SummaryLines returns plain text that
 * ReportPage escapes, while LevelTable escapes as it builds. The sets must already hold their
 * level means, economies and timelines.
 */
#include "tools/balance_report/report_page.h"

#include <algorithm>
#include <cstdio>

#include "tools/balance_report/svg_chart.h"

namespace tools::balance_report {
namespace {

constexpr int CHART_WIDTH = 960;
constexpr int CHART_HEIGHT = 320;
// Each set's colours: the first set blue, the compared one orange.
struct SetColours {
    const char* main;
    const char* light;
};
constexpr SetColours COLOURS[] = {{"#1f5fbf", "#9bb8e8"}, {"#e07b00", "#f3c48a"}};
constexpr const char* INTERSTITIAL_COLOUR = "#d62839";
constexpr const char* OFFER_COLOUR = "#2a7de1";
constexpr const char* RATING_COLOUR = "#2e9e44";

std::string Format(const char* format, double value) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Sets past the second reuse the second's colours, so the index never runs off the array.
const SetColours& ColoursOf(size_t set) {
    return COLOURS[std::min(set, std::size(COLOURS) - 1)];
}

// Saved level 0 is shown as level 1. The result is a double because the charts plot it as an x
// coordinate.
double ShownLevel(int savedLevel) {
    return savedLevel + 1.0;
}

// An unreached milestone gives no figures. A reached one reads like "level 42, 35 min of play",
// with the last part added only when the figure is extrapolated.
std::string Milestone(const SkinMilestone& milestone) {
    if (!milestone.reached) return "not reached";
    std::string text = "level " + std::to_string(milestone.levels) + ", " +
                       Format("%.0f", milestone.minutes) + " min of play";
    if (milestone.extrapolated) text += " (extrapolated)";
    return text;
}

// Returns HTML, with an entity for the at-least sign when the slack is only a lower bound, so
// LevelTable must not escape it again. A negative slack marks a level with no measured run.
std::string SlackText(const LevelSummary& level) {
    if (level.minSlackSeconds < 0.0) return "-";
    return (level.minSlackAtLeast ? "&ge; " : "") + Format("%.2f s", level.minSlackSeconds);
}

std::string SlackChart(const std::vector<MeasuredSet>& sets, const PageFacts& facts) {
    SvgChart chart(CHART_WIDTH, CHART_HEIGHT,
                   "Timing slack: the latest every drag may come and the level still clears");
    // Starting at 0.5 keeps the 0.2 s rule inside the axis even when every slack is smaller or
    // none was measured.
    double top = 0.5;
    for (const MeasuredSet& set : sets)
        for (const LevelMeasurement& run : set.runs)
            if (run.slack.measured) top = std::max(top, run.slack.Seconds());
    // Half a level of room on both sides keeps the end points off the edges: saved levels 0 to 9
    // give an axis from 0.5 to 10.5.
    chart.SetXAxis(ShownLevel(facts.first) - 0.5, ShownLevel(facts.last) + 0.5, "level");
    chart.SetYAxis(0.0, top * 1.08, "seconds of delay");
    std::vector<std::pair<std::string, std::string>> legend;
    for (size_t s = 0; s < sets.size(); ++s) {
        std::vector<ChartPoint> seeds;
        std::vector<std::string> titles;
        for (const LevelMeasurement& run : sets[s].runs) {
            // Skipping before both pushes keeps seeds and titles the same length, so each title
            // stays with its dot.
            if (!run.slack.measured) continue;
            seeds.push_back({ShownLevel(run.level), run.slack.Seconds()});
            titles.push_back("level " + std::to_string(run.level + 1) + ", seed " + std::to_string(run.seed) +
                             ": " + (run.slack.atLeast ? ">= " : "") + Format("%.2f s", run.slack.Seconds()));
        }
        chart.Dots(seeds, ColoursOf(s).light, "slack-seed", 3.0, titles);
        std::vector<ChartPoint> lowest;
        for (const LevelSummary& level : sets[s].levels)
            if (level.minSlackSeconds >= 0.0)
                lowest.push_back({ShownLevel(level.level), level.minSlackSeconds});
        chart.Line(lowest, ColoursOf(s).main, "slack-min");
        legend.push_back({ColoursOf(s).main, sets[s].name + ", lowest"});
        legend.push_back({ColoursOf(s).light, sets[s].name + ", seeds"});
    }
    // The label is written out, so it has to change together with SLACK_LINE_SECONDS.
    chart.Rule(SLACK_LINE_SECONDS, "#d62839", "slack-line", "0.2 s");
    chart.Legend(legend);
    return chart.Render();
}

// Takes the means from set.levels as they are. Summarise averages the collected jewels over
// cleared runs and the placed ones over every run, so a bar and its line can rest on different
// runs.
std::string JewelChart(const std::vector<MeasuredSet>& sets, const PageFacts& facts) {
    SvgChart chart(CHART_WIDTH, CHART_HEIGHT,
                   "Jewels per level: collected by the bot (bars, mean of the seeds) and placed (line)");
    double top = 1.0;
    for (const MeasuredSet& set : sets)
        for (const LevelSummary& level : set.levels)
            top = std::max({top, level.meanJewels, level.meanJewelsPlaced});
    chart.SetXAxis(ShownLevel(facts.first) - 0.5, ShownLevel(facts.last) + 0.5, "level");
    chart.SetYAxis(0.0, top * 1.1, "jewels");
    std::vector<std::pair<std::string, std::string>> legend;
    // With two sets the bars are 0.4 of a level wide and shifted by -0.2 and +0.2, so they stand
    // side by side within one level; a single set gets one unshifted bar of 0.7.
    const double width = sets.size() > 1 ? 0.4 : 0.7;
    for (size_t s = 0; s < sets.size(); ++s) {
        std::vector<ChartPoint> collected;
        std::vector<ChartPoint> placed;
        for (const LevelSummary& level : sets[s].levels) {
            collected.push_back({ShownLevel(level.level), level.meanJewels});
            placed.push_back({ShownLevel(level.level), level.meanJewelsPlaced});
        }
        const double offset = sets.size() > 1 ? (static_cast<double>(s) - 0.5) * width : 0.0;
        chart.Bars(collected, width, ColoursOf(s).main, "jewels-collected", offset);
        chart.Line(placed, ColoursOf(s).light, "jewels-placed");
        legend.push_back({ColoursOf(s).main, sets[s].name + ", collected"});
        legend.push_back({ColoursOf(s).light, sets[s].name + ", placed"});
    }
    chart.Legend(legend);
    return chart.Render();
}

// Plots the running jewel totals of both economies and lays the shop's prices over them as rules,
// so a crossing shows the level at which the total reaches that price.
std::string EconomyChart(const std::vector<MeasuredSet>& sets, const PageFacts& facts) {
    SvgChart chart(
        CHART_WIDTH, CHART_HEIGHT,
        "Cumulative jewels against the shop's prices (solid: no videos; dashed: 5x bonus on every clear)");
    double top = 1.0;
    for (const MeasuredSet& set : sets) {
        // Only the bonus totals are scanned for the top: Summarise works them out with a factor of
        // 6 against 1 for the plain line.
        for (const double value : set.withBonus.cumulative) top = std::max(top, value);
        // The cheapest price also counts, which keeps the first skin's rule on the chart however
        // little was earned. pagePrices must not be empty, since the result is dereferenced.
        top = std::max(top, static_cast<double>(*std::min_element(set.prices.pagePrices.begin(),
                                                                  set.prices.pagePrices.end())));
    }
    chart.SetXAxis(ShownLevel(facts.first) - 0.5, ShownLevel(facts.last) + 0.5, "level");
    chart.SetYAxis(0.0, top * 1.1, "jewels earned so far");
    std::vector<std::pair<std::string, std::string>> legend;
    std::vector<double> drawnPrices;
    for (size_t s = 0; s < sets.size(); ++s) {
        const MeasuredSet& set = sets[s];
        std::vector<ChartPoint> plain;
        std::vector<ChartPoint> bonus;
        // The totals are matched to levels by index, so both cumulative lists need an entry for
        // each level.
        for (size_t i = 0; i < set.levels.size(); ++i) {
            plain.push_back({ShownLevel(set.levels[i].level), set.noVideos.cumulative[i]});
            bonus.push_back({ShownLevel(set.levels[i].level), set.withBonus.cumulative[i]});
        }
        chart.Line(plain, ColoursOf(s).main, "cumulative");
        chart.Line(bonus, ColoursOf(s).main, "cumulative-bonus", true);
        legend.push_back({ColoursOf(s).main, set.name});
        // The prices: the first skin, a whole first page, every skin; a price both sets share is drawn once.
        const double first = *std::min_element(set.prices.pagePrices.begin(), set.prices.pagePrices.end());
        // One slot less than slotsPerPage is counted, each at the lowest price: 100 jewels and 9
        // slots make 800.
        const double firstPage = first * (set.prices.slotsPerPage - 1);
        for (const auto& [value, label] : {std::pair{first, "first skin"}, std::pair{firstPage, "first page"},
                                           std::pair{set.prices.AllSkinsCost(), "all skins"}}) {
            // Prices above the axis are dropped: with a top of 1000 the axis ends at 1100, so a
            // price of 5000 gets no rule. The exact comparison finds repeats because equal prices
            // and slot counts go through the same arithmetic.
            if (value > top * 1.1 ||
                std::find(drawnPrices.begin(), drawnPrices.end(), value) != drawnPrices.end())
                continue;
            drawnPrices.push_back(value);
            // The set's name goes into the label only when the price lists or page sizes differ
            // between sets; with a single set this is true and the label stays short.
            const bool shared = std::all_of(sets.begin(), sets.end(), [&](const MeasuredSet& other) {
                return other.prices.pagePrices == set.prices.pagePrices &&
                       other.prices.slotsPerPage == set.prices.slotsPerPage;
            });
            chart.Rule(
                value, ColoursOf(s).light, "price",
                std::string(label) + " " + Format("%.0f", value) + (shared ? "" : " (" + set.name + ")"));
        }
    }
    chart.Legend(legend);
    return chart.Render();
}

// Gives each set two lanes, the straight session above the failing one, and fills them from the
// top down: two sets use lanes 3, 2, 1 and 0. The chart grows by 140 px per set, so it is 230 px
// high for one and 370 px for two.
std::string TimelineChart(const std::vector<MeasuredSet>& sets, const PageFacts& facts) {
    SvgChart chart(CHART_WIDTH, 90 + 70 * static_cast<int>(sets.size()) * 2,
                   "Ads in the first 10 minutes of a first session");
    const int lanes = static_cast<int>(sets.size()) * 2;
    chart.SetXAxis(0.0, TIMELINE_SECONDS / 60.0, "minutes of play");
    chart.SetYAxis(0.0, lanes, "");
    int lane = lanes - 1;
    for (const MeasuredSet& set : sets) {
        for (const AdTimeline* timeline : {&set.straight, &set.failing}) {
            // A lane is one unit of y. Its marks rise from 0.15 to at most 0.75 and the name sits
            // at 0.85, above them.
            const double base = lane + 0.15;
            const std::string name =
                set.name + (timeline->failEvery > 0
                                ? ", a failure every " + std::to_string(timeline->failEvery) + "th attempt"
                                : ", every attempt clears");
            chart.Text(0.05, lane + 0.85, name, "lane-label");
            for (const double cleared : timeline->clearedAt) {
                // Breaking off instead of skipping relies on the clear times being in ascending
                // order, and the loop over the moments relies on the same for theirs.
                if (cleared > TIMELINE_SECONDS) break;
                chart.Tick(cleared / 60.0, base, base + 0.2, "#aaaaaa", "level-cleared", "a level cleared",
                           1.0);
            }
            for (const AdMoment& moment : timeline->moments) {
                if (moment.at > TIMELINE_SECONDS) break;
                const std::string when =
                    Format("%.0f s", moment.at) + ", level " + std::to_string(moment.level + 1);
                // The kinds differ in height as well as colour, at 0.6, 0.4 and 0.5 of a lane, so
                // marks at nearly the same time can still be told apart.
                switch (moment.kind) {
                    case AdKind::Interstitial:
                        chart.Tick(moment.at / 60.0, base, base + 0.6, INTERSTITIAL_COLOUR, "ad-interstitial",
                                   "interstitial (" + moment.cause + ") at " + when, 3.0);
                        break;
                    case AdKind::RewardedOffer:
                        chart.Tick(moment.at / 60.0, base, base + 0.4, OFFER_COLOUR, "ad-offer",
                                   "rewarded offer (" + moment.cause + ") at " + when, 2.0);
                        break;
                    case AdKind::Rating:
                        chart.Tick(moment.at / 60.0, base, base + 0.5, RATING_COLOUR, "ad-rating",
                                   "rating request at " + when, 3.0);
                        break;
                }
            }
            --lane;
        }
    }
    chart.Legend({{INTERSTITIAL_COLOUR, "interstitial"},
                  {OFFER_COLOUR, "rewarded offer"},
                  {RATING_COLOUR, "rating request"},
                  {"#aaaaaa", "level cleared"}});
    (void)facts;
    return chart.Render();
}

std::string LevelTable(const std::vector<MeasuredSet>& sets) {
    std::string html =
        "<table class=\"levels\"><thead><tr><th>set</th><th>level</th><th>cleared</th><th>run</th>"
        "<th>jewels (placed)</th><th>lowest slack</th><th>tightest wall (seed: wall, tile, pattern row, "
        "map)</th></tr></thead><tbody>\n";
    for (const MeasuredSet& set : sets) {
        for (const LevelSummary& level : set.levels) {
            std::string wall = "-";
            // A negative index means no wall is known for the level's lowest slack, and the cell
            // stays a dash. Walls count from 0, so index 6 reads as wall 7.
            if (level.tightestWall >= 0) {
                wall = "seed " + std::to_string(level.tightestSeed) + ": wall " +
                       std::to_string(level.tightestWall + 1) + ", tile " +
                       std::to_string(level.tightest.tile) + ", row " +
                       (level.tightest.patternRow >= 0 ? std::to_string(level.tightest.patternRow) : "none") +
                       ", map " + std::to_string(level.tightest.map);
            }
            // The first test keeps unmeasured levels, marked by a negative slack, from being
            // highlighted. A slack equal to the limit is not tight, as in SummaryLines.
            const bool tight = level.minSlackSeconds >= 0.0 && level.minSlackSeconds < SLACK_LINE_SECONDS;
            // Only the set name and the wall text are escaped here; the other cells are made from
            // numbers and fixed text.
            html += std::string("<tr") + (tight ? " class=\"tight\"" : "") + "><td>" + XmlEscaped(set.name) +
                    "</td><td>" + std::to_string(level.level + 1) + "</td><td>" +
                    std::to_string(level.cleared) + "/" + std::to_string(level.runs) +
                    (level.timedOut > 0 ? " (" + std::to_string(level.timedOut) + " timed out)" : "") +
                    "</td><td>" + Format("%.1f s", level.meanRunSeconds) + "</td><td>" +
                    Format("%.2f", level.meanJewels) + Format(" (%.1f)", level.meanJewelsPlaced) +
                    "</td><td>" + SlackText(level) + "</td><td>" + XmlEscaped(wall) + "</td></tr>\n";
        }
    }
    return html + "</tbody></table>\n";
}

}  // namespace

// Returns plain text without markup, so the same lines suit a console and, once ReportPage has
// escaped them, the page. It reads results stored in the set and changes nothing, so Summarise has
// to run first.
std::vector<std::string> SummaryLines(const MeasuredSet& set, const PageFacts& facts) {
    std::vector<std::string> lines;
    int runs = 0;
    int cleared = 0;
    int timedOut = 0;
    int problems = 0;
    for (const LevelMeasurement& run : set.runs) {
        ++runs;
        cleared += run.Cleared() ? 1 : 0;
        timedOut += run.timedOut ? 1 : 0;
        problems += run.problem.empty() ? 0 : 1;
    }
    lines.push_back(std::to_string(runs) + " runs of levels " + std::to_string(facts.first + 1) + "-" +
                    std::to_string(facts.last + 1) + ": " + std::to_string(cleared) +
                    " cleared by the bot, " + std::to_string(timedOut) + " timed out, " +
                    std::to_string(problems) + " with a problem (see levels.csv)");

    // Slack: the loosest early and the first level whose lowest slack falls under the line.
    int firstTight = -1;
    int tightLevels = 0;
    double lowest = -1.0;
    int lowestLevel = -1;
    for (const LevelSummary& level : set.levels) {
        if (level.minSlackSeconds < 0.0) continue;
        if (level.minSlackSeconds < SLACK_LINE_SECONDS) {
            ++tightLevels;
            // Takes the first tight level met, which is the lowest one because Summarise fills
            // set.levels in ascending order.
            if (firstTight < 0) firstTight = level.level;
        }
        // The strict comparison keeps the earliest level when two share the lowest slack.
        if (lowest < 0.0 || level.minSlackSeconds < lowest) {
            lowest = level.minSlackSeconds;
            lowestLevel = level.level;
        }
    }
    lines.push_back("timing slack: " + std::to_string(tightLevels) + " levels under " +
                    Format("%.1f s", SLACK_LINE_SECONDS) +
                    (firstTight >= 0 ? ", the first of them level " + std::to_string(firstTight + 1) : "") +
                    (lowest >= 0.0 ? "; lowest " + Format("%.2f s", lowest) + " (level " +
                                         std::to_string(lowestLevel + 1) + ")"
                                   : ""));

    double total = 0.0;
    double early = 0.0;
    int earlyCount = 0;
    for (const LevelSummary& level : set.levels) {
        total += level.meanJewels;
        // The first ten entries count, whatever their level numbers; a shorter set is divided by
        // the entries it has.
        if (earlyCount < 10) {
            early += level.meanJewels;
            ++earlyCount;
        }
    }
    // This is a mean of the level means: levels paying 2 and 4 give 3 however many runs cleared
    // each.
    const double mean = set.levels.empty() ? 0.0 : total / static_cast<double>(set.levels.size());
    lines.push_back("jewels per clear: " + Format("%.2f", earlyCount > 0 ? early / earlyCount : 0.0) +
                    " over the first " + std::to_string(earlyCount) + " levels, " + Format("%.2f", mean) +
                    " on average; " + Format("%.0f%%", set.zeroPayShare * 100.0) +
                    " of clears paid 0 (a bonus of 0)");
    std::string prices;
    for (const float price : set.prices.pagePrices)
        prices += (prices.empty() ? "" : " and ") + Format("%.0f", price);
    lines.push_back("skins at " + prices + " (all: " + Format("%.0f", set.prices.AllSkinsCost()) +
                    "): first skin without videos at " + Milestone(set.noVideos.firstSkin) +
                    ", the last at " + Milestone(set.noVideos.lastSkin));
    lines.push_back("with the 5x bonus on every clear: first skin at " + Milestone(set.withBonus.firstSkin) +
                    ", the last at " + Milestone(set.withBonus.lastSkin));
    // Collects the times of at most two interstitials and shows the second as a gap: 95 s and 275
    // s read as the first 95 s into the session and the next 180 s later. With one or none, the
    // missing parts are left out.
    const auto firstTwo = [](const AdTimeline& timeline) {
        std::vector<double> at;
        for (const AdMoment& moment : timeline.moments)
            if (moment.kind == AdKind::Interstitial && at.size() < 2) at.push_back(moment.at);
        std::string text;
        if (!at.empty()) text += ", the first " + Format("%.0f s", at[0]) + " into the session";
        if (at.size() > 1) text += ", the next " + Format("%.0f s", at[1] - at[0]) + " later";
        return text;
    };
    for (const AdTimeline* timeline : {&set.straight, &set.failing}) {
        const std::string what =
            timeline->failEvery > 0
                ? "with a failure every " + std::to_string(timeline->failEvery) + "th attempt"
                : "every attempt clearing";
        lines.push_back("ads, " + what + ": " + std::to_string(timeline->Count(AdKind::Interstitial)) +
                        " interstitials in " + std::to_string(timeline->attempts) + " attempts (" +
                        std::to_string(timeline->CountBefore(AdKind::Interstitial, TIMELINE_SECONDS)) +
                        " in the first 10 minutes)" + firstTwo(*timeline) + "; " +
                        std::to_string(timeline->Count(AdKind::RewardedOffer)) + " rewarded offers, " +
                        std::to_string(timeline->Count(AdKind::Rating)) + " rating requests");
    }
    return lines;
}

std::string ReportPage(const std::vector<MeasuredSet>& sets, const PageFacts& facts) {
    std::string html = R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8">
<title>velloway balance report</title>
<style>
body { font-family: "DejaVu Sans", sans-serif; margin: 24px; color: #222; background: #fff; max-width: 1000px; }
h1 { font-size: 22px; margin: 0 0 4px; } h2 { font-size: 17px; margin: 22px 0 6px; }
p.facts, p.note { color: #555; font-size: 13px; margin: 4px 0; }
ul.summary { font-size: 14px; line-height: 1.45; }
svg.chart { display: block; margin: 10px 0; font-size: 12px; }
svg.chart .chart-title { font-size: 14px; font-weight: bold; fill: #222; }
svg.chart .tick, svg.chart .axis-label, svg.chart .legend, svg.chart .lane-label { fill: #444; }
svg.chart .rule-label { font-size: 11px; }
table.levels { border-collapse: collapse; font-size: 12px; margin-top: 8px; }
table.levels th, table.levels td { border-bottom: 1px solid #e3e3ea; padding: 2px 8px; text-align: left; }
table.levels tr.tight td { background: #fdecee; }
</style></head><body>
<h1>Balance report</h1>
)";
    std::string setNames;
    for (const MeasuredSet& set : sets) setNames += (setNames.empty() ? "" : " against ") + set.name;
    html += "<p class=\"facts\">Levels " + std::to_string(facts.first + 1) + " to " +
            std::to_string(facts.last + 1) + " (saved levels " + std::to_string(facts.first) + ".." +
            std::to_string(facts.last) + "), " + std::to_string(facts.seeds) + " seeds each, " +
            XmlEscaped(setNames) + "; measured in " + Format("%.0f s", facts.wallSeconds) + ".</p>\n";
    // This text is fixed and not drawn from the data, so a change to the delay steps, their limit
    // or the pay rule has to be made here by hand.
    html +=
        "<p class=\"note\">Each level and seed is played by the bot from a fresh start; its drags are then "
        "replayed "
        "with every drag after the first touch delayed, in steps of one frame (0.02 s), up to 1 s. The "
        "economy and "
        "the ad timeline play the levels in order from a fresh launch with each level's mean over the seeds, "
        "through "
        "the game's own interstitial counters and shop prices; levels past the measured ones pay like the "
        "last ten.</p>\n";
    for (const MeasuredSet& set : sets) {
        html += "<h2>" + XmlEscaped(set.name) + "</h2>\n<ul class=\"summary\">\n";
        for (const std::string& line : SummaryLines(set, facts))
            html += "<li>" + XmlEscaped(line) + "</li>\n";
        html += "</ul>\n";
    }
    // The charts and the table are already markup and go in as they are; escaping them like the
    // lines above would show their tags as text.
    html += SlackChart(sets, facts);
    html += JewelChart(sets, facts);
    html += EconomyChart(sets, facts);
    html += TimelineChart(sets, facts);
    html += "<h2>Every level</h2>\n" + LevelTable(sets);
    html += "</body></html>\n";
    return html;
}

}  // namespace tools::balance_report
