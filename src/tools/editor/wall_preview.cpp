/*
 * Builds a stage of tile, wall, light and camera once, then changes only the blocks and runners on
 * it. Show does this for each new map: it clears the old blocks, lets the wall build itself,
 * judges the map and places a runner for each passing range. Frame, its last step, works out
 * target_ and distance_, and OnFrame places the camera from these two, so the sway goes on while
 * the map stays the same.
 */
#include "tools/editor/wall_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/math/rotation.h"
#include "engine/render/color.h"
#include "engine/scene/object_pool.h"
#include "engine/scene/scene_object.h"
#include "engine/world/camera_view.h"
#include "engine/world/light_source.h"
#include "engine/world/mesh_renderer.h"
#include "level/color_themes.h"
#include "track/ground.h"
#include "track/obstacle.h"
#include "track/obstacle_unit.h"
#include "track/track_layer.h"
#include "track/track_looks.h"

namespace tools {
namespace {

constexpr float FIELD_OF_VIEW = 40.0f;
// The camera looks down on the wall a little and sways left and right around it.
constexpr float CAMERA_PITCH_DEGREES = 14.0f;
constexpr float SWAY_DEGREES = 16.0f;
// The time of one full swing, to one side, to the other and back.
constexpr float SWAY_SECONDS = 9.0f;
constexpr float RUNNER_DEPTH = 0.5f;
constexpr float RUNNER_ALPHA = 0.55f;

std::shared_ptr<engine::Material> GhostLook(const char* name, const char* hex) {
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Lit, name);
    glm::vec4 color = engine::ColorFromHex(hex);
    // Replaces whatever alpha the hex colour gave; it shows only because the material is set to
    // alpha blending below.
    color.a = RUNNER_ALPHA;
    material->SetColor("_Color", color);
    material->SetFloat("_Rim", 0.5f);
    material->blend = engine::BlendMode::Alpha;
    return material;
}

engine::SceneObject& Spawn(engine::ObjectPool& pool, const char* name) {
    // A missing template stops the stage with its name in the message, so BuildStage can use the
    // returned reference without a check.
    engine::SceneObject* object = pool.Spawn(name);
    if (object == nullptr) throw std::runtime_error(std::string("the \"") + name + "\" template is missing");
    return *object;
}

std::string Shape(float value) {
    char text[16];
    // The sign is always printed, so the two sides of 0 are told apart at a glance: -0.5 gives
    // "-0.50" and 0.25 gives "+0.25".
    std::snprintf(text, sizeof text, "%+.2f", static_cast<double>(value));
    return text;
}

}  // namespace

// Gives the demand and then the passing ranges. TALL with one window from -1 to -0.25 reads "PASS
// TALL  (-1.00 .. -0.25)".
std::string DescribeVerdict(const track::WallVerdict& verdict) {
    std::string text;
    switch (verdict.demand) {
        case track::WallDemand::TALL:
            text = "PASS TALL";
            break;
        case track::WallDemand::WIDE:
            text = "PASS WIDE";
            break;
        case track::WallDemand::EITHER:
            text = "PASS TALL OR WIDE";
            break;
        case track::WallDemand::NEUTRAL_PASSES:
            text = "ANY SHAPE PASSES";
            break;
        case track::WallDemand::IMPASSABLE:
            // Returns at once, without the brackets, because no range is left to list.
            return "NO SHAPE PASSES";
    }
    text += "  (";
    for (size_t i = 0; i < verdict.windows.size(); ++i) {
        if (i > 0) text += ", ";
        text += Shape(verdict.windows[i].from) + " .. " + Shape(verdict.windows[i].to);
    }
    return text + ")";
}

void WallPreview::OnCreated() {
    // Made once and shared by all runners, which are themselves replaced with every map.
    tallLook_ = GhostLook("editor runner tall", "#38C8FF");
    wideLook_ = GhostLook("editor runner wide", "#FFB23E");
    BuildStage();
}

