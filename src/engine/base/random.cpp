/*
 * Draws all values from one shared 64-bit Mersenne Twister. A seed reproduces results only while
 * the calls keep their order and kind, since each kind of draw may advance the generator by a
 * different amount.
 */
#include "engine/base/random.h"

#include <cmath>

namespace engine {
namespace {
uint64_t currentSeed = 5489u;
}

std::mt19937_64& Random::Generator() {
    static std::mt19937_64 generator(currentSeed);
    return generator;
}

void Random::Seed(uint64_t seed) {
    currentSeed = seed;
    Generator().seed(seed);
}

uint64_t Random::CurrentSeed() {
    return currentSeed;
}

int Random::Range(int min, int max) {
    // Equal bounds would make the span zero and the modulo below undefined; this path also
    // consumes no draw.
    if (min == max) return min;
    // Draw the offset ourselves: std::uniform_int_distribution's algorithm is not fixed across
    // standard libraries, and a seed must give the same track everywhere.
    const bool reversed = max < min;
    const int64_t low = reversed ? max : min;
    // The 64-bit subtraction keeps the widest int range, a span of 4294967295, from overflowing.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(reversed ? min : max) - low);
    const uint64_t offset = Generator()() % span;
    int64_t value = low + static_cast<int64_t>(offset);
    if (reversed) value = static_cast<int64_t>(min) - static_cast<int64_t>(offset);
    return static_cast<int>(value);
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly.
    const uint64_t bits = Generator()() >> 40;
    return static_cast<float>(static_cast<double>(bits) / static_cast<double>((1u << 24) - 1));
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

glm::vec2 Random::InsideUnitCircle() {
    const float angle = Range(0.0f, 6.28318530718f);
    // The square root spreads points evenly over the area; a plain radius would crowd the centre.
    // A draw of 0.25 gives radius 0.5.
    const float radius = std::sqrt(Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        glm::vec3 point{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        // Points in the cube's corners are rejected, so the number of draws varies, in threes.
        if (point.x * point.x + point.y * point.y + point.z * point.z <= 1.0f) return point;
    }
}

}  // namespace engine
