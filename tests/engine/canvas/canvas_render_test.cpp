#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "canvas_sample_ui.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_stage.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_context.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_object.h"
#include "engine/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/null_renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/window/ttf_text_rasterizer.h"
#include "engine/world/camera_view.h"
#include "engine/world/mesh_renderer.h"
#include "engine/world/world_demo_scene.h"
#include "engine/world/world_stages.h"
#include "support/offscreen_screen.h"

using namespace engine;

namespace {

// Which kind of pass each pass of the frame is: W world, C canvas, M canvas models, B backdrop blur.
std::string Shape(const FrameDescription& frame) {
    std::string shape;
    for (const RenderPass& pass : frame.passes) shape += "WCMB"[pass.index()];
    return shape;
}

class CanvasStageFrame : public ::testing::Test {
protected:
    Engine engine;
    NullRenderer renderer;
    std::unique_ptr<WorldStages> world = InstallWorldStages(engine, &renderer);
    std::unique_ptr<CanvasRenderStage> canvasStage = InstallCanvasStage(engine, world->Render(), nullptr);

    void SetUp() override {
        SceneObject& view = engine.CreateObject("Main Camera");
        view.SetTag("MainCamera");
        view.AddComponent<CameraView>().background = std::make_shared<Material>(ShaderKind::Gradient);
        world->Render().SetViewportSize({540, 960});
    }
};

}  // namespace

TEST_F(CanvasStageFrame, TheUiFollowsTheWorldAndTheBlurGoesInOnlyWhileRequested) {
    canvas_test::BuildSampleUi(engine);
    EXPECT_EQ(Shape(world->Render().BuildFrame()), "WC");

    BackdropBlurRequest popupOpen(engine);
    // The popup's content is on layer 20: the game's UI and the world are blurred, the popup is not.
    EXPECT_EQ(Shape(world->Render().BuildFrame()), "WCBC");

    BackdropBlurRequest secondPopup(engine);
    popupOpen.Reset();
    EXPECT_EQ(Shape(world->Render().BuildFrame()), "WCBC");
    secondPopup.Reset();
    EXPECT_EQ(Shape(world->Render().BuildFrame()), "WC");
}

TEST_F(CanvasStageFrame, ModelsUnderACanvasDrawInTreeOrderInFewPassesAndNotInTheWorld) {
    Canvas& shop = CreateCanvas(engine, "ShopCanvas");
    auto mesh = mesh_builder::Make(mesh_builder::Box(), "box");
    auto paint = std::make_shared<Material>(ShaderKind::Lit);
    // Two cells, each a card, a character 100 units wide, a price under it and a tag over it.
    for (float x : {300.0f, 700.0f}) {
        SceneObject& cell = CreateUiObject(shop.Object(), "Cell", {0.0f, 0.0f}, {x, 400}, {280, 280});
        cell.AddComponent<UiImage>().cornerRadius = 30.0f;
        SceneObject& character = cell.CreateChild("Character");
        character.GetTransform().SetLocalScale(glm::vec3(100.0f));
        character.AddComponent<MeshRenderer>(mesh, paint);
        CreateUiObject(cell, "Price", {0.5f, 0.0f}, {0, 30}, {200, 40}).AddComponent<UiImage>();
        CreateUiObject(cell, "Tag", {0.5f, 0.5f}, {40, 40}, {60, 60}).AddComponent<UiImage>();
    }

    const FrameDescription& frame = world->Render().BuildFrame();
    // Cards and prices before the characters, both tags after them.
    EXPECT_EQ(Shape(frame), "WCMC");
    EXPECT_TRUE(world->Render().WorldDraws().Meshes().empty());
    EXPECT_EQ(std::get<CanvasPass>(frame.passes[1]).canvas->QuadCount(), 4);
    EXPECT_EQ(std::get<CanvasPass>(frame.passes[3]).canvas->QuadCount(), 2);
    const auto& models = std::get<CanvasModelPass>(frame.passes[2]);
    ASSERT_EQ(models.draws->Meshes().size(), 2u);
    // Placed at the cell's pivot in canvas units, scaled by its transform.
    const glm::mat4 placed = models.draws->Meshes()[0].model;
    EXPECT_NEAR(placed[3].x, 300.0f, 1e-3f);
    EXPECT_NEAR(placed[3].y, 400.0f, 1e-3f);
    EXPECT_NEAR(placed[0].x, 100.0f, 1e-3f);
    EXPECT_EQ(models.canvasSize, glm::vec2(1080.0f, 1920.0f));

    // A card drawn over the first character must come after it: the order is kept.
    CreateUiObject(shop.Object(), "Cover", {0.0f, 0.0f}, {300, 400}, {100, 100}).AddComponent<UiImage>();
    EXPECT_EQ(Shape(world->Render().BuildFrame()), "WCMC");
    SceneObject& late = shop.Object().CreateChild("LateCharacter");
    late.GetTransform().SetLocalPosition({300, 400, 0});
    late.GetTransform().SetLocalScale(glm::vec3(50.0f));
    late.AddComponent<MeshRenderer>(mesh, paint);
    EXPECT_EQ(Shape(world->Render().BuildFrame()), "WCMCM");
}

