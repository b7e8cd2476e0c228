/*
 * Draws a self-running 3D scene with two lines of text: a runner on a tiled track lined with walls
 * and gems. The constructor makes the meshes, materials and lighting once. On each render the
 * world's draw list and the canvas are rebuilt from the engine's time and the window's size, then
 * handed to the renderer as two passes. Motion is computed from time alone, so no animation state
 * is carried from one frame to the next.
 */
#include "app/fallback_view.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/loop/engine.h"
#include "engine/render/color.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/renderer.h"
#include "engine/window/window.h"

namespace app {
namespace {

constexpr float TILE = 4.0f;
// Eight blocks span one TILE, which is why the walls are 8 columns wide; change one and the walls
// no longer match the track.
constexpr float BLOCK = 0.5f;
constexpr int TILES = 24;
// The view travels down the track and starts over once it has gone this far.
constexpr float LOOP_LENGTH = 8.0f * TILE;
// World units per second: the loop of 32 units takes about 10.7 seconds.
constexpr float TRAVEL_SPEED = 3.0f;

// Applied to a point from right to left: scale, then rotation, then translation. The quaternion
// lists w first, so 1, 0, 0, 0 is no rotation.
glm::mat4 Trs(glm::vec3 position, glm::quat rotation = glm::quat(1, 0, 0, 0),
              glm::vec3 scale = glm::vec3(1)) {
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
           glm::scale(glm::mat4(1.0f), scale);
}

// Each call returns a new material, so the extra settings made on the jewel and the skin affect no
// other.
std::shared_ptr<engine::Material> Lit(const char* name, const char* hex, float rim) {
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Lit, name);
    material->SetColor("_Color", engine::ColorFromHex(hex));
    material->SetFloat("_Rim", rim);
    return material;
}

}  // namespace

// canvas_ is given text_ in the initialiser list, and members are initialised in declaration
// order, so text_ must stay declared before canvas_.
FallbackView::FallbackView(engine::Window& window, engine::Renderer& renderer,
                           std::shared_ptr<engine::TextRasterizer> rasterizer)
    : window_(window),
      renderer_(renderer),
      text_(std::make_shared<engine::TextCache>(std::move(rasterizer))),
      canvas_(std::make_shared<engine::SpriteAtlas>(), text_) {
    using engine::MeshBuilder::Make;
    tile_ = Make(engine::MeshBuilder::RoundedBox(glm::vec3(1.0f), 0.04f, 2), "fallback_tile");
    block_ = Make(engine::MeshBuilder::RoundedBox(glm::vec3(1.0f), 0.12f, 1), "fallback_block");
    gem_ = Make(engine::MeshBuilder::Gem(0.5f, 0.8f, 8), "fallback_gem");
    body_ = Make(engine::MeshBuilder::Capsule(0.5f, 2.0f, 28, 7), "fallback_body");
    sphere_ = Make(engine::MeshBuilder::Sphere(0.5f, 24, 12), "fallback_sphere");

    sky_ = std::make_shared<engine::Material>(engine::ShaderKind::Gradient, "fallback_sky");
    sky_->SetColor("_TopColor", engine::ColorFromHex("#6FC3F7"));
    sky_->SetColor("_BottomColor", engine::ColorFromHex("#FFD6E8"));
    tileLight_ = Lit("fallback_tile_light", "#FFFFFF", 0.08f);
    tileDark_ = Lit("fallback_tile_dark", "#ECE6FF", 0.08f);
    for (const auto& tile : {tileLight_, tileDark_})
        tile->SetColor("_SideColor", engine::ColorFromHex("#C4B5F5"));
    // White, as one material serves all walls and the colour comes with each draw.
    blocks_ = Lit("fallback_blocks", "#FFFFFF", 0.25f);
    jewel_ = Lit("fallback_jewel", "#3EE0F0", 0.6f);
    jewel_->SetFloat("_Flat", 1.0f);
    jewel_->SetFloat("_Gloss", 0.9f);
    skin_ = Lit("fallback_skin", "#FFC83D", 0.45f);
    skin_->SetFloat("_Gloss", 0.35f);
    eye_ = Lit("fallback_eye", "#2B2D42", 0.1f);

    lighting_.sun.direction = glm::vec3(-0.45f, -1.0f, 0.55f);
    lighting_.sun.color = engine::ColorFromHex("#FFF4E6");
    lighting_.sun.intensity = 0.62f;
    lighting_.skyColor = engine::ColorFromHex("#DCE9FF");
    lighting_.groundColor = engine::ColorFromHex("#B8A8D8");
    lighting_.fogStart = 30.0f;
    lighting_.fogEnd = 90.0f;
    camera_.fieldOfView = 55.0f;
    camera_.farClip = 200.0f;
}

