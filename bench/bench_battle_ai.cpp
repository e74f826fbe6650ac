// The battle's AI costs, each next to its floor measured in the same run:
//
// - a whole battle frame: 10 corps × (1 hero + 30 soldiers) = 310 units on the
//   battle test bed (real corps, hero and soldier AIs, path movement on both
//   grids, the status and update lists), 60 s of fight at 45 fps with frames
//   of 1/45 s, each frame the whole engine frame; the floor is the 22.2 ms
//   frame of the 45 fps target (an absolute budget). Mean, median, p99, the
//   simulated frames per second, the same up to the battle's result, and the
//   blows, hits and deaths. The bed's cards get the table's melee attack, and
//   since its animator plays no clips each attack played lands its blow 0.4 s
//   later and ends 0.8 s later, as the clip's events would.
// - a whole battle frame of the acceptance battle built by the army factory
//   from decks (tests/battle/acceptance/corps_battle_fixture.h): the units'
//   baked clips play and their events land the blows, the heroes cast their
//   active skills (a strike and mute, a knock-back) on auto, the battle-field
//   skill ticks, and the real HUD runs; the formation edits and the HUD's
//   start first. Its own 2 + 2 corps of 6 soldiers, and 5 + 5 corps of 30
//   (310 units). The floor, measured in the same run, is the same scene's
//   engine frame in the formation phase (every unit standing with its idle
//   clip, nothing decided): x_floor is the fight's mean over it; x_budget the
//   mean over the 22.2 ms frame of the 45 fps target.
// - GetPath on the soldier grid at 0/20/40 % seeded occupancy and on the hero
//   grid at 0/20 %, 10 000 seeded start/target pairs each, against a plain A*
//   written here (std::priority_queue over reserved storage, arrays made once
//   and stamped per search) with the same four neighbours, unit steps, squared
//   estimate and end rule, on the same maps and pairs. Medians, p99, the time
//   ratio, allocations per call after warm-up, and the floor's expanded nodes.
// - GetTargetInRange over 310 living units against the squared distances of
//   the same positions into a reserved vector. Time ratio and allocations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <numeric>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "battle/ArmyBaseModel.h"
#include "battle/ai/CorpBaseAI.h"
#include "battle/ai/ZRBattlePathFind.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BGame.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/Phalanx.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/HotBehaviour.h"
#include "tests/battle/acceptance/corps_battle_fixture.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/battle/bare_unit.h"
#include "tests/support/battle_testbed.h"
#include "tests/support/skill_rows.h"

