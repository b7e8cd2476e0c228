#pragma once

#include "engine/scene/component.h"
#include "track/track_triggers.h"

namespace track {

// Added by the generator to a corner tile: tells the runner the heading after the turn on every
// physics step the runner overlaps the tile; the runner turns once it is close to the centre. A
// reused tile must be a plain tile again, so the component removes itself when the tile goes.
class Corner : public engine::Component {
public:
    void OnTriggerEnter(engine::Component& other) override { Raise(other); }
    void OnTriggerStay(engine::Component& other) override { Raise(other); }
    void OnDeactivated() override;

private:
    void Raise(engine::Component& other);
};

// Added by the generator to the goal tile: raises ON_ENTER_GOAL the first time the runner enters.
// Removes itself when the tile goes back to the pool; the next goal tile gets a fresh one.
class GoalPoint : public engine::Component {
public:
    void OnTriggerEnter(engine::Component& other) override;
    void OnDeactivated() override;

    bool IsReached() const { return state_.trigger.IsSolved(); }

private:
    GoalPointState state_;
};

}  // namespace track
