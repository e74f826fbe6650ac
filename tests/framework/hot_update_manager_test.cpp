// The script-driven per-type update lists, and the game modules' tick on them.
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime.h"
#include "framework/HotBehaviourRef.h"
#include "framework/ModuleBase.h"
#include "framework/Modules.h"
#include "framework/ZRHotUpdateManager.h"
#include "tests/framework/script_domain_fixture.h"

namespace {

// A key type picks one instantiation of ZRHotUpdateManager, with its own dispatcher and its own
// update, late and fixed lists. kUpdateRate sets the calls per second of the update list;
// kFullName shows up in the name of the dispatcher's object.
struct ActorKey {
    static constexpr const char* kFullName = "BattleLogic.Actor";
    static constexpr float kUpdateRate = 30;
};
struct AttackKey {
    static constexpr const char* kFullName = "BattleLogic.AttackEffectBase";
    static constexpr float kUpdateRate = 25;
};
// The name alone sets no rate.
struct MisspeltActorKey {
    static constexpr const char* kFullName = "BattleLogic.Actr";
    static constexpr float kUpdateRate = 30;
};
struct PlainKey {
    static constexpr float kUpdateRate = ZRTick::kDefaultRate;
};
// Kept for the two tests that ask whether a dispatcher exists, so no other test here registers
// anything under this key.
struct IdleKey {
    static constexpr float kUpdateRate = ZRTick::kDefaultRate;
};
struct NoRateKey {};
// ModuleBase meets the key requirement itself, so modules share a list keyed by their own base
// class.
static_assert(ZRUpdateKeyType<ActorKey> && ZRUpdateKeyType<ModuleBase>);
static_assert(!ZRUpdateKeyType<NoRateKey>, "a key type without a declared rate is refused");

// Every Client appends here, so the order of entries is the order of calls across all lists. SetUp
// empties it, since it outlives a single test.
std::vector<std::pair<std::string, float>> calls;

// A listener that logs its call before running the optional action, so a call whose action throws
// is still counted. cb() builds a new callback each time; duplicate checks and removal work
// because two of them for the same object and method count as equal.
struct Client {
    explicit Client(std::string n, std::function<void(Client&)> a = {}) : name(std::move(n)), action(std::move(a)) {}
    std::string name;
    std::function<void(Client&)> action;
    void OnUpdate(float dt) {
        calls.emplace_back(name, dt);
        if (action) action(*this);
    }
    ZRUpdateCallback cb() { return ENG_METHOD(this, Client::OnUpdate); }
};

class HotUpdateTest : public testing_support::ScriptDomainTest {
protected:
    void SetUp() override {
        ScriptDomainTest::SetUp();
        calls.clear();
        // A frame lasts 1/45 s, about 0.0222 s. That is longer than the 1/60 s interval of the
        // default rate but shorter than those of 30 and 25, so both unthrottled and throttled
        // lists can be seen.
        eng::App::set_target_frame_rate(45);
    }
    int count(const std::string& n) {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](auto& c) { return c.first == n; }));
    }
    // The frames (1-based, counted from now) in which `n` was called, and its times.
    std::vector<std::pair<int, float>> trace(const std::string& n, int frames) {
        // Only entries added by the current step are examined, so calls from earlier frames may
        // stay in the list and need no clearing first.
        std::vector<std::pair<int, float>> out;
        for (int f = 1; f <= frames; ++f) {
            size_t before = calls.size();
            step();
            for (size_t i = before; i < calls.size(); ++i)
                if (calls[i].first == n) out.emplace_back(f, calls[i].second);
        }
        return out;
    }
};

TEST_F(HotUpdateTest, RatesAreTheKeyTypesOwn) {
    EXPECT_EQ(ZRHotUpdateManager<ModuleBase>::updateTick().frameRate(), 30);
    EXPECT_EQ(ZRHotUpdateManager<ActorKey>::updateTick().frameRate(), 30);
    EXPECT_EQ(ZRHotUpdateManager<AttackKey>::updateTick().frameRate(), 25);
    // The name does not match the actor's, yet the rate is 30, because it is read from
    // kUpdateRate.
    EXPECT_EQ(ZRHotUpdateManager<MisspeltActorKey>::updateTick().frameRate(), 30);
    EXPECT_EQ(ZRHotUpdateManager<PlainKey>::updateTick().frameRate(), 60);
    // The late and fixed-step lists keep the default rate.
    EXPECT_EQ(ZRHotUpdateManager<ActorKey>::lateUpdateTick().frameRate(), 60);
    EXPECT_EQ(ZRHotUpdateManager<AttackKey>::fixedUpdateTick().frameRate(), 60);
    // A rate set by hand survives until a reset puts the type's own back.
    ZRHotUpdateManager<ActorKey>::updateTick().set_frameRate(10);
    // The reset discards the 10 set above, so the next query must find the declared 30 again.
    eng::Engine::instance().reset();
    EXPECT_EQ(ZRHotUpdateManager<ActorKey>::updateTick().frameRate(), 30);
}

