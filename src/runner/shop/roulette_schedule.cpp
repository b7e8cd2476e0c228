/*
 * Turns a cell count and a target into the timed list of lights that SkinUI::Circulate plays.
 */
#include "runner/shop/roulette_schedule.h"

namespace runner::shop {

std::vector<RouletteStep> RouletteSchedule(int unownedCount, int targetPosition) {
    std::vector<RouletteStep> steps;
    if (unownedCount <= 0 || targetPosition < 0 || targetPosition >= unownedCount) return steps;
    const int n = unownedCount;
    int count = 3 * n;
    int position = 0;
    for (;;) {
        const int current = position;
        position = (position + 1) % n;
        // With n = 4 and target 2, count falls from 12 and both conditions first hold at count 2,
        // the eleventh light.
        if (current == targetPosition && (count <= n || n == 1)) {
            steps.push_back({current, 0.0f, true});
            return steps;
        }
        const float wait = 0.2f - 0.05f * static_cast<float>(count) / static_cast<float>(n);
        steps.push_back({current, wait, false});
        --count;
    }
}

}  // namespace runner::shop
