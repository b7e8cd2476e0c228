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

// One face in a font file; collections (.ttc) hold several, by index.
struct FontFace {
    std::string path;
    int index = 0;
};

// The installed face of `family` (regular or bold); an empty path when fontconfig has no face of
// that family (it would only offer a substitute, which the caller's own fonts already are).
FontFace FindFamilyFace(const std::string& family, bool bold);

}  // namespace engine
