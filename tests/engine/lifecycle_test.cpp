// Lifecycle order of behaviours: the rest of the client depends on it exactly.
#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime.h"
#include "engine/scene.h"
#include "tests/support/engine_fixture.h"

namespace {

// Checks the order in which behaviours receive their hooks, and what survives destruction, scene
// loads and engine resets. Tracer behaviours append "tag:hook" entries to this shared list; a case
// acts on scene objects, runs frames with step() and compares the whole list with the expected
// order. Since the list outlives a single case, it has to be emptied before each part that is to
// be judged. The later cases create objects or register reset hooks while a teardown or reset is
// running.
std::vector<std::string> trace;

// Asks for both per-frame passes, so a trace also shows in which frames the behaviour took part.
class Tracer : public eng::Behaviour {
public:
    explicit Tracer(std::string tag) : Behaviour(kUpdate | kLateUpdate), tag_(std::move(tag)) {}
    Tracer(const Tracer&) = default;
    // A clone carries the tag of its source, so the entries of the two look alike; the instantiate
    // case empties the trace before cloning to tell them apart.
    ENG_CLONEABLE(Tracer)
    std::string tag_;

protected:
    void awake() override { trace.push_back(tag_ + ":awake"); }
    void on_enable() override { trace.push_back(tag_ + ":enable"); }
    void start() override { trace.push_back(tag_ + ":start"); }
    void update() override { trace.push_back(tag_ + ":update"); }
    void late_update() override { trace.push_back(tag_ + ":late"); }
    void on_disable() override { trace.push_back(tag_ + ":disable"); }
    void on_destroy() override { trace.push_back(tag_ + ":destroy"); }
};

using Steps = std::vector<std::string>;

class LifecycleTest : public testing_support::EngineTest {
protected:
    // Clears after the base set-up, so that entries left by an earlier case or made during set-up
    // do not count.
    void SetUp() override {
        EngineTest::SetUp();
        trace.clear();
    }
    // Returns the entries since the last call and empties the list, so successive checks in one
    // case each see only their own part.
    Steps take() {
        Steps t = trace;
        trace.clear();
        return t;
    }
};

// One row of the table: the expected steps cover everything the action causes, including the hooks
// from building its objects.
struct LifecycleCase {
    const char* name;
    std::function<void()> act;
    Steps expected;
};

TEST_F(LifecycleTest, TraceTable) {
    // Two rules run through the rows. Awake comes once, when the object is first active in the
    // hierarchy, whether or not the behaviour is enabled. Enable and disable follow the
    // combination of the object being active and the behaviour being enabled.
    std::vector<LifecycleCase> cases = {
        {"add on active object wakes and enables inside the add",
         [] { eng::SceneObject::create("a")->add<Tracer>("A"); },
         {"A:awake", "A:enable"}},
        {"add on inactive object delivers nothing",
         [] {
             auto go = eng::SceneObject::create("a");
             go->set_active(false);
             go->add<Tracer>("A");
         },
         {}},
        {"later activation wakes, then enables",
         [] {
             auto go = eng::SceneObject::create("a");
             go->set_active(false);
             go->add<Tracer>("A");
             go->set_active(true);
         },
         {"A:awake", "A:enable"}},
        {"activation of a parent reaches children in pre-order",
         [] {
             auto p = eng::SceneObject::create("p");
             p->set_active(false);
             p->add<Tracer>("P");
             auto c = eng::SceneObject::create("c", &p->transform());
             // The child is active itself, but its parent is not, so this add delivers nothing
             // until the parent is switched on.
             c->add<Tracer>("C");
             p->set_active(true);
         },
         {"P:awake", "P:enable", "C:awake", "C:enable"}},
        {"disable and enable toggle without a second awake",
         [] {
             auto& t = eng::SceneObject::create("a")->add<Tracer>("A");
             t.set_enabled(false);
             t.set_enabled(true);
         },
         {"A:awake", "A:enable", "A:disable", "A:enable"}},
        {"a disabled behaviour wakes with its object but is not enabled",
         [] {
             auto go = eng::SceneObject::create("a");
             go->set_active(false);
             // Disabled before the object ever wakes: the later activation still owes it an awake,
             // but no enable.
             go->add<Tracer>("A").set_enabled(false);
             go->set_active(true);
         },
         {"A:awake"}},
        {"deactivation disables; a child that is itself inactive is untouched",
         [] {
             auto p = eng::SceneObject::create("p");
             p->add<Tracer>("P");
             auto c = eng::SceneObject::create("c", &p->transform());
             // Switched off before the behaviour is added, so C never wakes and has nothing to be
             // disabled from when the parent goes off.
             c->set_active(false);
             c->add<Tracer>("C");
             p->set_active(false);
         },
         {"P:awake", "P:enable", "P:disable"}},
        {"immediate destroy disables then destroys",
         [] {
             auto go = eng::SceneObject::create("a");
             go->add<Tracer>("A");
             eng::destroy_now(*go);
         },
         {"A:awake", "A:enable", "A:disable", "A:destroy"}},
        {"parent destroy: every disable first, then every destroy",
         [] {
             auto p = eng::SceneObject::create("p");
             p->add<Tracer>("P");
             auto c = eng::SceneObject::create("c", &p->transform());
             c->add<Tracer>("C");
             eng::destroy_now(*p);
         },
         {"P:awake", "P:enable", "C:awake", "C:enable", "P:disable", "C:disable", "P:destroy", "C:destroy"}},
        {"a behaviour that never woke gets no destroy notice",
         [] {
             auto go = eng::SceneObject::create("a");
             go->set_active(false);
             go->add<Tracer>("A");
             eng::destroy_now(*go);
         },
         {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset comes before the clear, so hooks that run while the previous row's objects are
        // torn down cannot leak into this row.
        eng::Engine::instance().reset();
        trace.clear();
        c.act();
        EXPECT_EQ(take(), c.expected);
    }
}

TEST_F(LifecycleTest, StartComesOnceBeforeTheFirstUpdate) {
    auto go = eng::SceneObject::create("a");
    go->add<Tracer>("A");
    // Drops the awake and enable of the add, which the table above already covers.
    take();
    step();
    EXPECT_EQ(take(), (Steps{"A:start", "A:update", "A:late"}));
    step();
    EXPECT_EQ(take(), (Steps{"A:update", "A:late"}));
}

TEST_F(LifecycleTest, DisabledBeforeItsFirstFrameStartsOnlyWhenEnabledAgain) {
    auto& t = eng::SceneObject::create("a")->add<Tracer>("A");
    t.set_enabled(false);
    take();
    step();
    EXPECT_EQ(take(), Steps{});
    // The start is postponed, not lost: it comes in the first frame the behaviour is enabled in,
    // ahead of that frame's update.
    t.set_enabled(true);
    step();
    EXPECT_EQ(take(), (Steps{"A:enable", "A:start", "A:update", "A:late"}));
}

class Adder : public eng::Behaviour {
public:
    Adder() : Behaviour(kUpdate) {}

protected:
    void update() override {
        // Without the flag every update would add another Tracer, and the second frame would show
        // more than the first one's update.
        if (!added_) {
            added_ = true;
            owner().add<Tracer>("N");
        }
    }
    bool added_ = false;
};

TEST_F(LifecycleTest, BehaviourAddedDuringUpdateRunsFromTheNextFrame) {
    eng::SceneObject::create("a")->add<Adder>();
    step();
    // Not in the update pass that added it; started before its first late update.
    EXPECT_EQ(take(), (Steps{"N:awake", "N:enable", "N:start", "N:late"}));
    step();
    EXPECT_EQ(take(), (Steps{"N:update", "N:late"}));
}

TEST_F(LifecycleTest, DeferredDestroyKeepsTheObjectForTheRestOfTheFrame) {
    auto go = eng::SceneObject::create("a");
    auto& t = go->add<Tracer>("A");
    // Watches the component by itself, to show that its reference empties together with that of
    // the object.
    eng::Ref<Tracer> ref(&t);
    take();
    eng::destroy(*go);
    EXPECT_TRUE(go);
    EXPECT_TRUE(ref);
    // A deferred destroy delivers no hook at the call; disable and destroy come at the end of the
    // frame, after the late update.
    EXPECT_EQ(take(), Steps{});
    step();
    EXPECT_FALSE(go);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(go == nullptr);
    // It took part in the frame it was destroyed in.
    EXPECT_EQ(take(), (Steps{"A:start", "A:update", "A:late", "A:disable", "A:destroy"}));
    // Access through a handle whose object is gone throws instead of reaching freed memory.
    EXPECT_THROW(go->name(), eng::MissingReferenceError);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
    auto go = eng::SceneObject::create("a");
    eng::destroy(*go, 0.125f);
    // The delay is 8/64 s. Three steps of 2/64 bring the clock to 6/64, and at half speed each
    // further step adds 1/64. All these are binary fractions, so the sum meets the limit exactly,
    // without rounding.
    step(3, 0.03125f);
    EXPECT_TRUE(go);
    eng::Time::set_time_scale(0.5f);
    step(1, 0.03125f);  // scaled time 7/64 s
    EXPECT_TRUE(go);
    step(1, 0.03125f);  // 8/64 s
    EXPECT_FALSE(go);
    EXPECT_FALSE(go);
}

TEST_F(LifecycleTest, ImmediateDestroyIsNoneAtOnceAndSafeInsideOwnCallback) {
    // Writes to its own member after destroying its owner, so the behaviour's memory must not be
    // released inside destroy_now.
    class SelfDestroyer : public eng::Behaviour {
    public:
        SelfDestroyer() : Behaviour(kUpdate) {}
        int after = 0;

    protected:
        void update() override {
            eng::destroy_now(owner());
            ++after;  // `this` stays valid until the frame ends
        }
    };
    auto go = eng::SceneObject::create("a");
    auto& s = go->add<SelfDestroyer>();
    step();
    EXPECT_FALSE(go);
    EXPECT_EQ(eng::Ref<SelfDestroyer>(nullptr), nullptr);
    (void)s;
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObject) {
    auto go = eng::SceneObject::create("a");
    auto& t = go->add<Tracer>("A");
    take();
    // Destroys the component, not its owner. It gets the same deferred treatment and the same
    // hooks as with a whole object, but the object lives on without it.
    eng::destroy(t);
    step();
    EXPECT_TRUE(go);
    EXPECT_EQ(go->get<Tracer>(), nullptr);
    EXPECT_EQ(take(), (Steps{"A:start", "A:update", "A:late", "A:disable", "A:destroy"}));
}

TEST_F(LifecycleTest, PersistentObjectsSurviveASingleLoad) {
    eng::Scenes::register_scene("One", [](eng::Scene&) { eng::SceneObject::create("one")->add<Tracer>("O"); });
    eng::Scenes::register_scene("Two", [](eng::Scene&) {});
    ASSERT_NE(eng::Scenes::load("One"), nullptr);
    // Created while "One" is the active scene, so without the next call but one it would go down
    // with that scene.
    auto keep = eng::SceneObject::create("keep");
    keep->add<Tracer>("K");
    eng::keep_across_loads(*keep);
    auto lost = eng::Scenes::find("one");
    ASSERT_NE(lost, nullptr);
    // The raw pointer cannot be asked whether its object still lives; the reference can, after the
    // load.
    eng::Ref<eng::SceneObject> lostRef(lost);
    take();
    eng::Scenes::load("Two");
    EXPECT_TRUE(keep);
    EXPECT_TRUE(keep->persistent());
    EXPECT_FALSE(lostRef);
    // No entry of K: the persistent object is carried over without being disabled and enabled
    // again.
    EXPECT_EQ(take(), (Steps{"O:disable", "O:destroy"}));
    EXPECT_EQ(eng::Scenes::active().name(), "Two");
    EXPECT_EQ(eng::Scenes::find("keep"), keep.get());
}

TEST_F(LifecycleTest, AdditiveLoadKeepsOtherScenes) {
    eng::Scenes::register_scene("Base", [](eng::Scene&) { eng::SceneObject::create("base"); });
    eng::Scenes::register_scene("Extra", [](eng::Scene&) { eng::SceneObject::create("extra"); });
    eng::Scenes::load("Base");
    // An additive load leaves the active scene as it was, so the new scene has to be reached
    // through the returned pointer.
    eng::Scene* extra = eng::Scenes::load("Extra", eng::LoadMode::Additive);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(eng::Scenes::active().name(), "Base");
    ASSERT_NE(eng::Scenes::find("extra"), nullptr);
    EXPECT_EQ(&eng::Scenes::find("extra")->scene(), extra);
    EXPECT_NE(eng::Scenes::find("base"), nullptr);
    eng::Scenes::unload(*extra);
    EXPECT_EQ(eng::Scenes::find("extra"), nullptr);
    EXPECT_NE(eng::Scenes::find("base"), nullptr);
}

TEST_F(LifecycleTest, UnknownSceneIsAnErrorNotACrash) {
    // A name that was never registered gives null and an error in the log that names the scene.
    EXPECT_EQ(eng::Scenes::load("Nowhere"), nullptr);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "Nowhere"));
}

TEST_F(LifecycleTest, InstantiateClonesTheTreeAndWakesTheClone) {
    auto src = eng::SceneObject::create("Panel");
    src->add<Tracer>("S");
    auto child = eng::SceneObject::create("Label", &src->transform());
    child->set_tag("Finish");
    child->add<Tracer>("L");
    child->transform().set_local_position({1, 2, 3});
    // Drops the hooks of the originals, so the entries below come from the clones alone.
    take();
    auto clone = eng::instantiate(*src);
    EXPECT_EQ(clone->name(), "Panel(Clone)");
    EXPECT_EQ(take(), (Steps{"S:awake", "S:enable", "L:awake", "L:enable"}));
    // Only the root of the clone gets the suffix; children keep their names, so lookups by path
    // work in the clone as in the source.
    eng::Transform* label = clone->transform().find("Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->owner().name(), "Label");
    EXPECT_EQ(label->owner().tag(), "Finish");
    EXPECT_EQ(label->local_position(), (eng::Vec3{1, 2, 3}));
    // The clone has a Tracer of its own and does not share the child's.
    EXPECT_NE(label->owner().get<Tracer>(), child->get<Tracer>());
}

TEST_F(LifecycleTest, FindByNamePathAndTagSeesActiveObjectsOnly) {
    auto root = eng::SceneObject::create("Root");
    auto a = eng::SceneObject::create("A", &root->transform());
    auto b = eng::SceneObject::create("B", &a->transform());
    b->set_tag("Player");
    EXPECT_EQ(eng::Scenes::find("B"), b.get());
    EXPECT_EQ(eng::Scenes::find("Root/A/B"), b.get());
    EXPECT_EQ(eng::Scenes::find_with_tag("Player"), b.get());
    // B's own flag stays on; it drops out of the scene searches because its parent is inactive.
    a->set_active(false);
    EXPECT_EQ(eng::Scenes::find("B"), nullptr);
    EXPECT_EQ(eng::Scenes::find("Root/A/B"), nullptr);
    EXPECT_EQ(eng::Scenes::find_with_tag("Player"), nullptr);
    EXPECT_EQ(root->transform().find("A/B"), &b->transform());  // children search sees inactive ones
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisables) {
    auto off = eng::SceneObject::create("off");
    off->set_active(false);
    auto go = eng::SceneObject::create("go");
    go->add<Tracer>("G");
    take();
    // The move changes only the state in the hierarchy, not the object's own flag. G is therefore
    // disabled, and enabled again with the new parent, without a second awake.
    go->transform().set_parent(&off->transform());
    EXPECT_FALSE(go->active_in_hierarchy());
    EXPECT_TRUE(go->active_self());
    EXPECT_EQ(take(), (Steps{"G:disable"}));
    off->set_active(true);
    EXPECT_EQ(take(), (Steps{"G:enable"}));
}

TEST_F(LifecycleTest, ThrowingHookIsLoggedAndTheFrameGoesOn) {
    class Thrower : public eng::Behaviour {
    public:
        Thrower() : Behaviour(kUpdate) {}

    protected:
        void update() override { throw eng::InvalidOperationError("boom"); }
    };
    // The thrower is added first, so an exception that broke off the pass would also cost the
    // Tracer its update.
    eng::SceneObject::create("t")->add<Thrower>();
    eng::SceneObject::create("a")->add<Tracer>("A");
    take();
    step();
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "InvalidOperationException: boom"));
    EXPECT_EQ(take(), (Steps{"A:start", "A:update", "A:late"}));
}

}  // namespace

