/*
 * Assembles a fixed runner scene and hands it over as an ordered list of render passes. The
 * constructor makes the meshes, materials and lighting once and warms up the trail particles.
 * Build then refills the draw lists and canvases for one output size, and Frame wraps them into
 * passes. Build has to run before Frame with the same `popup` value, because Frame just points at
 * what Build left behind. World geometry has its tile tops at y = 0 and the run along +Z; canvas
 * code works on a sheet 1080 units wide with y pointing up.
 */
#include "preview_scene.h"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/random.h"
#include "engine/render/color.h"
#include "engine/render/mesh_builder.h"

using namespace engine;

namespace {

constexpr float TILE_SIZE = 4.0f;
// Taken off each tile's side, so a 4.0 tile is drawn 3.84 wide and a 0.16 seam shows between
// neighbours while their centres stay 4.0 apart.
constexpr float TILE_GAP = 0.16f;
constexpr float BLOCK = 0.5f;

// Scale applies first, then rotation, then translation, so `scale` stretches a mesh along its own
// axes and `position` is affected by neither.
glm::mat4 Trs(glm::vec3 position, glm::quat rotation = glm::quat(1, 0, 0, 0),
              glm::vec3 scale = glm::vec3(1.0f)) {
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
           glm::scale(glm::mat4(1.0f), scale);
}

std::shared_ptr<Material> Lit(const char* name, const char* hex) {
    auto material = std::make_shared<Material>(ShaderKind::Lit, name);
    material->SetColor("_Color", ColorFromHex(hex));
    return material;
}

}  // namespace