// A character waiting on the shop's next page, beside the screen, is not drawn; one that pokes in is.
// Nor is one scaled to nothing (a skin not yet owned), while one only flattened still shows.
TEST_F(CanvasStageFrame, ModelsWhollyOffTheScreenOrScaledToNothingAreLeftOut) {
    Canvas& shop = CreateCanvas(engine, "ShopCanvas");
    SceneObject& character = shop.Object().CreateChild("Character");
    character.GetTransform().SetLocalScale(glm::vec3(100.0f));
    character.AddComponent<MeshRenderer>(mesh_builder::Make(mesh_builder::Box(), "box"),
                                         std::make_shared<Material>(ShaderKind::Lit));
    for (const auto& [x, drawn] : {std::pair{1080.0f + 60.0f, false}, std::pair{1080.0f + 40.0f, true},
                                   std::pair{-60.0f, false}, std::pair{540.0f, true}}) {
        character.GetTransform().SetLocalPosition({x, 900.0f, 0.0f});
        EXPECT_EQ(Shape(world->Render().BuildFrame()), drawn ? "WM" : "W") << "at x " << x;
    }
    for (const auto& [scale, drawn] :
         {std::pair{glm::vec3(0.0f), false}, std::pair{glm::vec3(100, 100, 0), true},
          std::pair{glm::vec3(1e-3f), true}}) {
        character.GetTransform().SetLocalScale(scale);
        EXPECT_EQ(Shape(world->Render().BuildFrame()), drawn ? "WM" : "W")
            << "scaled " << scale.x << ", " << scale.z;
    }
    // Scaled to nothing through its parent, as the shop's characters' parts are.
    SceneObject& part = character.CreateChild("Eye");
    part.GetTransform().SetLocalPosition({0.1f, 0.2f, 0.0f});
    part.AddComponent<MeshRenderer>(mesh_builder::Make(mesh_builder::Box(), "box"),
                                    std::make_shared<Material>(ShaderKind::Lit));
    character.GetTransform().SetLocalScale(glm::vec3(0.0f));
    EXPECT_EQ(Shape(world->Render().BuildFrame()), "W");
}

