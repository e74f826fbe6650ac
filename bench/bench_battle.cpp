// Parts of the battle tick of a 310-unit battle (2 sides x 5 corps x (1 hero +
// 30 pawns)), each next to its floor where one is defined, at 45 frames per
// second with frames of 1/45 s: 300 warm-up frames, then 900 measured ones.
//
// - bus dispatches to 300 unit-like listeners (three ids, the raiser's shared
//   record, no nesting) against the same delegates called directly;
// - the vertex animators of the 300 pawns (1 mesh, 2 levels of 300/120
//   vertices, a 30 fps clip of 1 s), their once-per-frame step with the shared
//   mesh cache off (interpolated writes) and on (nearest frames), against a
//   plain loop blending the same vertex arrays;
// - the 310 units' locator drives (the sum of ArmyServiceLocator::Update);
// - damage pre-processing (PreProcessDamage), one hit per unit per frame.
//
// The frame parts report the mean, median and 99th percentile per frame in
// microseconds, and the means of frames with frameCount % 5 == 0 and of even
// and odd frames; heap allocations per measured frame come from the global
// operator new counter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "battle/ArmyBaseModel.h"
#include "battle/core/Actor.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BGame.h"
#include "battle/skills/ArmyStatus.h"
#include "battle/units/ArmyBaseController.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "engine/mesh.h"
#include "engine/renderer.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "framework/EventDispatcher.h"
#include "framework/HotBehaviour.h"
#include "framework/HotBehaviourUpdater.h"
#include "framework/ZRHotUpdateManager.h"
#include "presentation/anim/ZRAnimator.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/clip_asset_builder.h"
#include "tests/framework/script_domain_fixture.h"
#include "tests/support/battle/bare_unit.h"

