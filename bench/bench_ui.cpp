// 10,000 running tweens advanced per frame through the engine's tween phase,
// next to a plain loop computing the same eased values over an array (the floor).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/runtime.h"
#include "engine/tween/tween.h"

namespace {

constexpr int kTweens = 10000;
constexpr float kDt = 1.0f / 60;

void BM_Tweens(benchmark::State& state) {
    eng::Engine::instance().reset();
    std::vector<float> values(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[i];
        eng::tween::to<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 1e9f)
            ->set_ease(eng::tween::Ease::OutQuad);
    }
    eng::run_frame(kDt);  // the frame they were made in
    for (auto _ : state) {
        eng::tween::update_all();
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
    eng::Engine::instance().reset();
}
BENCHMARK(BM_Tweens);

void BM_EasedArrayFloor(benchmark::State& state) {
    // The same state a tween keeps, as plain arrays; the ease is data, as it is for a tween.
    std::vector<float> start(kTweens, 0.f), end(kTweens, 1.f), duration(kTweens, 1e9f), values(kTweens);
    std::vector<double> elapsed(kTweens, 0);
    std::vector<eng::tween::Ease> ease(kTweens, eng::tween::Ease::OutQuad);
    benchmark::DoNotOptimize(ease.data());
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i) {
            elapsed[i] += kDt;
            float t = static_cast<float>(elapsed[i]) / duration[i];
            float e = eng::tween::evaluate(ease[i], t);
            values[i] = start[i] + (end[i] - start[i]) * e;
        }
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_EasedArrayFloor);

}  // namespace

BENCHMARK_MAIN();
