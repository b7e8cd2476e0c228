#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/result.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "tools/editor/editor_tile.h"
#include "track/level_tables.h"

namespace engine {
class SceneObject;
class UiButton;
class UiImage;
class UiLabel;
}  // namespace engine

namespace tools {

class WallPreview;

// The obstacle-map editor: a grid of square tiles in `tileParent`, sized with plus and minus
// buttons, that a designer marks tile by tile and saves as an obstacle-map file. Tile i stands at
// column i % width and row i / width, top row first, so the saved cells are in the table's order.
// Widths and heights stay within 0 and MAX_SIDE, so a grid never needs more tiles than the pool.
class EditorScene : public engine::Component {
public:
    // Each side of the grid; the pool holds MAX_SIDE x MAX_SIDE tiles.
    static constexpr int32_t MAX_SIDE = 24;
    static constexpr int32_t POOL_SIZE = MAX_SIDE * MAX_SIDE;
    static constexpr float TILE_UNITS = 100.0f;

    // Set in the scene before the object first becomes active.
    engine::Handle<engine::SceneObject> tileParent;
    // Where saved maps go (PathForDocumentsFile).
    std::filesystem::path outputFolder;
    engine::Handle<engine::UiLabel> widthText;
    engine::Handle<engine::UiLabel> heightText;
    engine::Handle<engine::UiLabel> statusText;
    engine::Handle<engine::UiLabel> verdictText;
    // Behind the verdict: green when a shape passes, red when none does.
    engine::Handle<engine::UiImage> verdictBadge;
    engine::Handle<engine::UiButton> widthPlus, widthMinus, heightPlus, heightMinus;
    engine::Handle<WallPreview> preview;
    // A drawing to start from, shown once the tiles are gathered (--editor-load).
    std::optional<track::ObstacleMapSheetData> mapToOpen;
    // The grid's frame: tileParent is scaled down to fit it when the grid is larger.
    glm::vec2 frameSize{1000.0f, 700.0f};

    int32_t width() const { return _width; }
    void width(int32_t value);
    int32_t height() const { return _height; }
    void height(int32_t value);

    void ChangeWidth(int32_t val);
    void ChangeHeight(int32_t val);
    void OnSizeChanged();
    // Writes the shown grid as an obstacle-map file; the path (or what went wrong) goes on screen
    // and to the log. Returns the path written.
    engine::Result<std::filesystem::path> OnSave();
    void OnClear();
    engine::Result<std::filesystem::path> PathForDocumentsFile(std::string_view filename) const;

    // Shows a drawing: its size, and its cells marked (for opening a map of the table).
    void Load(const track::ObstacleMapSheetData& map);
    // The shown grid as a map record: width x height cells in tile order.
    track::ObstacleMap CurrentMap() const;

    const std::vector<engine::Handle<EditorTile>>& tiles() const { return tiles_; }

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    void Layout();
    void ShowStatus(const std::string& text);
    void RefreshPreview();

    int32_t _width = 0;
    int32_t _height = 0;
    std::vector<engine::Handle<EditorTile>> tiles_;
    std::vector<int32_t> previewed_;
    bool previewShown_ = false;
    int32_t previewedWidth_ = -1;
};

}  // namespace tools
