// The game-wide event bus: queued nested dispatch and buffered listener changes.
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "framework/EventDispatcher.h"
#include "tests/framework/script_domain_fixture.h"

namespace {

std::vector<std::string> heard;

// A listener owner whose callback notes its name and then runs its action.
struct Listener {
    explicit Listener(std::string n, std::function<void(Listener&, IParam*)> a = {})
        : name(std::move(n)), action(std::move(a)) {}
    std::string name;
    std::function<void(Listener&, IParam*)> action;
    void On(IParam* p) {
        heard.push_back(name);
        if (action) action(*this, p);
    }
    EventDispatcher::Callback cb() { return ENG_METHOD(this, Listener::On); }
    void add(EventID id) { EventDispatcher::Inst()->AddEventListener(id, cb(), this); }
    void remove(EventID id) { EventDispatcher::Inst()->RemoveEventListener(id, cb(), this); }
};

constexpr EventID A = EventID::Adv_MapLoaded_Evt;
constexpr EventID B = EventID::Task_UpdateTitle_Evt;
constexpr EventID C = EventID::Task_UpdateTarget_Evt;
constexpr EventID P = EventID::Prestige_Update_Evt;

class EventBusTest : public testing_support::ScriptDomainTest {
protected:
    void SetUp() override {
        ScriptDomainTest::SetUp();
        heard.clear();
    }
    static void dispatch(EventID id, std::shared_ptr<IParam> p = nullptr) { EventDispatcher::Inst()->DispatchEvent(id, p); }
    static size_t listeners(EventID id) { return EventDispatcher::Inst()->ListenerCount(id); }
};

using Texts = std::vector<std::string>;

TEST_F(EventBusTest, ThePersistentBusIsRemadeEmptyAfterItsObjectIsDestroyed) {
    auto bus = EventDispatcher::Inst();
    EXPECT_EQ(EventDispatcher::Inst(), bus);
    ASSERT_NE(bus->gameObject.get(), nullptr);
    EXPECT_EQ(bus->gameObject->name(), "EventDispatcher");
    EXPECT_TRUE(bus->gameObject->persistent());
    Listener a{"a"};
    a.add(A);
    eng::destroy_now(*bus->gameObject);
    auto fresh = EventDispatcher::Inst();
    EXPECT_NE(fresh, bus);
    EXPECT_EQ(fresh->ListenerCount(A), 0u);
}

TEST_F(EventBusTest, NestedDispatchesRunAfterTheCurrentOneOldestFirst) {
    Listener b1{"B1"}, c1{"C1"};
    Listener a1{"A1", [](Listener&, IParam*) {
                    dispatch(B);
                    dispatch(C);
                }};
    Listener a2{"A2"};
    Listener b2{"B2", [](Listener&, IParam*) { dispatch(A); }};  // a third level, queued last
    Listener again{"again"};
    a1.add(A);
    a2.add(A);
    b1.add(B);
    b2.add(B);
    c1.add(C);
    int rounds = 0;
    Listener stopper{"stop", [&](Listener& self, IParam*) {
                         if (++rounds == 2) {
                             a1.remove(A);
                             b2.remove(B);
                             self.remove(A);
                         }
                     }};
    stopper.add(A);
    dispatch(A);
    // The second round's removals are applied before its queued B and C run.
    EXPECT_EQ(heard, (Texts{"A1", "A2", "stop", "B1", "B2", "C1", "A1", "A2", "stop", "B1", "C1"}));
    EXPECT_EQ(listeners(A), 1u);
    EXPECT_EQ(listeners(B), 1u);
}

// Listener changes asked for by a listener during a dispatch.
TEST_F(EventBusTest, ChangesDuringADispatchApplyInRequestOrderWhenItEnds) {
    struct Row {
        const char* name;
        std::function<void(Listener& target)> during;
        bool listedBefore;
        int callsInDispatch;
        int callsNext;
        int warnings;
    };
    std::vector<Row> rows = {
        {"added: not called in it, registered after", [](Listener& t) { t.add(A); }, false, 0, 1, 0},
        {"removed: still called in it, gone after", [](Listener& t) { t.remove(A); }, true, 1, 0, 0},
        {"removed then added: registered",
         [](Listener& t) {
             t.remove(A);
             t.add(A);
         },
         true, 1, 1, 0},
        {"added then removed: gone",
         [](Listener& t) {
             t.add(A);
             t.remove(A);
         },
         false, 0, 0, 0},
        {"added twice: one entry, the warning when applied",
         [](Listener& t) {
             t.add(A);
             t.add(A);
         },
         false, 0, 1, 1},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        heard.clear();
        log->clear();
        Listener target{"target"};
        bool armed = true;
        Listener actor{"actor", [&](Listener&, IParam*) {
                           if (armed) r.during(target);
                           armed = false;
                       }};
        actor.add(A);
        if (r.listedBefore) target.add(A);
        dispatch(A);
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "target"), r.callsInDispatch);
        heard.clear();
        dispatch(A);
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "target"), r.callsNext);
        EXPECT_EQ(log->count(eng::LogLevel::Warning, "事件重复添加:Adv_MapLoaded_Evt"), r.warnings);
        EventDispatcher::Inst()->Clear();
    }
}

