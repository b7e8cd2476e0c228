#pragma once

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include "build_paths.h"

// The text of a file shipped under assets/, as the game would load it.
inline std::optional<std::string> ReadShippedAsset(const std::string& relativePath) {
    std::ifstream file(std::string(VELLOWAY_SOURCE_ASSETS) + "/" + relativePath, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
