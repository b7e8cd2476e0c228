// Fonts in the browser come with the page's data (/fonts); the same game under node on a Debian
// machine reads the files fontconfig would find there.
#include "engine/window/font_finder.h"

#include <filesystem>

namespace engine {
namespace {

std::string FirstExisting(std::initializer_list<const char*> paths) {
    std::error_code error;
    for (const char* path : paths) {
        if (std::filesystem::is_regular_file(path, error)) return path;
    }
    return {};
}

}  // namespace

FontFiles FindFontFiles() {
    FontFiles files;
    files.regular =
        FirstExisting({"/fonts/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
    files.bold =
        FirstExisting({"/fonts/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"});
    if (files.bold.empty()) files.bold = files.regular;
    // The page carries one face cut down to the characters of the game's own texts.
    if (std::string subset = FirstExisting({"/fonts/NotoSansCJK-Bold-Subset.otf"}); !subset.empty()) {
        files.fallbacks.push_back(subset);
        return files;
    }
    for (const char* path : {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
                             "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"}) {
        if (std::string found = FirstExisting({path}); !found.empty()) files.fallbacks.push_back(found);
    }
    return files;
}

// Faces by family name are the desktop's; the page has only its own.
FontFace FindFamilyFace(const std::string&, bool) {
    return {};
}

}  // namespace engine
