/*
 * Shows a grid as the first width x height tiles of a pool gathered once in OnCreated. The drawing
 * is held only in the tiles' values: CurrentMap copies them into a map whenever one is needed, for
 * saving and for the preview. A size change goes through OnSizeChanged, which places the tiles
 * again, hides the surplus and updates labels and buttons. Nothing tells the preview about an
 * edit; OnFrame compares the current map with the one last shown and rebuilds the view only when
 * they differ.
 */
#include "tools/editor/editor_scene.h"

#include <algorithm>

#include "core/platform/core_services.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_button.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/canvas/ui_object.h"
#include "engine/platform/log.h"
#include "engine/render/color.h"
#include "engine/scene/scene_object.h"
#include "tools/editor/obstacle_map_file.h"
#include "tools/editor/wall_preview.h"

namespace tools {
namespace {

constexpr const char* TAG = "editor";
// Tiles are drawn a little smaller than their cell, so the grid lines show between them.
constexpr float TILE_GAP = 6.0f;
// Used for a wall without blocks, which is tested before the verdict's demand is looked at.
const glm::vec4 VERDICT_EMPTY = engine::ColorFromHex("#3A3556");
const glm::vec4 VERDICT_PASSES = engine::ColorFromHex("#1D7A52");
const glm::vec4 VERDICT_BLOCKED = engine::ColorFromHex("#D9364F");

// Does nothing when the handle gives no label, so callers need not check; Enable treats buttons
// the same way.
void SetLabel(const engine::Handle<engine::UiLabel>& label, const std::string& text) {
    if (engine::UiLabel* shown = label.Get()) shown->SetText(text);
}

void Enable(const engine::Handle<engine::UiButton>& button, bool enabled) {
    if (engine::UiButton* shown = button.Get()) shown->SetInteractable(enabled);
}

}  // namespace

void EditorScene::OnCreated() {
    engine::SceneObject* parent = tileParent.Get();
    if (parent != nullptr) {
        std::vector<engine::UiImage*> images;
        parent->GetComponentsInChildren(images, true);
        tiles_.reserve(images.size());
        for (size_t i = 0; i < images.size(); ++i) {
            EditorTile& tile = images[i]->Object().AddComponent<EditorTile>();
            // The place in the gathered list is the tile's cell for good: layout, visibility and
            // saving all go by this number.
            tile.index = static_cast<int32_t>(i);
            tile.Init();
            tiles_.emplace_back(tile);
            images[i]->Object().SetActive(false);
        }
    }
    // Applies a size that was set before the tiles were gathered, when there was nothing yet to
    // place or show.
    OnSizeChanged();
    // Comes after the gathering because Load marks cells through tiles_; with an empty list it
    // would set the size and drop the drawing.
    if (mapToOpen) Load(*mapToOpen);
}

void EditorScene::width(int32_t value) {
    // Out-of-range values are pulled in, not refused: 30 becomes 24 and -1 becomes 0, so
    // ChangeWidth can add its step unchecked.
    _width = std::clamp(value, 0, MAX_SIDE);
    OnSizeChanged();
}

void EditorScene::height(int32_t value) {
    _height = std::clamp(value, 0, MAX_SIDE);
    OnSizeChanged();
}

void EditorScene::ChangeWidth(int32_t val) {
    width(_width + val);
}

void EditorScene::ChangeHeight(int32_t val) {
    height(_height + val);
}

// Must run after each change of _width or _height. Tiles keep their value when hidden and belong
// to an index, not to a column and row: the mark on tile 5 is at column 0, row 1 in a grid 5 wide,
// and at column 5, row 0 once it is 6 wide.
void EditorScene::OnSizeChanged() {
    Layout();
    const int32_t shown = _width * _height;
    for (auto& handle : tiles_) {
        if (EditorTile* tile = handle.Get()) tile->Object().SetActive(tile->index < shown);
    }
    SetLabel(widthText, std::to_string(_width));
    SetLabel(heightText, std::to_string(_height));
    // A button that could not change the size any more is switched off, at 0 for minus and at
    // MAX_SIDE for plus.
    Enable(widthMinus, _width > 0);
    Enable(widthPlus, _width < MAX_SIDE);
    Enable(heightMinus, _height > 0);
    Enable(heightPlus, _height < MAX_SIDE);
}

void EditorScene::Layout() {
    engine::SceneObject* parent = tileParent.Get();
    if (parent == nullptr) return;
    const glm::vec2 size{static_cast<float>(_width) * TILE_UNITS, static_cast<float>(_height) * TILE_UNITS};
    engine::RectOf(*parent).SetSizeDelta(size);
    // A grid larger than its frame is shown smaller; it keeps its own units, so taps still land on
    // the tile under the finger.
    float scale = 1.0f;
    // The smaller factor wins and serves both axes, so tiles stay square. With the default frame,
    // 24 x 24 is 2400 units a side: the width asks for 0.417, the height for 0.292, and 0.292 is
    // used.
    if (size.x > frameSize.x) scale = std::min(scale, frameSize.x / size.x);
    if (size.y > frameSize.y) scale = std::min(scale, frameSize.y / size.y);
    parent->GetTransform().SetLocalScale({scale, scale, 1.0f});
    // Columns and rows are found by dividing by the width. At width 0 no tile is shown, so none
    // needs a place.
    if (_width == 0) return;
    for (auto& handle : tiles_) {
        EditorTile* tile = handle.Get();
        if (tile == nullptr) continue;
        const float column = static_cast<float>(tile->index % _width);
        const float row = static_cast<float>(tile->index / _width);
        // Half the gap goes on each side of the tile, and rows run towards negative y. In a grid 5
        // wide, tile 7 is column 2, row 1: its position is (203, -103) and its size 94.
        engine::RectOf(tile->Object())
            .SetFixed({0.0f, 1.0f},
                      {column * TILE_UNITS + TILE_GAP * 0.5f, -row * TILE_UNITS - TILE_GAP * 0.5f},
                      glm::vec2(TILE_UNITS - TILE_GAP), {0.0f, 1.0f});
    }
}

track::ObstacleMap EditorScene::CurrentMap() const {
    const int32_t count = _width * _height;
    // A new list for each call, so later strokes on the tiles do not change a map already handed
    // out.
    auto cells = std::make_shared<std::vector<int32_t>>();
    cells->reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(tiles_.size()); ++i) {
        const EditorTile* tile = tiles_[static_cast<size_t>(i)].Get();
        // A tile that is gone counts as empty instead of being skipped, which would move all later
        // cells forward by one.
        cells->push_back(tile != nullptr ? tile->value : EditorTile::EMPTY);
    }
    return track::ObstacleMap(_width, _height, std::move(cells));
}

