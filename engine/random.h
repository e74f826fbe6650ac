#pragma once
// The engine's seeded random source. Every engine reset goes back to the
// default seed, so a test that sets no seed still draws the same numbers.
#include <cstdint>

namespace eng {

struct Random {
    static constexpr uint32_t kDefaultSeed = 5489;
    static void set_seed(uint32_t seed);
    // A whole number in [min, max_exclusive); min when the range is empty.
    static int range_int(int min, int max_exclusive);
    // A number in [min, max], both ends included.
    static float range(float min, float max);
    // A number in [0, 1].
    static float value();
};

}  // namespace eng
