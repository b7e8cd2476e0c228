/*
 * Builds the game scene's level objects in code: the World object, then a canvas whose overlay
 * holds the swipe area, background, progress bar, money counter and start screen. AddLevelObjects
 * runs the builders in a fixed order, since creation order decides what is drawn on top and gets
 * touches first. The builders lay out images and labels, attach the component that drives them and
 * hand it engine::Handle references to the parts it works on. World and GameUI are wired the same
 * way, so the links between objects are set up here and not searched for by name.
 */
#include <string>

#include "core/game/game_manager.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_building.h"
#include "engine/canvas/ui_button.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/canvas/ui_object.h"
#include "engine/render/color.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/world/camera_view.h"
#include "level/game_ui.h"
#include "level/hud_parts.h"
#include "level/level_content.h"
#include "level/money_ui.h"
#include "level/progress_ui.h"
#include "level/swipe_area.h"
#include "level/world.h"
#include "track/track_looks.h"

namespace level {
namespace {

// Anchor points as fractions of the parent, with y counted upwards: offsets from the TOP anchors
// are negative to reach into the screen, those from BOTTOM are positive.
constexpr glm::vec2 TOP{0.5f, 1.0f};
constexpr glm::vec2 TOP_LEFT{0.0f, 1.0f};
constexpr glm::vec2 TOP_RIGHT{1.0f, 1.0f};
constexpr glm::vec2 BOTTOM{0.5f, 0.0f};
constexpr glm::vec2 CENTRE{0.5f, 0.5f};
const glm::vec4 kWhite{1.0f};
const glm::vec4 kGold = engine::Rgba(0xFFD447);
const glm::vec4 kInk = engine::Rgba(0x3B2E5A);
const glm::vec4 kHintEdge{0.23f, 0.12f, 0.4f, 0.6f};

const glm::vec4 HUD_BUTTON_BACK{0.16f, 0.08f, 0.3f, 0.5f};

// The jewel counter's left edge is 230 units right of the centre (1080 - 40 - 270 - 540); the
// caption keeps 20 clear of it.
constexpr float LEVEL_CAPTION_WIDTH = 2.0f * (230.0f - 20.0f);

// Makes a child that fills its parent and copies the parent's layer at that moment, so the
// parent's layer must be set before the call; a later change is not carried over.
engine::SceneObject& Group(engine::SceneObject& parent, const char* name) {
    engine::SceneObject& group = engine::CreateStretchedUiObject(parent, name);
    group.SetLayer(parent.Layer());
    return group;
}

// The level caption and the bar with the level's number at its start and the next at its end.
ProgressUI& BuildTop(engine::SceneObject& overlay) {
    // Its room ends short of the jewel counter on the right (and so of the buttons on the left):
    // long level numbers, up to six digits, shrink to fit it.
    engine::UiLabel& caption =
        engine::AddLabel(overlay, {"LevelCaption", TOP, {0.0f, -165.0f}, {LEVEL_CAPTION_WIDTH, 100.0f}},
                         "LEVEL 1", {.fontSize = 72.0f, .color = kWhite, .bold = true});
    // Lower limit for the shrinking: the text goes from 72 down to 30 at the smallest to fit the
    // 420 units of width.
    caption.minFontSize = 30.0f;
    // Over the sky, whatever its colour: the rim is what the white text is read against.
    caption.outline = 5.0f;
    caption.outlineColor = {0.2f, 0.1f, 0.35f, 0.7f};
    engine::SoftShadow(caption, 6.0f, 0.22f);
    // The "LEVEL 1" above is a placeholder; LevelUI writes the real text through this handle.
    caption.Object().AddComponent<LevelUI>().levelText = engine::Handle<engine::UiLabel>(caption);

    engine::SceneObject& bar =
        engine::CreateUiObject(overlay, "ProgressBar", TOP, {0.0f, -268.0f}, {640.0f, 46.0f});
    bar.SetLayer(overlay.Layer());
    engine::UiImage& track = engine::AddImage(
        bar, {"Track", CENTRE, {0.0f, 0.0f}, {640.0f, 46.0f}},
        {.color = glm::vec4(1.0f, 1.0f, 1.0f, 0.45f), .cornerRadius = 23.0f, .catchesTouches = false});
    track.shadow.enabled = true;
    track.shadow.offset = {0.0f, -4.0f};
    track.shadow.softness = 12.0f;
    track.shadow.color = {0.2f, 0.1f, 0.35f, 0.18f};
    // Inset by 6 units all round: (640 - 628) / 2 and (46 - 34) / 2. The corner radius drops by
    // the same 6, from 23 to 17, so the rim stays even around the ends.
    engine::UiImage& fill =
        engine::AddImage(bar, {"Fill", CENTRE, {0.0f, 0.0f}, {628.0f, 34.0f}},
                         {.color = kGold, .cornerRadius = 17.0f, .catchesTouches = false});
    fill.fillMethod = engine::FillMethod::Horizontal;
    // The stored level counts from 0, so a stored 4 gives badges 5 and 6. It is read once, while
    // the bar is built, and GameManager must exist by then.
    const int level = core::GameManager::Instance()->GetLevel() + 1;
    // Side 0 is the current level at the left end, side 1 the next one at the right. The centres
    // at ±330 lie 10 units beyond the ends of the 640-wide bar, so the 92-unit discs cover its
    // tips.
    for (int side = 0; side < 2; ++side) {
        engine::UiImage& badge = engine::AddImage(
            bar,
            {side == 0 ? "CurrentLevel" : "NextLevel",
             CENTRE,
             {side == 0 ? -330.0f : 330.0f, 0.0f},
             {92.0f, 92.0f}},
            {.color = side == 0 ? kGold : kWhite, .cornerRadius = 46.0f, .catchesTouches = false});
        badge.border = 6.0f;
        badge.borderColor = kWhite;
        badge.shadow.enabled = true;
        badge.shadow.offset = {0.0f, -5.0f};
        badge.shadow.softness = 14.0f;
        badge.shadow.color = {0.2f, 0.1f, 0.35f, 0.22f};
        engine::UiLabel& number =
            engine::AddLabel(badge.Object(), {"Number", CENTRE, {0.0f, 2.0f}, {80.0f, 70.0f}},
                             std::to_string(level + side), {.fontSize = 46.0f, .color = kInk, .bold = true});
        // Lets long level numbers shrink from 46 to fit the 80 units inside the disc.
        number.minFontSize = 18.0f;
    }
    auto& progress = bar.AddComponent<ProgressUI>();
    progress.duration = 0.3f;
    progress.sizeDelta = {0.12f, 0.25f};
    progress.indicator = engine::Handle<engine::UiImage>(fill);
    // Returned so that AddLevelObjects can hand the bar to World.
    return progress;
}

// The pivot {1.0, 0.5} pins the right edge 40 units from the screen's edge. LEVEL_CAPTION_WIDTH is
// worked out from that 40 and the width of 270, so changing either means changing the constant
// too.
void BuildMoney(engine::SceneObject& overlay) {
    engine::SceneObject& money =
        engine::CreateUiObject(overlay, "Money", TOP_RIGHT, {-40.0f, -165.0f}, {270.0f, 96.0f}, {1.0f, 0.5f});
    money.SetLayer(overlay.Layer());
    // Created before the icon and the amount so that it lies behind them.
    engine::UiImage& pill = engine::AddImage(
        money, {"Back", CENTRE, {0.0f, 0.0f}, {270.0f, 96.0f}},
        {.color = glm::vec4(0.16f, 0.08f, 0.3f, 0.3f), .cornerRadius = 48.0f, .catchesTouches = false});
    (void)pill;
    engine::UiImage& icon =
        engine::AddImage(money, {"Icon", {0.0f, 0.5f}, {52.0f, 0.0f}, {92.0f, 92.0f}},
                         {.color = engine::Rgba(0x4FE3FF), .sprite = "jewel", .catchesTouches = false});
    icon.iconOutline = 4.0f;
    icon.iconOutlineColor = {0.05f, 0.2f, 0.45f, 0.5f};
    // Right alignment keeps the last digit in place while a longer amount grows left towards the
    // icon.
    engine::UiLabel& amount = engine::AddLabel(
        money, {"Amount", {1.0f, 0.5f}, {-104.0f, 2.0f}, {170.0f, 80.0f}}, "0",
        {.fontSize = 58.0f, .color = kWhite, .bold = true, .alignment = engine::TextAlign::Right});
    amount.outline = 4.0f;
    amount.outlineColor = {0.16f, 0.08f, 0.3f, 0.7f};
    engine::SoftShadow(amount, 4.0f, 0.25f);
    auto& counter = money.AddComponent<MoneyUI>();
    counter.moneyText = engine::Handle<engine::UiLabel>(amount);
    counter.moneyIcon = engine::Handle<engine::UiImage>(icon);
}

// A round translucent button with a white icon.
engine::UiButton& RoundButton(engine::SceneObject& parent, const char* name, glm::vec2 position,
                              const char* icon, engine::UiImage** iconImage) {
    // A dark disc: a white one over a light sky left the white icon at barely 1.2:1.
    engine::UiImage& back =
        engine::AddImage(parent, {name, TOP_LEFT, position, {124.0f, 124.0f}},
                         {.color = HUD_BUTTON_BACK, .cornerRadius = 62.0f, .catchesTouches = true});
    // Ignores touches so that a press on the icon reaches the disc, which carries the UiButton.
    engine::UiImage& glyph = engine::AddImage(back.Object(), {"Icon", CENTRE, {0.0f, 0.0f}, {70.0f, 70.0f}},
                                              {.color = kWhite, .sprite = icon, .catchesTouches = false});
    // Optional output: the sound button asks for its icon because GameUI keeps a handle to it,
    // while the skin button passes null.
    if (iconImage != nullptr) *iconImage = &glyph;
    return back.Object().AddComponent<engine::UiButton>();
}

// The start screen: buttons, the hint and the swipe tutorial, all white so they fade out cleanly.
void BuildStartScreen(engine::SceneObject& overlay, GameUI& gameUI) {
    engine::SceneObject& start = Group(overlay, "StartScreen");
    // The click handlers capture this handle by value and resolve it on each click, so a click
    // after GameUI is gone does nothing.
    const engine::Handle<GameUI> ui(gameUI);

    engine::UiImage* soundIcon = nullptr;
    RoundButton(start, "SoundButton", {100.0f, -165.0f}, "sound_on", &soundIcon).AddOnClick(gameUI, [ui] {
        if (GameUI* alive = ui.Get()) alive->OnMuteEvent();
    });
    // Has to follow the RoundButton call above, which fills `soundIcon`; before it the pointer is
    // null.
    gameUI.soundToggleImage = engine::Handle<engine::UiImage>(*soundIcon);
    // Sits 150 units below the sound button, which leaves a gap of 26 between the two 124-unit
    // discs.
    RoundButton(start, "SkinButton", {100.0f, -315.0f}, "star", nullptr).AddOnClick(gameUI, [ui] {
        if (GameUI* alive = ui.Get()) alive->OnEventOpenSkinUI();
    });

    engine::SceneObject& tutorial =
        engine::CreateUiObject(start, "Tutorial", BOTTOM, {0.0f, 560.0f}, {420.0f, 360.0f});
    tutorial.SetLayer(overlay.Layer());
    engine::UiImage& bird =
        engine::AddImage(tutorial, {"Bird", CENTRE, {-70.0f, -20.0f}, {150.0f, 150.0f}},
                         {.color = glm::vec4(1.0f), .cornerRadius = 48.0f, .catchesTouches = false});
    bird.shadow.enabled = true;
    bird.shadow.color = kHintEdge;
    // The eyes are children of the bird, so they move and squash with it.
    for (float x : {-28.0f, 28.0f}) {
        engine::AddImage(bird.Object(), {"Eye", CENTRE, {x, 18.0f}, {22.0f, 30.0f}},
                         {.color = kInk, .cornerRadius = 11.0f, .catchesTouches = false});
    }
    // An empty parent for the ring and the tip: TutorialUI gets this one object, and moving it
    // carries both images along.
    engine::SceneObject& point =
        engine::CreateUiObject(tutorial, "Point", CENTRE, {120.0f, 0.0f}, {110.0f, 110.0f});
    point.SetLayer(overlay.Layer());
    // Violet edges keep the white hint readable over the pale tiles.
    engine::UiImage& halo = engine::AddImage(
        point, {"Halo", CENTRE, {0.0f, 0.0f}, {110.0f, 110.0f}},
        {.color = glm::vec4(1.0f, 1.0f, 1.0f, 0.8f), .sprite = "ring", .catchesTouches = false});
    halo.iconOutline = 5.0f;
    halo.iconOutlineColor = kHintEdge;
    engine::UiImage& tip =
        engine::AddImage(point, {"Tip", CENTRE, {0.0f, 0.0f}, {58.0f, 58.0f}},
                         {.color = kWhite, .cornerRadius = 29.0f, .catchesTouches = false});
    tip.border = 5.0f;
    tip.borderColor = kHintEdge;
    // The arrows hang on the tutorial and not on the point, so they stay put at its x of 120 while
    // it slides between them. One sprite serves both, turned 90 degrees either way to face
    // opposite directions.
    for (float y : {150.0f, -150.0f}) {
        engine::UiImage& arrow =
            engine::AddImage(tutorial, {"Arrow", CENTRE, {120.0f, y}, {64.0f, 64.0f}},
                             {.color = kWhite, .sprite = "arrow", .catchesTouches = false});
        arrow.iconOutline = 6.0f;
        arrow.iconOutlineColor = kHintEdge;
        arrow.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, y > 0.0f ? 90.0f : -90.0f});
    }
    auto& tutorialUi = tutorial.AddComponent<TutorialUI>();
    tutorialUi.bird = bird.Object().GetHandle();
    tutorialUi.point = point.GetHandle();

