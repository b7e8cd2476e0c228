#include <gtest/gtest.h>

#include "engine/render/gl/gl_shader_build_gate.h"

using engine::gl::ShaderBuildGate;

// A frame with no time left holds at its second first draw, never at its first (a frame held
// before any would build nothing and wait for ever), and after a run of held frames one goes
// through whole. No budget never holds.
TEST(ShaderBuildGate, HoldsAtTheSecondFirstDrawPastTheBudgetAndLetsAFrameThroughAfterARun) {
    ShaderBuildGate gate(1e-9);
    for (int frame = 0; frame < ShaderBuildGate::MOST_HELD_IN_A_ROW; ++frame) {
        gate.BeginFrame();
        EXPECT_TRUE(gate.AllowsFirstDraw()) << "frame " << frame;
        EXPECT_FALSE(gate.AllowsFirstDraw());
        EXPECT_TRUE(gate.Holding());
        EXPECT_FALSE(gate.AllowsFirstDraw()) << "a held frame stays held";
        EXPECT_EQ(gate.FirstDraws(), 1);
        EXPECT_TRUE(gate.EndFrame());
    }
    gate.BeginFrame();
    for (int draw = 0; draw < 10; ++draw) EXPECT_TRUE(gate.AllowsFirstDraw());
    EXPECT_EQ(gate.FirstDraws(), 10);
    EXPECT_FALSE(gate.EndFrame());
    gate.BeginFrame();
    EXPECT_TRUE(gate.AllowsFirstDraw());
    EXPECT_FALSE(gate.AllowsFirstDraw()) << "a whole frame starts a new run";

    ShaderBuildGate unlimited(0.0);
    unlimited.BeginFrame();
    for (int draw = 0; draw < 10; ++draw) EXPECT_TRUE(unlimited.AllowsFirstDraw());
    EXPECT_FALSE(unlimited.EndFrame());
}
