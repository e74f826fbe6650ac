#include "engine/random.h"

#include <random>

#include "engine/runtime.h"

namespace eng {

namespace {
struct Source {
    std::mt19937 gen{Random::kDefaultSeed};
};
std::mt19937& gen() { return reset_static<Source>().gen; }
}  // namespace

void Random::set_seed(uint32_t seed) { gen().seed(seed); }

int Random::range_int(int min, int max_exclusive) {
    if (max_exclusive <= min) return min;
    auto span = static_cast<uint32_t>(static_cast<int64_t>(max_exclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(gen()() % span));
}

float Random::value() { return static_cast<float>(static_cast<double>(gen()()) / 4294967295.0); }

float Random::range(float min, float max) { return min + (max - min) * value(); }

}  // namespace eng
