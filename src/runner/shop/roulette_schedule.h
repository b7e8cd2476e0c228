#pragma once

#include <vector>

namespace runner::shop {

// One light of the roulette: the position in the list of unowned cells it lights, and the wait
// before the next light (none on the last one, where the winner pops).
struct RouletteStep {
    int listPosition = 0;
    float waitAfter = 0.0f;
    bool isLast = false;
};

// The rhythm of the roulette over `unownedCount` cells stopping on the cell at `targetPosition`:
// two full laps and then on to the target, each wait 0.05 s longer per lap (0.2 - 0.05 * count / n
// with a count falling from 3n), so the highlight slows towards 0.2 s. A single cell stops at once.
// Empty when the target is not one of the cells.
std::vector<RouletteStep> RouletteSchedule(int unownedCount, int targetPosition);

}  // namespace runner::shop
