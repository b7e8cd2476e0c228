#pragma once

#include "engine/scene/component.h"
#include "track/track_triggers.h"

namespace track {

// The volume just behind a wall, spanning its whole drawing: a runner that reaches it got through
// the opening, which raises ON_PLAYER_PASS once per wall. Obstacle::OnCreate re-arms it.
class Pass : public engine::Component {
public:
    void OnTriggerEnter(engine::Component& other) override;
    void OnCreate() { state_.OnCreate(); }

    bool IsSolved() const { return state_.trigger.IsSolved(); }

private:
    PassState state_;
};

}  // namespace track