engine::Result<std::filesystem::path> EditorScene::PathForDocumentsFile(std::string_view filename) const {
    return PathInFolder(outputFolder, filename);
}

engine::Result<std::filesystem::path> EditorScene::OnSave() {
    const track::ObstacleMap map = CurrentMap();
    const std::string name = ObstacleMapFileName(core::Services().localNow());
    auto path = PathForDocumentsFile(name);
    if (path) {
        // A failed write replaces the path with its error, so the one check below deals with both
        // a refused name and a failed write.
        if (auto written = WriteTextFile(*path, ObstacleMapJson(map) + "\n"); !written)
            path = engine::Error{written.error()};
    }
    if (!path) {
        engine::Log::Error(TAG, "cannot save the obstacle map: " + path.error());
        ShowStatus("NOT SAVED: " + path.error());
        return path;
    }
    // The folder differs between machines and runs (a headless run's is temporary): it is logged
    // below the level the trace records.
    engine::Log::Info(TAG, "saved obstacle map " + std::to_string(map.width) + " x " +
                               std::to_string(map.height) + " as " + path->filename().string());
    engine::Log::Debug(TAG, path->filename().string() + " is in " + path->parent_path().string());
    ShowStatus("SAVED " + path->string());
    return path;
}

void EditorScene::OnClear() {
    // Goes over the hidden tiles too, so a grid enlarged afterwards does not bring back old marks.
    for (auto& handle : tiles_) {
        if (EditorTile* tile = handle.Get()) tile->Init();
    }
}

void EditorScene::Load(const track::ObstacleMapSheetData& map) {
    // Needed first because the loop below only marks cells and never empties one.
    OnClear();
    // Set directly instead of through the setters, so the layout is done once, at the end, and not
    // for each side. The same limits are kept.
    _width = std::clamp(map.width, 0, MAX_SIDE);
    _height = std::clamp(map.height, 0, MAX_SIDE);
    // The map must carry a cell list, since the pointer is followed without a check.
    const std::vector<int32_t>& cells = *map.data;
    for (size_t i = 0; i < cells.size() && i < tiles_.size(); ++i) {
        // Any value other than 0 becomes a plain obstacle mark, so a cell of 2 would be saved as
        // 1.
        if (cells[i] == 0) continue;
        if (EditorTile* tile = tiles_[i].Get()) tile->Mark();
    }
    OnSizeChanged();
}

void EditorScene::ShowStatus(const std::string& text) {
    SetLabel(statusText, text);
}

void EditorScene::OnFrame() {
    RefreshPreview();
}

void EditorScene::RefreshPreview() {
    const track::ObstacleMap map = CurrentMap();
    // The width is compared because the same cells can form different walls: 12 cells may be 2 x 6
    // or 6 x 2. The height then follows from the cell count, as 12 cells at width 4 make 3 rows.
    // Without this test the blocks and runners would be rebuilt on every frame.
    if (previewShown_ && map.width == previewedWidth_ && *map.data == previewed_) return;
    previewShown_ = true;
    previewedWidth_ = map.width;
    previewed_ = *map.data;
    WallPreview* view = preview.Get();
    if (view == nullptr) return;
    const track::WallVerdict verdict = view->Show(map);
    // Zero blocks is tested first, since the demand alone does not tell an empty wall from one
    // that has blocks and lets shapes through.
    SetLabel(verdictText, verdict.blocks == 0 ? "EMPTY WALL: DRAW BLOCKS BELOW" : DescribeVerdict(verdict));
    if (engine::UiImage* badge = verdictBadge.Get()) {
        badge->SetColor(verdict.blocks == 0                               ? VERDICT_EMPTY
                        : verdict.demand == track::WallDemand::IMPASSABLE ? VERDICT_BLOCKED
                                                                          : VERDICT_PASSES);
    }
}

}  // namespace tools