// Under an opaque full-screen cover nothing earlier is drawn: not the world, not the characters of
// the shop; a cover that lets anything through, or does not reach every edge, hides nothing.
TEST_F(CanvasStageFrame, AnOpaqueFullScreenCoverHidesEverythingDrawnBeforeIt) {
    Canvas& shop = CreateCanvas(engine, "ShopCanvas");
    SceneObject& cell = CreateUiObject(shop.Object(), "Cell", {0.0f, 0.0f}, {300, 400}, {280, 280});
    cell.AddComponent<UiImage>().cornerRadius = 30.0f;
    SceneObject& character = cell.CreateChild("Character");
    character.GetTransform().SetLocalScale(glm::vec3(100.0f));
    character.AddComponent<MeshRenderer>(mesh_builder::Make(mesh_builder::Box(), "box"),
                                         std::make_shared<Material>(ShaderKind::Lit));
    Canvas& ads = CreateCanvas(engine, "AdCanvas", 10);
    SceneObject& cover = CreateStretchedUiObject(ads.Object(), "TestAd");
    UiImage& coverImage = cover.AddComponent<UiImage>();
    coverImage.color = glm::vec4(0.07f, 0.09f, 0.14f, 1.0f);
    CreateUiObject(cover, "Card", {0.5f, 0.5f}, {0, 0}, {600, 600}).AddComponent<UiImage>().cornerRadius =
        40.0f;

    const FrameDescription& covered = world->Render().BuildFrame();
    EXPECT_EQ(Shape(covered), "WC");
    EXPECT_EQ(covered.hiddenPasses, 1u);
    EXPECT_EQ(std::get<CanvasPass>(covered.passes[1]).canvas->QuadCount(), 2) << "the cover and its card";
    renderer.Render(covered, {540, 960});
    EXPECT_EQ(renderer.Stats().meshDrawCalls, 0);

    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void()> undo;
    };
    const std::vector<Case> seeThrough = {
        {"translucent", [&] { coverImage.color.a = 0.95f; }, [&] { coverImage.color.a = 1.0f; }},
        {"rounded", [&] { coverImage.cornerRadius = 4.0f; }, [&] { coverImage.cornerRadius = 0.0f; }},
        {"short of the top",
         [&] {
             RectOf(cover).layout = RectLayout::Stretch({0, 0}, {0, 10});
         },
         [&] { RectOf(cover).layout = RectLayout::Stretch(); }},
        {"disabled", [&] { coverImage.SetEnabled(false); }, [&] { coverImage.SetEnabled(true); }},
    };
    for (const Case& c : seeThrough) {
        c.change();
        const FrameDescription& frame = world->Render().BuildFrame();
        EXPECT_EQ(frame.hiddenPasses, 0u) << c.what;
        EXPECT_EQ(Shape(frame).substr(0, 3), "WCM") << c.what;
        c.undo();
    }
    EXPECT_EQ(world->Render().BuildFrame().hiddenPasses, 1u) << "back to a full cover";
}

