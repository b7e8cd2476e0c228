/*
 * Pairs reported during a step pile up in current_. Finish sorts them, folds duplicates together
 * and walks them side by side with the previous step's sorted list to tell which pairs entered,
 * stayed or left. That list then becomes the previous one, so a step's reports must come before
 * its Finish, and WasOverlapping answers from the last Finish alone.
 */
#include "engine/physics/trigger_tracker.h"

#include <algorithm>

namespace engine {

// Slots (7, 3) and (3, 7) both give 3 << 32 | 7, so the order of a report does not matter.
// Generations are left out, hence SameVolumes for equal keys.
std::uint64_t TriggerTracker::KeyOf(VolumeId a, VolumeId b) {
    const std::uint32_t low = std::min(a.index, b.index);
    const std::uint32_t high = std::max(a.index, b.index);
    return (static_cast<std::uint64_t>(low) << 32) | high;
}

bool TriggerTracker::SameVolumes(const TriggerEvent& x, const TriggerEvent& y) {
    return (x.volumeA == y.volumeA && x.volumeB == y.volumeB) ||
           (x.volumeA == y.volumeB && x.volumeB == y.volumeA);
}

void TriggerTracker::Report(VolumeId a, VolumeId b, std::uint64_t userA, std::uint64_t userB) {
    Contact contact;
    contact.key = KeyOf(a, b);
    contact.event = TriggerEvent{TriggerEventKind::Stay, userA, userB, a, b};
    current_.push_back(contact);
}

bool TriggerTracker::WasOverlapping(VolumeId a, VolumeId b) const {
    return std::binary_search(previousKeys_.begin(), previousKeys_.end(), KeyOf(a, b));
}

void TriggerTracker::Finish(std::vector<TriggerEvent>& events) {
    events.clear();
    auto byKey = [](const Contact& x, const Contact& y) { return x.key < y.key; };
    std::sort(current_.begin(), current_.end(), byKey);
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Contact& x, const Contact& y) { return x.key == y.key; }),
                   current_.end());

    auto emit = [&](const Contact& contact, TriggerEventKind kind) {
        TriggerEvent event = contact.event;
        event.kind = kind;
        events.push_back(event);
    };
    auto was = previous_.begin();
    auto now = current_.begin();
    while (was != previous_.end() || now != current_.end()) {
        // Both lists ascend, so the smaller key is missing from the other list: with 5, 9 before
        // and 5, 7 now, 5 stays, 7 enters and 9 exits.
        if (now == current_.end() || (was != previous_.end() && was->key < now->key)) {
            emit(*was++, TriggerEventKind::Exit);
        } else if (was == previous_.end() || now->key < was->key) {
            emit(*now++, TriggerEventKind::Enter);
        } else if (SameVolumes(was->event, now->event)) {
            // The current contact is sent, so the event carries this step's user values and volume
            // order.
            emit(*now, TriggerEventKind::Stay);
            ++was;
            ++now;
        } else {
            // The slots were reused by new volumes between the two steps.
            emit(*was++, TriggerEventKind::Exit);
            emit(*now++, TriggerEventKind::Enter);
        }
    }
    previous_.swap(current_);
    current_.clear();
    previousKeys_.clear();
    for (const Contact& contact : previous_) previousKeys_.push_back(contact.key);
}

}  // namespace engine