// `atlas` and `text` are declared ahead of the canvases in the class, so they are initialised
// first and both canvases share the same pair. Moving those declarations below the canvases would
// pass them empty pointers.
PreviewScene::PreviewScene(std::shared_ptr<TextRasterizer> rasterizer)
    : atlas(std::make_shared<SpriteAtlas>()),
      text(std::make_shared<TextCache>(std::move(rasterizer))),
      canvas(atlas, text),
      popupCanvas(atlas, text) {
    box_ = mesh_builder::Make(mesh_builder::Box(), "box");
    roundedBox_ = mesh_builder::Make(mesh_builder::RoundedBox(glm::vec3(1.0f), 0.12f, 1), "rounded_box");
    tile_ = mesh_builder::Make(mesh_builder::RoundedBox(glm::vec3(1.0f, 1.0f, 1.0f), 0.04f, 2), "tile");
    sphere_ = mesh_builder::Make(mesh_builder::Sphere(0.5f, 28, 14), "sphere");
    capsule_ = mesh_builder::Make(mesh_builder::Capsule(0.5f, 2.0f, 28, 7), "capsule");
    gem_ = mesh_builder::Make(mesh_builder::Gem(0.5f, 0.8f, 8), "gem");
    quad_ = mesh_builder::Make(mesh_builder::Quad(), "quad");

    sky = std::make_shared<Material>(ShaderKind::Gradient, "sky");
    sky->SetColor("_TopColor", ColorFromHex("#6FC3F7"));
    sky->SetColor("_BottomColor", ColorFromHex("#FFD6E8"));
    tileLight = Lit("tile_light", "#FFFFFF");
    tileDark = Lit("tile_dark", "#ECE6FF");
    // The list copies the shared pointers, not the materials, so these settings land on both tile
    // shades.
    for (const auto& tile : {tileLight, tileDark}) {
        tile->SetFloat("_Rim", 0.08f);
        tile->SetColor("_SideColor", ColorFromHex("#C4B5F5"));
    }
    shadow = std::make_shared<Material>(ShaderKind::Unlit, "blob_shadow");
    shadow->SetTexture(atlas->SoftDotTexture());
    shadow->SetColor("_Color", glm::vec4(0.32f, 0.22f, 0.55f, 0.3f));
    shadow->blend = BlendMode::Alpha;
    shadow->doubleSided = true;
    // White on purpose: AddWall passes each wall's colour with the mesh, which lets differently
    // coloured walls share this one material.
    blocks = Lit("wall_blocks", "#FFFFFF");
    blocks->SetFloat("_Rim", 0.25f);
    jewel = Lit("jewel", "#3EE0F0");
    jewel->SetFloat("_Flat", 1.0f);
    jewel->SetFloat("_Gloss", 0.9f);
    jewel->SetFloat("_Reflect", 0.25f);
    jewel->SetFloat("_Rim", 0.6f);
    jewel->SetColor("_EmissionColor", glm::vec4(0.08f, 0.08f, 0.1f, 1.0f));
    body = Lit("character_body", "#FFC83D");
    body->SetFloat("_Gloss", 0.35f);
    body->SetFloat("_Rim", 0.45f);
    eye = Lit("character_eye", "#2B2D42");
    eye->SetFloat("_Gloss", 1.0f);
    cheek = Lit("character_cheek", "#FF8FA3");
    beam = std::make_shared<Material>(ShaderKind::Unlit, "beam");
    beam->SetColor("_Color", glm::vec4(1.0f, 1.0f, 1.0f, 0.35f));
    beam->blend = BlendMode::Alpha;
    beam->doubleSided = true;
    trail = std::make_shared<Material>(ShaderKind::Particle, "trail");
    trail->SetTexture(atlas->SoftDotTexture());
    trail->blend = BlendMode::Alpha;

    lighting.sun.direction = glm::vec3(-0.45f, -1.0f, 0.55f);
    lighting.sun.color = ColorFromHex("#FFF4E6");
    lighting.sun.intensity = 0.62f;
    lighting.skyColor = ColorFromHex("#DCE9FF");
    lighting.groundColor = ColorFromHex("#B8A8D8");
    // From the camera position Build sets, the first wall is about 24 units away, short of the
    // fog, and the second about 43, inside it. The far end of the track is about 65 away, still
    // before fogEnd.
    lighting.fogStart = 30.0f;
    lighting.fogEnd = 95.0f;

    ParticleSettings settings;
    settings.emissionRate = 40.0f;
    settings.lifetime = {0.5f, 0.8f};
    settings.startSpeed = {0.3f, 0.8f};
    settings.startSize = {0.25f, 0.4f};
    settings.coneAngle = 40.0f;
    settings.radius = 0.25f;
    settings.startColor = glm::vec4(1.0f, 1.0f, 1.0f, 0.9f);
    settings.startColorAlt = ColorFromHex("#FFF0B3");
    settings.sizeOverLife = Curve{{0.0f, 1.0f}, {1.0f, 0.2f}};
    // Particles keep their colour while alpha falls from 1 to 0 over their life, so they fade out
    // instead of vanishing at full strength.
    settings.colorOverLife =
        ColorGradient{{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
    trailParticles = ParticleSystem(settings);
    // Seeded before any particle is emitted, so values drawn from Random during the warm-up repeat
    // from one construction to the next.
    Random::Seed(11);
    // The -90 degree turn about X carries the emitter's +Z axis to world +Y. The position lies 0.4
    // behind the runner, which Build puts at z = 7; move both together.
    trailParticles.SetEmitterTransform(
        Trs({0.0f, 0.3f, 6.6f}, glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0))));
    trailParticles.Play();
    // Runs 50 steps of 0.02 s, one second in total. That exceeds the longest lifetime of 0.8 s, so
    // the trail is already fully populated. Build doesn't advance the system, so repeated builds
    // show the same moment.
    for (int i = 0; i < 50; ++i) trailParticles.Simulate(0.02f);
}

