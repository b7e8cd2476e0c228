#pragma once

#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace engine {

// A white dot whose alpha falls off with the square of the distance from its centre, nothing at
// its rim: glows, halos, blob shadows and sparkles.
std::shared_ptr<const Texture> MakeSoftDotTexture(int size, std::string name);

}  // namespace engine
