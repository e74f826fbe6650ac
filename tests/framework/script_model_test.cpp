// The script model: domain, hosts, the frame pump, lookups and singletons.
#include <string>
#include <vector>

#include "app/ClassRegistry.h"
#include "app/LoadingClient.h"
#include "app/Startup.h"
#include "engine/bytes.h"
#include "framework/HotBehaviour.h"
#include "framework/HotBehaviourRef.h"
#include "framework/HotBehaviourUpdater.h"
#include "framework/HotGameObjectExt.h"
#include "framework/HotHelper.h"
#include "framework/HotMonoSingleton.h"
#include "framework/ZRHotAppDomain.h"
#include "framework/ZRUtilEncrypt.h"
#include "framework/ZRUtilFile.h"
#include "tilemap/MapControllerHelper.h"
#include "tests/support/config_db.h"
#include "tests/support/current_map.h"
#include "tests/support/engine_fixture.h"

namespace {

std::vector<std::string> trace;

class Tracked : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(Tracked, HotBehaviour, "Tests.Tracked")

public:
    void Update() override { trace.push_back(name + ":Update"); }
    void LateUpdate() override { trace.push_back(name + ":LateUpdate"); }
    std::string name = "T";

private:
    void Awake() { trace.push_back(name + ":Awake"); }
    void OnEnable() { trace.push_back(name + ":OnEnable"); }
    void Start() { trace.push_back(name + ":Start"); }
    void OnDisable() { trace.push_back(name + ":OnDisable"); }
    void OnDestroy() { trace.push_back(name + ":OnDestroy"); }
    void OnApplicationPause(bool paused) { trace.push_back(name + (paused ? ":Pause" : ":Resume")); }
};

class LateOnly : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(LateOnly, HotBehaviour, "Tests.LateOnly")

public:
    void LateUpdate() override { trace.push_back("late-only"); }
};

class Mid : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(Mid, HotBehaviour, "Tests.Mid")

public:
    void FixedUpdate() override { trace.push_back("fixed"); }
};

class Leaf : public Mid {
    ZR_CLASS_NO_MEMBERS(Leaf, Mid, "Tests.Leaf")
};

class WrongPause : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(WrongPause, HotBehaviour, "Tests.WrongPause")

public:
    int calls = 0;

private:
    void OnApplicationPause() { ++calls; }  // the hook takes a bool: never called
};

class Thrower : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(Thrower, HotBehaviour, "Tests.Thrower")

public:
    void Update() override { throw eng::InvalidOperationError("update failed"); }
    void LateUpdate() override { trace.push_back("thrower:LateUpdate"); }
};

class Disabler : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(Disabler, HotBehaviour, "Tests.Disabler")

public:
    eng::Ref<HotBehaviourRef> target;
    void Update() override {
        trace.push_back("disabler");
        if (target) target->set_enabled(false);
    }
};

class Base : public HotBehaviour {
    ZR_CLASS(Base, HotBehaviour, "Tests.Base")

public:
    std::string Describe() { return "base"; }

private:
    int Secret(int x) { return x * 2; }
};

class Calls : public Base {
    ZR_CLASS(Calls, Base, "Tests.Calls")

public:
    std::string Pick(int32_t v) { return "int " + std::to_string(v); }
    std::string Pick(std::string v) { return "text " + v; }
    std::string Pair(std::string a, int32_t b) { return a + std::to_string(b); }
    static int32_t Twice(int32_t v) { return v * 2; }

    eng::Routine Count(int32_t n) {
        for (int i = 0; i < n; ++i) {
            trace.push_back("count " + std::to_string(i));
            co_await eng::next_frame();
        }
    }
    eng::Routine Forever() {
        for (;;) {
            trace.push_back("forever");
            co_await eng::next_frame();
        }
    }
    void NotARoutine() { trace.push_back("not a routine"); }
    void Tick() { trace.push_back("tick"); }
    void Ping() { trace.push_back(name + ":ping"); }
    std::string name = "C";
};

void Base::RegisterMembers(eng::rt::ClassBuilder<Base>& c) {
    c.method("Describe", &Base::Describe);
    c.method("Secret", &Base::Secret);
}

