/*
 * Feeds hand-made frame times to PrintStats and looks for whole lines of its text, so the wording,
 * rounding and choice of percentiles are all fixed here.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/run_report.h"

// The summary tells level loads apart from steady frames, and counts the frames over the 20 ms
// frame (a frame of exactly 20 ms is within it).
TEST(RunReport, StatsCountFramesOverTheBudgetAndKeepLevelLoadsApart) {
    app::RunFigures figures;
    // Of all six frames, 31 and 45 are over 20 ms, giving 2 and 33.3%. The median of the four
    // steady ones is 6.00, the lower middle value rather than the average of 6 and 20.
    for (double steady : {5.0, 6.0, 20.0, 31.0}) {
        figures.frameTimes.Add(steady);
        figures.steadyFrameTimes.Add(steady);
    }
    for (double load : {45.0, 12.0}) {
        figures.frameTimes.Add(load);
        figures.loadFrameTimes.Add(load);
    }
    figures.frames = 6;
    std::ostringstream out;
    app::PrintStats(out, figures);
    const std::string text = out.str();
    EXPECT_NE(text.find("frames: 6\n"), std::string::npos) << text;
    EXPECT_NE(text.find("over the 20 ms frame: 2 frames (33.3%)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("between level loads: median 6.00 ms, 99th percentile 31.00 ms, max 31.00 ms\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("level loads: 2 frames, longest 45.00 ms\n"), std::string::npos) << text;

    // Frames that built shaders apart from the others, with the held ones counted.
    app::RunFigures building;
    // The shader lists are filled on their own here, without frameTimes, so their lines must not
    // depend on the overall list.
    for (double frame : {30.0, 25.0}) building.shaderBuildFrameTimes.Add(frame);
    for (double frame : {3.0, 4.0, 5.0}) building.shaderFreeFrameTimes.Add(frame);
    building.heldFrames = 1;
    building.longestWaitForAFrame = 75.5;
    std::ostringstream split;
    app::PrintStats(split, building);
    EXPECT_NE(
        split.str().find("frames that built shaders: 2 (1 of them held back unshown), longest 30.00 ms\n"),
        std::string::npos)
        << split.str();
    EXPECT_NE(split.str().find(
                  "the frames that built none: median 4.00 ms, 99th percentile 5.00 ms, max 5.00 ms\n"),
              std::string::npos)
        << split.str();
    EXPECT_NE(split.str().find("longest wait for the next shown frame: 75.50 ms\n"), std::string::npos)
        << split.str();

    // With no frames at all the share must print as 0.0% instead of dividing zero by zero.
    std::ostringstream empty;
    app::PrintStats(empty, app::RunFigures{});
    EXPECT_NE(empty.str().find("over the 20 ms frame: 0 frames (0.0%)\n"), std::string::npos) << empty.str();
}
