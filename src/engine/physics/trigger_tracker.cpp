#include "engine/physics/trigger_tracker.h"

#include <algorithm>

namespace engine {

std::uint64_t TriggerTracker::KeyOf(VolumeId a, VolumeId b) {
    const std::uint32_t low = std::min(a.index, b.index);
    const std::uint32_t high = std::max(a.index, b.index);
    return (static_cast<std::uint64_t>(low) << 32) | high;
}

void TriggerTracker::Report(VolumeId a, VolumeId b, std::uint64_t userA, std::uint64_t userB) {
    Contact contact;
    contact.key = KeyOf(a, b);
    contact.event = TriggerEvent{TriggerEventKind::Stay, userA, userB, a, b};
    current_.push_back(contact);
}

void TriggerTracker::Forget(VolumeId volume) {
    auto gone = [&](const Contact& c) { return c.event.volumeA == volume || c.event.volumeB == volume; };
    for (const Contact& contact : previous_) {
        if (!gone(contact)) continue;
        TriggerEvent exit = contact.event;
        exit.kind = TriggerEventKind::Exit;
        pendingExits_.push_back(exit);
    }
    std::erase_if(previous_, gone);
    // A pair reported earlier in the same step must not come back as an enter either.
    std::erase_if(current_, gone);
}

void TriggerTracker::Finish(std::vector<TriggerEvent>& events) {
    events.clear();
    events.insert(events.end(), pendingExits_.begin(), pendingExits_.end());
    pendingExits_.clear();

    auto byKey = [](const Contact& x, const Contact& y) { return x.key < y.key; };
    std::sort(current_.begin(), current_.end(), byKey);
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Contact& x, const Contact& y) { return x.key == y.key; }),
                   current_.end());

    auto was = previous_.begin();
    auto now = current_.begin();
    while (was != previous_.end() || now != current_.end()) {
        if (now == current_.end() || (was != previous_.end() && was->key < now->key)) {
            TriggerEvent exit = was->event;
            exit.kind = TriggerEventKind::Exit;
            events.push_back(exit);
            ++was;
        } else if (was == previous_.end() || now->key < was->key) {
            TriggerEvent enter = now->event;
            enter.kind = TriggerEventKind::Enter;
            events.push_back(enter);
            ++now;
        } else {
            events.push_back(now->event);  // already a Stay
            ++was;
            ++now;
        }
    }
    previous_.swap(current_);
    current_.clear();
}

}  // namespace engine