void Calls::RegisterMembers(eng::rt::ClassBuilder<Calls>& c) {
    c.method("Pick", static_cast<std::string (Calls::*)(int32_t)>(&Calls::Pick));
    c.method("Pick", static_cast<std::string (Calls::*)(std::string)>(&Calls::Pick));
    c.method("Pair", &Calls::Pair);
    c.static_method("Twice", &Calls::Twice);
    c.method("Count", &Calls::Count);
    c.method("Forever", &Calls::Forever);
    c.method("NotARoutine", &Calls::NotARoutine);
    c.method("Tick", &Calls::Tick);
    c.method("Ping", &Calls::Ping);
}

class Manager : public HotMonoSingleton<Manager> {
    ZR_CLASS_NO_MEMBERS(Manager, HotMonoSingleton<Manager>, "Tests.Manager")

public:
    int inits = 0;
    bool awakeBeforeInit = false;
    bool awoken = false;

protected:
    void Init() override {
        ++inits;
        awakeBeforeInit = awoken;
    }

private:
    void Awake() { awoken = true; }
};

// On destruction adds a child with an updating script under its own (dying) object.
class SpawnOnDestroy : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(SpawnOnDestroy, HotBehaviour, "Tests.SpawnOnDestroy")

public:
    static inline std::shared_ptr<Tracked> made;

private:
    void OnDestroy() {
        auto child = eng::SceneObject::create("made", &*transform);
        made = HotGameObjectExt::AddHotComponent<Tracked>(*child);
        made->name = "M";
    }
};

class ScriptTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        trace.clear();
        RegisterAllClasses();
        for (auto reg : {&eng::rt::register_class<Tracked>, &eng::rt::register_class<LateOnly>,
                         &eng::rt::register_class<Leaf>, &eng::rt::register_class<WrongPause>,
                         &eng::rt::register_class<Thrower>, &eng::rt::register_class<Disabler>,
                         &eng::rt::register_class<Calls>, &eng::rt::register_class<Manager>,
                         &eng::rt::register_class<SpawnOnDestroy>})
            reg();
        ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                             std::make_shared<HotInterfaceCLRBinding>(), "");
        HotUpdater::Begin();
    }

    template <class T>
    std::shared_ptr<T> add(eng::SceneObject& go) {
        return HotGameObjectExt::AddHotComponent<T>(go);
    }
    ZRHotAppDomainBase& domain() { return *ZRHotAppDomain::inst(); }
    int count(const std::string& entry) { return static_cast<int>(std::count(trace.begin(), trace.end(), entry)); }
};

// ------------------------------------------------------------------ domain

TEST_F(ScriptTest, CompiledInDomainIsChosenAndSecondInitChangesNothing) {
    EXPECT_EQ(ZRHotAppDomain::HotType(), ZRHotType::LegacyNoHot);
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "HotType: LegacyNoHot"));
    EXPECT_FALSE(log->has(eng::LogLevel::Info, "加载热更补丁"));
    ZRHotAppDomainBase* first = ZRHotAppDomain::inst();
    ZRHotAppDomain::Init(nullptr, nullptr, nullptr, "/no/such/file");
    EXPECT_EQ(ZRHotAppDomain::inst(), first);
    auto types = domain().LoadedTypes();
    EXPECT_NE(std::find(types.begin(), types.end(), &HotBehaviour::StaticClass()), types.end());
    EXPECT_EQ(domain().CreateInstance("Tests.Nothing"), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Calls>(domain().CreateInstance("Tests.Calls")), nullptr);
}