void FallbackView::BuildWorld(float time) {
    world_.Clear();
    const float travelled = std::fmod(time * TRAVEL_SPEED, LOOP_LENGTH);
    // Runs from 6 to just under 38, then jumps back. The camera keeps 10.5 behind it and looks at
    // a point 8 ahead.
    const float runnerZ = 6.0f + travelled;
    camera_.position = {0.0f, 7.5f, runnerZ - 10.5f};
    camera_.LookAt({0.0f, 0.0f, runnerZ + 8.0f});

    // Starts at -2 so that the track reaches back to z -8, behind the camera's first position at
    // -4.5. The last tile ends at 96.
    for (int i = -2; i < TILES; ++i) {
        const auto& material = (i % 2 == 0) ? tileLight_ : tileDark_;
        const float size = TILE - 0.16f;
        // 0.6 high and centred at -0.3, so the top lies at y 0, where the walls stand.
        world_.AddMesh(tile_, material,
                       Trs({0.0f, -0.3f, i * TILE + TILE * 0.5f}, {1, 0, 0, 0}, {size, 0.6f, size}));
    }
    // Walls every two tiles, each with its own opening and colour: tall-thin, then wide-flat.
    const char* colours[] = {"#FF6B8B", "#4DA3FF", "#46D982", "#FFB84D"};
    for (int wall = 0; wall < 10; ++wall) {
        // Walls are 8 units apart and the four colours repeat every 32, the loop's length: wall 4
        // at z 50 matches wall 0 at 18 in colour and shape.
        const float z = 18.0f + wall * 2.0f * TILE;
        const glm::vec4 colour = engine::ColorFromHex(colours[wall % 4]);
        const bool tall = wall % 2 == 0;
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                // The tall opening spans x -0.5 to 0.5 and is 3 high; the flat one spans -1.5 to
                // 1.5 and is 1 high. Either leaves out 12 of the 64 blocks.
                const bool open =
                    tall ? (column >= 3 && column <= 4 && row < 6) : (row < 2 && column >= 1 && column <= 6);
                if (open) continue;
                // Columns 0 to 7 have their centres at x -1.75 to 1.75, so the wall is centred on
                // the track.
                const glm::vec3 centre(-TILE * 0.5f + (column + 0.5f) * BLOCK, (row + 0.5f) * BLOCK, z);
                // The remainder runs from 0 to 3, giving shades from 0.9 to 1.0: row 1, column 2
                // has 13 mod 4 = 1, about 0.933. Blocks side by side or stacked differ, and the
                // pattern is the same in each frame.
                const float shade = 0.9f + 0.1f * static_cast<float>((row * 7 + column * 3) % 4) / 3.0f;
                world_.AddMesh(block_, blocks_, Trs(centre, {1, 0, 0, 0}, glm::vec3(BLOCK * 0.94f)),
                               glm::vec4(glm::vec3(colour) * shade, 1.0f));
            }
        }
    }
    for (int i = 0; i < 8; ++i) {
        const float z = 12.0f + i * 2.0f * TILE;
        // Adding i shifts each gem's phase, so they don't bob or spin in step.
        const float bob = 0.15f * std::sin(time * 2.0f + i);
        world_.AddMesh(
            gem_, jewel_,
            Trs({0.0f, 1.0f + bob, z}, glm::angleAxis(time * 1.5f + i, glm::vec3(0, 1, 0)), glm::vec3(0.9f)));
    }
    // The absolute value turns the sine into hops: up to 0.12 high, touching down about every 0.52
    // seconds.
    const float hop = std::abs(std::sin(time * 6.0f)) * 0.12f;
    // The eyes sit on the body's -z side, so the half turn faces them along +z, the way it
    // travels. Body and eyes are placed relative to this matrix and hop together.
    const glm::mat4 runner = Trs({0.0f, hop, runnerZ}, glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    world_.AddMesh(body_, skin_, runner * Trs({0, 0.6f, 0}, {1, 0, 0, 0}, {0.62f, 0.6f, 0.62f}));
    for (float side : {-1.0f, 1.0f}) {
        world_.AddMesh(sphere_, eye_,
                       runner * Trs({side * 0.12f, 0.86f, -0.27f}, {1, 0, 0, 0}, {0.1f, 0.13f, 0.06f}));
    }
}

void FallbackView::BuildCanvas(glm::ivec2 size) {
    // The canvas is always 1080 wide and its height follows the window's shape: a 720 by 1280
    // window gives 1080 by 1920 at a scale of about 0.67.
    const glm::vec2 canvasSize(1080.0f, 1080.0f * static_cast<float>(size.y) / static_cast<float>(size.x));
    canvas_.Begin(canvasSize, static_cast<float>(size.x) / canvasSize.x);
    engine::TextStyle title;
    title.weight = engine::FontWeight::Bold;
    title.size = 150.0f;
    title.outline = 8.0f;
    title.outlineColor = engine::ColorFromHex("#3A3556");
    title.shadowOffset = {0.0f, -8.0f};
    title.shadowColor = glm::vec4(0.2f, 0.1f, 0.35f, 0.35f);
    canvas_.DrawText("velloway",
                     engine::CanvasRect::FromCenterSize({540.0f, canvasSize.y - 360.0f}, {1000, 220}), title);
    engine::TextStyle line;
    line.weight = engine::FontWeight::Bold;
    line.size = 48.0f;
    line.color = glm::vec4(1.0f, 1.0f, 1.0f, 0.9f);
    line.outline = 4.0f;
    line.outlineColor = engine::ColorFromHex("#3A3556");
    canvas_.DrawText("drag up and down to fit the walls",
                     engine::CanvasRect::FromCenterSize({540.0f, 260.0f}, {1000, 100}), line);
}

void FallbackView::OnRender(engine::Engine& engine) {
    const glm::ivec2 size = window_.DrawableSize();
    // Without this, a window of zero width would make BuildCanvas divide by zero.
    if (size.x <= 0 || size.y <= 0) return;
    BuildWorld(static_cast<float>(engine.Time()));
    BuildCanvas(size);
    text_->NextFrame();

    engine::FrameDescription frame;
    engine::WorldPass pass;
    pass.camera = camera_;
    // The passes point at world_ and canvas_ themselves, so neither may be changed before Render
    // returns.
    pass.draws = &world_;
    pass.background = sky_;
    pass.lighting = lighting_;
    frame.passes.push_back(pass);
    // Added after the world pass so that the text lies over the scene.
    frame.passes.push_back(engine::CanvasPass{&canvas_});
    renderer_.Render(frame, size);
}

}  // namespace app