namespace {

using namespace BattleLogic;

constexpr int kListeners = 300;
constexpr int kIds[] = {BEventID::ArmyDead, BEventID::AfterArmyDmg, BEventID::StartBattle};
constexpr int kSides = 2, kCorps = 5, kPawnsPerCorps = 30;
constexpr int kPawns = kSides * kCorps * kPawnsPerCorps;                 // 300
constexpr int kUnits = kSides * kCorps * (1 + kPawnsPerCorps);           // 310
constexpr int kWarmUpFrames = 300, kMeasuredFrames = 900;
constexpr float kFrame = 1.0f / 45;
constexpr int kLod0 = 300, kLod1 = 120;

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

// ------------------------------------------------------------------ frames

// Runs the warm-up and the measured frames of one part and reports per-frame
// statistics (microseconds) and allocations per measured frame.
void MeasureFrames(benchmark::State& state, const std::function<void(int frame)>& frameStep) {
    for (auto _ : state) {
        int frame = 1;
        for (int i = 0; i < kWarmUpFrames; ++i, ++frame) frameStep(frame);
        std::vector<double> us, fifth, even, odd;
        us.reserve(kMeasuredFrames);
        fifth.reserve(kMeasuredFrames);
        even.reserve(kMeasuredFrames);
        odd.reserve(kMeasuredFrames);
        size_t allocations = 0;
        for (int i = 0; i < kMeasuredFrames; ++i, ++frame) {
            const testing_support::AllocationCounter counter;
            const auto begin = std::chrono::steady_clock::now();
            frameStep(frame);
            const auto end = std::chrono::steady_clock::now();
            allocations += counter.count();
            const double t = std::chrono::duration<double, std::micro>(end - begin).count();
            us.push_back(t);
            if (frame % 5 == 0) fifth.push_back(t);
            (frame % 2 == 0 ? even : odd).push_back(t);
        }
        auto mean = [](const std::vector<double>& v) {
            return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
        };
        std::vector<double> sorted = us;
        std::sort(sorted.begin(), sorted.end());
        state.counters["mean_us"] = mean(us);
        state.counters["p50_us"] = sorted[sorted.size() / 2];
        state.counters["p99_us"] = sorted[sorted.size() * 99 / 100];
        state.counters["mean_fifth_us"] = mean(fifth);
        state.counters["mean_even_us"] = mean(even);
        state.counters["mean_odd_us"] = mean(odd);
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / kMeasuredFrames;
        state.SetIterationTime(std::accumulate(us.begin(), us.end(), 0.0) * 1e-6);
    }
}

// The pawns' models: one mesh at two levels, each animator playing the clip
// from its own offset so the writes spread over the clip's frames.
struct Pawns {
    explicit Pawns(bool meshCache) {
        eng::Engine::instance().reset();
        eng::App::set_target_frame_rate(45);
        const auto clip = ZRAnimation::ZRAnimClipAsset::Decode(
            "Run", testing_support::ClipAssetBuilder().frameRate(30).length(1).mesh({kLod0, kLod1}).text());
        for (int i = 0; i < kPawns; ++i) {
            auto root = eng::SceneObject::create("Pawn" + std::to_string(i));
            root->set_active(false);
            ZRAnimation::AnimateTarget target;
            for (int level : {0, 1}) {
                auto obj = eng::SceneObject::create("Body_LOD" + std::to_string(level), &root->transform());
                auto mesh = std::make_shared<eng::Mesh>(obj->name());
                mesh->set_vertices(std::vector<eng::Vec3>(level == 0 ? kLod0 : kLod1));
                meshes.push_back(mesh);
                auto& filter = obj->add<eng::MeshFilter>();
                filter.shared_mesh = eng::Ref<eng::Mesh>(*mesh);
                auto& renderer = obj->add<eng::Renderer>();
                target.lods.push_back({obj, eng::Ref<eng::MeshFilter>(filter), eng::Ref<eng::Renderer>(renderer)});
            }
            auto& animator = root->add<ZRAnimation::ZRAnimator>();
            animator.animTargets = std::vector<ZRAnimation::AnimateTarget>{std::move(target)};
            animator.useMeshCache = meshCache;
            root->set_active(true);
            animator.set_animateFrameRate(45);  // a write every frame: the interpolated step
            animator.AddAnimation(clip);
            animator.ChangeMainState("Run", false);
            ZRAnimation::ZRAnimState* run = animator.GetState("Run");
            run->set_loopMode(ZRAnimation::LoopMode::Loop);
            run->set_time(static_cast<float>(i % 30) / 30);
            animators.push_back(&animator);
        }
    }
    ~Pawns() { eng::Engine::instance().reset(); }
    std::vector<std::shared_ptr<eng::Mesh>> meshes;
    std::vector<ZRAnimation::ZRAnimator*> animators;
};

void BM_AnimatorSteps(benchmark::State& state) {
    Pawns pawns(state.range(0) != 0);
    MeasureFrames(state, [&](int) {
        for (ZRAnimation::ZRAnimator* a : pawns.animators) a->FrameStep(kFrame);
    });
    // What the step wrote: the level shown and a vertex of the shown mesh.
    ZRAnimation::ZRAnimator& first = *pawns.animators.front();
    state.counters["lod"] = first.lodLevel();
    const auto& shown = (*first.animTargets)[0].lods[static_cast<size_t>(first.lodLevel())].meshFilter->shared_mesh;
    // (a mesh from the shared cache is not readable: -1)
    state.counters["vertex1_x"] = shown && shown->vertices().size() > 1 ? shown->vertices()[1].x : -1;
}

// The floor: the same 300 meshes' finest level written each frame as the
// blend of two stored frames of 300 vertices.
void BM_BlendLoopFloor(benchmark::State& state) {
    std::vector<std::vector<eng::Vec3>> frames(31, std::vector<eng::Vec3>(kLod0));
    for (size_t f = 0; f < frames.size(); ++f)
        for (size_t v = 0; v < kLod0; ++v)
            frames[f][v] = {static_cast<float>(f), static_cast<float>(v) * 0.01f, 0.5f};
    std::vector<std::vector<eng::Vec3>> out(kPawns, std::vector<eng::Vec3>(kLod0));
    std::vector<float> times(kPawns);
    for (int i = 0; i < kPawns; ++i) times[static_cast<size_t>(i)] = static_cast<float>(i % 30) / 30;
    MeasureFrames(state, [&](int) {
        for (size_t i = 0; i < out.size(); ++i) {
            float& t = times[i];
            t += kFrame;
            if (t >= 1) t -= 1;
            const float at = t * 30;
            const size_t f = static_cast<size_t>(at);
            const float u = at - static_cast<float>(f);
            const std::vector<eng::Vec3>& a = frames[f];
            const std::vector<eng::Vec3>& b = frames[f + 1];
            std::vector<eng::Vec3>& o = out[i];
            for (size_t v = 0; v < kLod0; ++v) o[v] = a[v] + (b[v] - a[v]) * u;
        }
        benchmark::DoNotOptimize(out.front().front());
    });
}

// The 310 units: models, movement, controller and a scripted AI, registered.
struct Units {
    Units() {
        eng::Engine::instance().reset();
        ArmyManager::Clear();
        for (int side = 0; side < kSides; ++side)
            for (int c = 1; c <= kCorps; ++c)
                for (int n = 0; n <= kPawnsPerCorps; ++n) {
                    const int bid = (side == 0 ? 10000000 : 30000000) + c * 100 + 1 + n;
                    auto unit = testing_support::BareUnit(bid, side == 0 ? CardFaction::Army1 : CardFaction::Army2,
                                                          n == 0 ? CardType::Hero : CardType::Pawn);
                    ArmyBaseModel& model = *unit->model();
                    // Every attribute of the table at 0, then hit points nobody exhausts.
                    for (const auto& [from, to] : {std::pair{100, 131}, {201, 229}, {300, 310}, {401, 401}})
                        for (int id = from; id <= to; ++id) model.InitValue(id, 0);
                    model.InitAttribute(AttributeType::MaxHp, 1e9f);
                    model.InitAttribute(AttributeType::Hp, 1e9f);
                    unit->LoadArmyFinish();
                    all.push_back(unit);
                }
    }
    ~Units() {
        all.clear();
        ArmyManager::Clear();
        BGame::EventSystem().Dispose();
        eng::Engine::instance().reset();
    }
    std::vector<std::shared_ptr<ArmyServiceLocator>> all;
};

void BM_LocatorDrives(benchmark::State& state) {
    Units units;
    MeasureFrames(state, [&](int frame) {
        HotBehaviour::deltaTime = kFrame;
        HotBehaviour::frameCount = frame;
        for (const auto& unit : units.all) unit->Update();
    });
    benchmark::DoNotOptimize(units.all.front()->model()->Bid);
}

// The actors' and handlers' update lists (30 per second: every 2nd frame at
// 45), one callback per unit in each, driven by whole engine frames.
void BM_UpdateLists(benchmark::State& state) {
    eng::Engine::instance().reset();
    static const bool domain = [] {
        testing_support::StartScriptDomain();
        return true;
    }();
    (void)domain;
    HotUpdater::Begin();
    std::vector<long long> work(kUnits);
    std::vector<ZRUpdateCallback> callbacks;
    callbacks.reserve(2 * kUnits);
    for (int i = 0; i < kUnits; ++i) {
        long long* w = &work[static_cast<size_t>(i)];
        callbacks.emplace_back([w](float dt) { *w += dt > 0 ? 1 : 2; });
        ZRHotUpdateManager<Actor>::RegisterUpdate(callbacks.back());
        callbacks.emplace_back([w](float dt) { *w += dt > 0 ? 3 : 4; });
        ZRHotUpdateManager<Handler>::RegisterUpdate(callbacks.back());
    }
    MeasureFrames(state, [&](int) { eng::run_frame(kFrame); });
    for (const auto& cb : callbacks) {
        ZRHotUpdateManager<Actor>::UnregisterUpdate(cb);
        ZRHotUpdateManager<Handler>::UnregisterUpdate(cb);
    }
    // Each list ran on every 2nd frame: about 600 of the 1200 frames.
    state.counters["runs_per_unit"] = static_cast<double>(work.front()) / 4;
    eng::Engine::instance().reset();
}

void BM_PreProcessDamage(benchmark::State& state) {
    Units units;
    std::vector<std::shared_ptr<ArmyStatus>> hits;
    for (size_t i = 0; i < units.all.size(); ++i) {
        const auto& enemy = units.all[(i + units.all.size() / 2) % units.all.size()];
        hits.push_back(ArmyStatus::CreateDmgAttriStatus(enemy->model()->ToNetCaster(), DamageSrcType::AttackDamage,
                                                        DamageType::Physical, AttributeChangeType::Sub, 50));
    }
    std::vector<std::shared_ptr<ArmyStatus>> extra;
    extra.reserve(8);
    float dealt = 0;
    MeasureFrames(state, [&](int) {
        for (size_t i = 0; i < units.all.size(); ++i) {
            extra.clear();
            dealt += units.all[i]->controller()->PreProcessDamage(*hits[i], 50, extra);
        }
    });
    benchmark::DoNotOptimize(dealt);
}

}  // namespace

BENCHMARK(BM_DirectCalls);
BENCHMARK(BM_BusDispatch);
BENCHMARK(BM_AnimatorSteps)->Arg(0)->Arg(1)->ArgName("useMeshCache")->Iterations(1)->UseManualTime();
BENCHMARK(BM_BlendLoopFloor)->Iterations(1)->UseManualTime();
BENCHMARK(BM_LocatorDrives)->Iterations(1)->UseManualTime();
BENCHMARK(BM_UpdateLists)->Iterations(1)->UseManualTime();
BENCHMARK(BM_PreProcessDamage)->Iterations(1)->UseManualTime();
BENCHMARK_MAIN();
