/*
 * Sets the model's rotation about the y axis each frame from the time summed since activation.
 */
#include "track/item_spin.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/scene/transform.h"

namespace track {

void ItemSpin::OnFrame() {
    elapsed_ += GetEngine().DeltaTime();
    // A sway swings degrees_ to either side every pi seconds; a spin at 120 degrees a second wraps
    // to 0 after 3 seconds.
    const float angle = sway_ ? degrees_ * std::sin(elapsed_ * 2.0f) : std::fmod(elapsed_ * degrees_, 360.0f);
    GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0.0f, 1.0f, 0.0f)));
}

}  // namespace track
