// Cost of the engine's per-frame dispatch against the floor of a plain loop of
// virtual calls over the same number of objects.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/ClassRegistry.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "framework/HotBehaviour.h"
#include "framework/HotBehaviourUpdater.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ZRHotAppDomain.h"

namespace {

constexpr int kCount = 10000;

struct Spinner : eng::Behaviour {
    Spinner() : Behaviour(kUpdate) {}
    int64_t value = 0;

protected:
    void update() override { ++value; }
};

void count_updates(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kCount);
    state.counters["ns_per_update"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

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
    count_updates(state);
    eng::Engine::instance().reset();
}
BENCHMARK(BM_FrameLoopComponentUpdates)->Unit(benchmark::kMicrosecond);

class BenchScript : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(BenchScript, HotBehaviour, "Bench.BenchScript")

public:
    void Update() override { ++value; }
    int64_t value = 0;
};

// 10,000 scripts through the real pump: the engine component calls the pump by
// name through the script domain, which walks the armed snapshot.
void BM_ScriptPumpUpdates(benchmark::State& state) {
    eng::Engine::instance().reset();
    RegisterAllClasses();
    eng::rt::register_class<BenchScript>();
    ZRHotAppDomain::Init(nullptr, nullptr, nullptr, "");
    HotUpdater::Begin();
    for (int i = 0; i < kCount; ++i) HotGameObjectExt::AddHotComponent<BenchScript>(*eng::SceneObject::create("s"));
    eng::run_frame(1.0f / 45);  // arms every script
    for (auto _ : state) eng::run_frame(1.0f / 45);
    count_updates(state);
    eng::Engine::instance().reset();
}
BENCHMARK(BM_ScriptPumpUpdates)->Unit(benchmark::kMicrosecond);

template <class Base>
void update_each(benchmark::State& state, const std::vector<std::unique_ptr<Base>>& objects) {
    for (auto _ : state) {
        for (auto& o : objects) o->update();
        benchmark::ClobberMemory();
    }
    count_updates(state);
}

void BM_PlainVirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < kCount; ++i) objects.push_back(std::make_unique<Plain>());
    update_each(state, objects);
}
BENCHMARK(BM_PlainVirtualCalls)->Unit(benchmark::kMicrosecond);

// The same loop through calls that stay indirect. The compiler sees that Plain
// is the only class below PlainBase and turns the floor above into a plain
// increment loop; here a second class and a choice it cannot see keep every
// update a real virtual call, as the pump's call of a script's Update is.
struct CallBase {
    virtual ~CallBase() = default;
    virtual void update() = 0;
};
struct CallCounter : CallBase {
    int64_t value = 0;
    void update() override { ++value; }
};
struct CallDoubler : CallBase {
    int64_t value = 0;
    void update() override { value += 2; }
};

void BM_IndirectVirtualCalls(benchmark::State& state) {
    bool doubler = false;
    benchmark::DoNotOptimize(doubler);
    std::vector<std::unique_ptr<CallBase>> objects;
    for (int i = 0; i < kCount; ++i) {
        if (doubler) objects.push_back(std::make_unique<CallDoubler>());
        else objects.push_back(std::make_unique<CallCounter>());
    }
    update_each(state, objects);
}
BENCHMARK(BM_IndirectVirtualCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