TEST_F(ScriptTest, ByNameCallTable) {
    auto c = std::make_shared<Calls>();
    using eng::rt::Any;
    using eng::rt::Args;
    struct Row {
        const char* name;
        std::function<Any()> call;
        std::string result;  // expected text result, or "!" + error fragment
    };
    std::vector<Row> rows = {
        {"count form takes the first overload in declaration order",
         [&] { Args a{Any(int32_t{7})}; return domain().CallMethod(*c, "Pick", &a); }, "int 7"},
        {"exact types pick the second overload",
         [&] {
             ZRParamTypes t{&eng::rt::type_of<std::string>()};
             Args a{Any("x")};
             return domain().CallMethod(*c, "Pick", &t, &a);
         },
         "text x"},
        {"a private operation of a base class is found by types",
         [&] {
             ZRParamTypes t{&eng::rt::type_of<int32_t>()};
             Args a{Any(int32_t{21})};
             return Any(std::to_string(domain().CallMethod(*c, "Secret", &t, &a).get<int32_t>()));
         },
         "42"},
        {"and by count",
         [&] { Args a{Any(int32_t{5})}; return Any(std::to_string(domain().CallMethod(*c, "Secret", &a).get<int32_t>())); },
         "10"},
        {"absent argument list", [&] { return domain().CallMethod(*c, "Describe", nullptr); }, "!不能只传一个null参数"},
        {"wrong argument type at index 1",
         [&] { Args a{Any("a"), Any("b")}; return domain().CallMethod(*c, "Pair", &a); },
         "!参数类型不正确，方法名：Pair，第1个(从0开始)的参数类型：System.Int32，传入类型：System.String"},
        {"an absent argument passes any parameter",
         [&] { Args a{Any(), Any(int32_t{3})}; return domain().CallMethod(*c, "Pair", &a); }, "3"},
        {"missing member operation",
         [&] { Args a; return domain().CallMethod(*c, "Nope", &a); },
         "!没有找到此成员方法：Tests.Calls::Nope（参数个数：0）"},
        {"static operation by count",
         [&] { Args a{Any(int32_t{4})}; return Any(std::to_string(domain().CallStaticMethod("Tests.Calls", "Twice", &a).get<int32_t>())); },
         "8"},
        {"missing static class",
         [&] { Args a; return domain().CallStaticMethod("Tests.Missing", "Run", &a); },
         "!没有找到此静态方法：Tests.Missing.Run（参数个数：0）"},
        {"absent handle", [&] { Args a; return domain().CallMethod(*c, ZRMethodHandle{}, &a); },
         "!传入方法不能为null！脚本名称：Tests.Calls"},
        {"static by types requires the class",
         [&] { return Any(domain().GetStaticMethod("Tests.Missing", "Run", ZRParamTypes{}) ? "found" : "none"); },
         "!没有找到此脚本：Tests.Missing"},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        if (r.result[0] == '!') {
            try {
                r.call();
                ADD_FAILURE() << "no error";
            } catch (const eng::Exception& e) {
                EXPECT_EQ(e.message(), r.result.substr(1));
            }
        } else {
            EXPECT_EQ(r.call().get<std::string>(), r.result);
        }
    }
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "error! not find scriptName: Tests.Missing"));
}

TEST_F(ScriptTest, PumpByNameThroughTheDomainFindsTheStaticOperation) {
    eng::rt::Args none;
    int64_t before = HotBehaviour::frameCount;
    domain().CallStaticMethod("HotBehaviourUpdater", "HotUpdate", &none);
    EXPECT_EQ(HotBehaviour::frameCount, before + 1);
}

// ------------------------------------------------------------------ hosts

TEST_F(ScriptTest, HostEventTraceForAnActiveObject) {
    auto go = eng::SceneObject::create("go");
    auto t = add<Tracked>(*go);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"T:Awake", "T:OnEnable"}));
    EXPECT_EQ(t->gameObject.get(), go.get());
    EXPECT_TRUE(t->hasUpdate() && t->hasLateUpdate() && !t->hasFixedUpdate());
    trace.clear();
    step(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"T:Start", "T:Update", "T:LateUpdate"}));  // pass 1 only arms
    trace.clear();
    eng::destroy(*go);
    step();
    EXPECT_EQ(trace, (std::vector<std::string>{"T:Update", "T:LateUpdate", "T:OnDisable", "T:OnDestroy"}));
    EXPECT_TRUE(IsNone(t));
    EXPECT_TRUE(HotBehaviourUpdater::updateHotBehaviours().empty());
}

TEST_F(ScriptTest, InactiveTemplateScriptExistsBeforeItsHooks) {
    auto go = eng::SceneObject::create("tpl");
    go->set_active(false);
    auto& host = go->add<HotBehaviourRef>();
    host.hotBehaviourName = "Tests.Tracked";
    auto found = HotGameObjectExt::GetHotComponent<Tracked>(*go);
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(trace.empty());
    go->set_active(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"T:Awake", "T:OnEnable"}));
    EXPECT_EQ(HotGameObjectExt::GetHotComponent<Tracked>(*go), found);
}

