#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "play/play_fixture.h"

namespace play {
namespace {

class FrameStats : public PlayTest {};

// The start-up chain builds its scenes in frames of their own: --stats lists them apart.
TEST_F(FrameStats, StatsListTheFramesThatBuiltAScene) {
    RunSettings settings;
    settings.quitAfter = 1.0;
    const GameResult run = RunGame({"--stats"}, settings);
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    std::smatch loads;
    ASSERT_TRUE(std::regex_search(run.out, loads, std::regex(R"(level loads: (\d+) frames, longest)")))
        << run.out;
    EXPECT_GE(std::stoi(loads[1]), 1) << run.out;
    EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(over the 20 ms frame: \d+ frames \()"))) << run.out;
    EXPECT_NE(run.out.find("between level loads: median "), std::string::npos) << run.out;
}

// A pinned world resolution reaches the GL renderer of a headless screenshot run; without one,
// the screenshot keeps every pixel of the world.
TEST_F(FrameStats, StatsSayTheWorldResolutionUsed) {
    RunSettings settings;
    settings.quitAfter = 0.5;
    for (const auto& [pin, expected] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{}, "world resolution: 1.00 "}, {{"--world-resolution", "0.6"}, "world resolution: 0.60 "}}) {
        std::vector<std::string> arguments = {"--stats", "--screenshot", Path("world.png").string(), "--at",
                                              "0.4"};
        arguments.insert(arguments.end(), pin.begin(), pin.end());
        const GameResult run = RunGame(arguments, settings);
        ASSERT_EQ(run.exitCode, 0) << run.Describe();
        EXPECT_NE(run.out.find(expected), std::string::npos) << run.out;
    }
}

}  // namespace
}  // namespace play