TEST_F(HotUpdateTest, EachKeyTypeHasItsOwnScriptObjectUnderItsOwnContainer) {
    Client a{"a"};
    ZRHotUpdateManager<ActorKey>::RegisterUpdate(a.cb());
    ZRHotUpdateManager<AttackKey>::RegisterUpdate(a.cb());
    auto dActor = ZRHotUpdateManager<ActorKey>::existingDispatcher();
    auto dAttack = ZRHotUpdateManager<AttackKey>::existingDispatcher();
    ASSERT_NE(dActor, nullptr);
    ASSERT_NE(dAttack, nullptr);
    // The text between the angle brackets is the key's kFullName.
    EXPECT_EQ(dActor->gameObject->name(), "ZRHotUpdateManager<BattleLogic.Actor>");
    EXPECT_EQ(dAttack->gameObject->name(), "ZRHotUpdateManager<BattleLogic.AttackEffectBase>");
    EXPECT_EQ(dActor->hotRef->hotBehaviourName, "ZRHotUpdateDispatcher");
    eng::Transform* cActor = dActor->transform->parent();
    eng::Transform* cAttack = dAttack->transform->parent();
    ASSERT_NE(cActor, nullptr);
    ASSERT_NE(cAttack, nullptr);
    // The containers share a name but are two separate objects, one for each key type; looking one
    // up by name alone would not tell them apart.
    EXPECT_NE(cActor, cAttack);
    EXPECT_EQ(cActor->owner().name(), "ZRHotUpdateManagers");
    EXPECT_EQ(cAttack->owner().name(), "ZRHotUpdateManagers");
    EXPECT_TRUE(cActor->owner().persistent());
    EXPECT_TRUE(dActor->gameObject->persistent());
    // Scene loads keep them.
    eng::Scenes::register_scene("Other", [](eng::Scene&) {});
    eng::Scenes::load("Other");
    // The same dispatcher must come back after the load, not a new one, or the callbacks
    // registered on it would be lost.
    EXPECT_EQ(ZRHotUpdateManager<ActorKey>::existingDispatcher(), dActor);
}

TEST_F(HotUpdateTest, FirstPassArmsAndRatesQuantiseToWholeFrames) {
    Client slow{"slow"}, fast{"fast"}, slower{"slower"};
    ZRHotUpdateManager<ActorKey>::RegisterUpdate(slow.cb());
    ZRHotUpdateManager<PlainKey>::RegisterUpdate(fast.cb());
    ZRHotUpdateManager<AttackKey>::RegisterUpdate(slower.cb());
    auto before = calls.size();
    step();  // the pass that contains the new dispatchers only arms them
    EXPECT_EQ(calls.size(), before);
    auto s = trace("slow", 6);
    // A rate of 30 needs 0.0333 s. One frame gives 0.0222, too little; two give 0.0444, and that
    // whole sum is passed as dt. The next call again waits two frames, so the excess of 0.0111 is
    // not credited to it and the real rate is 22.5 a second.
    std::vector<std::pair<int, float>> every2nd{{2, 0.044444446f}, {4, 0.044444446f}, {6, 0.044444446f}};
    EXPECT_EQ(s, every2nd);
    calls.clear();
    auto f = trace("fast", 3);
    // The 1/60 s interval is shorter than a frame, so the list runs once per frame with the
    // frame's own dt and does not catch up with extra calls.
    std::vector<std::pair<int, float>> everyFrame{{1, 1.0f / 45}, {2, 1.0f / 45}, {3, 1.0f / 45}};
    EXPECT_EQ(f, everyFrame);
    // The log was cleared after six frames, so this counts the last three only. The interval of
    // 0.04 s is reached by two frames (0.0444), which gives one call.
    EXPECT_EQ(count("slower"), 1);  // 25/s against 45 frames: also every second frame
}