TEST_F(ScriptTest, UnknownOrEmptyClassRaisesAtWakeUpAndTheHostStaysInert) {
    auto go = eng::SceneObject::create("go");
    go->set_active(false);
    auto& unknown = go->add<HotBehaviourRef>();
    unknown.hotBehaviourName = "Tests.Nothing";
    auto& good = go->add<HotBehaviourRef>();
    good.hotBehaviourName = "Tests.Tracked";
    go->set_active(true);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "no HotBehaviourName: Tests.Nothing"));
    EXPECT_TRUE(unknown.inited());
    EXPECT_FALSE(unknown.initSuccess());
    auto& empty = eng::SceneObject::create("empty")->add<HotBehaviourRef>();
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "error HotBehaviourName: "));
    EXPECT_FALSE(empty.initSuccess());
    trace.clear();
    go->set_active(false);
    go->set_active(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"T:OnDisable", "T:OnEnable"}));  // only the good host forwards
}

TEST_F(ScriptTest, AddHotComponentOfAClassThatCannotBeMade) {
    auto go = eng::SceneObject::create("go");
    eng::rt::TypeInfo ghost;
    ghost.full_name = "Tests.Ghost";
    try {
        HotGameObjectExt::AddHotComponent(*go, ghost);
        ADD_FAILURE() << "no error";
    } catch (const eng::Exception& e) {
        EXPECT_EQ(e.message(), "add hot component failed: Tests.Ghost");
    }
    // The wake-up inside the add raised and was logged; the failed host remains.
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "no HotBehaviourName: Tests.Ghost"));
    ASSERT_NE(go->get<HotBehaviourRef>(), nullptr);
    EXPECT_FALSE(go->get<HotBehaviourRef>()->initSuccess());
}

TEST_F(ScriptTest, HostWokenBeforeTheDomainExistsStaysInertForGood) {
    eng::Engine::instance().reset();  // drops the domain
    RegisterAllClasses();
    auto go = eng::SceneObject::create("early");
    go->set_active(false);
    auto& host = go->add<HotBehaviourRef>();
    host.hotBehaviourName = "Tests.Tracked";
    go->set_active(true);  // wakes before the domain exists
    ZRHotAppDomain::Init(nullptr, nullptr, nullptr, "");
    go->set_active(false);
    go->set_active(true);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "还没有初始化热更框架，不能创建热更实例！gameObject: early"), 1);
    EXPECT_EQ(host.hotBehaviourHotObj(), nullptr);
    EXPECT_TRUE(trace.empty());
}

TEST_F(ScriptTest, HookWithWrongParametersIsNeverCalled) {
    auto go = eng::SceneObject::create("go");
    auto s = add<WrongPause>(*go);
    eng::Engine::instance().send_pause(true);
    eng::Engine::instance().send_pause(false);
    EXPECT_EQ(s->calls, 0);
    add<Tracked>(*go);
    trace.clear();
    eng::Engine::instance().send_pause(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"T:Pause"}));
}

TEST_F(ScriptTest, ScriptEqualityTable) {
    auto go = eng::SceneObject::create("go");
    auto live = add<Tracked>(*go);
    auto doomed = add<LateOnly>(*eng::SceneObject::create("doomed"));
    eng::destroy_now(doomed->gameObject.get()->transform().owner());
    auto unbound = std::make_shared<Tracked>();
    struct Row {
        const char* name;
        const HotBehaviour* a;
        const HotBehaviour* b;
        bool equal;
    };
    for (auto& r : std::vector<Row>{{"absent == absent", nullptr, nullptr, true},
                                    {"absent == destroyed", nullptr, doomed.get(), true},
                                    {"destroyed == absent", doomed.get(), nullptr, true},
                                    {"absent == live", nullptr, live.get(), false},
                                    {"never bound == absent", unbound.get(), nullptr, true},
                                    {"self", live.get(), live.get(), true},
                                    {"two scripts", live.get(), unbound.get(), false}}) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(HotBehaviour::Equals(r.a, r.b), r.equal);
    }
}

// ------------------------------------------------------------------ pump