void PreviewScene::AddTrack() {
    // A straight run ahead, a corner to the right and the next run; tiles alternate two shades.
    int index = 0;
    auto addTile = [&](glm::vec3 center) {
        // `index` runs on through both loops, so the shades keep alternating around the corner:
        // the corner tile has index 14 and is light, the next has 15 and is dark.
        const auto& material = (index++ % 2 == 0) ? tileLight : tileDark;
        const float size = TILE_SIZE - TILE_GAP;
        // Lowering the centre by 0.3, half the 0.6 thickness, puts the tile's top at y = 0, the
        // ground level that walls, shadows and the character are placed on.
        world.AddMesh(tile_, material,
                      Trs(center - glm::vec3(0, 0.3f, 0), glm::quat(1, 0, 0, 0), {size, 0.6f, size}));
    };
    // Tile centres run from z = -2 (i = -1, partly behind the runner's start) to z = 54 (i = 13),
    // which is the corner tile.
    for (int i = -1; i < 14; ++i) addTile({0.0f, 0.0f, i * TILE_SIZE + TILE_SIZE * 0.5f});
    // Starts at 1 because the first loop already laid the corner tile at x = 0; starting at 0
    // would stack two tiles there.
    for (int i = 1; i < 8; ++i) addTile({i * TILE_SIZE, 0.0f, 13 * TILE_SIZE + TILE_SIZE * 0.5f});
}

// Builds one wall across the track at depth `z`, block by block, and adds to `wallBlocks` for each
// block placed. The alpha of `color` is ignored; blocks are always passed as opaque.
void PreviewScene::AddWall(float z, glm::vec4 color) {
    // 4.0 / 0.5 gives 8 columns. The cast drops any fraction, so BLOCK has to divide TILE_SIZE
    // evenly for the wall to span the whole track.
    const int columns = static_cast<int>(TILE_SIZE / BLOCK) - 0;
    const int rows = 8;
    // The opening is the shape the runner must take: tall and thin here.
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Leaves out columns 3 and 4 in the lower five rows: a gap from x = -0.5 to 0.5, 2.5
            // high. Of 64 cells 10 are skipped, so each wall adds 54 blocks.
            if (column >= 3 && column <= 4 && row < 5) continue;
            const glm::vec3 center(-TILE_SIZE * 0.5f + (column + 0.5f) * BLOCK, (row + 0.5f) * BLOCK, z);
            // A repeatable brightness pattern in place of random values: the remainder 0 to 3 maps
            // to 0.9 to 1.0. Row 1, column 2 gives 13 % 4 = 1, so about 0.933.
            const float shade = 0.9f + 0.1f * static_cast<float>((row * 7 + column * 3) % 4) / 3.0f;
            world.AddMesh(roundedBox_, blocks, Trs(center, glm::quat(1, 0, 0, 0), glm::vec3(BLOCK * 0.94f)),
                          glm::vec4(glm::vec3(color) * shade, 1.0f));
            ++wallBlocks;
        }
    }
    AddBlobShadow({0.0f, 0.0f, z - 0.1f}, {TILE_SIZE + 0.6f, 1.4f});
}

void PreviewScene::AddBlobShadow(glm::vec3 position, glm::vec2 size) {
    // A quarter turn about X lays the quad flat, so `size.x` runs across the track and `size.y`
    // along it. The 0.01 lift below keeps it from flickering against the tile tops at the same
    // height.
    const glm::quat flat = glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0));
    world.AddMesh(quad_, shadow,
                  Trs(position + glm::vec3(0, 0.01f, 0), flat, glm::vec3(size.x, size.y, 1.0f)));
}

// `root` places the character by the ground point between its feet, and the parts are offset
// upwards from there. Eyes and cheeks sit at negative z, so an unrotated character faces -Z.
// `list` lets the same model go into the world or onto the popup.
void PreviewScene::AddCharacter(DrawList& list, const glm::mat4& root) {
    list.AddMesh(capsule_, body, root * Trs({0, 0.6f, 0}, glm::quat(1, 0, 0, 0), {0.62f, 0.6f, 0.62f}));
    // `side` mirrors each pair of parts through its x offset, and for the arms also through the
    // tilt about Z, so both lean symmetrically.
    for (float side : {-1.0f, 1.0f}) {
        list.AddMesh(sphere_, eye,
                     root * Trs({side * 0.12f, 0.86f, -0.27f}, glm::quat(1, 0, 0, 0), {0.1f, 0.13f, 0.06f}));
        list.AddMesh(sphere_, cheek,
                     root * Trs({side * 0.2f, 0.72f, -0.24f}, glm::quat(1, 0, 0, 0), {0.1f, 0.06f, 0.04f}));
        list.AddMesh(capsule_, body,
                     root * Trs({side * 0.33f, 0.5f, 0}, glm::angleAxis(side * 0.5f, glm::vec3(0, 0, 1)),
                                {0.13f, 0.18f, 0.13f}));
        list.AddMesh(capsule_, body,
                     root * Trs({side * 0.13f, 0.1f, 0}, glm::quat(1, 0, 0, 0), {0.16f, 0.14f, 0.16f}));
    }
}

