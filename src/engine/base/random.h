#pragma once

#include <cstdint>
#include <random>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// The one random generator of the game. Every draw goes through it, so a seed reproduces a run.
class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t CurrentSeed();

    // Integer in [min, max); equal bounds give min. Reversed bounds give a value in [max, min).
    static int Range(int min, int max);
    // Float in [min, max], both ends included.
    static float Range(float min, float max);
    // Float in [0, 1].
    static float Value();
    static glm::vec2 InsideUnitCircle();
    static glm::vec3 InsideUnitSphere();

private:
    static std::mt19937_64& Generator();
};

}  // namespace engine
