// Build-time helper: writes the game's icon as PNG files for the desktop file and the package.
// Usage: velloway_icon SIZE FILE [SIZE FILE ...]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/window/app_icon.h"
#include "engine/window/image_file.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 != 1) {
        std::fprintf(stderr, "usage: %s SIZE FILE [SIZE FILE ...]\n", argv[0]);
        return 2;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "%s: size %s is not between 16 and 1024\n", argv[0], argv[i]);
            return 2;
        }
        if (auto saved = engine::SavePng(engine::DrawAppIcon(size), argv[i + 1]); !saved) {
            std::fprintf(stderr, "%s: %s\n", argv[0], saved.error().c_str());
            return 1;
        }
    }
    return 0;
}
