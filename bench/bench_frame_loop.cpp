// Cost of the engine's per-frame dispatch against the floor of a plain loop of
// virtual calls over the same number of objects.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/runtime.h"
#include "engine/scene.h"

namespace {

constexpr int kCount = 10000;

struct Spinner : eng::Behaviour {
    Spinner() : Behaviour(kUpdate) {}
    int64_t value = 0;

protected:
    void update() override { ++value; }
};

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void update() = 0;
};
struct Plain : PlainBase {
    int64_t value = 0;
    void update() override { ++value; }
};

void BM_FrameLoopComponentUpdates(benchmark::State& state) {
    eng::Engine::instance().reset();
    for (int i = 0; i < kCount; ++i) eng::SceneObject::create("s")->add<Spinner>();
    eng::run_frame(1.0f / 45);  // starts
    for (auto _ : state) eng::run_frame(1.0f / 45);
    state.SetItemsProcessed(state.iterations() * kCount);
    state.counters["ns_per_update"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    eng::Engine::instance().reset();
}
BENCHMARK(BM_FrameLoopComponentUpdates)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < kCount; ++i) objects.push_back(std::make_unique<Plain>());
    for (auto _ : state) {
        for (auto& o : objects) o->update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    state.counters["ns_per_update"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