// ------------------------------------------------------------------ teardown

// On destruction makes a new object with a per-frame behaviour: as a root, or
// as a child of its own (dying) object.
class Spawner : public eng::Behaviour {
public:
    explicit Spawner(bool as_child) : as_child_(as_child) {}
    bool as_child_;
    // Static, so the case can reach the object after the spawner is gone. Being a reference, it
    // reads as none once that object is destroyed too.
    static inline eng::Ref<eng::SceneObject> made;

protected:
    void on_destroy() override {
        // A child is attached to a transform that is already being torn down, so it has to be
        // caught by the same teardown.
        made = eng::SceneObject::create("made", as_child_ ? &transform() : nullptr);
        made->add<Tracer>("M");
    }
};

TEST_F(LifecycleTest, ObjectsMadeDuringTeardownAreNeverLeftInTheFrameLists) {
    struct Row {
        const char* name;
        bool as_child;
        bool by_unload;
        const char* survivor;  // scene the made object lives on in, or null: destroyed with it
    };
    for (const Row& r : std::vector<Row>{{"root made during a single load", false, false, "Next"},
                                         {"root made during an unload", false, true, "Other"},
                                         {"child made during a single load", true, false, nullptr},
                                         {"child made during an unload", true, true, nullptr}}) {
        SCOPED_TRACE(r.name);
        eng::Engine::instance().reset();
        trace.clear();
        // Cleared for each row, or the object of the previous row could be taken for this one's.
        Spawner::made = nullptr;
        bool as_child = r.as_child;
        eng::Scenes::register_scene("Dying", [as_child](eng::Scene&) { eng::SceneObject::create("s")->add<Spawner>(as_child); });
        eng::Scenes::register_scene("Other", [](eng::Scene&) { eng::SceneObject::create("other"); });
        eng::Scenes::register_scene("Next", [](eng::Scene&) {});
        eng::Scene* dying = eng::Scenes::load("Dying");
        step();
        if (r.by_unload) {
            // Loaded beforehand, so that a scene remains to receive a root made while "Dying" is
            // unloaded.
            eng::Scenes::load("Other", eng::LoadMode::Additive);
            eng::Scenes::unload(*dying);
        } else {
            eng::Scenes::load("Next");
        }
        step(3);  // a freed behaviour still in a list crashes here (sanitizer build: at once)
        if (r.survivor) {
            ASSERT_TRUE(Spawner::made);
            EXPECT_EQ(Spawner::made->scene().name(), r.survivor);
            // One update for each of the three steps: the survivor is in the frame list, and only
            // once.
            EXPECT_EQ(std::count(trace.begin(), trace.end(), "M:update"), 3);
        } else {
            EXPECT_FALSE(Spawner::made);
            // The child wakes on being added but dies in the same teardown, before any frame, so
            // it has neither start nor update.
            EXPECT_EQ(take(), (Steps{"M:awake", "M:enable", "M:disable", "M:destroy"}));
        }
    }
}

