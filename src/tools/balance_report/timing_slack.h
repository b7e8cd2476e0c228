#pragma once

#include <functional>
#include <vector>

#include "engine/input/input_script.h"

namespace tools::balance_report {

// One headless frame, the finest step a delay can take.
inline constexpr double FRAME_SECONDS = 1.0 / 50.0;

// The bot's touches with every drag after the level-starting press moved `delaySeconds` later: the
// press that started the level (the last one at or before `startedAt`, game seconds) and all before
// it keep their time, so the level starts on the same frame and only the runner's shape lags.
std::vector<engine::ScriptedInput> DelayDrags(const std::vector<engine::ScriptedInput>& recorded,
                                              double startedAt, double delaySeconds);

// How one replay with a delay went.
struct ReplayVerdict {
    bool cleared = false;
    int fatalWall = -1;  // the wall that stopped it, -1 when unknown
};

struct SlackSteps {
    int coarseFrames = 4;  // delays are tried this many frames apart until one fails ...
    int maxFrames = 50;    // ... up to this delay, which then counts as "at least"
};

struct SlackResult {
    bool measured = false;  // false when the replay without delay already failed to clear
    int frames = 0;         // the largest delay, in frames, that cleared with every smaller step tried
    bool atLeast = false;   // the largest delay tried still cleared
    int tightestWall = -1;  // the wall that stopped the smallest failing delay
    int replays = 0;

    double Seconds() const { return frames * FRAME_SECONDS; }
};

// Finds the largest delay that still clears: a replay without delay first (it must clear, or the
// replay does not match the bot's run), then every coarse step until one fails, then each frame
// between the last coarse step that cleared and that one.
SlackResult SearchSlack(const std::function<ReplayVerdict(int delayFrames)>& replay, SlackSteps steps = {});

}  // namespace tools::balance_report
