/*
 * Reads the name of the active GL renderer and tells from it whether drawing is done on the CPU.
 */
#include "app/gpu_probe.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>

namespace app {

std::string CurrentGlRendererName() {
    const GLubyte* name = glGetString(GL_RENDERER);
    // Building a std::string from a null pointer is undefined, hence the test.
    return name != nullptr ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

bool IsSoftwareRenderer(const std::string& rendererName) {
    std::string lower = rendererName;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Matched as substrings of the lower-cased name, so "llvmpipe (LLVM 15.0.6, 256 bits)" counts.
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "swiftshader", "software"}) {
        if (lower.find(software) != std::string::npos) return true;
    }
    return false;
}

}  // namespace app