TEST_F(EventBusTest, DuplicatesAndOwners) {
    Listener a{"a"};
    a.add(P);
    a.add(P);
    EXPECT_EQ(log->count(eng::LogLevel::Warning), 1);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "事件重复添加:Prestige_Update_Evt"));
    EXPECT_EQ(listeners(P), 1u);
    // The same callback under another owner, or none, is another listener.
    int other = 0;
    EventDispatcher::Inst()->AddEventListener(P, a.cb(), &other);
    EventDispatcher::Inst()->AddEventListener(P, a.cb(), nullptr);
    EXPECT_EQ(listeners(P), 3u);
    EventDispatcher::Inst()->RemoveEventListener(P, a.cb(), nullptr);
    EventDispatcher::Inst()->RemoveEventListener(B, a.cb(), nullptr);  // no list: nothing
    EXPECT_EQ(listeners(P), 2u);
    EventDispatcher::Inst()->RemoveEventListenerOfObj(&a);
    EXPECT_EQ(listeners(P), 1u);
    EventDispatcher::Inst()->RemoveEventListenerOfObj(nullptr);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "移除事件的对象为空"));
    EventDispatcher::Inst()->AddEventListener(P, EventDispatcher::Callback{}, &a);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "null callback"));
    EXPECT_EQ(listeners(P), 1u);
}

TEST_F(EventBusTest, ImmediateRemovalDuringADispatchSkipsOnlyTheRemoved) {
    Listener victim{"victim"}, after{"after"}, tail{"tail"};
    Listener remover{"remover", [&](Listener&, IParam*) { EventDispatcher::Inst()->RemoveEventListenerOfObj(&victim); }};
    victim.add(A);
    remover.add(A);
    after.add(A);
    victim.add(B);
    dispatch(A);
    EXPECT_EQ(heard, (Texts{"victim", "remover", "after"}));  // nobody still listed is skipped
    EXPECT_EQ(listeners(A), 2u);
    EXPECT_EQ(listeners(B), 0u);
    EXPECT_FALSE(log->has(eng::LogLevel::Error, ""));

    heard.clear();
    Listener clearer{"clearer", [&](Listener&, IParam*) {
                         EventDispatcher::Inst()->Clear();
                         tail.add(A);  // buffered: survives the clear
                     }};
    EventDispatcher::Inst()->Clear();
    clearer.add(A);
    after.add(A);
    dispatch(A);
    EXPECT_EQ(heard, Texts{"clearer"});
    heard.clear();
    dispatch(A);
    EXPECT_EQ(heard, Texts{"tail"});
}

TEST_F(EventBusTest, ThrowingListenerIsLoggedAndTheOthersRun) {
    Listener bad{"bad", [](Listener&, IParam*) { throw eng::InvalidOperationError("listener failed"); }};
    Listener good{"good"};
    bad.add(A);
    good.add(A);
    dispatch(A);
    EXPECT_EQ(heard, (Texts{"bad", "good"}));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "InvalidOperationException: listener failed"));
}

TEST_F(EventBusTest, QueuedDispatchSeesTheSharedParameterByReference) {
    const auto& shared = EventParam::PrestigeUpdateParam();
    EXPECT_EQ(EventParam::PrestigeUpdateParam(), shared);  // one object for everyone
    std::vector<int> seen;
    Listener reader{"reader", [&](Listener&, IParam* p) {
                        seen.push_back(static_cast<EventParam::PrestigeUpdateEvtParam*>(p)->currentPrestige);
                    }};
    Listener filler{"filler", [&](Listener&, IParam*) {
                        shared->currentPrestige = 10;
                        dispatch(P, shared);
                        shared->currentPrestige = 20;  // refilled before the queue drains
                    }};
    Listener absent{"absent", [&](Listener&, IParam* p) { seen.push_back(p ? -1 : 0); }};
    filler.add(A);
    reader.add(P);
    dispatch(A);
    EXPECT_EQ(seen, std::vector<int>{20});
    absent.add(B);
    dispatch(B);
    EXPECT_EQ(seen, (std::vector<int>{20, 0}));
}

TEST(EventIDs, NamesAndParameters) {
    EXPECT_EQ(EventIDName(EventID::Dialog_End_evt), "Dialog_End_evt");
    EXPECT_EQ(EventIDName(static_cast<EventID>(42)), "42");
    EXPECT_EQ(IntParam(3).value, 3);
    EXPECT_TRUE(BoolParam(true).value);
    EXPECT_EQ(StringParam("x").value, "x");
    EXPECT_EQ(eng::rt::type_of<EventID>().full_name, "EventID");
}

}  // namespace
