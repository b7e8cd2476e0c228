/*
 * Fills a scene with a small playable-looking set: a floor path with a corner, stacks of loose
 * blocks, a runner with a glow, sparkles, two lights and a camera. BuildWorldDemoScene() makes one
 * DemoLook and one dot texture first, and the helpers hand those shared meshes, materials and
 * pixels to the objects they create. Floor tops lie at height 0, and the other positions are
 * chosen against that. Calling it twice on one scene adds everything twice.
 */
#include "engine/world/world_demo_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/color.h"
#include "engine/render/image.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/soft_dot.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/world/box_volume.h"
#include "engine/world/camera_view.h"
#include "engine/world/light_source.h"
#include "engine/world/mesh_renderer.h"
#include "engine/world/particle_emitter.h"
#include "engine/world/physics_body.h"
#include "engine/world/world_sprite.h"

namespace engine {
namespace {

// Tiles are spaced 4 apart but made 3.84 wide, which leaves the 0.16 gap between neighbours. BLOCK
// is likewise the spacing of a stack's grid, not the size of a block.
constexpr float TILE_SIZE = 4.0f;
constexpr float TILE_GAP = 0.16f;
constexpr float TILE_DEPTH = 0.6f;
constexpr float BLOCK = 0.5f;

std::shared_ptr<Material> Lit(const char* name, const char* hex) {
    // Each call makes a separate material, so setting a property on one look leaves the others
    // alone.
    auto material = std::make_shared<Material>(ShaderKind::Lit, name);
    material->SetColor("_Color", ColorFromHex(hex));
    return material;
}

// The box meshes are one unit in size, so an object's scale is its size in the world and one mesh
// serves every tile or block. The member initialisers run before the constructor body, which can
// therefore adjust the finished materials.
struct DemoLook {
    std::shared_ptr<Mesh> tile =
        mesh_builder::Make(mesh_builder::RoundedBox(glm::vec3(1.0f), 0.04f, 2), "tile");
    std::shared_ptr<Mesh> block =
        mesh_builder::Make(mesh_builder::RoundedBox(glm::vec3(1.0f), 0.12f, 1), "block");
    std::shared_ptr<Mesh> capsule = mesh_builder::Make(mesh_builder::Capsule(0.5f, 2.0f, 28, 7), "capsule");
    std::shared_ptr<Material> tileLight = Lit("tile_light", "#FFFFFF");
    std::shared_ptr<Material> tileDark = Lit("tile_dark", "#ECE6FF");
    std::shared_ptr<Material> blocks = Lit("blocks", "#FFFFFF");
    std::shared_ptr<Material> runner = Lit("runner", "#FFC83D");

