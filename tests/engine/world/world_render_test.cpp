/*
 * Checks what the world stages collect into a frame and pass to a renderer, using the headless
 * renderer so that no window or GL context is needed. A test places objects with Block, then
 * either builds a frame and looks at its description and draw list, or runs engine frames and
 * reads the renderer's counters. Building alone does not reach the renderer, so the counters are
 * checked only after a frame has been run or OnRender called. gtest makes a new fixture for each
 * test, so objects, materials and providers do not carry over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <variant>
#include <vector>

#include "engine/engine.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/null_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/world/camera_view.h"
#include "engine/world/light_source.h"
#include "engine/world/mesh_renderer.h"
#include "engine/world/particle_emitter.h"
#include "engine/world/world_pass_exclusion.h"
#include "engine/world/world_sprite.h"
#include "engine/world/world_stages.h"

using engine::SceneObject;

namespace {

// A world rendered through the headless renderer, seen by a camera at the origin looking along +z.
class WorldRender : public ::testing::Test {
protected:
    // The order of these members matters: the stages are built from the engine and the renderer,
    // so both must be initialised before them and destroyed after them.
    engine::Engine engine;
    engine::NullRenderer renderer;
    std::unique_ptr<engine::WorldStages> stages = engine::InstallWorldStages(engine, &renderer);
    std::shared_ptr<engine::Mesh> cube = engine::mesh_builder::Make(engine::mesh_builder::Box(), "cube");
    // Every Block starts with this one material, so a change to it touches all of them; a test
    // that needs another material replaces the pointer on the single renderer.
    std::shared_ptr<engine::Material> paint = std::make_shared<engine::Material>(engine::ShaderKind::Lit);
    engine::CameraView* camera = nullptr;

    void SetUp() override {
        SceneObject& view = engine.CreateObject("Main Camera");
        view.SetTag("MainCamera");
        camera = &view.AddComponent<engine::CameraView>();
        camera->background = std::make_shared<engine::Material>(engine::ShaderKind::Gradient);
    }

    // Without a parent the object becomes a root; with one, the position is relative to that
    // parent. The returned reference lets a test change this one renderer while mesh and material
    // stay shared.
    engine::MeshRenderer& Block(const char* name, glm::vec3 position, SceneObject* parent = nullptr) {
        SceneObject& object = parent ? parent->CreateChild(name) : engine.CreateObject(name);
        object.GetTransform().SetLocalPosition(position);
        return object.AddComponent<engine::MeshRenderer>(cube, paint);
    }

    // Rebuilds the frame at each call, so changes made since the last call are seen. The result is
    // a reference to the stage's own list, not a snapshot.
    const engine::DrawList& Draws() {
        stages->Render().BuildFrame();
        return stages->Render().WorldDraws();
    }
};

}  // namespace

TEST_F(WorldRender, SharedMaterialRecolourReachesEveryRendererInOneList) {
    auto& a = Block("A", {0, 0, 5});
    Block("B", {1, 0, 5});
    Block("C", {2, 0, 5});
    a.tint = glm::vec4(1.0f, 0.5f, 0.5f, 1.0f);
    paint->SetColor("_Color", glm::vec4(0.1f, 0.8f, 0.3f, 1.0f));

    const engine::DrawList& list = Draws();
    ASSERT_EQ(list.Meshes().size(), 3u);
    for (const engine::MeshDraw& draw : list.Meshes()) {
        EXPECT_EQ(draw.material->GetColor("_Color"), glm::vec4(0.1f, 0.8f, 0.3f, 1.0f));
    }
    int tinted = 0;
    // Adds 1 for each draw that carries A's tint. B and C keep their default colour, so the sum
    // stays 1 although all three share the material.
    for (const engine::MeshDraw& draw : list.Meshes()) tinted += draw.color == a.tint ? 1 : 0;
    EXPECT_EQ(tinted, 1) << "tint is per object";

    // The draw call counter needs a rendered frame. One call for three blocks also shows that a
    // differing tint does not split the instanced draw.
    engine.Frame();
    EXPECT_EQ(renderer.Stats().meshDrawCalls, 1) << "one material, one mesh: one instanced draw";
}

TEST_F(WorldRender, ThreeThousandBlocksCollectIntoOneDrawPerMaterial) {
    auto second = std::make_shared<engine::Material>(engine::ShaderKind::Lit);
    for (int i = 0; i < 3000; ++i) {
        // A grid of 30 columns, 10 rows and 10 layers, by integer division. Block 999 is in column
        // 9, row 3, layer 3, so it stands at about (-2.4, -0.8, 43).
        auto& block = Block("Block", {(i % 30) * 0.4f - 6.0f, (i / 30 % 10) * 0.4f - 2.0f, 40.0f + i / 300});
        // Odd blocks take the second material, so the two alternate in creation order. Two draw
        // calls are reached only if blocks are grouped by material, not just merged with their
        // neighbours.
        if (i % 2 == 1) block.material = second;
    }
    engine.Frame();
    EXPECT_EQ(stages->Render().WorldDraws().Meshes().size(), 3000u);
    EXPECT_EQ(renderer.Stats().meshDrawCalls, 2);
    EXPECT_EQ(renderer.Stats().instances, 3000);
}

// Each block but the first has one reason of its own not to draw, and all stand at the same place
// in view, so the count tells which rule has changed.
TEST_F(WorldRender, OnlyActiveVisibleRenderersOnTheCamerasLayersOutsideCanvasesDraw) {
    Block("Shown", {0, 0, 5});
    Block("Hidden", {0, 0, 5}).visible = false;
    Block("NoMesh", {0, 0, 5}).mesh = nullptr;
    Block("Inactive", {0, 0, 5}).Object().SetActive(false);
    Block("Disabled", {0, 0, 5}).SetEnabled(false);
    Block("OtherLayer", {0, 0, 5}).Object().SetLayer(5);
    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<engine::WorldPassExclusion>();
    SceneObject& cell = canvas.CreateChild("Cell");
    Block("InCanvas", {0, 0, 5}, &cell);
    // All bits set but that of layer 5, which leaves out OtherLayer and nothing else.
    camera->cullingMask = ~engine::LayerBit(5);

    EXPECT_EQ(Draws().Meshes().size(), 1u);

    // The marker is disabled while the canvas is inactive, so the subtree becomes active again
    // without it. InCanvas then joins Shown.
    canvas.SetActive(false);
    canvas.GetComponent<engine::WorldPassExclusion>()->SetEnabled(false);
    canvas.SetActive(true);
    EXPECT_EQ(Draws().Meshes().size(), 2u) << "a canvas subtree draws in the world once unmarked";
    camera->cullingMask = engine::ALL_LAYERS;
    // Shown, InCanvas and now OtherLayer. Hidden, NoMesh, Inactive and Disabled stay out whatever
    // the mask says.
    EXPECT_EQ(Draws().Meshes().size(), 3u);
}

TEST_F(WorldRender, FrameHasTheCamerasWorldPassThenProvidedPasses) {
    SceneObject& view = camera->Object();
    view.GetTransform().SetLocalPosition({1, 2, 3});
    camera->fieldOfView = 42.0f;
    camera->filters.radialBlur = true;
    int provided = 0;
    // The provider appends to the passes already in the frame, which is why the camera's world
    // pass is at index 0 and the blur at index 1. The id is kept to remove the provider later.
    const int id = stages->Render().AddPassProvider([&](engine::FrameDescription& frame, glm::ivec2) {
        ++provided;
        frame.passes.push_back(engine::BackdropBlurPass{});
    });

    const engine::FrameDescription& frame = stages->Render().BuildFrame();
    ASSERT_EQ(frame.passes.size(), 2u);
    const auto& world = std::get<engine::WorldPass>(frame.passes[0]);
    EXPECT_EQ(world.camera.position, glm::vec3(1, 2, 3));
    EXPECT_EQ(world.camera.fieldOfView, 42.0f);
    EXPECT_TRUE(world.filters.radialBlur);
    EXPECT_EQ(world.background, camera->background);
    EXPECT_TRUE(std::holds_alternative<engine::BackdropBlurPass>(frame.passes[1]));

    stages->Render().BuildFrame();
    EXPECT_EQ(stages->Render().LastFrame().passes.size(), 2u) << "passes do not pile up";
    stages->Render().RemovePassProvider(id);
    EXPECT_EQ(stages->Render().BuildFrame().passes.size(), 1u);
    // Three builds have run, but the third came after the removal, so the provider was called
    // twice.
    EXPECT_EQ(provided, 2);

    // No camera: no world pass, the providers still draw.
    stages->Render().AddPassProvider(
        [](engine::FrameDescription& frame, glm::ivec2) { frame.passes.push_back(engine::CanvasPass{}); });
    view.SetActive(false);
    const engine::FrameDescription& blind = stages->Render().BuildFrame();
    ASSERT_EQ(blind.passes.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<engine::CanvasPass>(blind.passes[0]));
}

TEST_F(WorldRender, MainCameraPrefersTheTaggedOneAndCastsRaysThroughPixels) {
    SceneObject& other = engine.CreateObject("Other");
    other.AddComponent<engine::CameraView>();
    EXPECT_EQ(engine::CameraView::Main(), camera);
    // With the tagged camera inactive, the untagged one is the main camera. It is switched on
    // again before the ray checks below.
    camera->Object().SetActive(false);
    EXPECT_EQ(engine::CameraView::Main(), other.GetComponent<engine::CameraView>());
    camera->Object().SetActive(true);

    stages->Render().SetViewportSize({540, 960});
    // Half of 540 by 960 is the middle of the view, and the camera is not turned, so the ray runs
    // along +z.
    const engine::Ray centre = camera->ScreenPointToRay({270.0f, 480.0f});
    EXPECT_NEAR(glm::dot(centre.direction, glm::vec3(0, 0, 1)), 1.0f, 1e-4f);
    const engine::Ray top = camera->ScreenPointToRay({270.0f, 0.0f});
    EXPECT_GT(top.direction.y, 0.1f) << "pixel rows count from the top";
    // Any point along the ray falls on the same pixel, so the distance of 10 is free. The way back
    // counts y from the bottom: row 0 returns as 960, not 0.
    const glm::vec3 back = camera->WorldToScreenPoint(top.origin + top.direction * 10.0f);
    EXPECT_NEAR(back.y, 960.0f, 0.5f);
}

TEST_F(WorldRender, LightsComeFromLightSourcesOrTheSceneFallback) {
    stages->Lighting().skyColor = glm::vec3(0.1f, 0.2f, 0.3f);
    stages->Lighting().fallbackSun.intensity = 0.25f;
    // Returns the lighting by value, so a result stays as it was when a later build changes the
    // frame. Index 0 is the world pass because the fixture's camera is active.
    auto sunOf = [&] {
        return std::get<engine::WorldPass>(stages->Render().BuildFrame().passes[0]).lighting;
    };
    EXPECT_EQ(sunOf().sun.intensity, 0.25f);
    EXPECT_EQ(sunOf().skyColor, glm::vec3(0.1f, 0.2f, 0.3f));

    SceneObject& sun = engine.CreateObject("Sun");
    sun.GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});  // forward turned straight down
    sun.AddComponent<engine::LightSource>(engine::LightKind::Directional).intensity = 0.7f;
    SceneObject& lamp = engine.CreateObject("Lamp");
    lamp.GetTransform().SetLocalPosition({4, 1, 2});
    auto& point = lamp.AddComponent<engine::LightSource>(engine::LightKind::Point);
    point.range = 3.0f;

    const engine::Lighting lighting = sunOf();
    // The directional light has taken the place of the fallback sun: 0.7 instead of 0.25.
    EXPECT_EQ(lighting.sun.intensity, 0.7f);
    EXPECT_NEAR(lighting.sun.direction.y, -1.0f, 1e-4f);
    ASSERT_EQ(lighting.pointLights.size(), 1u);
    EXPECT_EQ(lighting.pointLights[0].position, glm::vec3(4, 1, 2));
    EXPECT_EQ(lighting.pointLights[0].range, 3.0f);
}

TEST_F(WorldRender, SteadyFramesReuseTheirBuffers) {
    for (int i = 0; i < 50; ++i) Block("Block", {i * 0.1f, 0, 5});
    engine.CreateObject("Lamp").AddComponent<engine::LightSource>(engine::LightKind::Point);
    // The first frames let the buffers grow to the size this scene needs; the addresses are taken
    // only after that.
    engine.RunFrames(3);
    const engine::MeshDraw* meshes = stages->Render().WorldDraws().Meshes().data();
    const auto& pass = std::get<engine::WorldPass>(stages->Render().LastFrame().passes[0]);
    const engine::PointLight* lights = pass.lighting.pointLights.data();
    engine.RunFrames(5);
    // The number of draws does not change, so an equal address means that the list was refilled in
    // place and not allocated again.
    EXPECT_EQ(stages->Render().WorldDraws().Meshes().data(), meshes);
    EXPECT_EQ(std::get<engine::WorldPass>(stages->Render().LastFrame().passes[0]).lighting.pointLights.data(),
              lights);
}

TEST_F(WorldRender, ParticlesRunOnScaledTimeAndSpritesFaceTheCamera) {
    SceneObject& smoke = engine.CreateObject("Smoke");
    smoke.GetTransform().SetLocalPosition({0, 0, 5});
    engine::ParticleSettings settings;
    settings.emissionRate = 50.0f;
    auto& emitter = smoke.AddComponent<engine::ParticleEmitter>(settings);
    emitter.material = std::make_shared<engine::Material>(engine::ShaderKind::Particle);
    EXPECT_TRUE(emitter.IsPlaying()) << "plays on activation";

    // Emission follows game time: at scale 0 the ten frames add no time, so even 50 particles a
    // second give none.
    engine.SetTimeScale(0.0f);
    engine.RunFrames(10);
    EXPECT_EQ(emitter.ParticleCount(), 0u) << "frozen game time";
    engine.SetTimeScale(1.0f);
    engine.RunFrames(10);
    EXPECT_GT(emitter.ParticleCount(), 5u);
    // However many particles are alive, the emitter adds a single billboard draw.
    EXPECT_EQ(Draws().BillboardDraws().size(), 1u);

    emitter.Stop();
    EXPECT_TRUE(emitter.IsAlive()) << "live particles finish their lives";
    // Enough frames for the last particles to die, as nothing new is emitted after Stop.
    engine.RunFrames(100);
    EXPECT_FALSE(emitter.IsAlive());

    // A sprite without a material is not drawn, so the one mesh counted below is the glow.
    smoke.AddComponent<engine::WorldSprite>().SetMaterial(nullptr);
    auto& glow = engine.CreateObject("Glow").AddComponent<engine::WorldSprite>();
    glow.SetTexture(nullptr);
    glow.size = {2.0f, 3.0f};
    ASSERT_EQ(Draws().Meshes().size(), 1u);
    const engine::MeshDraw& quad = Draws().Meshes()[0];
    EXPECT_EQ(quad.material->GetFloat("_Billboard"), 1.0f);
    // Column 1 of the model matrix is the quad's up axis, and its length is the height: 3 from a
    // size of 2 by 3.
    EXPECT_NEAR(glm::length(glm::vec3(quad.model[1])), 3.0f, 1e-5f);
}

TEST_F(WorldRender, UndrawnHeadlessFramesRunOnlyTheProvidersHooks) {
    Block("A", {0, 0, 5});
    int provided = 0;
    std::vector<glm::ivec2> undrawn;
    // The second callback is the hook for frames that are not described. It gets just the
    // viewport, and the provider below does without one.
    stages->Render().AddPassProvider([&](engine::FrameDescription&, glm::ivec2) { ++provided; },
                                     [&](glm::ivec2 viewport) { undrawn.push_back(viewport); });
    stages->Render().AddPassProvider([&](engine::FrameDescription&, glm::ivec2) { ++provided; });
    stages->Render().SetViewportSize({300, 200});

    // Called directly, so exactly one render step runs. This first one describes the frame: both
    // providers run and the hook stays silent.
    stages->Render().OnRender(engine);
    EXPECT_EQ(provided, 2);
    EXPECT_TRUE(undrawn.empty());
    EXPECT_EQ(renderer.FramesRendered(), 1);
    EXPECT_GT(renderer.Stats().meshDrawCalls, 0);

    stages->Render().SetDescribesHeadlessFrames(false);
    stages->Render().OnRender(engine);
    EXPECT_EQ(provided, 2);
    // The provider count stays at 2 and the hook has run once with the viewport size. The renderer
    // got no second frame either.
    EXPECT_EQ(undrawn, std::vector<glm::ivec2>{glm::ivec2(300, 200)});
    EXPECT_EQ(renderer.FramesRendered(), 1);
}
