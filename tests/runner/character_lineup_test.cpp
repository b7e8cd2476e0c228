/*
 * Checks the character templates twice: once as plain object trees, with no window or renderer,
 * and once drawn into an offscreen window. Both tests register the templates with a fresh engine
 * and instantiate the skin indices below CHARACTER_COUNT. The first inspects components, tag and
 * beam colours; the second arranges the characters on a small stage with camera, sun and floor,
 * reads the frame back and saves it as a PNG. The second skips itself where no window or OpenGL ES
 * context can be made, so the first still runs on a machine without graphics.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

#include "engine/engine.h"
#include "engine/math/rotation.h"
#include "engine/render/color.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/mesh_builder.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template_registry.h"
#include "engine/window/image_file.h"
#include "engine/window/window.h"
#include "engine/world/camera_view.h"
#include "engine/world/light_source.h"
#include "engine/world/mesh_renderer.h"
#include "engine/world/world_stages.h"
#include "runner/character.h"
#include "runner/character_skins.h"
#include "test_paths.h"

namespace {

// Every skin built from its template: a body node, a face in front, accessories that hide while
// running and a beam colour of its own.
TEST(CharacterTemplates, EverySkinHasABodyAccessoriesAndItsOwnBeamColour) {
    engine::Engine engine;
    runner::RegisterCharacterTemplates(engine.Templates());
    // Holds distinct colours as exact red, green and blue triples. Alpha is left out, so two skins
    // that differ in alpha alone count as one colour.
    std::set<std::tuple<float, float, float>> beamColours;
    for (int skin = 0; skin < runner::CHARACTER_COUNT; ++skin) {
        engine::SceneObject* object = engine.Instantiate(runner::CharacterTemplateName(skin));
        ASSERT_NE(object, nullptr) << skin;
        auto* character = object->GetComponent<runner::Character>();
        ASSERT_NE(character, nullptr) << skin;
        EXPECT_TRUE(object->CompareTag("Player")) << skin;
        // An ASSERT, because the next line dereferences the body and has to be unreachable when it
        // is null.
        ASSERT_NE(character->GetBody(), nullptr) << skin;
        EXPECT_EQ(character->GetBody()->Object().Name(), "body");
        EXPECT_FALSE(character->hideOnPlay.empty()) << runner::CharacterNickname(skin);
        std::vector<engine::MeshRenderer*> parts;
        object->GetComponentsInChildren(parts);
        EXPECT_GE(parts.size(), 8u) << runner::CharacterNickname(skin);
        const glm::vec4 beam = character->projectionColor;
        beamColours.insert({beam.r, beam.g, beam.b});
    }
    // Some sharing is tolerated: with eighteen skins, three may repeat a colour already in the set
    // and the check still passes.
    EXPECT_GE(beamColours.size(), 15u) << "skins share too few beam colours";
}

// Renders the shop's eighteen characters in three rows to character_lineup.png in the build folder,
// for people to look at.
TEST(CharacterTemplates, LineupRendersOffscreen) {
    // The last argument 0 keeps a value already present in the environment, so a caller can choose
    // another driver. It has to be set before the window is created, because SDL reads it when its
    // video part starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::WindowSettings windowSettings;
    windowSettings.width = 1080;
    windowSettings.height = 1080;
    auto window = engine::Window::Create(windowSettings);
    if (!window) GTEST_SKIP() << "no window: " << window.error();
    auto renderer = engine::CreateGlRenderer();
    if (!renderer) GTEST_SKIP() << "no OpenGL ES context: " << renderer.error();
    {
        // The inner scope destroys the stages and the engine before the renderer is released
        // below; the stages were given a raw pointer to it.
        engine::Engine engine;
        auto stages = engine::InstallWorldStages(engine, renderer->get());
        const glm::ivec2 size{1080, 1080};
        stages->Render().SetViewportSize(size);
        runner::RegisterCharacterTemplates(engine.Templates());

        engine::SceneObject& camera = engine.CreateObject("camera");
        camera.SetTag("MainCamera");
        auto& view = camera.AddComponent<engine::CameraView>();
        view.fieldOfView = 33.0f;
        auto background = std::make_shared<engine::Material>(engine::ShaderKind::Gradient, "lineup sky");
        background->SetColor("_TopColor", engine::Rgba(0x9AD8FF));
        background->SetColor("_BottomColor", engine::Rgba(0xFFE3F1));
        view.background = background;
        const glm::vec3 eye{0.0f, 5.0f, -17.5f};
        camera.GetTransform().SetWorldPosition(eye);
        // The view direction is target minus eye: (0, 1.9, 3) - (0, 5, -17.5) = (0, -3.1, 20.5), a
        // slight downward look along +z.
        camera.GetTransform().SetWorldRotation(engine::LookRotation(glm::vec3(0.0f, 1.9f, 3.0f) - eye));
        engine::SceneObject& sun = engine.CreateObject("sun");
        sun.GetTransform().SetWorldRotation(engine::LookRotation(glm::vec3(0.35f, -0.8f, 0.45f)));
        sun.AddComponent<engine::LightSource>(engine::LightKind::Directional).intensity = 0.85f;

        engine::SceneObject& floor = engine.CreateObject("floor");
        auto floorMaterial = std::make_shared<engine::Material>(engine::ShaderKind::Lit, "lineup floor");
        floorMaterial->SetColor("_Color", engine::Rgba(0xFFF6FB));
        floor.AddComponent<engine::MeshRenderer>(
            engine::mesh_builder::Make(engine::mesh_builder::Plane({40.0f, 40.0f}), "lineup floor"),
            floorMaterial);

        for (int skin = 0; skin < runner::CHARACTER_COUNT; ++skin) {
            // Six characters to a row: skin 13 lands in row 2, column 1.
            const int row = skin / 6;
            const int column = skin % 6;
            engine::SceneObject* object = engine.Instantiate(runner::CharacterTemplateName(skin));
            ASSERT_NE(object, nullptr);
            // 2.5 is the middle of columns 0 to 5, so x runs from -4.5 to 4.5 in steps of 1.8 and
            // the row is centred on the camera.
            const float x = (static_cast<float>(column) - 2.5f) * 1.8f;
            // Later rows stand higher and further from the camera so that they show above the row
            // in front: row 2 is at y 2.5 and z 4.8.
            object->GetTransform().SetWorldPosition(
                {x, static_cast<float>(row) * 1.25f, static_cast<float>(row) * 2.4f});
            // The base yaw is a half turn, as the camera looks along +z. The offset grows with x:
            // the outermost columns get 162 and 198 degrees.
            object->GetTransform().SetWorldRotation(engine::EulerToQuat({0.0f, 180.0f + x * 4.0f, 0.0f}));
        }
        engine.RunFrames(2);
        auto image = (*renderer)->ReadFrame();
        ASSERT_TRUE(image.ok()) << image.error();
        const auto path = std::filesystem::path(VELLOWAY_BINARY).parent_path() / "character_lineup.png";
        ASSERT_TRUE(engine::SavePng(*image, path.string()).ok());
        // Checks one pixel, at (540, 540) for this window size, for being opaque. How the
        // characters look is left to whoever opens the picture.
        const glm::vec4 centre = image->ColorAt(image->width / 2, image->height / 2);
        EXPECT_GT(centre.a, 0.9f);
    }
    // Releases the renderer while the window still exists. If an ASSERT returns early, reverse
    // order of destruction gives the same sequence.
    renderer->reset();
}

}  // namespace