void PreviewScene::Build(glm::ivec2 size, bool popup) {
    // Emptying the lists and counters first makes Build repeatable; otherwise a second call would
    // pile meshes on top of the first set. After a build `wallBlocks` is 108, 54 for each of the
    // two walls.
    world.Clear();
    overlay.Clear();
    wallBlocks = 0;
    jewelPositions.clear();
    camera.position = {0.0f, 7.5f, -4.5f};
    camera.fieldOfView = 55.0f;
    camera.farClip = 200.0f;
    camera.LookAt({0.0f, 0.0f, 14.0f});

    AddTrack();
    AddWall(18.0f, ColorFromHex("#FF6B8B"));
    AddWall(38.0f, ColorFromHex("#4DA3FF"));
    const glm::vec3 runner(0.0f, 0.0f, 7.0f);
    // The half turn about Y points the face along +Z, down the track, so the camera behind sees
    // the runner's back.
    AddCharacter(world,
                 Trs(runner, glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)) * glm::quat(1, 0, 0, 0),
                     glm::vec3(1.0f)));
    for (int i = 0; i < 3; ++i) {
        // Gives a diagonal across the track: (-1.2, 1, 11.5), (0, 1, 13.1) and (1.2, 1, 14.7).
        const glm::vec3 position(i == 1 ? 0.0f : (i == 0 ? -1.2f : 1.2f), 1.0f, 11.5f + i * 1.6f);
        jewelPositions.push_back(position);
        world.AddMesh(gem_, jewel,
                      Trs(position, glm::angleAxis(0.5f + i * 0.7f, glm::vec3(0, 1, 0)), glm::vec3(0.9f)));
    }
    AddBlobShadow(runner, {1.3f, 1.1f});
    for (const glm::vec3& position : jewelPositions)
        AddBlobShadow({position.x, 0.0f, position.z}, {0.8f, 0.8f});
    // Centred 5.5 ahead of the runner and 11 long, so it reaches from the runner at z = 7 to the
    // first wall at z = 18. Moving either means changing both numbers.
    world.AddMesh(box_, beam,
                  Trs(runner + glm::vec3(0, 0.05f, 5.5f), glm::quat(1, 0, 0, 0), {0.5f, 0.04f, 11.0f}));
    world.AddParticles(trailParticles, trail);

    // Width is fixed at 1080 units and height follows the aspect ratio: 540 x 960 pixels gives a
    // 1080 x 1920 canvas at 0.5 pixels per unit. `size.x` is a divisor and must not be zero.
    const glm::vec2 canvasSize(1080.0f, 1080.0f * size.y / size.x);
    const float pixelsPerUnit = size.x / canvasSize.x;
    canvas.Begin(canvasSize, pixelsPerUnit);
    popupCanvas.Begin(canvasSize, pixelsPerUnit);
    if (popup) {
        DrawPopup(canvasSize);
        // Repeats DrawPopup's layout: 40 + 600 is the panel's top edge, -400 the cell's centre,
        // and -170 puts the feet 30 units above the cell's lower edge. Change these along with the
        // panel or cell. The scale of 230 turns model units into canvas units.
        AddCharacter(overlay,
                     Trs({canvasSize.x * 0.5f, canvasSize.y * 0.5f + 40.0f + 600.0f - 400.0f - 170.0f, 0.0f},
                         glm::angleAxis(0.45f, glm::vec3(0, 1, 0)), glm::vec3(230.0f)));
    } else {
        DrawHud(canvasSize);
    }
}

