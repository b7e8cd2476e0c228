#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/physics_types.h"

namespace engine {

// Turns the set of overlapping trigger pairs of each step into enter / stay / exit reports.
// It knows nothing of Bullet: the world tells it which pairs overlap after a step.
class TriggerTracker {
public:
    // A pair overlapping in the current step; volume a is the trigger side (see TriggerEvent).
    void Report(VolumeId a, VolumeId b, std::uint64_t userA, std::uint64_t userB);

    // A volume is gone: every pair it was in exits with the next batch of events.
    void Forget(VolumeId volume);

    // Compares this step's pairs with the last step's and writes the events, exits of removed
    // volumes first, then every pair in slot order. Clears the reported set for the next step.
    void Finish(std::vector<TriggerEvent>& events);

    std::size_t OverlapCount() const { return previous_.size(); }

private:
    struct Contact {
        std::uint64_t key = 0;
        TriggerEvent event;
    };

    static std::uint64_t KeyOf(VolumeId a, VolumeId b);

    std::vector<Contact> previous_;
    std::vector<Contact> current_;
    std::vector<TriggerEvent> pendingExits_;
};

}  // namespace engine