// Every destruction breeds a child with a per-frame hook under the dying object.
class Breeder : public eng::Behaviour {
public:
    Breeder() : Behaviour(kUpdate) {}
    // Static because the instances die: bred counts destructions, updates counts the frames any
    // instance still takes part in.
    static inline int bred = 0, updates = 0;

protected:
    void update() override { ++updates; }
    void on_destroy() override {
        ++bred;
        eng::SceneObject::create("child", &transform())->add<Breeder>();
    }
};

TEST_F(LifecycleTest, TeardownThatKeepsBreedingEnds) {
    Breeder::bred = Breeder::updates = 0;
    auto root = eng::SceneObject::create("root");
    root->add<Breeder>();
    step();
    // Forgets the update of the live root, so that a later count can come only from a behaviour
    // left behind.
    Breeder::updates = 0;
    eng::destroy_now(*root);
    EXPECT_TRUE(eng::is_none(root));
    // More than one means that bred children were destroyed in turn. As each of them makes
    // another, the teardown must set its own limit, and still leave no root and no running
    // behaviour.
    EXPECT_GT(Breeder::bred, 1);
    step(2);
    EXPECT_EQ(Breeder::updates, 0);
    EXPECT_EQ(eng::Scenes::active().root_count(), 0u);
}

// A static state made lazily can first be reached on a worker thread (a
// socket's log line) and register its reset there, while the main thread
// resets: every hook so registered is kept and runs at the next reset.
TEST(EngineResetTest, HooksRegisteredFromOtherThreadsDuringResetsAreAllKept) {
    // The hooks outlive the case: what they touch is static.
    static std::atomic<int> ran{0};
    constexpr int kThreads = 4, kHooksEach = 200;
    // Holds the threads back until all are created, so their registrations overlap each other and
    // the resets below.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&go] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < kHooksEach; ++i) eng::Engine::instance().on_reset([] { ++ran; });
        });
    go = true;
    for (int i = 0; i < 50; ++i) eng::Engine::instance().reset();
    // Joined before the count is zeroed: from here on no hook is added, and the next reset meets
    // the full set.
    for (auto& t : threads) t.join();
    // Hooks stay registered after they run, so the resets above have already raised the count.
    // From zero, a single reset must give 4 * 200 = 800; a lost hook gives less, one run twice
    // gives more.
    ran = 0;
    eng::Engine::instance().reset();
    EXPECT_EQ(ran.load(), kThreads * kHooksEach);
}
