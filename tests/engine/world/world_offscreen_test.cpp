/*
 * Draws the demo scene with the OpenGL ES renderer in an offscreen window, reads the pixels back
 * and checks them, and leaves two PNG pictures in the folder of the binary. The single test is one
 * chain: window, renderer, engine with its world stages, scene load, frames, then ReadFrame. Each
 * read follows frames that were run after the last change, and later checks reuse the camera and
 * the pixel position found earlier.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/window/image_file.h"
#include "engine/window/window.h"
#include "engine/world/camera_view.h"
#include "engine/world/mesh_renderer.h"
#include "engine/world/world_demo_scene.h"
#include "engine/world/world_stages.h"
#include "test_paths.h"

using namespace engine;

namespace {

std::filesystem::path BuildFolder() {
    return std::filesystem::path(VELLOWAY_BINARY).parent_path();
}

// Looks at root objects only, never at their children, and the first match wins. Null means either
// that the scene was not found or that no root has the name.
SceneObject* FindRoot(Engine& engine, const std::string& name) {
    Scene* scene = engine.Scenes().Find("WorldDemo");
    if (scene != nullptr) {
        for (int i = 0; i < scene->RootCount(); ++i) {
            if (scene->Root(i).Name() == name) return &scene->Root(i);
        }
    }
    return nullptr;
}

}  // namespace

TEST(WorldOffscreen, DemoSceneRendersTheSkyTheTrackAndASharedRecolour) {
    // The final 0 keeps a driver already set in the environment. SDL reads the variable when video
    // starts, so this has to come before the window is created.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto window = Window::Create(WindowSettings{});
    if (!window) GTEST_SKIP() << "no window: " << window.error();
    auto gl = CreateGlRenderer();
    if (!gl) GTEST_SKIP() << "no OpenGL ES context: " << gl.error();
    // Declared before the stages, which get only a raw pointer: locals die in reverse order, so
    // the renderer outlives them.
    std::unique_ptr<Renderer> renderer = std::move(*gl);

    Engine engine;
    auto stages = InstallWorldStages(engine, renderer.get());
    const glm::ivec2 size(540, 960);
    stages->Render().SetViewportSize(size);
    engine.Scenes().Register("WorldDemo", BuildWorldDemoScene);
    engine.Scenes().Load("WorldDemo", LoadMode::Immediate);
    engine.RunFrames(30);  // sparkles under way, blocks settled

    auto image = renderer->ReadFrame();
    ASSERT_TRUE(image.ok()) << image.error();
    ASSERT_EQ(image->width, size.x);
    const auto path = BuildFolder() / "world_demo_540x960.png";
    ASSERT_TRUE(SavePng(*image, path.string()).ok());
    EXPECT_GT(std::filesystem::file_size(path), 10000u);

    const CameraView* camera = CameraView::Main(engine);
    ASSERT_NE(camera, nullptr);
    const glm::vec4 top = camera->background->GetColor("_TopColor");
    const glm::vec4 corner = image->ColorAt(4, 4);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(corner[c], top[c], 0.04f) << "sky at the top, channel " << c;
    EXPECT_GT(renderer->Stats().meshDrawCalls, 2);
    EXPECT_LT(renderer->Stats().meshDrawCalls, 12) << "blocks and tiles are instanced";

    // The runner's material is shared: recolouring it shows on screen in the next frame.
    SceneObject* runner = FindRoot(engine, "Runner");
    ASSERT_NE(runner, nullptr);
    const glm::vec3 screen = camera->WorldToScreenPoint(runner->GetTransform().WorldPosition());
    const int x = static_cast<int>(screen.x);
    // Screen points count y from the bottom and image rows from the top: a y of 100 becomes row
    // 960 - 1 - 100 = 859.
    const int y = size.y - 1 - static_cast<int>(screen.y);
    const glm::vec4 before = image->ColorAt(x, y);
    EXPECT_GT(before.r, before.b + 0.2f) << "a yellow runner";
    runner->GetComponent<MeshRenderer>()->material->SetColor("_Color", glm::vec4(0.2f, 0.4f, 1.0f, 1.0f));
    engine.Frame();
    auto after = renderer->ReadFrame();
    ASSERT_TRUE(after.ok());
    // The same pixel as before, so the runner must still cover it one frame later.
    const glm::vec4 now = after->ColorAt(x, y);
    EXPECT_GT(now.b, now.r + 0.2f) << "a blue runner";

    // The phone resolution, for looking at.
    stages->Render().SetViewportSize({1080, 1920});
    engine.Frame();
    auto large = renderer->ReadFrame();
    ASSERT_TRUE(large.ok());
    EXPECT_EQ(large->height, 1920);
    EXPECT_TRUE(SavePng(*large, (BuildFolder() / "world_demo_1080x1920.png").string()).ok());
}
