/*
 * Builds the obstacle-map editor's scene in code and looks up the map it may start from.
 * RegisterEditorScene stores the settings in a builder function, and that function runs
 * BuildEditor on the scene it is given. BuildEditor creates the canvas parts first, then hands
 * them to an EditorScene component as handles and connects the buttons to it. The small helpers
 * before it only create and place parts; what the buttons do is left to EditorScene and
 * TempLevelSet.
 */
#include "tools/editor/editor_layout.h"

#include <memory>

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_building.h"
#include "engine/canvas/ui_button.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/canvas/ui_object.h"
#include "engine/render/color.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "level/hud_parts.h"
#include "tools/editor/editor_scene.h"
#include "tools/editor/temp_level_set.h"
#include "tools/editor/wall_preview.h"
#include "track/table_loader.h"

namespace tools {
namespace {

// Anchors are fractions of the parent's size, and positions are offsets from them. With
// BOTTOM_LEFT, a position is simply canvas units from the panel's lower left corner.
constexpr glm::vec2 BOTTOM_LEFT{0.0f, 0.0f};
constexpr glm::vec2 CENTRE{0.5f, 0.5f};
// The panel under the preview, in canvas units from the bottom of a 1080-wide canvas.
constexpr float PANEL_TOP = 1290.0f;
// The tile area spans x 40 to 1040 and y 670 to 1250, so it ends 40 units below PANEL_TOP. Moving
// one of these values means checking the others.
constexpr glm::vec2 GRID_FRAME_CENTRE{540.0f, 960.0f};
constexpr glm::vec2 GRID_FRAME_SIZE{1000.0f, 580.0f};

const glm::vec4 INK = engine::ColorFromHex("#3A3556");
const glm::vec4 PANEL = engine::ColorFromHex("#F7F5FC");
const glm::vec4 FRAME = engine::ColorFromHex("#C9C3DA");
const glm::vec4 SIZE_BUTTON = engine::ColorFromHex("#6A58E8");
// The dark choice offered to ReadableOn for button captions, the other being white. Texts directly
// on the panel use INK.
const glm::vec4 EDITOR_INK = engine::ColorFromHex("#2B2F3A");
// White captions over the editor's light sky read against a rim of their own.
const glm::vec4 CAPTION_RIM{0.1f, 0.05f, 0.2f, 0.75f};
const glm::vec4 CLEAR_BUTTON = engine::ColorFromHex("#FF6B8B");
const glm::vec4 SAVE_BUTTON = engine::ColorFromHex("#46D982");
const glm::vec4 LEVEL_BUTTON = engine::ColorFromHex("#8EA4C8");

// The button is an image with a UiButton on the same object and a caption as its child. A corner
// radius of half the height rounds the ends fully: 110 x 110 becomes a circle, 440 x 110 a pill.
// The image has to catch touches, unlike the panel and the frame, which let them through.
engine::UiButton& AddButton(engine::SceneObject& parent, const std::string& name, glm::vec2 position,
                            glm::vec2 size, glm::vec4 color, const std::string& caption, float fontSize) {
    engine::UiImage& image =
        engine::AddImage(parent, {name, BOTTOM_LEFT, position, size},
                         {.color = color, .cornerRadius = size.y * 0.5f, .catchesTouches = true});
    image.shadow.enabled = true;
    image.shadow.offset = {0.0f, -6.0f};
    image.shadow.softness = 14.0f;
    engine::UiButton& button = image.Object().AddComponent<engine::UiButton>();
    button.targetGraphic = engine::Handle<engine::UiImage>(image);
    // The caption gets the full size of the button and is centred in it, so long text has no
    // margin at the sides.
    engine::AddLabel(image.Object(), {name + "Label", CENTRE, {0.0f, 0.0f}, size}, caption,
                     {.fontSize = fontSize,
                      .color = engine::ReadableOn(color, glm::vec4(1.0f), EDITOR_INK),
                      .bold = true});
    return button;
}

engine::UiLabel& AddText(engine::SceneObject& parent, const std::string& name, glm::vec2 position,
                         glm::vec2 size, const std::string& text, float fontSize, bool bold = true) {
    return engine::AddLabel(parent, {name, BOTTOM_LEFT, position, size}, text,
                            {.fontSize = fontSize, .color = INK, .bold = bold});
}

// A caption, a minus button, the value and a plus button, centred on `centreX`.
struct Stepper {
    // Pointers because the struct is made before its parts. AddStepper fills all three, and
    // BuildEditor relies on that when it dereferences them unchecked.
    engine::UiButton* minus = nullptr;
    engine::UiButton* plus = nullptr;
    engine::UiLabel* value = nullptr;
};

// All parts are placed from centreX and y. For centreX 270 the buttons cover 65 to 175 and 365 to
// 475 and the value 185 to 355, which leaves gaps of 10 units.
Stepper AddStepper(engine::SceneObject& panel, const std::string& name, const std::string& caption,
                   float centreX, float y) {
    Stepper stepper;
    AddText(panel, name + "Caption", {centreX, y + 78.0f}, {400.0f, 50.0f}, caption, 36.0f);
    stepper.minus =
        &AddButton(panel, name + "Minus", {centreX - 150.0f, y}, {110.0f, 110.0f}, SIZE_BUTTON, "-", 72.0f);
    // Shows "0" until the label is given another text; BuildEditor passes it to EditorScene as
    // widthText or heightText.
    stepper.value = &AddText(panel, name + "Value", {centreX, y}, {170.0f, 100.0f}, "0", 72.0f);
    stepper.plus =
        &AddButton(panel, name + "Plus", {centreX + 150.0f, y}, {110.0f, 110.0f}, SIZE_BUTTON, "+", 72.0f);
    return stepper;
}

// The editor's name and the map it edits, white with a rim over the sky.
void AddCaptions(engine::SceneObject& top, const EditorSettings& settings) {
    // Anchored to the middle of the top edge, so the negative offsets count downwards and the
    // captions stay at the top whatever the canvas height.
    engine::UiLabel& title =
        engine::AddLabel(top, {"EditorTitle", {0.5f, 1.0f}, {0.0f, -70.0f}, {1000.0f, 80.0f}},
                         "OBSTACLE MAP EDITOR", {.fontSize = 48.0f, .color = glm::vec4(1.0f), .bold = true});
    title.outline = 4.0f;
    title.outlineColor = CAPTION_RIM;
    engine::SoftShadow(title);
    // The presence of a map decides the text; openedMapNumber is not looked at when openedMap is
    // empty.
    engine::UiLabel& source = engine::AddLabel(
        top, {"EditorSource", {0.5f, 1.0f}, {0.0f, -130.0f}, {1000.0f, 50.0f}},
        settings.openedMap ? "MAP " + std::to_string(settings.openedMapNumber) + " OF ObstacleMapDB"
                           : "NEW MAP",
        {.fontSize = 32.0f, .color = glm::vec4(1.0f), .bold = true});
    source.outline = 3.0f;
    source.outlineColor = CAPTION_RIM;
    engine::SoftShadow(source, 3.0f);
}

// The framed grid the tiles are drawn in; returns the tiles' parent.
engine::SceneObject& AddTileGrid(engine::SceneObject& panel) {
    // The extra 20 units show as a border 10 wide on every side of the tile area.
    engine::UiImage& frame = engine::AddImage(
        panel, {"GridFrame", BOTTOM_LEFT, GRID_FRAME_CENTRE, GRID_FRAME_SIZE + glm::vec2(20.0f)},
        {.color = FRAME, .cornerRadius = 18.0f, .catchesTouches = false});
    // The tiles' own area, without an image of its own: every image in it is a tile.
    engine::SceneObject& tileParent =
        engine::CreateUiObject(frame.Object(), "tileParent", CENTRE, {0.0f, 0.0f}, {0.0f, 0.0f});
    // The whole pool is created here, before EditorScene exists. The tiles get no position or size
    // of their own at this point, only a number in the name and rounded corners.
    for (int32_t i = 0; i < EditorScene::POOL_SIZE; ++i) {
        engine::SceneObject& tile = engine::CreateUiObject(tileParent, "EditorTile" + std::to_string(i));
        tile.AddComponent<engine::UiImage>().cornerRadius = 8.0f;
    }
    return tileParent;
}

// The developer level buttons with the level they set, above the banner's strip at the bottom.
void AddLevelButtons(engine::SceneObject& panel) {
    // Lives on the panel's object, and the click handlers below hold a reference to it, so it must
    // last as long as the two buttons can be pressed.
    TempLevelSet& levels = panel.AddComponent<TempLevelSet>();
    // The buttons reach down to 170 (215 less half of 90), which keeps the bottom 170 units of the
    // panel free.
    engine::UiButton& levelDown =
        AddButton(panel, "LevelDown", {300.0f, 215.0f}, {150.0f, 90.0f}, LEVEL_BUTTON, "-", 60.0f);
    engine::UiButton& levelUp =
        AddButton(panel, "LevelUp", {780.0f, 215.0f}, {150.0f, 90.0f}, LEVEL_BUTTON, "+", 60.0f);
    engine::UiLabel& levelText = AddText(panel, "LevelText", {540.0f, 215.0f}, {300.0f, 80.0f}, "", 44.0f);
    // The label starts empty, and LevelUI sits on the label's own object with a handle to it.
    levelText.Object().AddComponent<level::LevelUI>().levelText = engine::Handle<engine::UiLabel>(levelText);
    levelDown.AddOnClick(levels, [&levels] { levels.LevelDown(); });
    levelUp.AddOnClick(levels, [&levels] { levels.LevelUp(); });
}

void BuildEditor(engine::Scene& scene, const EditorSettings& settings) {
    // Built inactive and switched on at the end, so the editor gathers its tiles once everything is
    // in place.
    engine::SceneObject& root = scene.CreateObject("EditorScene");
    root.SetActive(false);
    // The preview has an object of its own outside the canvas. It is created before the editor,
    // which needs a handle to it.
    WallPreview& preview = scene.CreateObject("WallPreview").AddComponent<WallPreview>();

    engine::Canvas& canvas = engine::CreateCanvas(scene, "EditorCanvas");
    engine::SceneObject& top = canvas.Object();
    AddCaptions(top, settings);

    // Placed by its centre, so half of PANEL_TOP as the y makes it run from the bottom of the
    // canvas exactly up to PANEL_TOP.
    engine::UiImage& panelImage =
        engine::AddImage(top, {"EditorPanel", BOTTOM_LEFT, {540.0f, PANEL_TOP * 0.5f}, {1080.0f, PANEL_TOP}},
                         {.color = PANEL, .catchesTouches = false});
    panelImage.shadow.enabled = true;
    engine::SceneObject& panel = panelImage.Object();

    // The badge is a child of the panel but straddles its upper edge, from 1258 to 1342.
    engine::UiImage& verdictBadge =
        engine::AddImage(panel, {"VerdictBadge", BOTTOM_LEFT, {540.0f, PANEL_TOP + 10.0f}, {1000.0f, 84.0f}},
                         {.color = INK, .cornerRadius = 42.0f, .catchesTouches = false});
    engine::UiLabel& verdict =
        engine::AddLabel(verdictBadge.Object(), {"VerdictText", CENTRE, {0.0f, 0.0f}, {960.0f, 70.0f}}, "",
                         {.fontSize = 36.0f, .color = glm::vec4(1.0f), .bold = true});

    engine::SceneObject& tileParent = AddTileGrid(panel);

    // 270 and 810 are the middles of the left and right halves of the 1080-wide panel.
    const Stepper widthStepper = AddStepper(panel, "Width", "WIDTH", 270.0f, 540.0f);
    const Stepper heightStepper = AddStepper(panel, "Height", "HEIGHT", 810.0f, 540.0f);
    engine::UiButton& clear =
        AddButton(panel, "ClearButton", {275.0f, 390.0f}, {440.0f, 110.0f}, CLEAR_BUTTON, "CLEAR", 52.0f);
    engine::UiButton& save =
        AddButton(panel, "SaveButton", {805.0f, 390.0f}, {440.0f, 110.0f}, SAVE_BUTTON, "SAVE", 52.0f);
    // Names the output folder from the start; the same label then serves EditorScene as
    // statusText.
    engine::UiLabel& status = AddText(panel, "SaveStatus", {540.0f, 300.0f}, {1020.0f, 50.0f},
                                      "SAVES TO " + settings.outputFolder.string(), 28.0f, false);

    AddLevelButtons(panel);

    // Added while the root is still inactive. All the handles and settings below have to be in
    // place before the root is switched on.
    EditorScene& editor = root.AddComponent<EditorScene>();
    editor.tileParent = engine::Handle<engine::SceneObject>(tileParent);
    editor.outputFolder = settings.outputFolder;
    // The size without the border, matching the area inside the frame.
    editor.frameSize = GRID_FRAME_SIZE;
    editor.widthText = engine::Handle<engine::UiLabel>(*widthStepper.value);
    editor.heightText = engine::Handle<engine::UiLabel>(*heightStepper.value);
    editor.statusText = engine::Handle<engine::UiLabel>(status);
    editor.verdictText = engine::Handle<engine::UiLabel>(verdict);
    editor.verdictBadge = engine::Handle<engine::UiImage>(verdictBadge);
    editor.widthPlus = engine::Handle<engine::UiButton>(*widthStepper.plus);
    editor.widthMinus = engine::Handle<engine::UiButton>(*widthStepper.minus);
    editor.heightPlus = engine::Handle<engine::UiButton>(*heightStepper.plus);
    editor.heightMinus = engine::Handle<engine::UiButton>(*heightStepper.minus);
    editor.preview = engine::Handle<WallPreview>(preview);
    // The handlers capture the editor by reference and change one side by one tile for each click.
    widthStepper.plus->AddOnClick(editor, [&editor] { editor.ChangeWidth(1); });
    widthStepper.minus->AddOnClick(editor, [&editor] { editor.ChangeWidth(-1); });
    heightStepper.plus->AddOnClick(editor, [&editor] { editor.ChangeHeight(1); });
    heightStepper.minus->AddOnClick(editor, [&editor] { editor.ChangeHeight(-1); });
    clear.AddOnClick(editor, [&editor] { editor.OnClear(); });
    // The cast drops the result of OnSave on purpose, as a click handler has nobody to return it
    // to.
    save.AddOnClick(editor, [&editor] { (void)editor.OnSave(); });
    // Stays empty when the settings hold no map.
    editor.mapToOpen = settings.openedMap;
    root.SetActive(true);
}

}  // namespace

// Reads the table's text, parses it and then checks the number and the size. Each failure returns
// at once, and errors from reading or parsing are passed on with their own text.
engine::Result<track::ObstacleMapSheetData> MapToOpen(const std::filesystem::path& assetsFolder,
                                                      int32_t number) {
    auto text = track::ReadTableText(assetsFolder, track::OBSTACLE_MAP_DB);
    if (!text) return engine::Error{text.error()};
    auto sheet = track::ParseObstacleMapSheet(*text);
    if (!sheet) return engine::Error{sheet.error()};
    const auto rows = static_cast<int32_t>(sheet->dataArray.size());
    // Checked before the number is used as an index. An empty table refuses every number.
    if (number < 1 || number > rows) {
        return engine::Error{"--editor-load " + std::to_string(number) + ": ObstacleMapDB has maps 1 to " +
                             std::to_string(rows)};
    }
    // Maps count from 1 and the array from 0, so map 3 is element 2.
    const track::ObstacleMapSheetData& map = sheet->dataArray[static_cast<size_t>(number - 1)];
    // A map with exactly MAX_SIDE on a side still passes; one larger side is enough for a refusal.
    if (map.width > EditorScene::MAX_SIDE || map.height > EditorScene::MAX_SIDE) {
        return engine::Error{"--editor-load " + std::to_string(number) + ": the map is " +
                             std::to_string(map.width) + " x " + std::to_string(map.height) +
                             ", the editor draws up to " + std::to_string(EditorScene::MAX_SIDE) + " x " +
                             std::to_string(EditorScene::MAX_SIDE)};
    }
    // The reference points into the local sheet, so the map is copied into the result before the
    // sheet goes away.
    return map;
}

void RegisterEditorScene(engine::SceneManager& scenes, EditorSettings settings) {
    // The settings move into the builder and live as long as it does, not just for this call.
    // BuildEditor only reads them, so building again would start from the same values.
    scenes.Register(EDITOR_SCENE,
                    [settings = std::move(settings)](engine::Scene& scene) { BuildEditor(scene, settings); });
}

}  // namespace tools
