/*
 * Measures how late the touches of a recorded run may come before its replay stops clearing.
 * DelayDrags makes a shifted copy of the touches, and SearchSlack looks for the limit in whole
 * frames. They share no state: SearchSlack knows the replay only through its callback.
 */
#include "tools/balance_report/timing_slack.h"

#include <algorithm>

namespace tools::balance_report {

std::vector<engine::ScriptedInput> DelayDrags(const std::vector<engine::ScriptedInput>& recorded,
                                              double startedAt, double delaySeconds) {
    // Needs touches in time order because of the early break. Without a press by startedAt, every
    // touch is shifted.
    size_t firstDelayed = 0;
    for (size_t i = 0; i < recorded.size(); ++i) {
        if (recorded[i].t > startedAt) break;
        if (recorded[i].type == engine::ScriptedInputType::Down) firstDelayed = i + 1;
    }
    std::vector<engine::ScriptedInput> delayed = recorded;
    for (size_t i = firstDelayed; i < delayed.size(); ++i) delayed[i].t += delaySeconds;
    return delayed;
}

SlackResult SearchSlack(const std::function<ReplayVerdict(int delayFrames)>& replay, SlackSteps steps) {
    SlackResult result;
    const auto tryDelay = [&](int frames) {
        ++result.replays;
        return replay(frames);
    };
    if (!tryDelay(0).cleared) return result;
    result.measured = true;
    // A step below 1 would keep the loop from advancing.
    const int coarse = std::max(1, steps.coarseFrames);
    int cleared = 0;
    for (int frames = std::min(coarse, steps.maxFrames);;
         frames = std::min(frames + coarse, steps.maxFrames)) {
        const ReplayVerdict coarseVerdict = tryDelay(frames);
        if (coarseVerdict.cleared) {
            cleared = frames;
            if (frames >= steps.maxFrames) {
                result.frames = frames;
                result.atLeast = true;
                return result;
            }
            continue;
        }
        // If 8 frames cleared and 12 failed, this tries 9, 10 and 11; a failure at 10 gives a
        // slack of 9.
        for (int fine = cleared + 1; fine < frames; ++fine) {
            const ReplayVerdict verdict = tryDelay(fine);
            if (!verdict.cleared) {
                result.frames = fine - 1;
                result.tightestWall = verdict.fatalWall;
                return result;
            }
        }
        result.frames = frames - 1;
        result.tightestWall = coarseVerdict.fatalWall;
        return result;
    }
}

}  // namespace tools::balance_report