void WallPreview::BuildStage() {
    // The first colour theme of the game, so the wall looks as it will in a level.
    track::GroundMaterial()->SetColor("_Color", level::ThemeColor(level::groundColorList[0]));
    track::ObstacleMaterial()->SetColor("_Color", level::ThemeColor(level::obsColorList[0]));

    engine::ObjectPool& pool = GetEngine().Pool();
    engine::SceneObject& tile = Spawn(pool, "Ground");
    tile.GetTransform().SetParent(&GetTransform(), false);
    tile.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    if (auto* ground = tile.GetComponent<track::Ground>())
        ground->InitGround(core::GROUND_TYPE::DEFAULT, core::DIRECTION::FORWARD);
    tile_ = engine::Handle<engine::SceneObject>(tile);

    engine::SceneObject& obstacle = Spawn(pool, "Obstacle");
    // A child of the tile, so OBSTACLE_OFFSET is measured from the tile, as are the positions of
    // the runners.
    obstacle.GetTransform().SetParent(&tile.GetTransform(), false);
    obstacle.GetTransform().SetLocalPosition(track::OBSTACLE_OFFSET);
    obstacle_ = engine::Handle<engine::SceneObject>(obstacle);

    engine::SceneObject& sun = Object().CreateChild("PreviewSun");
    sun.GetTransform().SetWorldRotation(
        engine::LookRotation(glm::normalize(glm::vec3(-0.35f, -0.8f, 0.45f))));
    auto& light = sun.AddComponent<engine::LightSource>(engine::LightKind::Directional);
    light.color = {1.0f, 0.97f, 0.92f};
    light.intensity = 0.6f;

    engine::SceneObject& cameraObject = Object().CreateChild("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& view = cameraObject.AddComponent<engine::CameraView>();
    view.fieldOfView = FIELD_OF_VIEW;
    view.nearClip = 0.1f;
    view.farClip = 200.0f;
    view.background = std::make_shared<engine::Material>(engine::ShaderKind::Gradient, "editor background");
    view.background->SetColor("_TopColor", level::ThemeColor(level::startColorList[0]));
    view.background->SetColor("_BottomColor", level::ThemeColor(level::endColorList[0]));
    camera_ = engine::Handle<engine::CameraView>(view);
}

// Gives the blocks back to the pool they are spawned from. They are collected into a list first,
// so the hierarchy is not changed while it is being walked.
void WallPreview::ClearBlocks() {
    engine::SceneObject* obstacle = obstacle_.Get();
    if (obstacle == nullptr) return;
    std::vector<track::ObstacleUnit*> units;
    obstacle->GetComponentsInChildren(units, true);
    engine::ObjectPool& pool = GetEngine().Pool();
    for (track::ObstacleUnit* unit : units) pool.Despawn(unit->Object());
}

track::WallVerdict WallPreview::Show(const track::ObstacleMap& map) {
    // Has to come before OnCreate, or the blocks of the last map would stand among the new ones.
    ClearBlocks();
    if (engine::SceneObject* obstacle = obstacle_.Get()) {
        if (auto* wall = obstacle->GetComponent<track::Obstacle>()) wall->OnCreate(map);
    }
    // Judged from the map and not from the spawned blocks, so the verdict is right even when there
    // is no wall object to show.
    const track::WallVerdict verdict = track::JudgeWall(map);
    ShowRunners(verdict);
    Frame(map);
    return verdict;
}

void WallPreview::ShowRunners(const track::WallVerdict& verdict) {
    for (auto& runner : runners_) {
        // Runners are made with CreateChild and not taken from the pool, so they are destroyed,
        // unlike the blocks.
        if (engine::SceneObject* object = runner.Get()) object->Destroy();
    }
    runners_.clear();
    engine::SceneObject* tile = tile_.Get();
    // An empty wall asks nothing of the runner: no shapes to show.
    if (tile == nullptr || verdict.blocks == 0) return;
    // One runner in each range of passing shapes, at the range's middle: the shape a player aims for.
    for (const track::ShapeWindow& window : verdict.windows) {
        // A window from -1 to -0.5 gives -0.75, which is below 0 and gets the tall look; exactly 0
        // gets the wide one.
        const float shape = (window.from + window.to) * 0.5f;
        const track::RunnerBox box = track::RunnerBoxAt(shape);
        engine::SceneObject& runner = tile->CreateChild("PassingShape");
        // Raised by half its height so that the box stands on RUNNER_BOTTOM at any shape.
        runner.GetTransform().SetLocalPosition({0.0f, track::RUNNER_BOTTOM + box.height * 0.5f, 0.0f});
        runner.GetTransform().SetLocalScale({box.width, box.height, RUNNER_DEPTH});
        runner.AddComponent<engine::MeshRenderer>(track::Looks().box, shape < 0.0f ? tallLook_ : wideLook_);
        runners_.emplace_back(runner);
    }
}

void WallPreview::Frame(const track::ObstacleMap& map) {
    // The wall with the tallest and widest runner around it, and at least a tile's width of track.
    const float wallWidth = std::max(static_cast<float>(map.width) * track::OBSTACLE_UNIT, 2.6f);
    // The extra 0.5 leaves half a block free above the top row.
    const float wallTop =
        track::OBSTACLE_HEIGHT + (static_cast<float>(map.height) + 0.5f) * track::OBSTACLE_UNIT;
    // Shape -1 gives the tallest runner, so a low wall is still framed with room for it.
    const float top = std::max(wallTop, track::RUNNER_BOTTOM + track::RunnerBoxAt(-1.0f).height);
    target_ = {0.0f, top * 0.5f, 0.0f};
    const float halfTan = std::tan(glm::radians(FIELD_OF_VIEW) * 0.5f);
    const glm::vec2 viewport = camera_.Get() != nullptr ? camera_.Get()->ViewportSize() : glm::vec2(0.0f);
    // A view without a size yet would mean dividing by zero, so an upright 9:16 screen is assumed.
    const float aspect = viewport.y > 0.0f ? viewport.x / viewport.y : 9.0f / 16.0f;
    // At distance d, half the screen's height covers d * halfTan units, and the wall may use only
    // FRAME_HALF_HEIGHT of it. A top of 2 needs 1.3 / (0.364 * 0.21), about 17 units.
    const float byHeight = (top * 0.5f + 0.3f) / (halfTan * FRAME_HALF_HEIGHT);
    // The same sum across the screen, using 85% of the width: a wall 2.6 wide at 9:16 needs about
    // 10.3 units.
    const float byWidth = (wallWidth * 0.5f + 0.5f) / (halfTan * aspect * 0.85f);
    // The larger distance fits both directions; 3 keeps the camera from coming too close.
    distance_ = std::max({byHeight, byWidth, 3.0f});
}

void WallPreview::OnFrame() {
    engine::CameraView* view = camera_.Get();
    if (view == nullptr) return;
    const float time = static_cast<float>(GetEngine().Time());
    // 6.2831853 is a full turn in radians. The yaw is 16 degrees at 2.25 seconds, 0 at 4.5 and -16
    // at 6.75.
    const float yaw = glm::radians(SWAY_DEGREES) * std::sin(time * 6.2831853f / SWAY_SECONDS);
    const float pitch = glm::radians(CAMERA_PITCH_DEGREES);
    // From the runner's side of the wall (negative z), turned by the sway.
    const glm::vec3 back{std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch)};
    // `back` has length 1 for any yaw and pitch, so distance_ is the true distance that Frame
    // worked out.
    const glm::vec3 position = target_ + back * distance_;
    // Aimed below the wall so the wall lands in the middle of the preview's share of the screen.
    const float halfTan = std::tan(glm::radians(FIELD_OF_VIEW) * 0.5f);
    // The angle from the screen's centre to FRAME_CENTRE of its half height: atan(0.62 * 0.364),
    // about 12.7 degrees.
    const float lift = std::atan(FRAME_CENTRE * halfTan);
    const glm::vec3 toWall = glm::normalize(target_ - position);
    // The cross product would vanish if the camera looked straight up or down; the fixed pitch of
    // 14 degrees rules that out. A positive turn about this axis tips the view downwards, which
    // moves the wall up on screen.
    const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), toWall));
    const glm::vec3 forward = glm::angleAxis(lift, side) * toWall;
    view->GetTransform().SetWorldPosition(position);
    view->GetTransform().SetWorldRotation(engine::LookRotation(forward));
}

}  // namespace tools
