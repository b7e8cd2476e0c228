#pragma once

#include "engine/render/image.h"

namespace engine {

// The game's icon, drawn by code so the window, the desktop file's PNG and the package all show
// the same picture: a lilac-to-teal tile with a red wall whose tall opening a slim white runner
// steps through. `size` pixels square, antialiased edges, transparent corners.
Image DrawAppIcon(int size);

}  // namespace engine
