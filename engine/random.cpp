/*
 * Draws whole numbers and fractions from one Mersenne Twister, unless a queue of scripted results
 * has something to hand out first. The generator and both queues share one reset_static record, so
 * a reset clears them together. Each draw tries its queue before it touches the generator.
 */
#include "engine/random.h"

#include <algorithm>
#include <deque>
#include <random>

#include "engine/runtime.h"

namespace eng {

namespace {
struct Source {
    std::mt19937 gen{Random::kDefaultSeed};
    std::deque<int> ints;
    std::deque<float> floats;
};
Source& source() { return reset_static<Source>(); }
std::mt19937& gen() { return source().gen; }

// A scripted value never consumes a draw of the stream, so the seeded
// sequence after the script is the one the test would have seen without it.
template <class T>
bool pop(std::deque<T>& queue, T& out) {
    if (queue.empty()) return false;
    out = queue.front();
    queue.pop_front();
    return true;
}
}  // namespace

void Random::set_seed(uint32_t seed) { gen().seed(seed); }

int Random::range_int(int min, int max_exclusive) {
    int scripted = 0;
    // The scripted value is used up even when the range is empty. A scripted 9 for [0, 5) gives 4.
    if (pop(source().ints, scripted)) return max_exclusive <= min ? min : std::clamp(scripted, min, max_exclusive - 1);
    if (max_exclusive <= min) return min;
    // Widened first because the difference can overflow int: from -2147483648 to 2147483647 it is
    // 4294967295, which still fits uint32_t.
    auto span = static_cast<uint32_t>(static_cast<int64_t>(max_exclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(gen()() % span));
}

float Random::value() {
    float scripted = 0;
    if (pop(source().floats, scripted)) return std::clamp(scripted, 0.f, 1.f);
    // The divisor is the generator's largest output, so exactly 1 can come out.
    return static_cast<float>(static_cast<double>(gen()()) / 4294967295.0);
}

float Random::range(float min, float max) {
    float scripted = 0;
    if (pop(source().floats, scripted)) return std::clamp(scripted, std::min(min, max), std::max(min, max));
    return min + (max - min) * value();
}

void Random::script_ints(std::initializer_list<int> draws) {
    auto& q = source().ints;
    q.insert(q.end(), draws.begin(), draws.end());
}

void Random::script_floats(std::initializer_list<float> draws) {
    auto& q = source().floats;
    q.insert(q.end(), draws.begin(), draws.end());
}

int Random::scripted_left() { return static_cast<int>(source().ints.size() + source().floats.size()); }

}  // namespace eng