TEST_F(HotUpdateTest, TimeScaleZeroFreezesThrottledListsAndGivesZeroToFastOnes) {
    Client slow{"slow"}, fast{"fast"};
    ZRHotUpdateManager<ActorKey>::RegisterUpdate(slow.cb());
    ZRHotUpdateManager<PlainKey>::RegisterUpdate(fast.cb());
    step(2);
    calls.clear();
    eng::Time::set_time_scale(0);
    // Throttled lists add up scaled time, so at scale 0 their interval is never reached. A list
    // that runs each frame is still called, with dt 0, and its callbacks must cope with that.
    step(10);
    EXPECT_EQ(count("slow"), 0);
    ASSERT_EQ(count("fast"), 10);
    for (auto& c : calls) EXPECT_EQ(c.second, 0.f);
    calls.clear();
    eng::Time::set_time_scale(1);
    step(2);
    // Two frames fit exactly one call at 30, whether or not the 0.0222 s gathered before the
    // freeze still counts.
    EXPECT_EQ(count("slow"), 1);
}

TEST_F(HotUpdateTest, LateAndFixedListsRunInTheirPasses) {
    Client late{"late"}, fixed{"fixed"};
    ZRHotUpdateManager<PlainKey>::RegisterLateUpdate(late.cb());
    ZRHotUpdateManager<PlainKey>::RegisterFixedUpdate(fixed.cb());
    // A fixed step as long as a frame, and longer than the 1/60 s interval of the fixed list, so
    // no steps are merged and dt is the step itself.
    eng::Time::set_fixed_delta_time(1.0f / 45);
    step(4);
    EXPECT_EQ(count("late"), 3);  // armed in the first late pass
    // A lower bound only; the test does not pin how many fixed steps fall into four frames.
    EXPECT_GE(count("fixed"), 2);
    for (auto& c : calls) {
        if (c.first == "fixed") {
            EXPECT_EQ(c.second, 1.0f / 45);
        }
    }
}

// Changes asked for while a list runs: what is called in that run, and what is
// listed after it.
TEST_F(HotUpdateTest, ChangesDuringARunApplyInRequestOrderWhenItEnds) {
    using M = ZRHotUpdateManager<PlainKey>;
    // One scenario: what is asked for during a run, and what must follow. callsInRun depends on
    // listedBefore alone, because a run goes through the entries it started with; callsNextRun
    // shows the list after the requests were applied.
    struct Row {
        const char* name;
        std::function<void(Client& target)> during;  // run by a callback listed before the target
        bool listedBefore;
        int callsInRun;
        int callsNextRun;
        int warnings;
    };
    // Requests take effect in the order they were made, so the last one decides whether the target
    // stays listed. Warnings follow the state before the run: a repeated add of a new target is
    // silent, while a target already listed is reported once, even when added twice.
    std::vector<Row> rows = {
        {"added during the run", [](Client& t) { M::RegisterUpdate(t.cb()); }, false, 0, 1, 0},
        {"removed during the run", [](Client& t) { M::UnregisterUpdate(t.cb()); }, true, 1, 0, 0},
        {"removed then added again: stays",
         [](Client& t) {
             M::UnregisterUpdate(t.cb());
             M::RegisterUpdate(t.cb());
         },
         true, 1, 1, 0},
        {"added then removed: gone",
         [](Client& t) {
             M::RegisterUpdate(t.cb());
             M::UnregisterUpdate(t.cb());
         },
         false, 0, 0, 0},
        {"added twice during the run: one entry, no warning",
         [](Client& t) {
             M::RegisterUpdate(t.cb());
             M::RegisterUpdate(t.cb());
         },
         false, 0, 1, 0},
        {"listed, added twice again during the run: one warning",
         [](Client& t) {
             M::RegisterUpdate(t.cb());
             M::RegisterUpdate(t.cb());
         },
         true, 1, 1, 1},
        {"added, removed and added again: listed, no warning",
         [](Client& t) {
             M::RegisterUpdate(t.cb());
             M::UnregisterUpdate(t.cb());
             M::RegisterUpdate(t.cb());
         },
         false, 0, 1, 0},
        {"removed twice during the run: gone",
         [](Client& t) {
             M::UnregisterUpdate(t.cb());
             M::UnregisterUpdate(t.cb());
         },
         true, 1, 0, 0},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        log->clear();
        calls.clear();
        Client target{"target"};
        bool armed = false;
        // The flag limits the request to a single run; without it the later runs would ask again
        // and spoil the counts for the next run.
        Client actor{"actor", [&](Client&) {
                         if (armed) r.during(target);
                         armed = false;
                     }};
        // Registered ahead of the target, so the request is made before the target's turn comes.
        // That is what shows a removal waiting for the end of the run.
        M::RegisterUpdate(actor.cb());
        if (r.listedBefore) M::RegisterUpdate(target.cb());
        // The flag is still false here, so these passes leave the list as it was registered.
        step(2);  // arm, then one plain run
        calls.clear();
        armed = true;
        step();
        EXPECT_EQ(count("target"), r.callsInRun);
        calls.clear();
        step();
        EXPECT_EQ(count("target"), r.callsNextRun);
        EXPECT_EQ(log->count(eng::LogLevel::Warning, "callback already registered,Client::OnUpdate"), r.warnings);
        // The actor is always listed, and the target adds one exactly when it is due in the next
        // run.
        EXPECT_EQ(M::existingDispatcher()->UpdateCount(), 1u + static_cast<unsigned>(r.callsNextRun));
        // All rows share one dispatcher, and both clients end with this iteration, so they must
        // leave the list before the next row starts.
        M::UnregisterUpdate(actor.cb());
        M::UnregisterUpdate(target.cb());
    }
}

