#pragma once
// The engine's seeded random source. Every engine reset goes back to the
// default seed, so a test that sets no seed still draws the same numbers.
#include <cstdint>
#include <initializer_list>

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

    // Scripted draws: queued results handed out, in order, before the seeded
    // stream is drawn from again; an empty queue falls back to the seed. Whole
    // numbers serve range_int, the others range and value. A queued result
    // outside the asked range is clamped into it. A reset empties both queues.
    static void script_ints(std::initializer_list<int> draws);
    static void script_floats(std::initializer_list<float> draws);
    // Queued results not drawn yet.
    static int scripted_left();
};

}  // namespace eng
