#pragma once

#include <string>
#include <vector>

namespace engine {

// Font files found through fontconfig: the game's Latin faces and, when installed, faces for
// Chinese, Japanese and Korean text.
struct FontFiles {
    std::string regular;
    std::string bold;
    std::vector<std::string> fallbacks;  // tried in order for characters the main face lacks
};

FontFiles FindFontFiles();

}  // namespace engine
