#pragma once

#include "engine/scene/component.h"

namespace engine {

// Clips everything below its object to its rectangle, for drawing and for touches: a scrolling
// strip's viewport, a bar's inner track.
class UiRectMask : public Component {};

}  // namespace engine
