#include "engine/base/Random.h"

#include <random>
#include <utility>

namespace eng {

namespace {
// mt19937_64's output sequence is fixed by the standard, so a seed gives the same game everywhere.
std::mt19937_64& generator() {
    static std::mt19937_64 g(0x6b6f7276616c696eull);
    return g;
}
}  // namespace

void randomSeed(uint64_t seed) {
    generator().seed(seed);
}

int randomInt(int min, int max) {
    if (min > max) std::swap(min, max);
    const uint64_t range = uint64_t(int64_t(max) - int64_t(min)) + 1;
    return int(int64_t(min) + int64_t(generator()() % range));
}

float random01() {
    // The top 24 bits give every float in [0, 1) on a grid of 2^-24, never 1 itself.
    return float(generator()() >> 40) * (1.f / 16777216.f);
}

float randomMinus1To1() {
    return random01() * 2.f - 1.f;
}

int rand() {
    return int(generator()() >> 33);
}

}  // namespace eng
