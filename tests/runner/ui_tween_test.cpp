/*
 * Tests the small UI animation components by running an engine frame by frame and sampling what
 * they do to scale, rotation, alpha and active state. The fixture supplies one engine with one
 * object, and Record turns a run of frames into a list of timed scales in which a test looks for
 * poses and measures the time between them. Frames last 0.02 s, so most time checks allow 0.021, a
 * little more than one frame. The button swap, gradient and blur tests call their component
 * directly and run no frames.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/canvas/ui_button.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/engine.h"
#include "engine/render/canvas2d.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/scene_object.h"
#include "runner/ui_tweens/button_active_gameobject.h"
#include "runner/ui_tweens/postprocessing_blur.h"
#include "runner/ui_tweens/rotator.h"
#include "runner/ui_tweens/ui_blink.h"
#include "runner/ui_tweens/ui_gradient.h"
#include "runner/ui_tweens/ui_scale_pop.h"
#include "runner/ui_tweens/ui_show.h"

using namespace runner::ui;

namespace {

// The element's scale as it stands after a frame, with the engine time of that frame.
struct Sample {
    double time;
    glm::vec3 scale;
};

struct UiTweenFixture : ::testing::Test {
    engine::Engine engine;
    // Must stay declared after engine: members are initialised in order, and this one is created
    // by the engine.
    engine::SceneObject& object = engine.CreateObject("element");

    // Samples after each frame, so the state before the first one is not in the list.
    std::vector<Sample> Record(int frames) {
        std::vector<Sample> samples;
        for (int i = 0; i < frames; ++i) {
            engine.Frame();
            samples.push_back({engine.Time(), object.GetTransform().LocalScale()});
        }
        return samples;
    }
};

// Compares each component with a tolerance of 0.001, since animated scales seldom hit a value
// exactly.
bool Near(glm::vec3 a, glm::vec3 b) {
    return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-3f)));
}

}  // namespace

TEST_F(UiTweenFixture, ShowSquashesWideThenTallAndSettlesAfterItsDuration) {
    // Inactive while the component is added and its fields are set, so the animation starts with
    // these values when the object is activated.
    object.SetActive(false);
    auto& show = object.AddComponent<UIShow>();
    show.delay = 0.3f;
    show.duration = 0.6f;
    show.sizeDelta = {0.2f, 0.2f};
    object.SetActive(true);
    EXPECT_EQ(object.GetTransform().LocalScale(), glm::vec3(0.0f)) << "hidden when created";

    const double start = engine.Time();
    // 80 frames are 1.6 s, enough for the delay of 0.3 s plus the duration of 0.6 s.
    const auto samples = Record(80);
    auto reaches = [&](glm::vec3 scale) {
        return std::find_if(samples.begin(), samples.end(),
                            [&](const Sample& s) { return Near(s.scale, scale); });
    };
    const auto grows =
        std::find_if(samples.begin(), samples.end(), [](const Sample& s) { return s.scale.x > 0.0f; });
    // With a sizeDelta of 0.2 the wide pose is 1 + 0.2 by 1 - 0.2, and the tall pose swaps the
    // two.
    const auto wide = reaches({1.2f, 0.8f, 1.0f});
    const auto tall = reaches({0.8f, 1.2f, 1.0f});
    const auto settled = reaches({1.0f, 1.0f, 1.0f});
    // Finding the wide pose also proves that a sample with x above 0 exists, so grows can be
    // dereferenced below.
    ASSERT_NE(wide, samples.end());
    ASSERT_NE(tall, samples.end());
    ASSERT_NE(settled, samples.end());
    EXPECT_LT(wide, tall);
    EXPECT_LT(tall, settled);
    EXPECT_NEAR(grows->time - start, 0.3, 0.021) << "waits its delay";
    EXPECT_NEAR(settled->time - (grows->time - 0.02), 0.6, 0.021) << "full size one duration after the delay";
    EXPECT_TRUE(Near(samples.back().scale, glm::vec3(1.0f)));
}

TEST_F(UiTweenFixture, ShowHidesOnlyOnceAndResumesFromWhereItIs) {
    auto& show = object.AddComponent<UIShow>();
    show.delay = 0.0f;
    show.duration = 0.3f;
    // 0.8 s, well past the duration of 0.3 s, so the element is at full size before it is switched
    // off and on.
    Record(40);
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_TRUE(Near(object.GetTransform().LocalScale(), glm::vec3(1.0f)));
    Record(40);
    EXPECT_TRUE(Near(object.GetTransform().LocalScale(), glm::vec3(1.0f)));
}

TEST_F(UiTweenFixture, ScalePopRepeatsEveryDurationPlusDelay) {
    auto& pop = object.AddComponent<UIScalePop>();
    pop.duration = 0.3f;
    pop.delay = 0.2f;
    pop.sizeDelta = {0.1f, 0.1f};
    const auto samples = Record(150);
    std::vector<double> wideTimes;
    for (size_t i = 1; i < samples.size(); ++i) {
        // Counts the moment the wide pose is entered, not each frame spent in it. The period is
        // 0.3 + 0.2 = 0.5 s, so 150 frames (3 s) leave room for the three entries needed.
        if (Near(samples[i].scale, {1.1f, 0.9f, 1.0f}) && !Near(samples[i - 1].scale, {1.1f, 0.9f, 1.0f}))
            wideTimes.push_back(samples[i].time);
    }
    ASSERT_GE(wideTimes.size(), 3u);
    EXPECT_NEAR(wideTimes[1] - wideTimes[0], 0.5, 0.021);
    EXPECT_NEAR(wideTimes[2] - wideTimes[1], 0.5, 0.021);
}

TEST(ButtonActiveGameobject, SwapsObjectsAndHidesTheNormalOneWithoutADisabledOne) {
    engine::Engine engine;
    engine::SceneObject& button = engine.CreateObject("button");
    engine::SceneObject& normal = button.CreateChild("normal");
    auto& swap = button.AddComponent<ButtonActiveGameobject>();
    swap.ObjNormalState = normal.GetHandle();

    // No disabled object has been set yet, so the disabled state can only hide the normal one.
    swap.ApplyState(engine::ButtonState::Disabled);
    EXPECT_FALSE(normal.ActiveSelf());
    swap.ApplyState(engine::ButtonState::Pressed);
    EXPECT_FALSE(normal.ActiveSelf()) << "pressed and highlighted change nothing";
    swap.ApplyState(engine::ButtonState::Normal);
    EXPECT_TRUE(normal.ActiveSelf());

    engine::SceneObject& disabled = button.CreateChild("disabled");
    // With both objects set, exactly one of them is shown in either state.
    swap.ObjDisabledState = disabled.GetHandle();
    swap.ApplyState(engine::ButtonState::Normal);
    EXPECT_FALSE(disabled.ActiveSelf());
    swap.ApplyState(engine::ButtonState::Disabled);
    EXPECT_TRUE(disabled.ActiveSelf());
    EXPECT_FALSE(normal.ActiveSelf());
}

TEST_F(UiTweenFixture, SpinnersTurnBySpeedTimesFrameTime) {
    auto& rotator = object.AddComponent<Rotator>();
    rotator.speed = 90.0f;
    engine::SceneObject& wheelObject = engine.CreateObject("wheel");
    auto& wheel = wheelObject.AddComponent<WheelController>();
    wheel.rotateDirection = {0.0f, 0.0f, 1.0f};
    wheel.rotateSpeed = 45.0f;
    // 50 frames of 0.02 s make one second, so the angles equal the speeds: 90 and 45 degrees.
    engine.RunFrames(50);
    // A quarter turn about y carries the x axis to (0, 0, -1), which also checks the direction of
    // the turn.
    const glm::vec3 turned = object.GetTransform().LocalRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(turned.z, -1.0f, 1e-3f) << "a quarter turn about up in one second";
    EXPECT_NEAR(glm::degrees(glm::angle(wheelObject.GetTransform().LocalRotation())), 45.0f, 0.05f);
    wheel.isRotating = false;
    const glm::quat held = wheelObject.GetTransform().LocalRotation();
    engine.RunFrames(5);
    EXPECT_EQ(wheelObject.GetTransform().LocalRotation(), held);
}

TEST(UIGradient, BlendsAlongTheAngle) {
    engine::Engine engine;
    auto& gradient = engine.CreateObject("g").AddComponent<UIGradient>();
    gradient.m_color1 = {1, 0, 0, 1};
    gradient.m_color2 = {0, 0, 1, 1};
    gradient.m_angle = 0.0f;
    CornerColors corners = gradient.Corners({200.0f, 100.0f});
    EXPECT_EQ(corners[0], gradient.m_color1);  // left corners
    EXPECT_EQ(corners[1], gradient.m_color1);
    EXPECT_EQ(corners[2], gradient.m_color2);  // right corners
    gradient.m_angle = 90.0f;
    corners = gradient.Corners({200.0f, 100.0f});
    // Corner 0 is bottom left and corner 1 top left. At 90 degrees the blend runs upwards, so the
    // first colour is at the bottom and the second at the top.
    EXPECT_NEAR(corners[0].r, 1.0f, 1e-5f);  // bottom
    EXPECT_NEAR(corners[1].b, 1.0f, 1e-5f);  // top
}

TEST_F(UiTweenFixture, BlinkWithoutDelayRepeatsEveryDuration) {
    object.SetActive(false);
    auto& image = object.AddComponent<engine::UiImage>();
    auto& label = object.AddComponent<engine::UiLabel>();
    auto& blink = object.AddComponent<UIBlink>();
    blink.delay = 0.0f;
    blink.duration = 0.4f;
    object.SetActive(true);
    std::vector<double> darkTimes;
    bool wasDark = false;
    for (int i = 0; i < 100; ++i) {
        engine.Frame();
        const bool dark = image.Alpha() < 1e-3f;
        // Records only the change from visible to dark, so a blink that stays dark for several
        // frames counts once.
        if (dark && !wasDark) darkTimes.push_back(engine.Time());
        wasDark = dark;
        // The image and label on the object have to fade in step, in every frame.
        EXPECT_FLOAT_EQ(label.Alpha(), image.Alpha());
    }
    ASSERT_GE(darkTimes.size(), 3u);
    EXPECT_NEAR(darkTimes[1] - darkTimes[0], 0.4, 0.021);
    EXPECT_NEAR(darkTimes[2] - darkTimes[1], 0.4, 0.021);
}

TEST_F(UiTweenFixture, ShowFadesItsGraphicsInAndUnlocksItsButtonAtTheEnd) {
    object.SetActive(false);
    auto& button = object.AddComponent<engine::UiButton>();
    engine::SceneObject& child = object.CreateChild("label");
    auto& label = child.AddComponent<engine::UiLabel>();
    auto& show = object.AddComponent<UIShow>();
    show.duration = 0.3f;
    object.SetActive(true);
    EXPECT_FLOAT_EQ(label.Alpha(), 0.0f);
    EXPECT_FALSE(button.Interactable());
    // 0.16 s, about half the duration. The 20 frames that follow bring it to 0.56 s.
    engine.RunFrames(8);
    EXPECT_FALSE(button.Interactable()) << "locked until it has settled";
    engine.RunFrames(20);
    EXPECT_FLOAT_EQ(label.Alpha(), 1.0f);
    EXPECT_TRUE(button.Interactable());
}

TEST(PostprocessingBlur, BlursIntoTheTemporaryTargetThenDrawsItBack) {
    engine::Engine engine;
    auto& blur = engine.CreateObject("camera").AddComponent<PostprocessingBlur>();
    blur.postprocessMaterial->radius = 0.6f;
    engine::Canvas2D scratch(std::make_shared<engine::SpriteAtlas>(), nullptr);
    engine::FrameDescription frame;
    blur.AppendPasses(frame, scratch, {1080.0f, 1920.0f}, 0.5f);
    // The order matters: the blur pass has to come before the canvas pass that draws its result.
    ASSERT_EQ(frame.passes.size(), 2u);
    // The type is asserted first because std::get throws when the variant holds another pass.
    ASSERT_TRUE(std::holds_alternative<engine::BackdropBlurPass>(frame.passes[0]));
    EXPECT_FLOAT_EQ(std::get<engine::BackdropBlurPass>(frame.passes[0]).radius, 0.6f);
    ASSERT_TRUE(std::holds_alternative<engine::CanvasPass>(frame.passes[1]));
    EXPECT_EQ(std::get<engine::CanvasPass>(frame.passes[1]).canvas, &scratch);
    EXPECT_GT(scratch.QuadCount(), 0);

    blur.SetEnabled(false);
    engine::FrameDescription off;
    blur.AppendPasses(off, scratch, {1080.0f, 1920.0f}, 0.5f);
    EXPECT_TRUE(off.passes.empty());
}
