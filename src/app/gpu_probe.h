#pragma once

#include <string>

namespace app {

// The GL renderer string of the current context ("llvmpipe (LLVM 15.0.6, 256 bits)"); empty
// without a context.
std::string CurrentGlRendererName();

// A software rasteriser (llvmpipe, softpipe, swrast) pays for every multisample in CPU time, so the
// app turns multisampling off there.
bool IsSoftwareRenderer(const std::string& rendererName);

}  // namespace app
