#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

#include "core/game/game_manager.h"
#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/render/mesh_builder.h"
#include "engine/scene/scene_object.h"
#include "engine/world/camera_view.h"
#include "engine/world/light_source.h"
#include "engine/world/mesh_renderer.h"
#include "support/offscreen_screen.h"
#include "track/item.h"
#include "track/track_assets.h"
#include "track/track_looks.h"
#include "track_scene_fixture.h"

namespace track {
namespace {

// Lays a real level of the shipped tables and photographs it offscreen: from behind the start, and
// from behind the booster when the level has one. The pictures land next to the game binary.
class TrackRender : public testing_scene::TrackScene {
protected:
    static void SetUpTestSuite() {
        screen_ = test_support::OffscreenScreen::Open({.title = "velloway track render"});
    }
    static void TearDownTestSuite() { screen_.Close(); }
    void SetUp() override {
        if (!screen_) GTEST_SKIP() << screen_.missing;
        // The base constructor installed world stages without a renderer. These replace them
        // before the test makes its scene objects, so components created later work with the
        // stages that draw.
        world = engine::InstallWorldStages(*engine, screen_.renderer.get());
        world->Render().SetViewportSize(SIZE);
    }

    void AddSceneryAndCamera(glm::vec3 eye, glm::vec3 target) {
        auto& scene = engine->Scenes().KeepAlive();
        engine::SceneObject& sun = scene.CreateObject("Sun");
        sun.GetTransform().SetLocalRotation(
            glm::quatLookAtLH(glm::normalize(glm::vec3(-0.4f, -1.0f, 0.6f)), glm::vec3(0.0f, 1.0f, 0.0f)));
        auto& light = sun.AddComponent<engine::LightSource>(engine::LightKind::Directional);
        light.color = engine::ColorFromHex("#FFF4E6");
        light.intensity = 0.5f;
        world->Lighting().skyColor = {0.62f, 0.64f, 0.74f};
        world->Lighting().groundColor = {0.42f, 0.40f, 0.48f};

        engine::SceneObject& stand = scene.CreateObject("RunnerStandIn");
        // With the eye behind the start the box stands at the origin, its centre at the runner's
        // foot height 0.48 plus half of its own height of 1.1; otherwise it is put at the target.
        stand.GetTransform().SetLocalPosition(eye.z < 0.0f ? glm::vec3(0, 0.48f + 0.55f, 0) : target);
        stand.GetTransform().SetLocalScale({1.1f, 1.1f, 0.44f});
        auto runnerLook = std::make_shared<engine::Material>(engine::ShaderKind::Lit, "stand-in");
        runnerLook->SetColor("_Color", engine::ColorFromHex("#FFC83D"));
        stand.AddComponent<engine::MeshRenderer>(
            engine::mesh_builder::Make(engine::mesh_builder::RoundedBox(glm::vec3(1.0f), 0.2f, 3),
                                       "stand-in"),
            runnerLook);

        cameraObject = &scene.CreateObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        auto& camera = cameraObject->AddComponent<engine::CameraView>();
        camera.fieldOfView = 60.0f;
        camera.farClip = 200.0f;
        camera.background = std::make_shared<engine::Material>(engine::ShaderKind::Gradient, "sky");
        camera.background->SetColor("_TopColor", engine::ColorFromHex("#8EC5FC"));
        camera.background->SetColor("_BottomColor", engine::ColorFromHex("#FBD7E8"));
        Aim(eye, target);
    }
    // The lens just works out the rotation towards the target, which then goes to the scene's
    // camera. cameraObject must exist by now, so AddSceneryAndCamera comes before any other call
    // of this.
    void Aim(glm::vec3 eye, glm::vec3 target) {
        engine::Camera lens;
        lens.position = eye;
        lens.LookAt(target);
        cameraObject->GetTransform().SetWorldPosition(lens.position);
        cameraObject->GetTransform().SetWorldRotation(lens.rotation);
    }
    void Shoot(const std::string& name) {
        // Frames run after the camera has moved so that the saved picture shows the new view. They
        // also advance the floating items a little.
        engine->RunFrames(3);
        test_support::SaveFrame(*screen_.renderer, name);
    }

