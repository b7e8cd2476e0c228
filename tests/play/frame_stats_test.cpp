#include <regex>
#include <string>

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

}  // namespace
}  // namespace play
