/*
 * Checks three steps of measuring how late a player could act and still clear a level: delaying a
 * recorded run, searching for the largest delay that still clears, and writing the recording out
 * as a script. DelayDrags gets a hand-made list of events. SearchSlack gets a lambda in place of a
 * real replay, so no level is played; it passes a delay in frames and receives a verdict with the
 * wall that stopped the run. The number of replays is checked as strictly as the result.
 */
#include <map>

#include <gtest/gtest.h>

#include "tools/balance_report/pointer_recorder.h"
#include "tools/balance_report/timing_slack.h"

namespace {

using engine::ScriptedInput;
using engine::ScriptedInputType;
using tools::balance_report::DelayDrags;
using tools::balance_report::ReplayVerdict;
using tools::balance_report::SearchSlack;
using tools::balance_report::SlackSteps;

ScriptedInput At(double t, ScriptedInputType type, float y = 960.0f) {
    ScriptedInput input;
    input.t = t;
    input.type = type;
    input.position = {540.0f, y};
    return input;
}

TEST(DelayDrags, KeepsTheStartingPressAndEverythingBeforeItAndShiftsTheRest) {
    // A press that did not start the level, the one that did, then the run's drags and a re-press.
    const std::vector<ScriptedInput> recorded = {
        At(0.49, ScriptedInputType::Down),     At(0.51, ScriptedInputType::Up),
        At(0.71, ScriptedInputType::Down),     At(0.73, ScriptedInputType::Move, 900),
        At(3.0, ScriptedInputType::Up),        At(3.0, ScriptedInputType::Down),
        At(3.02, ScriptedInputType::Move, 800)};
    // The moment 0.72 falls between the Down at 0.71 and the Move at 0.73, so indexes 0 to 2 keep
    // their times and the Move goes to 1.03. The later Down at 3.0 is shifted like any drag.
    const std::vector<ScriptedInput> delayed = DelayDrags(recorded, 0.72, 0.3);
    ASSERT_EQ(delayed.size(), recorded.size());
    for (size_t i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(delayed[i].t, recorded[i].t) << i;
    for (size_t i = 3; i < recorded.size(); ++i) {
        EXPECT_DOUBLE_EQ(delayed[i].t, recorded[i].t + 0.3) << i;
        EXPECT_EQ(delayed[i].type, recorded[i].type);
        EXPECT_EQ(delayed[i].position, recorded[i].position);
    }
}

// A level that clears for every delay below `firstFailing` frames and fails (at `wall`) from there on.
struct Case {
    int firstFailing;
    int expectedFrames;
    bool expectedAtLeast;
    int expectedReplays;
};

TEST(SearchSlack, FindsTheLargestDelayBelowTheFirstFailingOne) {
    // Four is the coarse stride and twenty the largest delay tried. After the first coarse failure
    // the search climbs one frame at a time from the last delay that cleared.
    const SlackSteps steps{4, 20};
    const Case cases[] = {
        {1, 0, false, 3},     // fails at one frame: 0, then 4 fails, then 1 fails
        {7, 6, false, 6},     // 0, 4, 8 fail; 5, 6 clear, 7 fails
        {8, 7, false, 6},     // the coarse step itself is the first failure: 5, 6, 7 all clear
        {9, 8, false, 5},     // 0, 4, 8, then 12 fails and 9 fails at once
        {1000, 20, true, 6},  // never fails: 0, 4, 8, 12, 16, 20
    };
    for (const Case& c : cases) {
        std::map<int, int> tried;
        const auto replay = [&](int frames) {
            ++tried[frames];
            // The wall number carries the delay that failed, so the test can tell which failure
            // was reported. With a first failure at 7, the coarse try at 8 gives 108 and the later
            // try at 7 gives 107, which must win.
            return frames < c.firstFailing ? ReplayVerdict{true, -1} : ReplayVerdict{false, 100 + frames};
        };
        const auto result = SearchSlack(replay, steps);
        EXPECT_TRUE(result.measured);
        EXPECT_EQ(result.frames, c.expectedFrames) << "first failing " << c.firstFailing;
        EXPECT_EQ(result.atLeast, c.expectedAtLeast) << "first failing " << c.firstFailing;
        EXPECT_EQ(result.replays, c.expectedReplays) << "first failing " << c.firstFailing;
        if (!c.expectedAtLeast) EXPECT_EQ(result.tightestWall, 100 + c.firstFailing);
        for (const auto& [frames, count] : tried) EXPECT_EQ(count, 1) << "delay " << frames << " tried twice";
    }
}

TEST(SearchSlack, AReplayThatFailsWithoutDelayMeasuresNothing) {
    // The undelayed run is tried first, and its failure ends the search, because there is no
    // clearing run to measure slack from.
    const auto result = SearchSlack([](int) { return ReplayVerdict{false, 3}; });
    EXPECT_FALSE(result.measured);
    EXPECT_EQ(result.replays, 1);
}

TEST(PointerRecorder, ItsScriptReadsBackToTheSameBits) {
    // These times differ from 0.71 and 0.73 in their last bits, and one third has no finite
    // decimal form. A writer that rounds would fail the exact comparisons below, which allow no
    // tolerance.
    std::vector<ScriptedInput> events = {At(0.71000000000000019, ScriptedInputType::Down, 960.0f),
                                         At(0.73000000000000032, ScriptedInputType::Move, 887.123474f),
                                         At(12.349999999999818, ScriptedInputType::Up, 1.0f / 3.0f)};
    events[1].position.x = 539.999939f;
    auto parsed = engine::InputScript::Parse(tools::balance_report::WriteInputScript(events), "recorded");
    ASSERT_TRUE(parsed) << parsed.error();
    ASSERT_EQ(parsed->Events().size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(parsed->Events()[i].t, events[i].t);
        EXPECT_EQ(parsed->Events()[i].type, events[i].type);
        EXPECT_EQ(parsed->Events()[i].position, events[i].position);
    }
}

}  // namespace
