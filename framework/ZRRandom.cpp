/*
 * Draws floats and vectors through one replaceable source, which is looked up again for each draw,
 * so an installed source takes effect at once.
 */
#include "framework/ZRRandom.h"

#include <random>

#include "engine/runtime.h"

namespace {
ZRRandom::RangeSource& Source() {
    struct Tag;
    return eng::reset_static<ZRRandom::RangeSource, Tag>();
}

float DefaultRange(float min, float max) {
    static std::mt19937 generator{std::random_device{}()};
    // 2^24 + 1 equally likely steps from 0 to 1, both ends included.
    constexpr uint32_t kSteps = 1u << 24;
    // A float holds every integer up to 2^24 exactly, so neither the cast nor the division by a
    // power of two rounds.
    float t = static_cast<float>(std::uniform_int_distribution<uint32_t>(0, kSteps)(generator)) / kSteps;
    return min * (1 - t) + max * t;  // exactly min at 0 and max at 1
}
}  // namespace

float ZRRandom::Range(float min, float max) { return Source() ? Source()(min, max) : DefaultRange(min, max); }

void ZRRandom::SetSource(RangeSource source) { Source() = std::move(source); }

eng::Vec3 ZRRandom::RandomVector3(eng::Vec3 min, eng::Vec3 max) {
    // With a reproducible source, reordering these draws would change the resulting vectors.
    float x = Range(min.x, max.x);
    float y = Range(min.y, max.y);
    float z = Range(min.z, max.z);
    return {x, y, z};
}