TEST_F(ScriptTest, OverrideDetectionChoosesTheLists) {
    auto go = eng::SceneObject::create("go");
    auto late = add<LateOnly>(*go);
    auto leaf = add<Leaf>(*go);
    EXPECT_TRUE(!late->hasUpdate() && late->hasLateUpdate() && !late->hasFixedUpdate());
    EXPECT_TRUE(!leaf->hasUpdate() && !leaf->hasLateUpdate() && leaf->hasFixedUpdate());  // inherited override
    EXPECT_TRUE(HotBehaviourUpdater::updateHotBehaviours().empty());
    EXPECT_EQ(HotBehaviourUpdater::lateUpdateHotBehaviours().size(), 1u);
    EXPECT_EQ(HotBehaviourUpdater::fixedUpdateHotBehaviours().size(), 1u);
    late->hotRef->set_enabled(false);
    EXPECT_TRUE(HotBehaviourUpdater::lateUpdateHotBehaviours().empty());
    late->hotRef->set_enabled(true);
    EXPECT_EQ(HotBehaviourUpdater::lateUpdateHotBehaviours().size(), 1u);
}

TEST_F(ScriptTest, ArmingAndSnapshotRules) {
    auto goA = eng::SceneObject::create("a");
    auto goB = eng::SceneObject::create("b");
    auto a = add<Disabler>(*goA);
    auto b = add<Tracked>(*goB);
    b->name = "B";
    step();  // arms both
    trace.clear();
    a->target = b->hotRef;
    HotBehaviourUpdater::HotUpdate();
    // B was disabled by A earlier in this pass: skipped, and its flag armed.
    EXPECT_EQ(trace, (std::vector<std::string>{"disabler", "B:OnDisable"}));
    a->target = nullptr;
    b->hotRef->set_enabled(true);
    trace.clear();
    HotBehaviourUpdater::HotUpdate();
    // The update walk of the removal pass armed it, so the very next update pass
    // calls it. The late list lost B before its walk began: that one only arms.
    EXPECT_EQ(trace, (std::vector<std::string>{"disabler", "B:Update"}));
    // Disable and enable between passes: the next pass skips it, the one after calls it.
    b->hotRef->set_enabled(false);
    b->hotRef->set_enabled(true);
    trace.clear();
    HotBehaviourUpdater::HotUpdate();
    EXPECT_EQ(count("B:Update"), 0);
    HotBehaviourUpdater::HotUpdate();
    EXPECT_EQ(count("B:Update"), 1);
}

TEST_F(ScriptTest, AnEntryWhoseHostIsGoneIsDroppedByTheNextPass) {
    auto go = eng::SceneObject::create("go");
    auto t = add<Tracked>(*go);
    eng::send_message(*go, "OnEnable");  // a second enrolment; the disable removes only the first
    EXPECT_EQ(HotBehaviourUpdater::updateHotBehaviours().size(), 2u);
    step(2);
    eng::destroy(*go);
    step();
    trace.clear();
    step(2);
    EXPECT_EQ(count("T:Update"), 0);
    EXPECT_TRUE(HotBehaviourUpdater::updateHotBehaviours().empty());
    EXPECT_TRUE(HotBehaviourUpdater::lateUpdateHotBehaviours().empty());
}

TEST_F(ScriptTest, AHostKilledWithoutCallbacksBetweenPassesIsSkipped) {
    auto go = eng::SceneObject::create("go");
    auto t = add<Tracked>(*go);
    step(3);  // armed, and the hosts seen alive by an unchanged snapshot
    ASSERT_GT(count("T:Update"), 0);
    // No disable reaches the lists: only the object table knows.
    eng::kill_object(*t->hotRef);
    trace.clear();
    step(2);
    EXPECT_EQ(count("T:Update"), 0);
    EXPECT_TRUE(HotBehaviourUpdater::updateHotBehaviours().empty());
}

TEST_F(ScriptTest, AScriptMadeDuringTeardownNoLongerUpdates) {
    for (bool by_unload : {false, true}) {
        SCOPED_TRACE(by_unload ? "unload" : "single load");
        SpawnOnDestroy::made.reset();
        eng::Scenes::register_scene("Dying", [this](eng::Scene&) { add<SpawnOnDestroy>(*eng::SceneObject::create("s")); });
        eng::Scenes::register_scene("Next", [](eng::Scene&) {});
        eng::Scene* dying = eng::Scenes::load("Dying");
        step();
        if (by_unload) {
            eng::Scenes::load("Next", eng::LoadMode::Additive);
            eng::Scenes::unload(*dying);
        } else {
            eng::Scenes::load("Next");
        }
        ASSERT_NE(SpawnOnDestroy::made, nullptr);
        EXPECT_TRUE(IsNone(SpawnOnDestroy::made));
        trace.clear();
        step(3);
        EXPECT_EQ(count("M:Update"), 0);
        EXPECT_TRUE(HotBehaviourUpdater::updateHotBehaviours().empty());
        SpawnOnDestroy::made.reset();
    }
}

