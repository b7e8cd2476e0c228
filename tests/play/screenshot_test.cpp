#include <string>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/window/image_file.h"
#include "play/play_fixture.h"

namespace play {
namespace {

class Screenshot : public PlayTest {};

TEST_F(Screenshot, HeadlessRunSavesTheFrameAtTheAskedTimeAndGoesOn) {
    const std::string file = Path("shot.png").string();
    const GameResult run = RunGame({"--window", "360x640", "--screenshot", file, "--at", "0.5", "--stats"});
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    // The run went on to its end after the picture.
    EXPECT_NE(run.out.find("frames: 150"), std::string::npos) << run.out;
    auto image = engine::LoadImageFile(file);
    ASSERT_TRUE(image.ok()) << image.error();
    EXPECT_EQ(image->width, 360);
    EXPECT_EQ(image->height, 640);
    // Something was drawn: the sky at the top is not the colour of the bottom of the frame.
    const glm::vec4 top = image->ColorAt(5, 5);
    const glm::vec4 bottom = image->ColorAt(5, 635);
    EXPECT_GT(glm::length(glm::vec3(top) - glm::vec3(bottom)), 0.1f);
    EXPECT_GT(top.a, 0.99f);
}

TEST_F(Screenshot, ScreenshotPastTheEndOfTheRunIsAFailure) {
    RunSettings settings;
    settings.quitAfter = 0.5;
    const GameResult run = RunGame({"--screenshot", Path("late.png").string(), "--at", "2"}, settings);
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_NE(run.err.find("was not taken"), std::string::npos) << run.Describe();
    EXPECT_FALSE(std::filesystem::exists(Path("late.png")));
}

}  // namespace
}  // namespace play