    DemoLook() {
        // The list copies the shared pointers, not the materials, so the settings reach the
        // members themselves.
        for (const auto& material : {tileLight, tileDark}) {
            material->SetFloat("_Rim", 0.08f);
            material->SetColor("_SideColor", ColorFromHex("#C4B5F5"));
        }
        blocks->SetFloat("_Rim", 0.25f);
        runner->SetFloat("_Gloss", 0.35f);
        runner->SetFloat("_Rim", 0.45f);
    }
};

void AddTile(Scene& scene, const DemoLook& look, glm::vec3 center, int index) {
    SceneObject& tile = scene.CreateObject("Tile");
    const float size = TILE_SIZE - TILE_GAP;
    // The given centre is that of the top face. Lowering the box by half its depth puts its middle
    // at -0.3 and its top at 0 for a centre at height 0.
    tile.GetTransform().SetLocalPosition(center - glm::vec3(0.0f, TILE_DEPTH * 0.5f, 0.0f));
    tile.GetTransform().SetLocalScale({size, TILE_DEPTH, size});
    tile.AddComponent<MeshRenderer>(look.tile, index % 2 == 0 ? look.tileLight : look.tileDark);
    // The unit volume takes its size from the same scale as the mesh. A tile gets no PhysicsBody,
    // unlike the blocks that rest on it.
    tile.AddComponent<BoxVolume>(glm::vec3(1.0f));
}

void AddStack(Scene& scene, const DemoLook& look, glm::vec3 base, int columns, int rows, glm::vec4 color) {
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            SceneObject& block = scene.CreateObject("Block");
            // Centres the row on base.x: 8 columns run from -1.75 to 1.75 around it, and an odd
            // count puts one column exactly on it. Heights work from the base up, so rows sit at
            // 0.25, 0.75, 1.25 and so on.
            const float x = base.x + (column - (columns - 1) * 0.5f) * BLOCK;
            block.GetTransform().SetLocalPosition({x, base.y + (row + 0.5f) * BLOCK, base.z});
            // Blocks are 0.47 wide in cells of 0.5, so neighbours start 0.03 apart and do not
            // overlap when the simulation begins.
            block.GetTransform().SetLocalScale(glm::vec3(BLOCK * 0.94f));
            auto& renderer = block.AddComponent<MeshRenderer>(look.block, look.blocks);
            // A repeatable pattern of four shades from 0.9 to 1.0. Row 1, column 2 gives 13 % 4 =
            // 1 and a shade of about 0.933. The shade goes into the renderer's tint because all
            // blocks share one material.
            const float shade = 0.9f + 0.1f * static_cast<float>((row * 7 + column * 3) % 4) / 3.0f;
            renderer.tint = glm::vec4(glm::vec3(color) * shade, 1.0f);
            block.AddComponent<BoxVolume>(glm::vec3(1.0f));
            block.AddComponent<PhysicsBody>().SetMass(0.4f);
        }
    }
}