TEST_F(ScriptTest, ThrowingUpdateIsLoggedAndLateUpdateStillRuns) {
    auto go = eng::SceneObject::create("go");
    add<Thrower>(*go);
    add<LateOnly>(*go);
    step(3);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "Tests.Thrower, update error: InvalidOperationException: update failed"), 2);
    EXPECT_EQ(count("thrower:LateUpdate"), 2);
    EXPECT_EQ(count("late-only"), 2);
}

TEST_F(ScriptTest, FrameCountAndDeltaTimeWithNoScripts) {
    step(3, 0.025f);
    EXPECT_EQ(HotBehaviour::frameCount, 3);
    EXPECT_EQ(HotBehaviour::deltaTime, 0.025f);
}

TEST_F(ScriptTest, ChangeListIgnoresUnknownKindsAndBeginTwiceKeepsOnePump) {
    HotUpdater* first = HotUpdater::inst();
    HotUpdater::Begin();
    EXPECT_EQ(HotUpdater::inst(), first);
    EXPECT_EQ(eng::Scenes::persistent().root_count(), 1u);
    auto s = std::make_shared<Tracked>();
    HotBehaviourUpdater::ChangeList(static_cast<HotUpdateType>(7), true, s);
    EXPECT_TRUE(HotBehaviourUpdater::updateHotBehaviours().empty());
}

TEST_F(ScriptTest, PrintDetailsListsTheSnapshots) {
    auto go = eng::SceneObject::create("go");
    add<LateOnly>(*go);
    HotBehaviourUpdater::PrintHotUpdateDetails();  // snapshot not built yet: nothing listed, no failure
    step();
    HotBehaviourUpdater::PrintHotUpdateDetails();
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "Tests.LateOnly"), 1);
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "正在update的热更脚本 BEGIN"), 2);
}

// ------------------------------------------------------------------ routines and invokes

TEST_F(ScriptTest, RoutinesByName) {
    auto go = eng::SceneObject::create("go");
    auto c = add<Calls>(*go);
    eng::rt::Args args{eng::rt::Any(int32_t{3})};
    auto h = c->StartCoroutine("Count", &args);
    EXPECT_TRUE(h.valid());
    step();
    c->StopCoroutine("Count");
    step(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"count 0", "count 1"}));
    trace.clear();
    EXPECT_FALSE(c->StartCoroutine("NotARoutine").valid());
    EXPECT_EQ(trace, (std::vector<std::string>{"not a routine"}));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "使用StartCoroutine执行了非协程方法：NotARoutine, type: Tests.Calls"));
    EXPECT_FALSE(c->StartCoroutine("Missing").valid());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "没有找到协程：Missing, type: Tests.Calls"));
    EXPECT_FALSE(c->StartCoroutine(eng::Routine{}).valid());
    // Another name stops nothing; the routine's own name stops it.
    trace.clear();
    c->StartCoroutine("Forever");
    c->StopCoroutine("NeverStarted");
    step(2);
    EXPECT_EQ(count("forever"), 3);
    c->StopCoroutine("Forever");
    step(2);
    EXPECT_EQ(count("forever"), 3);
}

TEST_F(ScriptTest, InvokesAndCancels) {
    auto go = eng::SceneObject::create("go");
    auto c = add<Calls>(*go);
    c->InvokeRepeating("Tick", 0.5f, 0.25f);
    c->InvokeRepeating("Ping", 0.5f, 0.25f);
    c->Invoke("Missing", 0.25f);
    c->InvokeRepeating("Nothing", 0.25f, 0.25f);
    step(4, 0.125f);  // 0.5 s
    EXPECT_EQ(count("tick"), 1);
    c->CancelInvoke("Tick");
    step(4, 0.125f);  // 1.0 s
    EXPECT_EQ(count("tick"), 1);
    EXPECT_EQ(count("C:ping"), 3);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "没有找到方法：Missing"), 1);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "没有找到方法：Nothing"), 4);
    c->CancelInvoke("NeverStarted");  // cancels nothing: Ping goes on
    step(2, 0.125f);                  // 1.25 s
    EXPECT_EQ(count("C:ping"), 4);
    c->CancelInvoke();
    step(4, 0.125f);
    EXPECT_EQ(count("C:ping"), 4);
}