    static constexpr glm::ivec2 SIZE{540, 960};
    engine::SceneObject* cameraObject = nullptr;
    // Closed after the last test of the suite, so it outlives each test's world, which draws
    // through a plain pointer to its renderer.
    static inline test_support::OffscreenScreen screen_;
};

TEST_F(TrackRender, ShipsAPictureOfALaidTrack) {
    auto tables = LoadLevelTablesFromAssets();
    ASSERT_TRUE(tables.ok()) << tables.error();
    jewelProp = 0.35f;
    Build({});
    // Build has given the generator an empty pattern list; replacing it with an empty pointer
    // keeps that list from being used for this level.
    generator->SetTables({});
    constexpr int LEVEL = 10;
    core::GameManager::Instance()->AddLevel(LEVEL);
    // A seed whose track puts a wall in view of the start and has a booster.
    engine::Random::Seed(1);
    Lay(StageForLevel(tables->stageDB, LEVEL));
    ASSERT_FALSE(generator->groundList.empty());
    // The director's first theme, as it would set it.
    GroundMaterial()->SetColor("_Color", engine::ColorFromHex("#C29AE4"));
    ObstacleMaterial()->SetColor("_Color", engine::ColorFromHex("#1F94EE"));

    AddSceneryAndCamera({0.0f, 5.0f, -6.5f}, {0.0f, 0.8f, 14.0f});
    Shoot("track_start_540x960.png");
    Aim({-7.0f, 16.0f, 8.0f}, {0.0f, 0.0f, 45.0f});
    Shoot("track_overview_540x960.png");

    // Behind the first tile carrying `item`, looking along its heading.
    const auto shootBehind = [&](auto* marker, const char* name) {
        using Marker = std::remove_pointer_t<decltype(marker)>;
        // The marker is a null pointer that carries a type and is never dereferenced. The first
        // tile in list order with a fitting direct child is photographed; if there is none, no
        // picture is taken and the test goes on, as for a level without a booster.
        for (const auto& handle : generator->groundList) {
            const engine::SceneObject& tile = handle.Get()->Object();
            for (int i = 0; i < tile.ChildCount(); ++i) {
                if (tile.Child(i).GetComponent<Marker>() == nullptr) continue;
                const glm::vec3 at = tile.GetTransform().WorldPosition();
                const glm::vec3 ahead = tile.GetTransform().Forward();
                // For a tile at z = 45 heading forward the eye is at z = 37, 3.5 up, and looks at
                // z = 51, 1 up. Using the tile's own forward direction keeps the view behind it
                // after corners too.
                Aim(at - ahead * 8.0f + glm::vec3(0, 3.5f, 0), at + ahead * 6.0f + glm::vec3(0, 1.0f, 0));
                Shoot(name);
                return;
            }
        }
    };
    shootBehind(static_cast<Booster*>(nullptr), "track_booster_540x960.png");
    shootBehind(static_cast<Money*>(nullptr), "track_jewel_540x960.png");
    const engine::SceneObject* goal = nullptr;
    // The loop does not stop at a match, so if several tiles have this type the last one is used.
    for (const auto& handle : generator->groundList)
        if (handle.Get()->GetGroundType() == core::GROUND_TYPE::END) goal = &handle.Get()->Object();
    ASSERT_NE(goal, nullptr);
    const glm::vec3 at = goal->GetTransform().WorldPosition();
    const glm::vec3 ahead = goal->GetTransform().Forward();
    Aim(at - ahead * 11.0f + glm::vec3(0, 4.0f, 0), at + ahead * 4.0f + glm::vec3(0, 1.0f, 0));
    Shoot("track_goal_540x960.png");
}

}  // namespace
}  // namespace track