void PreviewScene::DrawHud(glm::vec2 size) {
    const glm::vec4 white(1.0f);
    const glm::vec4 ink = ColorFromHex("#3A3556");
    // Items at the top are measured down from `size.y`, those at the bottom use fixed heights, so
    // a taller canvas only widens the space between them.
    const float top = size.y - 150.0f;
    // Level progress: two level badges joined by a bar.
    canvas.DrawShadow(CanvasRect::FromCenterSize({size.x * 0.5f, top - 6}, {560, 34}), 17, 14,
                      glm::vec4(0.2f, 0.1f, 0.35f, 0.18f));
    canvas.DrawRoundedRect(CanvasRect::FromCenterSize({size.x * 0.5f, top}, {560, 34}), 17,
                           glm::vec4(1, 1, 1, 0.55f));
    canvas.DrawSprite(CanvasRect::FromCenterSize({size.x * 0.5f, top}, {548, 24}), Sprite::RoundedRect(12),
                      ColorFromHex("#FF6B8B"), ImageFill{FillMethod::Horizontal, 0.62f});
    for (int i = 0; i < 2; ++i) {
        const glm::vec2 c(size.x * 0.5f + (i == 0 ? -330.0f : 330.0f), top);
        canvas.DrawShadow(CanvasRect::FromCenterSize(c - glm::vec2(0, 6), {96, 96}), 48, 12,
                          glm::vec4(0.2f, 0.1f, 0.35f, 0.22f));
        canvas.DrawSprite(CanvasRect::FromCenterSize(c, {96, 96}), Sprite::Circle(),
                          i == 0 ? ColorFromHex("#FF6B8B") : white, {}, white);
        TextStyle badge;
        badge.weight = FontWeight::Bold;
        badge.size = 44;
        badge.color = i == 0 ? white : ink;
        canvas.DrawText(i == 0 ? "12" : "13", CanvasRect::FromCenterSize(c, {96, 96}), badge);
    }
    // Jewel counter.
    const CanvasRect counter = CanvasRect::FromCenterSize({size.x - 170.0f, size.y - 70.0f}, {260, 80});
    canvas.DrawRoundedRect(counter, 40, glm::vec4(0.23f, 0.2f, 0.35f, 0.28f));
    canvas.DrawIcon(CanvasRect::FromCenterSize({counter.min.x + 42, counter.Center().y}, {64, 64}), "jewel",
                    ColorFromHex("#3EE0F0"), 3, white);
    TextStyle money;
    money.weight = FontWeight::Bold;
    money.size = 46;
    money.align = TextAlign::Left;
    money.outline = 0.0f;
    money.shadowOffset = {0, -3};
    money.shadowColor = glm::vec4(0.2f, 0.1f, 0.35f, 0.35f);
    canvas.DrawText("1,250", CanvasRect{{counter.min.x + 86, counter.min.y}, counter.max}, money);
    // Sound and settings buttons.
    for (int i = 0; i < 2; ++i) {
        const glm::vec2 c(90.0f + i * 120.0f, size.y - 70.0f);
        canvas.DrawCircle(c, 44, glm::vec4(0.23f, 0.2f, 0.35f, 0.28f));
        canvas.DrawIcon(CanvasRect::FromCenterSize(c, {48, 48}), i == 0 ? "sound_on" : "gear", white);
    }
    // Start hint at the bottom.
    TextStyle title;
    title.weight = FontWeight::Bold;
    title.size = 64;
    title.outline = 5;
    title.outlineColor = ColorFromHex("#3A3556");
    title.color = white;
    canvas.DrawText("SWIPE TO SHAPE", CanvasRect::FromCenterSize({size.x * 0.5f, 430}, {1000, 100}), title);
    const CanvasRect button = CanvasRect::FromCenterSize({size.x * 0.5f, 250}, {560, 150});
    canvas.DrawShadow(CanvasRect{button.min - glm::vec2(0, 12), button.max - glm::vec2(0, 12)}, 75, 22,
                      glm::vec4(0.25f, 0.1f, 0.35f, 0.3f));
    // Drawn before the button face and 10 units lower, so just a darker strip shows beneath it as
    // the button's thickness.
    canvas.DrawRoundedRect(CanvasRect{button.min - glm::vec2(0, 10), button.max - glm::vec2(0, 10)}, 75,
                           ColorFromHex("#2FB36B"));
    canvas.DrawRoundedRect(button, 75, ColorFromHex("#46D982"), 6, glm::vec4(1, 1, 1, 0.9f));
    canvas.DrawIcon(CanvasRect::FromCenterSize({button.min.x + 100, button.Center().y}, {70, 70}), "play",
                    white);
    TextStyle label;
    label.weight = FontWeight::Bold;
    label.size = 60;
    label.shadowOffset = {0, -4};
    label.shadowColor = glm::vec4(0.05f, 0.35f, 0.15f, 0.5f);
    canvas.DrawText("PLAY", CanvasRect{{button.min.x + 150, button.min.y}, {button.max.x - 40, button.max.y}},
                    label);
    // Hearts and stars row.
    const char* icons[] = {"heart", "star", "check", "cross", "question"};
    // Paired with `icons` by index; both arrays and the loop bound of 5 have to change together.
    const glm::vec4 colors[] = {ColorFromHex("#FF5C7A"), ColorFromHex("#FFC83D"), ColorFromHex("#46D982"),
                                ColorFromHex("#FF6B6B"), ColorFromHex("#4DA3FF")};
    for (int i = 0; i < 5; ++i) {
        const glm::vec2 c(size.x * 0.5f + (i - 2) * 120.0f, 560.0f);
        canvas.DrawCircle(c, 46, white);
        canvas.DrawIcon(CanvasRect::FromCenterSize(c, {52, 52}), icons[i], colors[i]);
    }
}

