/*
 * Boils a set's runs down to level means, session times, ad timelines and economies. One pass over
 * the runs sums the figures per level; the sums are then divided into means, the means form a plan
 * of the levels, and the timelines made from it give the clear times the economies need. Each step
 * uses the one before, so their order is fixed.
 */
#include "tools/balance_report/report_summary.h"

#include <map>

namespace tools::balance_report {

void Summarise(MeasuredSet& set, int failEvery) {
    // The map's key order puts set.levels in ascending order of level, which SummaryLines relies
    // on.
    std::map<int, LevelSummary> byLevel;
    std::vector<int> paysOfClears;
    double touchDelayTotal = 0.0;
    int touchDelays = 0;
    for (const LevelMeasurement& run : set.runs) {
        LevelSummary& level = byLevel[run.level];
        level.level = run.level;
        ++level.runs;
        level.timedOut += run.timedOut ? 1 : 0;
        // Placed jewels are summed over every run, pay and run time only over clears, so they get
        // different divisors below.
        level.meanJewelsPlaced += run.bot.jewelsPlaced;
        if (run.Cleared()) {
            ++level.cleared;
            level.meanRunSeconds += run.bot.RunSeconds();
            level.meanJewels += run.bot.jewels;
            paysOfClears.push_back(run.bot.jewels);
            // A clear with no load time, or with a start before it, is left out of the mean touch
            // delay.
            if (run.bot.levelLoadedAt >= 0.0 && run.bot.startedAt >= run.bot.levelLoadedAt) {
                touchDelayTotal += run.bot.startedAt - run.bot.levelLoadedAt;
                ++touchDelays;
            }
        }
        if (run.slack.measured) {
            const double seconds = run.slack.Seconds();
            // A negative minimum means nothing was measured yet. On a tie the earlier run keeps
            // its seed and wall.
            if (level.minSlackSeconds < 0.0 || seconds < level.minSlackSeconds) {
                level.minSlackSeconds = seconds;
                level.minSlackAtLeast = run.slack.atLeast;
                level.tightestSeed = run.seed;
                level.tightestWall = run.slack.tightestWall;
                if (run.slack.tightestWall >= 0 &&
                    run.slack.tightestWall < static_cast<int>(run.bot.walls.size()))
                    level.tightest = run.bot.walls[static_cast<size_t>(run.slack.tightestWall)];
            }
        }
    }
    set.levels.clear();
    for (auto& [number, level] : byLevel) {
        if (level.cleared > 0) level.meanRunSeconds /= level.cleared;
        // A level's pay is what a clear pays; the bot's rare failure is retried until it clears.
        if (level.cleared > 0) level.meanJewels /= level.cleared;
        if (level.runs > 0) level.meanJewelsPlaced /= level.runs;
        set.levels.push_back(level);
    }

    set.times = GameSessionTimes();
    if (touchDelays > 0) set.times.touchDelay = touchDelayTotal / touchDelays;
    std::vector<LevelPlay> plan;
    for (const LevelSummary& level : set.levels) plan.push_back({level.level, level.meanRunSeconds});
    set.straight = PlanAdTimeline(plan, 0, set.times);
    set.failing = PlanAdTimeline(plan, failEvery, set.times);
    const AdTimeline bonusSession = PlanAdTimeline(plan, 0, set.times, true);

    std::vector<LevelPay> pays;
    std::vector<LevelPay> bonusPays;
    // Both clearedAt lists must hold a time for each planned level, in plan order.
    for (size_t i = 0; i < set.levels.size(); ++i) {
        pays.push_back({set.levels[i].level, set.levels[i].meanJewels, set.straight.clearedAt[i]});
        bonusPays.push_back({set.levels[i].level, set.levels[i].meanJewels, bonusSession.clearedAt[i]});
    }
    set.noVideos = WorkOutEconomy(pays, set.prices, 1.0);
    // The bonus pays five times the level's jewels on top of them.
    set.withBonus = WorkOutEconomy(bonusPays, set.prices, 6.0);
    // Counted over single clears, because means would hide the zeros: pays of 0 and 2 average 1.
    set.zeroPayShare = ZeroPayShare(paysOfClears);
}

}  // namespace tools::balance_report