TEST_F(HotUpdateTest, DuplicateNullAndThrowingCallbacks) {
    using M = ZRHotUpdateManager<PlainKey>;
    Client a{"a"}, b{"b"};
    // Listed between a and b, so b's calls prove that a throw does not end the run.
    Client bad{"bad", [](Client&) { throw eng::InvalidOperationError("tick failed"); }};
    M::RegisterUpdate(a.cb());
    M::RegisterUpdate(a.cb());
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "callback already registered,Client::OnUpdate"), 1);
    M::RegisterUpdate(ZRUpdateCallback{});
    EXPECT_EQ(log->count(eng::LogLevel::Error, "null callback"), 1);
    M::UnregisterUpdate(b.cb());  // not listed: nothing
    M::RegisterUpdate(bad.cb());
    M::RegisterUpdate(b.cb());
    // a once in spite of two registrations, then bad and b; the null callback and the removal of
    // an unlisted b changed nothing.
    EXPECT_EQ(M::existingDispatcher()->UpdateCount(), 3u);
    // One arming pass and two runs. The throwing callback stays listed, so it is called and its
    // error logged in both.
    step(3);
    EXPECT_EQ(count("a"), 2);
    EXPECT_EQ(count("bad"), 2);
    EXPECT_EQ(count("b"), 2);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "InvalidOperationException: tick failed"), 2);
}

TEST_F(HotUpdateTest, OutsidePlayModeNothingChangesAndNothingIsMade) {
    // Outside play mode registering and unregistering are both ignored, so neither the dispatcher
    // nor its container object appears.
    eng::App::set_playing(false);
    Client a{"a"};
    ZRHotUpdateManager<IdleKey>::RegisterUpdate(a.cb());
    ZRHotUpdateManager<IdleKey>::UnregisterLateUpdate(a.cb());
    EXPECT_EQ(ZRHotUpdateManager<IdleKey>::existingDispatcher(), nullptr);
    EXPECT_EQ(eng::Scenes::find("ZRHotUpdateManagers"), nullptr);
}

TEST_F(HotUpdateTest, RemovalAloneMakesTheDispatcher) {
    Client a{"a"};
    // In play mode even a removal with nothing to remove creates the dispatcher, so unregistering
    // is not free of side effects.
    ZRHotUpdateManager<IdleKey>::UnregisterUpdate(a.cb());
    EXPECT_NE(ZRHotUpdateManager<IdleKey>::existingDispatcher(), nullptr);
}

