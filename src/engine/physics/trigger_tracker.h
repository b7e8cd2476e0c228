#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/physics_types.h"

namespace engine {

// Turns the set of overlapping trigger pairs of each step into enter / stay / exit reports.
// It knows nothing of Bullet: the world tells it which pairs overlap after a step. A pair that
// lost a volume is simply not reported again, so it exits with the next step; ids carry their
// generation, so a new volume in a reused slot enters instead of taking over the old one's stay.
class TriggerTracker {
public:
    // A pair overlapping in the current step; volume a is the trigger side (see TriggerEvent).
    void Report(VolumeId a, VolumeId b, std::uint64_t userA, std::uint64_t userB);

    // Whether the pair of slots overlapped in the last finished step.
    bool WasOverlapping(VolumeId a, VolumeId b) const;

    // Compares this step's pairs with the last step's and writes the events in slot order.
    // Clears the reported set for the next step.
    void Finish(std::vector<TriggerEvent>& events);

    std::size_t OverlapCount() const { return previous_.size(); }

private:
    struct Contact {
        std::uint64_t key = 0;
        TriggerEvent event;
    };

    static std::uint64_t KeyOf(VolumeId a, VolumeId b);
    static bool SameVolumes(const TriggerEvent& x, const TriggerEvent& y);

    std::vector<Contact> previous_;
    std::vector<std::uint64_t> previousKeys_;  // previous_'s keys, compact for WasOverlapping
    std::vector<Contact> current_;
};

}  // namespace engine
