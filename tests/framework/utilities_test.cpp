// Singleton bases, bindable values, wave functions, lifecycle callbacks and
// routine-based delayed calls.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "engine/runtime.h"
#include "framework/BindableProperty.h"
#include "framework/EmptyMonoBehaviour.h"
#include "framework/HotBehaviourRef.h"
#include "framework/HotGameObjectExt.h"
#include "framework/MonoBehaviourUtils.h"
#include "framework/PeriodicFunction.h"
#include "framework/Singleton.h"
#include "framework/Singleton_Copy.h"
#include "framework/ZRUtils.h"
#include "tests/framework/script_domain_fixture.h"

namespace {

// ------------------------------------------------------------------ singletons

class Settings : public Singleton_Copy<Settings> {
    // The base class constructs the instance, and the constructor below is private, so the base
    // needs this access.
    friend class Singleton_Copy<Settings>;
    Settings() = default;

public:
    int inits = 0;
    Settings* seenInInit = nullptr;

protected:
    // Calling Instance() from inside Init works only if the base stores the new object before it
    // calls Init. Otherwise the nested call would find no instance and start building another.
    void Init() override {
        ++inits;
        seenInInit = Instance().get();  // the same object, no second one
    }
};

class Twin : public com::ferno::client::singleton::Singleton<Twin> {
public:
    int onInits = 0;

protected:
    void OnInit() override { ++onInits; }
};

class UtilitiesTest : public testing_support::EngineTest {};

TEST_F(UtilitiesTest, SingletonIsMadeOnceAndAfreshAfterDestroy) {
    EXPECT_FALSE(Settings::HasInstance());
    auto first = Settings::Instance();
    EXPECT_EQ(Settings::GetInstance(), first);
    Settings::CreateInstance();  // one exists: nothing
    EXPECT_EQ(Settings::Instance(), first);
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(first->seenInInit, first.get());
    // The local `first` keeps the old object readable after this call. Its address can't be reused
    // meanwhile, so comparing it with `second` really tells two objects apart.
    Settings::DestroyInstance();
    EXPECT_FALSE(Settings::HasInstance());
    EXPECT_EQ(first->inits, 1);  // not told
    auto second = Settings::Instance();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->inits, 1);

    EXPECT_FALSE(Twin::HasInstance());
    Twin::CreateInstance();
    EXPECT_TRUE(Twin::HasInstance());
    EXPECT_EQ(Twin::Instance()->onInits, 1);
    // Resetting the engine ends this singleton without any DestroyInstance call, so an instance
    // must not be expected to survive from one engine run to the next.
    eng::Engine::instance().reset();
    EXPECT_FALSE(Twin::HasInstance());
}

// ------------------------------------------------------------------ bindable values

