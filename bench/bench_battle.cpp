// One part of the battle tick so far: bus dispatches to 300 unit-like
// listeners (three ids, the raiser's shared record, no nesting) next to the
// floor, the same listeners' delegates called directly in a loop. Counters:
// ns per listener call, the ratio to the floor (target at most 3) and heap
// allocations per dispatch in the measured loop.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "tests/support/alloc_counter.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BGame.h"
#include "framework/EventDispatcher.h"

namespace {

using namespace BattleLogic;

constexpr int kListeners = 300;
constexpr int kIds[] = {BEventID::ArmyDead, BEventID::AfterArmyDmg, BEventID::StartBattle};

struct Unit {
    long long heard = 0;
    void On(IParam* p) { heard += p ? 1 : 2; }
    BEventSystem::Callback cb() { return ENG_METHOD(this, Unit::On); }
};

struct Listeners {
    Listeners() {
        for (int i = 0; i < kListeners; ++i) {
            units.push_back(std::make_shared<Unit>());
            for (int id : kIds) BGame::EventSystem().AddEventListener(id, units.back()->cb(), units.back());
            callbacks.push_back(units.back()->cb());
        }
    }
    ~Listeners() { BGame::EventSystem().Dispose(); }
    std::vector<std::shared_ptr<Unit>> units;
    std::vector<BEventSystem::Callback> callbacks;
};

void BM_DirectCalls(benchmark::State& state) {
    Listeners listeners;
    auto dead = BEventParam::ArmyDeadParam();
    for (auto _ : state)
        for (int id = 0; id < 3; ++id)
            for (const auto& cb : listeners.callbacks) cb(id == 2 ? nullptr : dead.get());
    const double calls = static_cast<double>(state.iterations()) * 3 * kListeners;
    state.counters["ns_per_call"] = benchmark::Counter(calls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(listeners.units.front()->heard);
}

void BM_BusDispatch(benchmark::State& state) {
    Listeners listeners;
    auto dead = BEventParam::ArmyDeadParam();
    auto damage = BEventParam::AfterArmyDmgParam();
    BEventSystem& bus = BGame::EventSystem();
    bus.DispatchEvent(kIds[0], dead);
    long long allocations = 0, dispatches = 0;
    for (auto _ : state) {
        const testing_support::AllocationCounter counter;
        bus.DispatchEvent(BEventID::ArmyDead, dead);
        bus.DispatchEvent(BEventID::AfterArmyDmg, damage);
        bus.DispatchEvent(BEventID::StartBattle);
        allocations += static_cast<long long>(counter.count());
        dispatches += 3;
    }
    const double calls = static_cast<double>(state.iterations()) * 3 * kListeners;
    state.counters["ns_per_call"] = benchmark::Counter(calls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_dispatch"] = dispatches ? static_cast<double>(allocations) / dispatches : 0;
    benchmark::DoNotOptimize(listeners.units.front()->heard);
}

}  // namespace

BENCHMARK(BM_DirectCalls);
BENCHMARK(BM_BusDispatch);
BENCHMARK_MAIN();
