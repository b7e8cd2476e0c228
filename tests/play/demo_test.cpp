/*
 * Opens the demo scene directly, taps its button from a script and reads the scene loads and
 * sounds back from the trace.
 */
#include <string>
#include <vector>

#include "play/play_fixture.h"

namespace play {
namespace {

class Demo : public PlayTest {};

TEST_F(Demo, DemoSceneLoadsInsteadOfTheStartUpChainAndItsButtonPlaysASound) {
    RunSettings settings;
    settings.quitAfter = 1.0;
    const GameResult run =
        RunGame({"--scene", "demo", "--input", Script("tap_demo_button.jsonl").string()}, settings);
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    // Comparing the whole list also proves that no start-up scene was loaded before or after.
    EXPECT_EQ(run.Scenes("load"), std::vector<std::string>{"demo"});
    const auto sounds = run.OfKind("sound");
    ASSERT_EQ(sounds.size(), 1u) << run.traceText;
    EXPECT_EQ(sounds[0].value("clip", ""), "common_button_touch");
    EXPECT_NEAR(sounds[0]["t"].get<double>(), 0.5, 0.021);
}

}  // namespace
}  // namespace play