TEST_F(UtilitiesTest, BindableValueAnnouncesRealChangesAfterStoringThem) {
    BindableProperty<float> p;
    EXPECT_EQ(p.Value(), 0.f);
    std::vector<std::pair<float, float>> seen;
    float valueInside = -1;
    auto listener = [&](float o, float n) {
        seen.emplace_back(o, n);
        // Reads the property from inside the notification. Seeing 2 here, and not the old 1, shows
        // that the new value is stored before listeners are told.
        valueInside = p.Value();
    };
    BindableProperty<float>::ValueChangedHandler h(listener);
    p.set_Value(1);  // no listener yet: stored quietly
    p.OnValueChanged += h;
    p.set_Value(1);
    EXPECT_TRUE(seen.empty());
    p.set_Value(2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(1.f, 2.f));
    EXPECT_EQ(valueInside, 2.f);
    struct Row {
        float from, to;
        bool raises;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Equality follows neither bits nor plain ==. 0 and -0 count as the same value, NaN equals NaN
    // although == denies it, and there is no tolerance: 1 to 1.0000001, the next float up, is
    // announced.
    for (Row r : {Row{0.f, -0.f, false}, Row{nan, nan, false}, Row{nan, 1.f, true}, Row{1.f, 1.0000001f, true}}) {
        SCOPED_TRACE(r.from);
        // The listener is taken off while the starting value is set, so that `seen` can only hold
        // the step from r.from to r.to. Each round puts it back, which leaves it attached for the
        // next round and for the removal after the loop.
        p.OnValueChanged -= h;
        p.set_Value(r.from);
        p.OnValueChanged += h;
        seen.clear();
        p.set_Value(r.to);
        EXPECT_EQ(seen.size(), r.raises ? 1u : 0u);
    }
    p.OnValueChanged -= h;
    EXPECT_FALSE(p.OnValueChanged);
}

TEST_F(UtilitiesTest, BindableListenersRunInOrderAndAThrowStopsTheRest) {
    BindableProperty<std::string> p;
    std::vector<std::string> order;
    p.OnValueChanged += [&](std::string, std::string n) { order.push_back("first " + n); };
    // The exception leaves through set_Value to its caller. The third listener is then skipped,
    // and the stored value isn't rolled back.
    p.OnValueChanged += [&](std::string, std::string) { throw eng::InvalidOperationError("listener failed"); };
    p.OnValueChanged += [&](std::string, std::string n) { order.push_back("third " + n); };
    EXPECT_THROW(p.set_Value("x"), eng::InvalidOperationError);
    EXPECT_EQ(order, std::vector<std::string>{"first x"});
    EXPECT_EQ(p.Value(), "x");  // stored before the listeners ran
}

TEST_F(UtilitiesTest, BindableTextForms) {
    BindableProperty<float> f;
    f.set_Value(0.5f);
    EXPECT_EQ(f.ToString(), "0.5");
    // The float nearest to 1e15 is 999999986991104, so this text shows that the output is rounded
    // to few significant digits instead of listing the stored ones.
    f.set_Value(1e15f);
    EXPECT_EQ(f.ToString(), "1E+15");
    BindableProperty<std::shared_ptr<int>> none;
    EXPECT_EQ(none.ToString(), "null");
    // A pointer value prints what it points to, while an empty pointer prints "null", so ToString
    // needs no check by the caller.
    none.set_Value(std::make_shared<int>(7));
    EXPECT_EQ(none.ToString(), "7");
    BindableProperty<bool> b;
    EXPECT_EQ(b.ToString(), "False");
    BindableProperty<int> i;
    i.set_Value(-3);
    EXPECT_EQ(i.ToString(), "-3");
}

// ------------------------------------------------------------------ wave functions

TEST(PeriodicFunctionTable, Values) {
    using PF = PeriodicFunction;
    struct Row {
        const char* name;
        float got;
        float want;
    };
    // Passed as a wait value, 888 never comes back as a result: Sawtooth(3.5f, 1, 3, 888) gives
    // -1, the same as GetWaitValueByFrequency(3), whereas an explicit 0.25 is returned as it is.
    const float pause = 888;
    // With the arguments 1 and 3, Linear01 ramps from 0 to 1 three times and then rests for one
    // unit. Time 3.5 is in the rest, and 4.25 is 0.25 into the next cycle. The sine rows count
    // quarter waves of about 1.571, so three of them end near 4.712: 4.5 still moves and 5.2
    // rests. Negative time gives 0 even where a wait value of 7 is passed.
    std::vector<Row> rows = {
        {"Linear01 in the burst", PF::Linear01(2.5f, 1, 3), 0.5f},
        {"Linear01 in the pause, no wait value", PF::Linear01(3.5f, 1, 3), 0.f},
        {"Linear01 in the pause, wait value 7", PF::Linear01(3.5f, 1, 3, 7), 7.f},
        {"Linear01 next cycle", PF::Linear01(4.25f, 1, 3), 0.25f},
        {"Linear10 in the burst", PF::Linear10(2.25f, 1, 3), 0.75f},
        {"Sawtooth 0", PF::Sawtooth(0, 1, 4), 0.f},
        {"Sawtooth 1", PF::Sawtooth(1, 1, 4), 1.f},
        {"Sawtooth 2", PF::Sawtooth(2, 1, 4), 0.f},
        {"Sawtooth 3", PF::Sawtooth(3, 1, 4), -1.f},
        {"Sawtooth 3.5", PF::Sawtooth(3.5f, 1, 4), -0.5f},
        {"Sawtooth without negative", PF::SawtoothWithoutNegative(3, 1, 4), 1.f},
        {"Sawtooth pause after 3 quarters", PF::Sawtooth(3.5f, 1, 3, pause), -1.f},
        {"Sawtooth pause with wait value", PF::Sawtooth(3.5f, 1, 3, 0.25f), 0.25f},
        {"Sawtooth attenuated after 2 units", PF::Sawtooth(2.5f, 1, 4, pause, 1), -0.25f},
        {"Sine quarter", PF::Sine(1.5707964f, 1, 1), 1.f},
        {"Sine pause, frequency 2", PF::Sine(3.5f, 1, 2), 0.f},
        {"Sine pause, frequency 3", PF::Sine(5.2f, 1, 3), -1.f},
        {"Sine without negative", PF::SineWithoutNegative(4.5f, 1, 3), std::fabs(std::sin(4.5f))},
        {"negative time", PF::Sine(-1, 1, 3), 0.f},
        {"negative time, linear", PF::Linear01(-0.5f, 1, 3, 7), 0.f},
        {"negative time, sawtooth", PF::Sawtooth(-0.5f, 1, 3, 7), 0.f},
    };
    for (auto& r : rows) EXPECT_NEAR(r.got, r.want, 1e-6) << r.name;
    struct Wait {
        int frequency, value;
    };
    // The value is where a wave stands after that many quarters: 1, 0, -1, 0, then again from the
    // start, so 5 gives the same as 1. Zero and negative counts give 0.
    for (Wait w : {Wait{0, 0}, Wait{1, 1}, Wait{2, 0}, Wait{3, -1}, Wait{5, 1}, Wait{-1, 0}, Wait{-3, 0}})
        EXPECT_EQ(PF::GetWaitValueByFrequency(w.frequency), w.value) << w.frequency;
}

// ------------------------------------------------------------------ lifecycle callbacks

TEST_F(UtilitiesTest, EmptyMonoBehaviourForwardsItsNotices) {
    std::vector<std::string> got;
    auto go = eng::SceneObject::create("Watched");
    // The object is inactive while the callbacks are assigned, so the enable notice comes from
    // set_active(true) below, when onEnable is already in place.
    go->set_active(false);
    auto& e = go->add<EmptyMonoBehaviour>();
    e.onStart = [&] { got.push_back("start"); };
    e.onEnable = [&] { got.push_back("enable"); };
    e.onDisable = [&] { got.push_back("disable"); };
    e.onDestroy = [&] { got.push_back("destroy"); };
    go->set_active(true);
    step(2);
    // Disabling first shows that the later destruction adds no second "disable": only "destroy"
    // follows.
    e.set_enabled(false);
    eng::destroy_now(*go);
    EXPECT_EQ(got, (std::vector<std::string>{"enable", "start", "disable", "destroy"}));
    auto bare = eng::SceneObject::create("Bare");
    bare->add<EmptyMonoBehaviour>();  // no callbacks set: nothing to call
    step();
    eng::destroy_now(*bare);
}

// ------------------------------------------------------------------ delayed calls

class Host : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(Host, HotBehaviour, "Tests.UtilsHost")
};

