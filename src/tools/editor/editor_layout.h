#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/base/result.h"
#include "track/level_tables.h"

namespace engine {
class SceneManager;
}

namespace tools {

// The scene name of the obstacle-map editor (--scene editor).
inline constexpr const char* EDITOR_SCENE = "editor";

struct EditorSettings {
    // Where saved maps go (--editor-out; the app's default is "obstacle-maps" in the data folder).
    std::filesystem::path outputFolder;
    // A map of the table to start from (--editor-load N), with its number.
    std::optional<track::ObstacleMapSheetData> openedMap;
    int32_t openedMapNumber = 0;
};

// Map `number` (1-based, as obstacle patterns count them) of "ObstacleMapDB" under the assets
// folder, checked to fit the editor's grid; the error names what is wrong.
engine::Result<track::ObstacleMapSheetData> MapToOpen(const std::filesystem::path& assetsFolder,
                                                      int32_t number);

// Registers the editor scene: the 3D wall preview at the top, the grid and its buttons below.
void RegisterEditorScene(engine::SceneManager& scenes, EditorSettings settings);

}  // namespace tools
