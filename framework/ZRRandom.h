#pragma once
// Random vectors over one uniform source, which tests (or a feature that needs
// reproducible draws) can replace.
#include <functional>

#include "engine/math.h"

class ZRRandom {
public:
    ZRRandom() = delete;

    // A uniform draw between min and max, both included.
    using RangeSource = std::function<float(float min, float max)>;

    // Each component drawn between min's and max's, x first, then y, then z.
    static eng::Vec3 RandomVector3(eng::Vec3 min, eng::Vec3 max);

    // The default source (a generator seeded once per run) draws through
    // Range; an installed one replaces it until the next engine reset.
    static float Range(float min, float max);
    static void SetSource(RangeSource source);
};