class DelayedCallTest : public testing_support::ScriptDomainTest {
protected:
    void SetUp() override {
        ScriptDomainTest::SetUp();
        eng::rt::register_class<Host>();
        go = eng::SceneObject::create("host");
        host = HotGameObjectExt::AddHotComponent<Host>(*go);
        // The wall clock now moves only when a test sets it, not with the frames, so millisecond
        // ticks can be compared exactly.
        eng::wall_clock::set_manual(1'700'000'000'000);
    }
    eng::Ref<eng::SceneObject> go;
    std::shared_ptr<Host> host;
};

TEST_F(DelayedCallTest, TimeoutRunsOnceOnScaledTimeAndDiesWithADeactivatedHost) {
    int calls = 0;
    MonoBehaviourUtils::SetTimeout(host.get(), 0.5f, [&] { ++calls; });
    // At scale 0 a full second of frames passes without bringing the timeout nearer. Afterwards 23
    // frames at 1/45 s make 0.511 s, while 22 would give only 0.489 s, short of the half second.
    eng::Time::set_time_scale(0);
    step(45);
    EXPECT_EQ(calls, 0);
    eng::Time::set_time_scale(1);
    step(23);  // 0.51 s
    EXPECT_EQ(calls, 1);
    step(45);
    EXPECT_EQ(calls, 1);

    MonoBehaviourUtils::SetTimeout(host.get(), 0.5f, [&] { ++calls; });
    // Deactivating the host ends its pending routine, and activating it again doesn't resume it,
    // so the count stays at the 1 from the first timeout.
    go->set_active(false);
    step(45);
    go->set_active(true);
    step(45);
    EXPECT_EQ(calls, 1);  // ended for good
    EXPECT_THROW(MonoBehaviourUtils::SetTimeout(nullptr, 1, [] {}), eng::NullReferenceError);
}

TEST_F(DelayedCallTest, IntervalOnLocalTimePassesTheMillisecondTick) {
    ZRUtils::Tick();  // the tick counts from here
    std::vector<int> ticks;
    MonoBehaviourUtils::SetInterval(host.get(), 2, false, [&](int t) { ticks.push_back(t); });
    for (int i = 0; i < 3; ++i) {
        // The clock is set before the frames run, so the interval that fires within these 92
        // frames reads exactly 2000 * (i + 1). The three rounds add up to about 6.13 s, which
        // leaves room for three firings and no fourth.
        eng::wall_clock::set_manual(1'700'000'000'000 + 2000 * (i + 1));
        step(92);  // a little over 2 s
    }
    EXPECT_EQ(ticks, (std::vector<int>{2000, 4000, 6000}));
}

TEST_F(DelayedCallTest, IntervalOnServerTimeWithoutAConnectionNeverCalls) {
    int calls = 0;
    // 300 frames are about 6.7 s, enough for three intervals on local time, so the zero count can
    // only come from the clock that was chosen.
    MonoBehaviourUtils::SetInterval(host.get(), 1.9f, true, [&](int) { ++calls; });
    EXPECT_NE(eng::Scenes::find("RpcClient"), nullptr);
    step(300);  // the server clock stays at 0 while not connected
    EXPECT_EQ(calls, 0);
}

}  // namespace
