/*
 * Runs app::InputStage inside an engine with a headless window and checks where its input ends up:
 * the pointer target, the core services, the engine's pause state or the quit request. Input comes
 * either from a script, whose entries fall due as game time passes, or from platform events pushed
 * into the window. A test supplies the input first and then runs frames, since delivery happens
 * during a frame. The core services are global, so the fixture resets them before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/input_stage.h"
#include "core/platform/core_services.h"
#include "engine/engine.h"
#include "engine/window/window.h"

namespace {

// Records what reaches the UI, and knows one named button.
class RecordingTarget : public engine::PointerTarget {
public:
    // Stores a copy in order of arrival; the tests rely on that order when they index the samples.
    void Send(const engine::PointerInput& sample) override { samples.push_back(sample); }
    // The map has std::string keys and the default comparison, so the view must be turned into a
    // string to search it. An unknown name gives an empty optional, not a zero position.
    std::optional<glm::vec2> CentreOf(std::string_view name) const override {
        const auto found = buttons.find(std::string(name));
        return found == buttons.end() ? std::nullopt : std::optional(found->second);
    }

    std::vector<engine::PointerInput> samples;
    std::map<std::string, glm::vec2> buttons;
};

class InputStageTest : public testing::Test {
protected:
    void SetUp() override {
        core::ResetServices();
        engine::WindowSettings settings;
        settings.headless = true;
        // Half the 1080-unit canvas width, which gives the 0.5 scale the expected positions rest
        // on.
        settings.width = 540;
        settings.height = 960;
        window_ = std::move(*engine::Window::Create(settings));
        stage_ = std::make_unique<app::InputStage>(*window_, target_, quit_);
        engine_.AddStage(*stage_);
    }
    void TearDown() override { core::ResetServices(); }

    void Script(std::string_view text) {
        auto script = engine::InputScript::Parse(text, "test.jsonl");
        // ASSERT leaves only this helper, not the calling test. After a parse error the stage
        // simply gets no script.
        ASSERT_TRUE(script.ok()) << script.error();
        stage_->SetScript(std::move(*script));
    }

    // Members are destroyed in reverse order, so stage_ goes before the window, target and quit
    // request it was built with.
    engine::Engine engine_;
    std::unique_ptr<engine::Window> window_;
    RecordingTarget target_;
    engine::QuitRequest quit_;
    std::unique_ptr<app::InputStage> stage_;
};

TEST_F(InputStageTest, ScriptedPointersArriveInScreenPixelsWhenGameTimeReachesThem) {
    // Two entries share the time 0.1 and must arrive in file order, both within the same two
    // frames.
    Script(R"({"t": 0.1, "type": "down", "x": 540, "y": 1920}
{"t": 0.1, "type": "move", "x": 1080, "y": 960}
{"t": 0.5, "type": "up", "x": 0, "y": 0})");
    engine_.RunFrames(4);  // up to 0.08 s
    EXPECT_TRUE(target_.samples.empty());
    engine_.RunFrames(2);  // 0.12 s
    ASSERT_EQ(target_.samples.size(), 2u);
    // The 540-pixel-wide screen shows the 1080-unit canvas at half scale.
    EXPECT_EQ(target_.samples[0].action, engine::PointerAction::Down);
    EXPECT_EQ(target_.samples[0].position, glm::vec2(270.0f, 960.0f));
    EXPECT_EQ(target_.samples[1].action, engine::PointerAction::Move);
    EXPECT_EQ(target_.samples[1].position, glm::vec2(540.0f, 480.0f));
    // Frames are 0.02 s long, so 26 in all reach 0.52 s, just past the last entry.
    engine_.RunFrames(20);
    ASSERT_EQ(target_.samples.size(), 3u);
    EXPECT_EQ(target_.samples[2].action, engine::PointerAction::Up);
}

TEST_F(InputStageTest, TapPressesAndReleasesOnTheNamedObjectAndSkipsAMissingOne) {
    // A button centre is already in screen pixels, so it must come out unscaled, unlike the x and
    // y of a script.
    target_.buttons["SoundButton"] = {100.0f, 800.0f};
    // The missing button comes first to show that it neither sends a sample nor holds up the next
    // entry.
    Script(R"({"t": 0.02, "type": "tap", "target": "NoSuchButton"}
{"t": 0.02, "type": "tap", "target": "SoundButton"})");
    engine_.RunFrames(2);
    ASSERT_EQ(target_.samples.size(), 2u);
    EXPECT_EQ(target_.samples[0].action, engine::PointerAction::Down);
    EXPECT_EQ(target_.samples[1].action, engine::PointerAction::Up);
    EXPECT_EQ(target_.samples[0].position, glm::vec2(100.0f, 800.0f));
    EXPECT_EQ(target_.samples[1].position, glm::vec2(100.0f, 800.0f));
}

TEST_F(InputStageTest, KeysPauseResumeAndQuitReachTheGameAndTheApp) {
    // The entries are one frame apart, so each single frame below makes exactly one of them due.
    Script(R"({"t": 0.02, "type": "key", "key": "escape"}
{"t": 0.04, "type": "pause"}
{"t": 0.06, "type": "resume"}
{"t": 0.08, "type": "quit"})");
    engine_.RunFrames(1);
    EXPECT_TRUE(core::Services().backKeyPressed);
    engine_.RunFrames(1);
    EXPECT_TRUE(engine_.IsApplicationPaused());
    // The resume entry falls due while the application is paused, so script time must keep running
    // during a pause.
    engine_.RunFrames(1);
    EXPECT_FALSE(engine_.IsApplicationPaused());
    EXPECT_FALSE(quit_.IsRequested());
    engine_.RunFrames(1);
    EXPECT_TRUE(quit_.IsRequested());
}

TEST_F(InputStageTest, WindowEventsTakeTheSamePaths) {
    using Type = engine::PlatformEventType;
    // Pushing only queues an event; several can wait for the same frame.
    const auto push = [&](Type type, glm::vec2 yUp = {}) {
        engine::PlatformEvent event;
        event.type = type;
        event.pointerId = 1;
        event.positionYUp = yUp;
        window_->Push(event);
    };
    push(Type::PointerDown, {10.0f, 20.0f});
    push(Type::PointerMove, {10.0f, 40.0f});
    push(Type::PointerUp, {10.0f, 40.0f});
    push(Type::Pause);
    // One frame delivers all four events in order, and the positions pass through unscaled.
    engine_.RunFrames(1);
    ASSERT_EQ(target_.samples.size(), 3u);
    EXPECT_EQ(target_.samples[1].pointerId, 1);
    EXPECT_EQ(target_.samples[1].position, glm::vec2(10.0f, 40.0f));
    EXPECT_TRUE(engine_.IsApplicationPaused());

    push(Type::Resume);
    push(Type::Back);
    push(Type::Quit);
    engine_.RunFrames(1);
    EXPECT_FALSE(engine_.IsApplicationPaused());
    EXPECT_TRUE(core::Services().backKeyPressed);
    EXPECT_TRUE(quit_.IsRequested());
}

}  // namespace
