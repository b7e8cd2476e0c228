#pragma once

#include "engine/loop/sequence.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace level {

// One jewel of the burst on the result screen: scatters from the popup's centre, waits, then flies
// into the money counter and makes it pop on arrival.
class JewelIcon : public engine::Component {
public:
    using engine::Component::OnCreated;

    // Starts the flight towards `target` (a sibling under the same parent) and returns the seconds
    // until the icon arrives, which is when it raises MONEY_UI_POP.
    float OnCreated(engine::SceneObject& target);

    engine::SceneObject* target() const { return target_.Get(); }

private:
    engine::Sequence Scatter(float delay, float duration);

    engine::Handle<engine::SceneObject> target_;
};

}  // namespace level