void AddSparkles(Scene& scene, glm::vec3 position, std::shared_ptr<const Texture> dot) {
    SceneObject& sparkles = scene.CreateObject("Sparkles");
    sparkles.GetTransform().SetLocalPosition(position);
    ParticleSettings settings;
    settings.emissionRate = 30.0f;
    settings.lifetime = {0.8f, 1.4f};
    settings.startSpeed = {0.6f, 1.4f};
    settings.startSize = {0.25f, 0.5f};
    settings.coneAngle = 35.0f;
    settings.radius = 0.3f;
    settings.gravity = {0.0f, -0.6f, 0.0f};
    settings.startColor = ColorFromHex("#FFB020");
    settings.startColorAlt = ColorFromHex("#FFD966");
    // Particles shrink to a fifth of their size while their alpha falls to 0, so they fade out
    // instead of vanishing at the end of their life. The fade relies on the alpha blend mode set
    // below.
    settings.sizeOverLife = Curve{{0.0f, 1.0f}, {1.0f, 0.2f}};
    settings.colorOverLife =
        ColorGradient{{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
    auto& emitter = sparkles.AddComponent<ParticleEmitter>(settings);
    // Every emitter has its own material, while the dot texture behind them is shared.
    emitter.material = std::make_shared<Material>(ShaderKind::Particle, "sparkle");
    emitter.material->SetTexture(std::move(dot));
    emitter.material->blend = BlendMode::Alpha;
}

}  // namespace

void BuildWorldDemoScene(Scene& scene) {
    const DemoLook look;
    const std::shared_ptr<const Texture> dot = MakeSoftDotTexture(32, "demo_soft_dot");

    // A straight run ahead, a corner to the right and the next run; tiles alternate two shades.
    int index = 0;
    // Thirteen tiles with centres from z = -2 to z = 46, the first one lying behind the origin.
    for (int i = -1; i < 12; ++i) AddTile(scene, look, {0.0f, 0.0f, (i + 0.5f) * TILE_SIZE}, index++);
    // Starts at 1 because the corner tile at x = 0, z = 46 already exists. The running index
    // carries on from 13, so the shades keep alternating round the corner.
    for (int i = 1; i < 6; ++i) AddTile(scene, look, {i * TILE_SIZE, 0.0f, 11.5f * TILE_SIZE}, index++);

    AddStack(scene, look, {0.0f, 0.0f, 14.0f}, 8, 3, ColorFromHex("#FF8FB1"));
    // These two stacks form one uneven wall: their columns span x = -1.75 to -0.25 and 0.25 to
    // 1.75, five rows high on the left and two on the right.
    AddStack(scene, look, {-1.0f, 0.0f, 24.0f}, 4, 5, ColorFromHex("#7FD8FF"));
    AddStack(scene, look, {1.0f, 0.0f, 24.0f}, 4, 2, ColorFromHex("#B8F28A"));

    SceneObject& runner = scene.CreateObject("Runner");
    runner.GetTransform().SetLocalPosition({0.0f, 0.6f, 6.0f});
    runner.GetTransform().SetLocalScale(glm::vec3(0.6f));
    runner.AddComponent<MeshRenderer>(look.capsule, look.runner);
    // Scaled by 0.6 the volume is 1.2 high, so an object height of 0.6 puts its bottom on the
    // floor.
    runner.AddComponent<BoxVolume>(glm::vec3(1.0f, 2.0f, 1.0f));
    auto& body = runner.AddComponent<PhysicsBody>();
    // A kinematic body is not moved by gravity or by the blocks it touches.
    body.SetKinematic(true);

    // A separate object and not a child of the runner, so it stays where it is if the runner is
    // moved.
    SceneObject& glow = scene.CreateObject("RunnerGlow");
    glow.GetTransform().SetLocalPosition({0.0f, 0.2f, 6.0f});
    auto& sprite = glow.AddComponent<WorldSprite>();
    sprite.SetTexture(dot);
    sprite.size = {1.6f, 1.6f};
    sprite.color = glm::vec4(1.0f, 0.9f, 0.55f, 0.55f);

    AddSparkles(scene, {-0.9f, 0.1f, 5.0f}, dot);
    AddSparkles(scene, {0.9f, 0.1f, 5.0f}, dot);
    AddSparkles(scene, {0.0f, 1.8f, 24.5f}, dot);

    SceneObject& sun = scene.CreateObject("Sun");
    // The look rotation needs a unit direction that is not parallel to the up vector, hence the
    // normalize and a slanted sun. The light's direction is later read back as the transform's
    // forward axis.
    sun.GetTransform().SetLocalRotation(
        glm::quatLookAtLH(glm::normalize(glm::vec3(-0.45f, -1.0f, 0.55f)), glm::vec3(0.0f, 1.0f, 0.0f)));
    auto& sunLight = sun.AddComponent<LightSource>(LightKind::Directional);
    sunLight.color = ColorFromHex("#FFF4E6");
    sunLight.intensity = 0.62f;

    SceneObject& lamp = scene.CreateObject("Lamp");
    lamp.GetTransform().SetLocalPosition({2.2f, 1.0f, 7.0f});
    auto& lampLight = lamp.AddComponent<LightSource>(LightKind::Point);
    lampLight.color = ColorFromHex("#FF9BC8");
    lampLight.intensity = 0.7f;
    lampLight.range = 6.0f;

    SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    // Used only to work out the rotation. The position must be set before LookAt(), which aims
    // from it; here the view tilts about 22 degrees down.
    Camera lens;
    lens.position = {0.0f, 7.5f, -4.5f};
    lens.LookAt({0.0f, 0.0f, 14.0f});
    cameraObject.GetTransform().SetLocalPosition(lens.position);
    cameraObject.GetTransform().SetLocalRotation(lens.rotation);
    auto& camera = cameraObject.AddComponent<CameraView>();
    camera.fieldOfView = 55.0f;
    // The farthest tile is less than 60 units from the camera, so the far plane cuts nothing off.
    camera.farClip = 200.0f;
    camera.background = std::make_shared<Material>(ShaderKind::Gradient, "sky");
    camera.background->SetColor("_TopColor", ColorFromHex("#6FC3F7"));
    camera.background->SetColor("_BottomColor", ColorFromHex("#FFD6E8"));
}

}  // namespace engine
