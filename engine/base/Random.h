// The game's random source: one seeded generator, so a run is repeatable with the runner's --seed.
#pragma once

#include <cstdint>

namespace eng {

void randomSeed(uint64_t seed);
/// Uniform integer in [min, max], both included.
int randomInt(int min, int max);
/// Uniform float in [0, 1).
float random01();
/// Uniform float in [-1, 1).
float randomMinus1To1();
/// Like C's rand(): 0 .. 0x7fffffff.
int rand();

}  // namespace eng
