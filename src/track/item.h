#pragma once

#include "core/events/event_type.h"
#include "engine/loop/sequence.h"
#include "engine/scene/component.h"
#include "track/track_triggers.h"

namespace track {

// A pick-up floating above a tile: collected by the runner's first touch, which raises the item's
// event and hides it. It bobs up and down from the height it takes when the pool activates it.
class Item : public engine::Component {
public:
    using Type = ItemState::Type;

    void OnTriggerEnter(engine::Component& other) override;
    // Takes its own float height (a jewel draws low or high), then starts Floating.
    void OnActivated() override;
    void OnDeactivated() override { state_.OnDeactivated(); }
    void OnDestroyed() override;

    Type type() const { return state_.type; }
    core::EVENT_TYPE onEventType() const { return static_cast<core::EVENT_TYPE>(state_.onEventType); }
    bool IsSolved() const { return state_.trigger.IsSolved(); }

protected:
    explicit Item(ItemState state) : state_(state) {}

    void StartFloating();

private:
    // Remembers the local height it starts at, then bobs between it and FLOAT_RISE above, a second
    // per round trip, for as long as the item is active.
    engine::Sequence Floating();

    ItemState state_;
    engine::SequenceHandle floating_;
};

// A jewel: ON_GET_MONEY, floating low or high at even odds.
class Money : public Item {
public:
    Money() : Item(ItemState::Money()) {}
};

// The level's booster: ON_GET_BOOST, always floating at the same height, at its own scale.
class Booster : public Item {
public:
    Booster() : Item(ItemState::Booster()) {}

    void OnCreated() override;
};

}  // namespace track
