/*
 * Holds independent checks of small engine helpers: colour parsing, frame statistics, gradients,
 * the camera, frame pacing and channel rounding. They share no state, and the pacing test replaces
 * both clock and sleep, so none of them depends on real time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/render/frame_time_recorder.h"
#include "engine/render/gradient.h"
#include "engine/render/image.h"
#include "engine/window/frame_pacer.h"

using namespace engine;

TEST(ColorFromHex, ParsesRgbAndRgbaAndFlagsTypos) {
    EXPECT_EQ(ColorFromHex("#FF0000"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(ColorFromHex("00ff0080"), glm::vec4(0, 1, 0, 128.0f / 255.0f));
    // Input of the wrong length or with non-hex digits gives opaque magenta instead of an error.
    // The leading # is optional, as the case above shows.
    EXPECT_EQ(ColorFromHex("#12345"), glm::vec4(1, 0, 1, 1));
    EXPECT_EQ(ColorFromHex("#GG0000"), glm::vec4(1, 0, 1, 1));
}

TEST(FrameTimeRecorder, ReportsMedianNinetyNinthPercentileAndMax) {
    FrameTimeRecorder recorder;
    EXPECT_EQ(recorder.Median(), 0.0);
    for (int i = 1; i <= 100; ++i) recorder.Add(i);
    // With 100 samples the median is the lower middle value, 50, and not the average 50.5.
    EXPECT_EQ(recorder.Median(), 50.0);
    EXPECT_EQ(recorder.Percentile(99), 99.0);
    EXPECT_EQ(recorder.Max(), 100.0);
}

TEST(Gradient, InterpolatesBetweenKeysAndClampsOutside) {
    // The keys are given in descending order, so evaluation has to work whatever order they arrive
    // in.
    const ColorGradient gradient{{1.0f, glm::vec4(0)}, {0.0f, glm::vec4(1)}};
    EXPECT_EQ(gradient.Evaluate(-1.0f), glm::vec4(1));
    EXPECT_EQ(gradient.Evaluate(0.5f), glm::vec4(0.5f));
    EXPECT_EQ(gradient.Evaluate(2.0f), glm::vec4(0));
    EXPECT_FLOAT_EQ(Curve(3.0f).Evaluate(0.7f), 3.0f);
}

TEST(Camera, LooksAlongPlusZAndProjectsCentreToTheMiddle) {
    Camera camera;
    camera.position = {0, 0, -10};
    const glm::vec2 viewport(540, 960);
    const glm::vec3 centre = camera.WorldToScreen({0, 0, 0}, viewport);
    EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
    // The z result is the distance in front of the camera: from -10 to 0.
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    // +x is to the right on screen and +y up, as the world's axes promise.
    EXPECT_GT(camera.WorldToScreen({1, 0, 0}, viewport).x, 270.0f);
    EXPECT_GT(camera.WorldToScreen({0, 1, 0}, viewport).y, 480.0f);
    const Ray ray = camera.ScreenPointToRay({270, 480}, viewport);
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-4f);

    camera.LookAt({10, 0, -10});
    EXPECT_NEAR(camera.Forward().x, 1.0f, 1e-5f);
    EXPECT_NEAR(camera.Up().y, 1.0f, 1e-5f);
}

TEST(FramePacer, SleepsToTheDeadlineAndDoesNotRushAfterALongFrame) {
    using Clock = FramePacer::Clock;
    Clock::time_point now{};
    std::vector<Clock::duration> sleeps;
    // At 50 frames per second a frame lasts 20 ms. The fake sleep records its length and advances
    // now, so both lambdas need these locals to outlive the pacer.
    FramePacer pacer(
        50, [&] { return now; },
        [&](Clock::duration d) {
            sleeps.push_back(d);
            now += d;
        });
    pacer.WaitForNextFrame();
    now += std::chrono::milliseconds(5);
    // The first wait only starts the grid. After 5 ms of work, 15 ms remain, and the full 20 ms is
    // returned in seconds.
    const double dt = pacer.WaitForNextFrame();
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(sleeps[0]).count(), 15);
    EXPECT_NEAR(dt, 0.02, 1e-6);

    now += std::chrono::milliseconds(100);  // a hitch: the next frames run on a fresh grid
    pacer.WaitForNextFrame();
    EXPECT_EQ(sleeps.size(), 1u);
    now += std::chrono::milliseconds(2);
    // The hitch ended at 120 ms and restarted the grid there, so 2 ms of work leaves 18. On the
    // old grid the deadline would have passed already, with no sleep at all.
    pacer.WaitForNextFrame();
    ASSERT_EQ(sleeps.size(), 2u);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(sleeps[1]).count(), 18);

    // A rate of 0 turns pacing off, so no further sleep is recorded.
    pacer.SetTargetFrameRate(0);
    now += std::chrono::milliseconds(1);
    pacer.WaitForNextFrame();
    EXPECT_EQ(sleeps.size(), 2u);
}

// Generated pictures must come out byte for byte as they did with std::lround, ties included.
TEST(ChannelToByte, RoundsLikeLroundOfTheClampedChannel) {
    // The reference formula; lround sends ties away from zero, so 0.5 becomes 1.
    const auto expected = [](float unit) {
        return static_cast<uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f));
    };
    std::vector<float> samples = {-1.0f, -0.0f, 0.0f, 1.0f, 1.5f, std::numeric_limits<float>::denorm_min()};
    for (int k = 0; k <= 255; ++k) {
        // Around every exact tie (k + 0.5) / 255 and every whole value, a few floats either side.
        for (float centre : {(k + 0.5f) / 255.0f, k / 255.0f}) {
            float below = centre, above = centre;
            // Takes the centre and three neighbouring floats on each side, where a rounding
            // shortcut would first go wrong. Stepping towards 0 and 1 makes the walk stop at those
            // ends.
            for (int step = 0; step < 4; ++step) {
                samples.push_back(below);
                samples.push_back(above);
                below = std::nextafter(below, 0.0f);
                above = std::nextafter(above, 1.0f);
            }
        }
    }
    // Dividing by a power of two is exact, so these are 65537 evenly spaced values from 0 to 1.
    for (int i = 0; i <= 1 << 16; ++i) samples.push_back(static_cast<float>(i) / (1 << 16));
    for (const float unit : samples) EXPECT_EQ(engine::ChannelToByte(unit), expected(unit)) << unit;
    // Checked apart from the samples because lround has no specified result for NaN, so the
    // reference cannot judge it.
    EXPECT_EQ(engine::ChannelToByte(std::nanf("")), 0);
}