TEST_F(ScriptTest, EverythingEndsWhenTheHostIsDeactivated) {
    auto go = eng::SceneObject::create("go");
    auto c = add<Calls>(*go);
    c->StartCoroutine("Forever");
    c->InvokeRepeating("Tick", 0.f, 0.125f);
    step(2, 0.125f);
    go->set_active(false);
    trace.clear();
    step(4, 0.125f);
    EXPECT_TRUE(trace.empty());
}

TEST_F(ScriptTest, SendMessageReachesScriptsThatDeclareTheOperation) {
    auto go = eng::SceneObject::create("go");
    auto a = add<Calls>(*go);
    a->name = "A";
    add<Tracked>(*go);
    auto b = add<Calls>(*go);
    b->name = "B";
    trace.clear();
    a->SendMessage("Ping");
    EXPECT_EQ(trace, (std::vector<std::string>{"A:ping", "B:ping"}));
    trace.clear();
    a->SendMessage("Update");  // declared by HotBehaviour itself for Calls: nobody
    a->SendMessage("Describe");  // declared below HotBehaviour by Base: no text output, no failure
    EXPECT_TRUE(trace.empty());
}

// ------------------------------------------------------------------ lookup and singletons

TEST_F(ScriptTest, LookupsMatchClassesAndDerivedClasses) {
    auto go = eng::SceneObject::create("go");
    EXPECT_EQ(HotGameObjectExt::GetHotComponent<Tracked>(*go), nullptr);
    add<Tracked>(*go);
    EXPECT_EQ(HotGameObjectExt::GetHotComponent<Calls>(*go), nullptr);
    auto c1 = add<Calls>(*go);
    auto c2 = add<Calls>(*go);
    EXPECT_EQ(HotGameObjectExt::GetHotComponent<Base>(*go), c1);
    auto all = HotGameObjectExt::GetHotComponents<Base>(*go);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1], c2);
    EXPECT_EQ(HotGameObjectExt::GetHotComponent(*go, std::string("Tests.Calls")), c1);
    EXPECT_EQ(HotGameObjectExt::GetHotComponent(*go, std::string("Tests.Nothing")), nullptr);

    auto child = eng::SceneObject::create("child", &go->transform());
    auto inner = add<LateOnly>(*child);
    child->set_active(false);
    EXPECT_EQ(HotGameObjectExt::GetHotComponentInChildren<LateOnly>(*go), nullptr);
    EXPECT_EQ(HotGameObjectExt::GetHotComponentInChildren<LateOnly>(*go, true), inner);
    EXPECT_EQ(HotGameObjectExt::GetHotComponentInParent<Calls>(*child, true), c1);
    EXPECT_EQ(HotGameObjectExt::GetHotComponentsInParent<Calls>(*child, true).size(), 2u);
}

TEST_F(ScriptTest, RequireAddsOnlyWhenMissingOrGone) {
    auto go = eng::SceneObject::create("go");
    auto first = HotGameObjectExt::RequireHotComponent<Tracked>(*go);
    EXPECT_EQ(HotGameObjectExt::RequireHotComponent<Tracked>(*go), first);
    EXPECT_EQ(go->get_all<HotBehaviourRef>().size(), 1u);
}

TEST_F(ScriptTest, SingletonIsMadeOnceOnAPersistentObject) {
    auto m = Manager::Instance();
    EXPECT_EQ(Manager::Instance(), m);
    EXPECT_EQ(m->inits, 1);
    EXPECT_TRUE(m->awakeBeforeInit);
    auto* go = eng::Scenes::find("_Tests.Manager");
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->persistent());
    eng::destroy_now(*go);
    EXPECT_EQ(Manager::Instance(), m);
    EXPECT_TRUE(IsNone(Manager::Instance()));
}