// Renders the demo world under the sample HUD, then with the reward popup over its blurred backdrop,
// into PNGs next to the game binary.
TEST(CanvasOffscreen, HudAndPopupOverTheBlurredWorld) {
    test_support::OffscreenScreen screen =
        test_support::OffscreenScreen::Open({.title = "velloway canvas test"});
    if (!screen) GTEST_SKIP() << screen.missing;
    auto text = std::make_shared<TextCache>(TtfTextRasterizer::Create());

    const glm::ivec2 size{1080, 1920};
    Image withoutPopup;
    Image withPopup;
    Image shopCell;
    {
        Engine engine;
        BuildWorldDemoScene(engine.Scenes().ActiveScene());
        auto world = InstallWorldStages(engine, screen.renderer.get());
        world->Render().SetViewportSize(size);
        auto canvasStage = InstallCanvasStage(engine, world->Render(), text);
        const canvas_test::SampleUi ui = canvas_test::BuildSampleUi(engine);

        ui.popup->SetActive(false);
        engine.RunFrames(3);
        auto first = screen.renderer->ReadFrame();
        ASSERT_TRUE(first.ok()) << first.error();
        withoutPopup = std::move(*first);

        ui.popup->SetActive(true);
        BackdropBlurRequest blur(engine);
        engine.RunFrames(2);
        auto second = screen.renderer->ReadFrame();
        ASSERT_TRUE(second.ok()) << second.error();
        withPopup = std::move(*second);

        // A skin shop cell showing a live character, turned a little towards the light.
        blur.Reset();
        ui.popup->SetActive(false);
        SceneObject& cell = CreateUiObject(ui.hud->Object(), "Cell", {0.5f, 0.0f}, {0, 700}, {360, 440});
        UiImage& cellImage = cell.AddComponent<UiImage>();
        cellImage.cornerRadius = 40.0f;
        cellImage.color = {1, 1, 1, 0.92f};
        cellImage.shadow.enabled = true;
        SceneObject& character = cell.CreateChild("Character");
        character.GetTransform().SetLocalPosition({0, -20, 0});
        character.GetTransform().SetLocalScale(glm::vec3(110.0f));
        character.GetTransform().SetLocalEulerAngles({-15, 30, 0});
        auto paint = std::make_shared<Material>(ShaderKind::Lit);
        paint->SetColor("_Color", {1.0f, 0.45f, 0.55f, 1.0f});
        character.AddComponent<MeshRenderer>(mesh_builder::Make(mesh_builder::Capsule(), "capsule"), paint);
        engine.RunFrames(2);
        auto third = screen.renderer->ReadFrame();
        ASSERT_TRUE(third.ok()) << third.error();
        shopCell = std::move(*third);
    }
    test_support::SaveScreenshot(shopCell, "canvas_shop_cell.png");
    test_support::SaveScreenshot(withoutPopup, "canvas_hud.png");
    test_support::SaveScreenshot(withPopup, "canvas_popup.png");

    // Frame rows run from the top; canvas units equal pixels at 1080 x 1920.
    const auto at = [](const Image& image, glm::vec2 canvasUnits) {
        return image.ColorAt(static_cast<int>(canvasUnits.x), static_cast<int>(1920 - canvasUnits.y));
    };
    // The jewel counter's white pill, at the top left.
    const glm::vec4 pill = at(withoutPopup, {325, 1770});
    EXPECT_GT(pill.r + pill.g + pill.b, 2.8f);
    // The panel is white; the world around it is darkened by the backdrop.
    const glm::vec4 panel = at(withPopup, {540 + 300, 980 - 150});
    EXPECT_GT(panel.r + panel.g + panel.b, 2.8f);
    const glm::vec2 outside{540, 200};
    const glm::vec4 before = at(withoutPopup, outside);
    const glm::vec4 after = at(withPopup, outside);
    EXPECT_LT(after.r + after.g + after.b, before.r + before.g + before.b - 0.2f);
    // The character is drawn over its cell in its own colour, lit.
    const glm::vec4 body = at(shopCell, {540, 700 - 20});
    EXPECT_GT(body.r, body.g + 0.2f);
}

TEST_F(CanvasStageFrame, UndrawnHeadlessFramesLayOutTheUiAsDrawnOnesDoAndRecordNothing) {
    Canvas& hud = CreateCanvas(engine, "Hud");
    SceneObject& corner = CreateUiObject(hud.Object(), "Corner", {1.0f, 1.0f}, {-60, -60}, {100, 100});
    const auto render = [&](glm::ivec2 viewport, bool describes) {
        world->Render().SetDescribesHeadlessFrames(describes);
        world->Render().SetViewportSize(viewport);
        world->Render().OnRender(engine);
        return std::pair{corner.GetTransform().LocalPosition(),
                         corner.GetComponent<RectTransform>()->ScreenCenter()};
    };
    for (glm::ivec2 viewport : {glm::ivec2(540, 960), glm::ivec2(960, 540)}) {
        const auto drawn = render(viewport, true);
        render({720, 720}, true);
        const int framesRendered = renderer.FramesRendered();
        EXPECT_EQ(render(viewport, false), drawn);
        EXPECT_EQ(renderer.FramesRendered(), framesRendered) << "nothing was handed to the renderer";
        EXPECT_EQ(UiContext::Acquire(engine).ScreenSize(), glm::vec2(viewport));
        UiContext::Acquire(engine).Release();
    }
}