    engine::UiLabel& hint =
        engine::AddLabel(start, {"Hint", BOTTOM, {0.0f, 330.0f}, {900.0f, 90.0f}}, "SWIPE UP AND DOWN TO FIT",
                         {.fontSize = 58.0f, .color = kWhite, .bold = true});
    hint.outline = 4.0f;
    hint.outlineColor = {0.2f, 0.1f, 0.35f, 0.7f};
    engine::SoftShadow(hint, 5.0f, 0.25f);
    // Goes on the group's root after the buttons, tutorial and hint have been placed under it. The
    // caption, bar and money counter hang on the overlay instead, outside this group.
    start.AddComponent<HideOnStart>();
}

}  // namespace

void AddLevelObjects(engine::Scene& scene) {
    engine::SceneObject& worldObject = scene.CreateObject(WORLD_OBJECT_NAME);
    auto& world = worldObject.AddComponent<World>();
    world.groundMaterial = track::GroundMaterial();
    world.obstacleMaterial = track::ObstacleMaterial();

    engine::Canvas& canvas = engine::CreateCanvas(scene, GAME_CANVAS_NAME, 0);
    engine::SceneObject& overlay = engine::CreateStretchedUiObject(canvas.Object(), "GameUI");
    // Must come before the builders below: they copy the overlay's layer into the objects they
    // create.
    overlay.SetLayer(MoneyUI::UI_LAYER);
    canvas.Object().SetLayer(MoneyUI::UI_LAYER);

    // The swipe area comes first, so every button drawn after it keeps its own touches.
    level::SwipeArea& swipe = level::CreateSwipeArea(overlay);
    swipe.Object().SetLayer(overlay.Layer());

    engine::SceneObject& background = Group(overlay, "Background");
    // Serves as a holder for the tint colour. It starts with alpha 0, meaning no tint, and its 10
    // by 10 size has no visible effect because the object is switched off.
    engine::UiImage& failPanel =
        engine::AddImage(background, {"FailPanel", CENTRE, {0.0f, 0.0f}, {10.0f, 10.0f}},
                         {.color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f), .catchesTouches = false});
    // The panel tints the gradient behind the track (BackgroundUI lays it in); drawn over the
    // track it would wash out the runner, so it stays off screen.
    failPanel.Object().SetActive(false);
    // `gradient` is left unset here, so BackgroundUI works on the main camera's background.
    auto& backgroundUi = background.AddComponent<BackgroundUI>();
    backgroundUi.failPanel = engine::Handle<engine::UiImage>(failPanel);

    ProgressUI& progress = BuildTop(overlay);
    world.progressBar = engine::Handle<ProgressUI>(progress);
    BuildMoney(overlay);

    // Created before the start screen, whose buttons call into it and which fills its
    // `soundToggleImage`.
    auto& gameUi = overlay.AddComponent<GameUI>();
    gameUi.world = engine::Handle<World>(world);
    // The result of GetComponent is dereferenced at once, so CreateSwipeArea has to put a UiImage
    // on the object it returns.
    gameUi.inputArea = engine::Handle<engine::UiImage>(*swipe.Object().GetComponent<engine::UiImage>());
    // Built last, so the start screen lies above the swipe area and its buttons receive their
    // touches first.
    BuildStartScreen(overlay, gameUi);
}

}  // namespace level