namespace {

using namespace BattleLogic;
using eng::Vec3;
using Clock = std::chrono::steady_clock;

double Micros(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::micro>(b - a).count(); }

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

// ------------------------------------------------------------------ battle frame

constexpr int kCorpsPerSide = 5, kSoldiers = 30;
constexpr int kFightFrames = 60 * 45;
constexpr double kFrameBudgetUs = 1e6 / 45;

// A scene that does not do what its figures claim fails the run: a figure
// is never taken from an idle scene.
bool sceneFailed = false;
void Claim(benchmark::State& state, bool holds, const std::string& what) {
    if (holds) return;
    sceneFailed = true;
    std::fprintf(stderr, "the scene does not hold: %s\n", what.c_str());
    state.SkipWithError(what.c_str());
}

// The battle test bed outside a test: set up and torn down by hand.
struct Bed : testing_support::BattleTestbed {
    void TestBody() override {}
    // The table's melee attack: a blow at the flight's first tick, taking hp
    // by the caster's strength or intelligence, whichever is greater.
    void Configure(hero_db::Config& config) override {
        BattleTestbed::Configure(config);
        config.attacks = {testing_support::WithCells(hero_db::Passive("41", "541,542", "100,100", "0"),
                                    {{"max_range", "6.5"}, {"ballistic", "0"}, {"grow_rate_target", "0,0"}})};
        config.affects.push_back(testing_support::WithCells(skill_rows::Affect("541", "100", "2"),
                                           {{"attri_change_depend_who", "1"}, {"attri_depend_type", "101"},
                                            {"attri_change_depend_type", "2"}, {"damage_type", "2"}}));
        config.affects.push_back(testing_support::WithCells(skill_rows::Affect("542", "100", "2"),
                                           {{"attri_change_depend_who", "1"}, {"attri_depend_type", "102"},
                                            {"attri_change_depend_type", "2"}, {"damage_type", "2"}}));
    }
    void Up() {
        SetUp();
        Prefab(Phalanx::kTemplate, "Phalanx");
        log.reset();  // logs off
        eng::log::set_default_sink(false);
        Fighting();
    }
    void Down() { TearDown(); }
    using BattleTestbed::Corps;
    using BattleTestbed::Frames;
    using BattleTestbed::MiniCorps;
    using BattleTestbed::field;
};

// The bed's animator plays no clip: each attack it is told to play lands its
// blow 0.4 s later and ends 0.8 s later, as a clip's trigger and end events would.
struct Swing {
    ArmyServiceLocator* unit;
    CardBaseModel* card;
    size_t seen = 0;
    float blowAt = -1, endAt = -1;
    static inline long long blows = 0;
    void Step(float now) {
        if (unit->model()->IsDead) return;
        auto& plays = testing_support::Rec(*unit->animator()).plays;
        for (; seen < plays.size(); ++seen)
            if (plays[seen].first == AnimAction::Attack) blowAt = now + 0.4f, endAt = now + 0.8f;
        if (blowAt >= 0 && now >= blowAt) {
            blowAt = -1;
            ++blows;
            unit->controller()->ProcessAttackStart(unit->model()->AttackTarget, "");
        }
        if (endAt >= 0 && now >= endAt) {
            endAt = -1;
            unit->controller()->ProcessAttackEnd();
        }
    }
};

void BM_BattleFrame(benchmark::State& state) {
    for (auto _ : state) {
        Bed bed;
        bed.Up();
        // Hits and deaths, so the run shows a fight took place.
        auto owner = std::make_shared<int>(0);
        long long hits = 0, deaths = 0;
        BGame::EventSystem().AddEventListener(BEventID::AfterArmyDmg, eng::Delegate<void(IParam*)>([&hits](IParam*) { ++hits; }),
                                              owner);
        BGame::EventSystem().AddEventListener(BEventID::ArmyDead, eng::Delegate<void(IParam*)>([&deaths](IParam*) { ++deaths; }),
                                              owner);
        std::vector<Swing> swings;
        // Five corps a side, 40 apart across the field, the sides 120 apart;
        // each corps' soldiers in a block of 6 × 5 behind its hero, 4 apart.
        for (int side = 0; side < 2; ++side)
            for (int k = 0; k < kCorpsPerSide; ++k) {
                const CardFaction faction = side == 0 ? CardFaction::Army1 : CardFaction::Army2;
                const float toward = side == 0 ? 1.f : -1.f;
                const Vec3 at{-80.f + 40.f * static_cast<float>(k), 0, -60.f * toward};
                Bed::MiniCorps c = bed.Corps(faction, kSoldiers, k + 1, at, k % 2 ? 1002 : 1001, k + 1);
                if (!c.corps) continue;
                CorpsModel& m = c.model();
                m.SetCorpsCenter(at);
                m.FormStarPos = at;
                m.SetDynamic(AttributeType::SightRange, 400);
                m.SetDynamic(AttributeType::CorpsAttackAreaRadius, 30);
                if (m.Phalanx) m.Phalanx->transform->set_position(at);
                // The bed's cards carry no attack: the table's melee attack 41 for all.
                c.data->heroModel->InitAtkSkills("41");
                c.data->pawnModel->InitAtkSkills("41");
                swings.push_back({c.hero.get(), c.data->heroModel.get()});
                for (const auto& p : c.pawns) swings.push_back({p.get(), c.data->pawnModel.get()});
                for (size_t p = 0; p < c.pawns.size(); ++p) {
                    const float col = static_cast<float>(p % 6) - 2.5f, row = static_cast<float>(p / 6 + 1);
                    c.pawns[p]->movement()->position = at + Vec3{4 * col, 0, -4 * row * toward};
                }
            }
        for (Swing& w : swings) {
            ArmyBaseModel& um = *w.unit->model();
            um.AtkSkills.clear();
            for (const auto& [id, skill] : *w.card->AtkSkills) um.AtkSkills.push_back(skill->Clone());
            um.InitAttribute(AttributeType::AttackRange, 6);  // the attack's reach, 6.5
        }
        const auto units = static_cast<double>(ArmyManager::Inst().aliveArmyBidLst().size());
        // The battle's entry and start, as the field sends them.
        auto enter = BEventParam::EnterBattleParam();
        enter->battleMode = BattleMode::Adventure;
        BGame::EventSystem().DispatchEvent(BEventID::EnterBattle, enter);
        BGame::EventSystem().DispatchEvent(BEventID::StartBattle);
        ArmyManager::Inst().ProcessBattleInit();
        ArmyManager::Inst().StartAllAI();
        std::vector<double> us;
        us.reserve(kFightFrames);
        int decided = -1;
        std::vector<double> fifth, others;  // the corps' decision frames and the rest
        for (int i = 0; i < kFightFrames; ++i) {
            const auto t0 = Clock::now();
            bed.Frames(1);
            for (Swing& w : swings) w.Step(static_cast<float>(i + 1) / 45);
            us.push_back(Micros(t0, Clock::now()));
            (HotBehaviour::frameCount % 5 == 0 ? fifth : others).push_back(us.back());
            if (decided < 0 && bed.field->BResult() != BattleResult::NONE) decided = i + 1;
        }
        const double total = std::accumulate(us.begin(), us.end(), 0.0);
        const double mean = total / static_cast<double>(us.size());
        state.counters["units"] = units;
        state.counters["mean_us"] = mean;
        state.counters["p50_us"] = Percentile(us, 0.5);
        state.counters["p99_us"] = Percentile(us, 0.99);
        state.counters["max_us"] = Percentile(us, 1);
        state.counters["x_budget"] = mean / kFrameBudgetUs;
        state.counters["p99_x_budget"] = Percentile(us, 0.99) / kFrameBudgetUs;
        state.counters["sim_fps"] = static_cast<double>(us.size()) / (total * 1e-6);
        // The frames of the fight itself, up to its result.
        const std::vector<double> fight(us.begin(), decided > 0 ? us.begin() + decided : us.end());
        state.counters["decided_frame"] = decided;
        state.counters["mean_fifth_us"] = std::accumulate(fifth.begin(), fifth.end(), 0.0) / static_cast<double>(fifth.size());
        state.counters["p99_fifth_us"] = Percentile(fifth, 0.99);
        state.counters["mean_others_us"] = std::accumulate(others.begin(), others.end(), 0.0) / static_cast<double>(others.size());
        state.counters["p99_others_us"] = Percentile(others, 0.99);
        state.counters["fight_mean_us"] = std::accumulate(fight.begin(), fight.end(), 0.0) / static_cast<double>(fight.size());
        state.counters["fight_p99_us"] = Percentile(fight, 0.99);
        state.counters["hits"] = static_cast<double>(hits);
        state.counters["blows"] = static_cast<double>(Swing::blows);
        state.counters["deaths"] = static_cast<double>(deaths);
        state.counters["alive_at_end"] = static_cast<double>(ArmyManager::Inst().aliveArmyBidLst().size());
        state.SetIterationTime(total * 1e-6);
        // Where the fight stands: the corps in their Attack state, and how far
        // the heroes went from their starts on average.
        int attacking = 0;
        double travelled = 0;
        for (const auto& [bid, corps] : ArmyManager::Inst().AllCorps()) {
            attacking += corps->AI && corps->AI->isOnAttack();
            travelled += static_cast<double>((corps->model->hero->position() - corps->model->FormStarPos).magnitude());
        }
        state.counters["corps_attacking"] = attacking;
        state.counters["hero_travel"] = travelled / static_cast<double>(ArmyManager::Inst().AllCorps().Count());
        Claim(state, hits > 0, "no blow hit");
        Claim(state, deaths > 0, "nobody died");
        Claim(state, decided > 0, "the battle was not decided in 60 s");
        ArmyManager::Inst().StopAllAI();
        owner.reset();
        bed.Down();
    }
}

// ------------------------------------------------------------------ battle frame with clips and skills

// The acceptance battle outside a test: set up and torn down by hand.
struct ClipBattle : battle_testing::CorpsBattleFixture {
    ClipBattle(int heroes, int soldiersEach) {
        heroesPerSide = heroes;
        soldiers = soldiersEach;
    }
    void TestBody() override {}
    void Up() {
        SetUp();
        log.reset();  // logs off
        eng::log::set_default_sink(false);
    }
    void Down() { TearDown(); }
    using CorpsBattleFixture::Observed;
    using CorpsBattleFixture::RunOnce;
};

void BM_ClipBattleFrame(benchmark::State& state) {
    for (auto _ : state) {
        ClipBattle bed(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        bed.Up();
        ClipBattle::Observed seen;
        seen.formationFrames = 90;
        bed.RunOnce(seen);
        const std::vector<double>& us = seen.fightUs;
        const double total = std::accumulate(us.begin(), us.end(), 0.0);
        const double mean = us.empty() ? 0 : total / static_cast<double>(us.size());
        const double floor = seen.formationUs.empty() ? 0
                                                      : std::accumulate(seen.formationUs.begin(), seen.formationUs.end(), 0.0) /
                                                            static_cast<double>(seen.formationUs.size());
        state.counters["units"] = seen.units;
        state.counters["frames"] = static_cast<double>(us.size());
        state.counters["mean_us"] = mean;
        state.counters["p50_us"] = Percentile(us, 0.5);
        state.counters["p99_us"] = Percentile(us, 0.99);
        state.counters["max_us"] = Percentile(us, 1);
        state.counters["floor_us"] = floor;
        state.counters["x_floor"] = floor > 0 ? mean / floor : 0;
        state.counters["x_budget"] = mean / kFrameBudgetUs;
        state.counters["p99_x_budget"] = Percentile(us, 0.99) / kFrameBudgetUs;
        state.counters["sim_fps"] = total > 0 ? static_cast<double>(us.size()) / (total * 1e-6) : 0;
        state.counters["result"] = static_cast<double>(static_cast<int>(seen.result));
        state.counters["issues"] = static_cast<double>(seen.Events(BEventID::IssueSkill).size());
        state.counters["hits"] = static_cast<double>(seen.Events(BEventID::AfterArmyDmg).size());
        state.counters["deaths"] = static_cast<double>(seen.Events(BEventID::ArmyDead).size());
        Claim(state, seen.result != BattleResult::NONE, "the battle was not decided");
        Claim(state, !seen.Events(BEventID::AfterArmyDmg).empty(), "no blow hit");
        Claim(state, !seen.Events(BEventID::ArmyDead).empty(), "nobody died");
        Claim(state, !seen.formationUs.empty(), "no formation frame for the floor");
        state.SetIterationTime(total * 1e-6);
        bed.Down();
    }
}

// ------------------------------------------------------------------ path finding

constexpr int kPairs = 10000;

// A plain A* on the same grid: four neighbours in the same order, a step of
// 1, the squared distance to the target as the estimate, a neighbour that is
// the target ends the search (occupied or not), and the cells after the start
// walked back from the target. Per-cell state is valid where its stamp is the
// search's, so nothing is cleared between searches.
struct PlainAStar {
    struct Item {
        double f;
        int g, id;
        bool operator>(const Item& o) const { return f > o.f; }
    };
    struct Queue : std::priority_queue<Item, std::vector<Item>, std::greater<>> {
        void reserve(size_t n) { c.reserve(n); }
        void clear() { c.clear(); }
    };

    const ZRBattlePathFind& grid;
    const int xMax, zMax;
    std::vector<int> parent, g;
    std::vector<unsigned> seen, closed;
    std::vector<int> path;
    unsigned stamp = 0;
    Queue open;
    long long expanded = 0;

    explicit PlainAStar(const ZRBattlePathFind& pf)
        : grid(pf), xMax(pf.xMax), zMax(pf.zMax), parent(static_cast<size_t>(pf.gridCount)),
          g(static_cast<size_t>(pf.gridCount)), seen(static_cast<size_t>(pf.gridCount)),
          closed(static_cast<size_t>(pf.gridCount)) {
        path.reserve(static_cast<size_t>(pf.gridCount));
        open.reserve(static_cast<size_t>(pf.gridCount) * 4);
    }

    // The first cell after the start, or -1 without a path (start == target: the target).
    int Run(int sx, int sz, int ex, int ez) {
        if (sx == ex && sz == ez) return sz + sx * zMax;
        ++stamp;
        open.clear();
        path.clear();
        const int start = sz + sx * zMax, end = ez + ex * zMax;
        auto h = [&](int x, int z) {
            const double dx = ex - x, dz = ez - z;
            return dx * dx + dz * dz;
        };
        g[static_cast<size_t>(start)] = 1;
        seen[static_cast<size_t>(start)] = stamp;
        open.push({1 + h(sx, sz), 1, start});
        static constexpr int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        while (!open.empty()) {
            const Item top = open.top();
            open.pop();
            const auto t = static_cast<size_t>(top.id);
            if (closed[t] == stamp) continue;
            closed[t] = stamp;
            ++expanded;
            const int x = top.id / zMax, z = top.id % zMax;
            for (const auto& s : kSteps) {
                const int nx = x + s[0], nz = z + s[1];
                if (nx == ex && nz == ez) {
                    for (int p = top.id; p != start; p = parent[static_cast<size_t>(p)]) path.push_back(p);
                    return path.empty() ? end : path.back();
                }
                if (nx < 0 || nz < 0 || nx >= xMax || nz >= zMax) continue;
                const int n = nz + nx * zMax;
                const auto i = static_cast<size_t>(n);
                if (closed[i] == stamp || grid.gridHadArmyCount(n) > 0) continue;
                const int ng = top.g + 1;
                if (seen[i] == stamp && ng >= g[i]) continue;
                seen[i] = stamp;
                g[i] = ng;
                parent[i] = top.id;
                open.push({ng + h(nx, nz), ng, n});
            }
        }
        return -1;
    }
};

void BM_GetPath(benchmark::State& state) {
    const bool hero = state.range(0) != 0;
    const int occupancy = static_cast<int>(state.range(1));
    eng::Engine::instance().reset();
    eng::log::set_default_sink(false);
    ZRBattlePathFind pf(hero);
    std::mt19937 rng(static_cast<unsigned>(1000 * hero + occupancy));
    for (int x = 0; x < pf.xMax; ++x)
        for (int z = 0; z < pf.zMax; ++z)
            if (static_cast<int>(rng() % 100) < occupancy) pf.AddUnitFieldAfterPathFind(UnitField{x, z, x, z});
    // Starts on free cells (a unit leaves its own cells before its search);
    // targets anywhere, usually a unit's cell.
    std::vector<std::pair<int, int>> pairs;
    while (static_cast<int>(pairs.size()) < kPairs) {
        const int s = static_cast<int>(rng() % static_cast<unsigned>(pf.gridCount));
        const int t = static_cast<int>(rng() % static_cast<unsigned>(pf.gridCount));
        if (pf.gridHadArmyCount(s) == 0) pairs.emplace_back(s, t);
    }
    PlainAStar plain(pf);
    std::vector<double> ours, floor;
    ours.reserve(kPairs);
    floor.reserve(kPairs);
    // Warm-up: one pass over every pair.
    for (const auto& [s, t] : pairs) benchmark::DoNotOptimize(pf.GetPath(pf.GridPos(s), pf.GridPos(t)));
    size_t allocations = 0;
    int agree = 0, found = 0;
    for (auto _ : state) {
        plain.expanded = 0;
        for (const auto& [s, t] : pairs) {
            const Vec3 from = pf.GridPos(s), to = pf.GridPos(t);
            const testing_support::AllocationCounter counter;
            const auto t0 = Clock::now();
            const Vec3 next = pf.GetPath(from, to);
            const auto t1 = Clock::now();
            allocations += counter.count();
            benchmark::DoNotOptimize(next);
            // The floor right after, so a busy machine slows both alike.
            const GridIndex a = pf.GridIndexOf(s), b = pf.GridIndexOf(t);
            const auto t2 = Clock::now();
            const int cell = plain.Run(a.x, a.z, b.x, b.z);
            const auto t3 = Clock::now();
            benchmark::DoNotOptimize(cell);
            ours.push_back(Micros(t0, t1));
            floor.push_back(Micros(t2, t3));
            // Both find a route, or both do not.
            const bool oursFound = s == t || !pf.pathGridList().empty();
            found += oursFound;
            agree += oursFound == (cell >= 0);
        }
    }
    const double sumOurs = std::accumulate(ours.begin(), ours.end(), 0.0);
    const double sumFloor = std::accumulate(floor.begin(), floor.end(), 0.0);
    const auto calls = static_cast<double>(ours.size());
    state.counters["median_us"] = Percentile(ours, 0.5);
    state.counters["p99_us"] = Percentile(ours, 0.99);
    state.counters["mean_us"] = sumOurs / calls;
    state.counters["floor_median_us"] = Percentile(floor, 0.5);
    state.counters["floor_p99_us"] = Percentile(floor, 0.99);
    state.counters["x_floor"] = sumOurs / sumFloor;
    state.counters["x_floor_median"] = Percentile(ours, 0.5) / Percentile(floor, 0.5);
    state.counters["allocs_per_call"] = static_cast<double>(allocations) / calls;
    state.counters["floor_expanded"] = static_cast<double>(plain.expanded) / kPairs;
    state.counters["found"] = static_cast<double>(found) / calls;
    state.counters["agree"] = static_cast<double>(agree) / calls;
    state.SetIterationTime(sumOurs * 1e-6);
    eng::Engine::instance().reset();
}

// ------------------------------------------------------------------ area query

constexpr int kQueries = 10000;

void BM_GetTargetInRange(benchmark::State& state) {
    const float radius = static_cast<float>(state.range(0));
    eng::Engine::instance().reset();
    eng::log::set_default_sink(false);
    ArmyManager::Clear();
    std::mt19937 rng(310);
    auto coord = [&rng](float half) { return (static_cast<float>(rng() % 10000) / 10000.f * 2 - 1) * half; };
    std::vector<std::shared_ptr<ArmyServiceLocator>> units;
    struct Flat {
        Vec3 at;
        float body;
        bool enemy;
    };
    std::vector<Flat> flat;
    for (int side = 0; side < 2; ++side)
        for (int c = 1; c <= kCorpsPerSide; ++c)
            for (int n = 0; n <= kSoldiers; ++n) {
                const int bid = (side == 0 ? 10000000 : 30000000) + c * 100 + 1 + n;
                auto unit = testing_support::BareUnitWithBody(bid, side == 0 ? CardFaction::Army1 : CardFaction::Army2,
                                                              n == 0 ? CardType::Hero : CardType::Pawn, 1);
                unit->model()->QueryTag = side == 0 ? "BlueCamp" : "RedCamp";
                unit->movement()->position = {coord(ZRBattlePathFind::kFieldHalfWidth), 0,
                                              coord(ZRBattlePathFind::kFieldHalfLength)};
                flat.push_back({unit->position(), unit->model()->BodyRadius(), side == 1});
                units.push_back(unit);
            }
    std::vector<Vec3> centres;
    for (int i = 0; i < kQueries; ++i)
        centres.push_back({coord(ZRBattlePathFind::kFieldHalfWidth), 0, coord(ZRBattlePathFind::kFieldHalfLength)});
    const ArmyManager& registry = ArmyManager::Inst();
    const std::string tag = "RedCamp";
    std::vector<size_t> reserved;
    reserved.reserve(flat.size());
    // The rule the query keeps: every living unit of the tag, in living
    // order, whose body rim lies within the radius (the battle's own rim test).
    auto reference = [&](const Vec3& centre) {
        std::vector<ArmyRef> want;
        for (int bid : registry.aliveArmyBidLst()) {
            ArmyRef unit = registry.GetAliveArmy(bid);
            if (unit && unit->model()->QueryTag == tag &&
                radius * radius >= BFUtils::DisSqToTargetCollider(centre, *unit))
                want.push_back(unit);
        }
        return want;
    };
    double ours = 0, floor = 0;
    size_t allocations = 0, found = 0, floorFound = 0, differ = 0, emptyAllocations = 0;
    for (auto _ : state) {
        for (const Vec3& centre : centres) {
            const testing_support::AllocationCounter counter;
            const auto t0 = Clock::now();
            const std::vector<ArmyRef> got = registry.GetTargetInRange(centre, radius, tag, ::CardType::All, -1);
            const auto t1 = Clock::now();
            allocations += counter.count();
            if (got.empty()) emptyAllocations += counter.count();
            found += got.size();
            benchmark::DoNotOptimize(got.data());
            // The floor: the same positions' squared distances, the enemies
            // within the radius plus their body kept in a reserved vector.
            const auto t2 = Clock::now();
            reserved.clear();
            for (size_t i = 0; i < flat.size(); ++i) {
                const Flat& u = flat[i];
                if (!u.enemy) continue;
                const float dx = u.at.x - centre.x, dy = u.at.y - centre.y, dz = u.at.z - centre.z;
                const float reach = radius + u.body;
                if (dx * dx + dy * dy + dz * dz <= reach * reach) reserved.push_back(i);
            }
            const auto t3 = Clock::now();
            benchmark::DoNotOptimize(reserved.data());
            floorFound += reserved.size();
            ours += Micros(t0, t1);
            floor += Micros(t2, t3);
            differ += got != reference(centre);
        }
    }
    Claim(state, differ == 0, std::to_string(differ) + " centres found other units than the rim rule");
    Claim(state, emptyAllocations == 0, "a query that found nothing allocated");
    Claim(state, found > 0, "no query found a unit");
    const double calls = static_cast<double>(state.iterations()) * kQueries;
    state.counters["us_per_call"] = ours / calls;
    state.counters["floor_us_per_call"] = floor / calls;
    state.counters["x_floor"] = ours / floor;
    state.counters["allocs_per_call"] = static_cast<double>(allocations) / calls;
    state.counters["found_per_call"] = static_cast<double>(found) / calls;
    state.counters["floor_found_per_call"] = static_cast<double>(floorFound) / calls;
    state.SetIterationTime(ours * 1e-6);
    units.clear();
    ArmyManager::Clear();
    BGame::EventSystem().Dispose();
    eng::Engine::instance().reset();
}

}  // namespace

BENCHMARK(BM_BattleFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipBattleFrame)
    ->Args({2, 6})
    ->Args({5, 30})
    ->ArgNames({"heroes", "soldiers"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetPath)
    ->Args({0, 0})
    ->Args({0, 20})
    ->Args({0, 40})
    ->Args({1, 0})
    ->Args({1, 20})
    ->ArgNames({"hero", "occupancy"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetTargetInRange)->Arg(20)->Arg(60)->ArgName("radius")->Iterations(1)->UseManualTime();
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return sceneFailed ? 1 : 0;
}