TEST_F(HotUpdateTest, DestroyedDispatcherIsRemadeEmptyUnderTheSameContainer) {
    using M = ZRHotUpdateManager<ActorKey>;
    Client a{"a"}, b{"b"};
    M::RegisterUpdate(a.cb());
    auto old = M::existingDispatcher();
    // Taken before the destruction, to compare with the parent of the dispatcher made later.
    eng::Transform* container = old->transform->parent();
    eng::destroy_now(*old->gameObject);
    // Drops the test's own reference before asking the manager for its dispatcher.
    old.reset();
    EXPECT_EQ(M::existingDispatcher(), nullptr);
    M::RegisterUpdate(b.cb());
    auto fresh = M::existingDispatcher();
    ASSERT_NE(fresh, nullptr);
    // Callbacks of the destroyed dispatcher are not carried over: a is gone until it registers
    // again, and only b is listed.
    EXPECT_EQ(fresh->UpdateCount(), 1u);
    EXPECT_EQ(fresh->transform->parent(), container);
    // One arming pass, then four frames at 1/45 s; at rate 30 that makes calls in the second and
    // fourth.
    step(5);
    EXPECT_EQ(count("a"), 0);
    EXPECT_EQ(count("b"), 2);
}

// ------------------------------------------------------------------ module tick

std::vector<std::string> moduleTrace;

// Writes enter and exit to a trace shared by all modules, which shows their order relative to each
// other, and sums ticks and dt for each module.
class TickingModule : public ModuleBase {
public:
    explicit TickingModule(std::string k) : _key(std::move(k)) {}
    std::string key() const override { return _key; }
    void OnLoad() override {}
    void OnEnter() override { moduleTrace.push_back(_key + ":enter"); }
    void OnExit() override { moduleTrace.push_back(_key + ":exit"); }
    void OnUpdate(float dt) override {
        ++ticks;
        total += dt;
    }
    int ticks = 0;
    float total = 0;

private:
    std::string _key;
};

TEST_F(HotUpdateTest, ModulesTickAt30FromEnterToExitAndResumeOnTheNextLogin) {
    moduleTrace.clear();
    auto a = std::make_shared<TickingModule>("AModule");
    auto b = std::make_shared<TickingModule>("BModule");
    Modules::Add("AModule", a);
    // A null entry must be passed over by both EnterGame and ExitGame without stopping the modules
    // added after it.
    Modules::Add("Empty", nullptr);
    Modules::Add("BModule", b);
    eng::App::set_target_frame_rate(60);
    Modules::EnterGame();
    // At 60 frames a second a rate of 30 fires every second frame: 60 frames give 30 ticks of 2/60
    // s, 1 s in total.
    step(61, 1.0f / 60);  // one arming frame, then one second
    EXPECT_EQ(a->ticks, 30);
    EXPECT_NEAR(a->total, 1.0f, 1e-4);
    EXPECT_EQ(b->ticks, 30);
    Modules::ExitGame();
    step(30, 1.0f / 60);
    EXPECT_EQ(a->ticks, 30);
    Modules::EnterGame();
    // The dispatcher from the first login still exists, so no arming frame is spent and two frames
    // are enough for one more tick.
    step(2, 1.0f / 60);
    EXPECT_EQ(a->ticks, 31);
    // Modules enter in the order they were added and also exit in that order, not in reverse.
    std::vector<std::string> order{"AModule:enter", "BModule:enter", "AModule:exit", "BModule:exit",
                                   "AModule:enter", "BModule:enter"};
    EXPECT_EQ(moduleTrace, order);
}

TEST_F(HotUpdateTest, SecondEnterWithoutExitWarnsAndStillEnters) {
    moduleTrace.clear();
    auto a = std::make_shared<TickingModule>("AModule");
    a->EnterGame();
    a->EnterGame();
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "callback already registered,ModuleBase::OnUpdate"), 1);
    // OnEnter runs on both calls, but the list keeps a single entry, so the module would not tick
    // twice per run.
    EXPECT_EQ(moduleTrace.size(), 2u);
    EXPECT_EQ(ZRHotUpdateManager<ModuleBase>::existingDispatcher()->UpdateCount(), 1u);
}

TEST_F(HotUpdateTest, AModuleGoneWhileListedIsNeverCalled) {
    auto a = std::make_shared<TickingModule>("AModule");
    a->EnterGame();
    std::weak_ptr<TickingModule> weak = a;
    a.reset();
    // Being listed does not keep a module alive: the last outside reference decides its lifetime.
    EXPECT_TRUE(weak.expired());
    step(5);  // would touch freed memory if the list held a plain pointer
    // The dead entry is skipped but not removed, so UpdateCount still includes it and is no
    // measure of live callbacks.
    EXPECT_EQ(ZRHotUpdateManager<ModuleBase>::existingDispatcher()->UpdateCount(), 1u);
}

}  // namespace
