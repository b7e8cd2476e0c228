/*
 * Drives ParticleSystem with fixed time steps and checks the counts, positions, sizes and colours
 * that result. Fountain supplies base settings that some tests adjust, and Simulated turns a seed
 * into a finished list of billboards. Random is shared state, so the tests seed it before they
 * create a system and do not depend on what an earlier one drew.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/random.h"
#include "engine/render/particle_system.h"

using namespace engine;

namespace {

ParticleSettings Fountain() {
    ParticleSettings settings;
    settings.emissionRate = 50.0f;
    settings.lifetime = {0.5f, 1.0f};
    settings.startSpeed = {2.0f, 3.0f};
    settings.gravity = {0, -9.81f, 0};
    settings.sizeOverLife = Curve{{0, 1}, {1, 0}};
    settings.colorOverLife = ColorGradient{{0, glm::vec4(1)}, {1, glm::vec4(1, 1, 1, 0)}};
    return settings;
}

// Seeds before the system exists, so each call starts from the same random state whatever ran
// earlier. The 40 steps of 0.02 s cover 0.8 s, within the 0.5 to 1.0 s range of lifetimes, so some
// particles can have expired before the billboards are taken.
std::vector<Billboard> Simulated(uint64_t seed) {
    Random::Seed(seed);
    ParticleSystem system(Fountain());
    system.Play();
    for (int i = 0; i < 40; ++i) system.Simulate(0.02f);
    std::vector<Billboard> out;
    system.AppendBillboards(out, glm::mat4(1.0f));
    return out;
}

}  // namespace

TEST(ParticleSystem, ASeedReproducesEveryParticle) {
    const auto a = Simulated(5), b = Simulated(5), c = Simulated(6);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].size, b[i].size);
    }
    bool differs = a.size() != c.size();
    // Runs only when the sizes match, since differs is already true otherwise; that keeps c[i] in
    // range.
    for (size_t i = 0; !differs && i < a.size(); ++i) differs = a[i].position != c[i].position;
    EXPECT_TRUE(differs);
}

TEST(ParticleSystem, EmitsAtItsRateAndParticlesDieAtTheEndOfTheirLives) {
    Random::Seed(1);
    ParticleSettings settings = Fountain();
    settings.lifetime = {10.0f, 10.0f};
    settings.emissionRate = 64.0f;
    ParticleSystem system(settings);
    system.Play();
    // Steps of 1/64 s keep the arithmetic exact: one particle per step.
    for (int i = 0; i < 64; ++i) system.Simulate(1.0f / 64.0f);
    EXPECT_EQ(system.ParticleCount(), 64u);

    system.Stop();
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_TRUE(system.IsAlive());  // stopped, but the particles live on
    for (int i = 0; i < 100; ++i) system.Simulate(0.02f);
    EXPECT_EQ(system.ParticleCount(), 64u);
    // The youngest particle is about 2 s old here, so 9 s more takes them all past their 10 s
    // life.
    system.Simulate(9.0f);
    EXPECT_EQ(system.ParticleCount(), 0u);
    EXPECT_FALSE(system.IsAlive());
}

TEST(ParticleSystem, BurstsFireOncePerCycleAndStopCanClear) {
    Random::Seed(2);
    ParticleSettings settings;
    settings.looping = false;
    settings.duration = 1.0f;
    settings.emissionRate = 0.0f;
    settings.lifetime = {5.0f, 5.0f};
    // The later burst is listed first, so the counts below also show that list order does not
    // matter.
    settings.bursts = {{0.5f, 7}, {0.0f, 20}};
    ParticleSystem system(settings);
    system.Play();
    system.Simulate(0.02f);
    EXPECT_EQ(system.ParticleCount(), 20u);
    // With the first step this reaches 1.22 s, past the 0.5 s burst and the 1 s cycle but short of
    // the 5 s lifetimes, so 20 + 7 remain.
    for (int i = 0; i < 60; ++i) system.Simulate(0.02f);
    EXPECT_EQ(system.ParticleCount(), 27u);
    EXPECT_FALSE(system.IsPlaying());  // one cycle only
    system.Emit(3);
    EXPECT_EQ(system.ParticleCount(), 30u);
    system.Stop(true);
    EXPECT_EQ(system.ParticleCount(), 0u);
}

TEST(ParticleSystem, GravityPullsAndLifeCurvesShapeSizeAndColour) {
    Random::Seed(3);
    ParticleSettings settings = Fountain();
    settings.shape = EmitShape::Point;
    settings.startSpeed = {0.0f, 0.0f};
    settings.lifetime = {1.0f, 1.0f};
    settings.startSize = {2.0f, 2.0f};
    ParticleSystem system(settings);
    system.Emit(1);
    for (int i = 0; i < 25; ++i) system.Simulate(0.02f);
    std::vector<Billboard> out;
    system.AppendBillboards(out, glm::mat4(1.0f));
    ASSERT_EQ(out.size(), 1u);
    // Free fall for 0.5 s drops about 0.5 * 9.81 * 0.25 = 1.2 units, so a limit of -1 leaves room
    // for integration error.
    EXPECT_LT(out[0].position.y, -1.0f);
    EXPECT_NEAR(out[0].size, 1.0f, 1e-3f);     // half way: size 2 times 0.5
    EXPECT_NEAR(out[0].color.a, 0.5f, 1e-3f);  // half faded
}

TEST(ParticleSystem, LocalSpaceParticlesFollowTheEmitterWorldSpaceOnesStay) {
    for (SimulationSpace space : {SimulationSpace::Local, SimulationSpace::World}) {
        Random::Seed(4);
        ParticleSettings settings;
        settings.shape = EmitShape::Point;
        settings.startSpeed = {0.0f, 0.0f};
        settings.space = space;
        ParticleSystem system(settings);
        system.Emit(1);
        std::vector<Billboard> out;
        system.AppendBillboards(out, glm::translate(glm::mat4(1.0f), {5, 0, 0}));
        EXPECT_FLOAT_EQ(out.at(0).position.x, space == SimulationSpace::Local ? 5.0f : 0.0f);
    }
}
