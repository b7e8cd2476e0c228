/*
 * Lets callers pass an image handle and fill amount without UiImage's full definition.
 */
#pragma once

#include "engine/scene/handle.h"

namespace engine {
class UiImage;
}

namespace level {

void SetImageFill(const engine::Handle<engine::UiImage>& image, float amount);

}  // namespace level