void PreviewScene::DrawPopup(glm::vec2 size) {
    const glm::vec4 white(1.0f);
    const glm::vec4 ink = ColorFromHex("#3A3556");
    // Draws on the blurred scene, so it depends on Frame placing the blur pass ahead of this
    // canvas.
    canvas.DrawBackdrop(CanvasRect{{0, 0}, size}, glm::vec4(0.82f, 0.8f, 0.9f, 1.0f));
    canvas.DrawRect(CanvasRect{{0, 0}, size}, glm::vec4(0.16f, 0.1f, 0.3f, 0.35f));
    const CanvasRect panel = CanvasRect::FromCenterSize(size * 0.5f + glm::vec2(0, 40), {880, 1200});
    canvas.DrawShadow(CanvasRect{panel.min - glm::vec2(0, 20), panel.max - glm::vec2(0, 20)}, 64, 40,
                      glm::vec4(0.1f, 0.05f, 0.2f, 0.4f));
    canvas.DrawRoundedRect(panel, 64, white);
    const CanvasRect header{{panel.min.x, panel.max.y - 170}, panel.max};
    canvas.DrawRoundedRect(header, 64, ColorFromHex("#FF6B8B"));
    // Squares off the header's lower corners: this strip is 64 high, the same as the corner
    // radius, so the header meets the white panel in a straight edge while its top corners stay
    // round.
    canvas.DrawRect(CanvasRect{{panel.min.x, header.min.y}, {panel.max.x, header.min.y + 64}},
                    ColorFromHex("#FF6B8B"));
    TextStyle title;
    title.weight = FontWeight::Bold;
    title.size = 72;
    title.shadowOffset = {0, -5};
    title.shadowColor = glm::vec4(0.5f, 0.1f, 0.2f, 0.45f);
    canvas.DrawText("NEW SKIN!", header, title);
    // The cell the live character stands in.
    const CanvasRect cell = CanvasRect::FromCenterSize({size.x * 0.5f, panel.max.y - 400}, {400, 400});
    canvas.DrawRoundedRect(cell, 48, ColorFromHex("#F1ECFF"), 6, ColorFromHex("#D9CEFF"));
    canvas.DrawIcon(CanvasRect::FromCenterSize({cell.max.x - 40, cell.max.y - 40}, {56, 56}), "star",
                    ColorFromHex("#FFC83D"), 4, white);
    // Countdown ring.
    const glm::vec2 ring(size.x * 0.5f, panel.min.y + 370);
    canvas.DrawRing(ring, 70, 16, ColorFromHex("#ECE6FF"));
    // Lies over the pale full ring with the same radius and thickness, so 70 percent appears
    // coloured and the rest shows the ring beneath.
    canvas.DrawRing(ring, 70, 16, ColorFromHex("#FF6B8B"), ImageFill{FillMethod::Radial360, 0.7f});
    TextStyle count;
    count.weight = FontWeight::Bold;
    count.size = 64;
    count.color = ink;
    canvas.DrawText("6", CanvasRect::FromCenterSize(ring, {140, 140}), count);
    const CanvasRect button = CanvasRect::FromCenterSize({size.x * 0.5f, panel.min.y + 160}, {600, 140});
    canvas.DrawRoundedRect(CanvasRect{button.min - glm::vec2(0, 10), button.max - glm::vec2(0, 10)}, 70,
                           ColorFromHex("#2FB36B"));
    canvas.DrawRoundedRect(button, 70, ColorFromHex("#46D982"));
    canvas.DrawIcon(CanvasRect::FromCenterSize({button.min.x + 90, button.Center().y}, {64, 64}), "play",
                    white);
    TextStyle label;
    label.weight = FontWeight::Bold;
    label.size = 52;
    canvas.DrawText("GET IT  +",
                    CanvasRect{{button.min.x + 130, button.min.y}, {button.max.x - 120, button.max.y}},
                    label);
    canvas.DrawIcon(CanvasRect::FromCenterSize({button.max.x - 110, button.Center().y}, {60, 60}), "jewel",
                    ColorFromHex("#3EE0F0"), 3, white);
    TextStyle small;
    small.size = 40;
    small.color = glm::vec4(ink.r, ink.g, ink.b, 0.55f);
    // Sits below the panel. From this box's lower edge to the panel's top the popup takes up the
    // canvas middle -690 to +640, so it fits completely only on canvases at least 1380 units high.
    canvas.DrawText("No, Thanks", CanvasRect::FromCenterSize({size.x * 0.5f, panel.min.y - 90}, {600, 80}),
                    small);
    // A line long enough to wrap.
    TextStyle wrapped;
    wrapped.size = 38;
    wrapped.wrap = true;
    wrapped.color = ink;
    // Goes on the second canvas, which Frame draws after the live character, so this text stays in
    // front of the model.
    popupCanvas.DrawText("Watch a short video to unlock this skin right away",
                         CanvasRect::FromCenterSize({size.x * 0.5f, panel.min.y + 530}, {720, 110}), wrapped);
}

// The passes hold pointers to this scene's lists and canvases, so the scene must outlive the
// returned frame, and a later Build changes what that frame shows.
FrameDescription PreviewScene::Frame(bool popup) const {
    FrameDescription frame;
    WorldPass pass;
    pass.camera = camera;
    pass.draws = &world;
    pass.background = sky;
    pass.lighting = lighting;
    frame.passes.push_back(pass);
    if (popup) {
        // Order matters here: the blur needs the finished world, the canvas draws the panel over
        // it, the model then stands on the panel, and the second canvas goes last.
        frame.passes.push_back(BackdropBlurPass{});
        frame.passes.push_back(CanvasPass{&canvas});
        CanvasModelPass models;
        models.draws = &overlay;
        models.canvasSize = canvas.Size();
        models.lighting = lighting;
        // Changes the pass's own copy of the lighting, so the popup character gets its own sun
        // direction while the world pass keeps the scene's.
        models.lighting.sun.direction = glm::vec3(-0.4f, -0.6f, 0.7f);
        frame.passes.push_back(models);
        frame.passes.push_back(CanvasPass{&popupCanvas});
    } else {
        frame.passes.push_back(CanvasPass{&canvas});
    }
    return frame;
}