TEST_F(ScriptTest, PublicFieldsMostDerivedFirst) {
    struct Fixture {
        eng::rt::TypeInfo root, mid, leaf;
    } f;
    auto field = [](const char* n, uint8_t flags) {
        eng::rt::FieldInfo fi;
        fi.name = n;
        fi.flags = flags;
        return fi;
    };
    f.root.full_name = "Root";
    f.root.fields = {field("rootField", eng::rt::Public)};
    f.mid.full_name = "Mid";
    f.mid.base = &f.root;
    f.mid.fields = {field("shared", eng::rt::Public), field("hidden", eng::rt::NonPublic),
                    field("marked", eng::rt::NonPublic | eng::rt::Serialized)};
    f.leaf.full_name = "Leaf";
    f.leaf.base = &f.mid;
    f.leaf.fields = {field("leafField", eng::rt::Public), field("shared", eng::rt::Public)};
    std::vector<std::string> names;
    for (auto* fi : HotHelper::GetPublicFields(f.leaf, &f.root)) names.push_back(std::string(fi->declaring ? "" : "") + fi->name);
    EXPECT_EQ(names, (std::vector<std::string>{"leafField", "shared", "marked"}));
}

}  // namespace

namespace {

// The hot-code step, on a fresh process state without a domain.
class HotCodeStepTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterAllClasses();
    }
    std::string write(const std::string& name, const eng::Bytes& bytes) {
        auto path = (persistent_root() / name).string();
        EXPECT_TRUE(ZRUtilFile::IOWriteBytes(path, bytes));
        return path;
    }
};

TEST_F(HotCodeStepTest, DownloadedPatchIsReadUnpackedAndHandedOverButNeverApplied) {
    auto path = write("patch.bytes", ZRUtilEncrypt::ZREncrypt(eng::to_bytes("patch body"), true));
    ZRHotAppDomain::Init(nullptr, nullptr, nullptr, path);
    ASSERT_TRUE(ZRHotAppDomain::Inited());
    EXPECT_EQ(ZRHotAppDomain::HotType(), ZRHotType::LegacyNoHot);
    auto infos = log->texts(eng::LogLevel::Info);
    auto at = [&](const std::string& t) { return std::find(infos.begin(), infos.end(), t) - infos.begin(); };
    EXPECT_LT(at("dll load path: " + path), at("加载热更补丁"));
    EXPECT_LT(at("加载热更补丁"), at("加载热更补丁完成"));
    EXPECT_LT(at("加载热更补丁完成"), static_cast<long>(infos.size()));
}

TEST_F(HotCodeStepTest, BytesThatDoNotUnpackAreDroppedNotPassedOn) {
    auto path = write("garbage.bytes", eng::to_bytes("not a zlib stream at all"));
    ZRHotAppDomain::Init(nullptr, nullptr, nullptr, path);
    ASSERT_TRUE(ZRHotAppDomain::Inited());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "DLL解密失败：" + path));
    EXPECT_FALSE(log->has(eng::LogLevel::Info, "加载热更补丁"));
}

TEST_F(HotCodeStepTest, MissingFileRaisesAndALaterInitTriesAgain) {
    try {
        ZRHotAppDomain::Init(nullptr, nullptr, nullptr, "/nowhere/patch.bytes");
        ADD_FAILURE() << "no error";
    } catch (const eng::Exception& e) {
        EXPECT_EQ(e.message(), "没有找到DLL路径：/nowhere/patch.bytes");
    }
    EXPECT_FALSE(ZRHotAppDomain::Inited());
    ZRHotAppDomain::Init(nullptr, nullptr, nullptr, "");
    EXPECT_TRUE(ZRHotAppDomain::Inited());
}

TEST_F(HotCodeStepTest, InterfaceLogicCallsScriptsByName) {
    ZRHotAppDomain::Init(nullptr, nullptr, nullptr, "");
    EXPECT_EQ(HotInterfaceLogic::Current_Map_ID(), std::nullopt);
    testing_support::OpenConfigDb(device_root / "maps.sqlite",
                                  {{"t_adv_map_info", {"id", "GroupId", "mapPath"}, {{"1001", "g1", "1001"}}},
                                   {"t_language_map", {"id", "desc"}, {}}});
    testing_support::HoldCurrentMap(device_root / "Resources", "1001");
    EXPECT_EQ(HotInterfaceLogic::Current_Map_ID(), "1001");
    auto go = eng::SceneObject::create("Start");
    auto& startup = go->add<Startup>();
    HotInterfaceLogic::ShowLoadingClient(&startup);
    auto client = HotGameObjectExt::GetHotComponent<LoadingClient>(*go);
    ASSERT_NE(client, nullptr);
    EXPECT_TRUE(client->began());
    EXPECT_EQ(client->startup(), &startup);
}

}  // namespace
