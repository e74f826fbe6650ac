// Actors, handlers and the phase machine: lifecycle order, the misuse texts,
// disposal through the table, state switches and the machine's fatal stop.
#include "battle/core/Actor.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/core/EventDef.h"
#include "battle/core/FSMHandler.h"
#include "tests/support/battle_clock_fixture.h"

namespace {

using namespace BattleLogic;

// Shared by the spies and the state callbacks of all tests here; ActorTest::SetUp empties it so
// that no test sees another's entries.
std::vector<std::string> order;

class SpyActor : public Actor {
protected:
    void OnInit() override { order.push_back("actor.init"); }
    void OnUpdate(float) override { order.push_back("actor.update"); }
    void OnDispose() override { order.push_back("actor.dispose"); }
};

// Updates are counted instead of being written to order, which keeps the handlers' entries there
// to init and dispose.
class SpyHandler : public Handler {
public:
    std::string name = "h";
    int updates = 0;

protected:
    void OnInit() override { order.push_back(name + ".init"); }
    void OnUpdate(float) override { ++updates; }
    void OnDispose() override { order.push_back(name + ".dispose"); }
};

class ActorTest : public testing_support::BattleClockFixture {
protected:
    void SetUp() override {
        BattleClockFixture::SetUp();
        order.clear();
    }
    // Call it before Instantiate, as CreateHandler throws afterwards. Naming the handler after its
    // creation is early enough, because OnInit reads the name only when the actor is instantiated.
    std::shared_ptr<SpyHandler> Add(Actor& a, const std::string& name) {
        auto h = a.CreateHandler<SpyHandler>();
        h->name = name;
        return h;
    }
};

TEST_F(ActorTest, HandlersInitialiseAfterTheActorAndDisposeBeforeItInTheOrderAdded) {
    auto actor = std::make_shared<SpyActor>();
    auto h1 = Add(*actor, "h1");
    auto h2 = Add(*actor, "h2");
    // Gives the table one listener, so that the count of 0 after Dispose shows a real clearing.
    actor->GetEvent<EVENT_DEF::ON_BATTLE_START>().AddListener(EVENT_DEF::ON_BATTLE_START::Handler([] {}));
    actor->Instantiate();
    EXPECT_TRUE(actor->inited());
    EXPECT_EQ(order, (std::vector<std::string>{"actor.init", "h1.init", "h2.init"}));
    EXPECT_EQ(h1->actor(), actor.get());
    // At 45 frames a second an update comes on every second frame, so two frames give each handler
    // exactly one.
    Frames(2);
    EXPECT_EQ(h1->updates, 1);
    EXPECT_EQ(h2->updates, 1);
    order.clear();
    actor->Dispose();
    EXPECT_EQ(order, (std::vector<std::string>{"h1.dispose", "h2.dispose", "actor.dispose"}));
    // Disposal cleared the table and left both update lists.
    EXPECT_EQ(actor->GetEvent<EVENT_DEF::ON_BATTLE_START>().Count(), 0);
    order.clear();
    // Four frames would bring two more updates if the handlers were still listed.
    Frames(4);
    EXPECT_EQ(h1->updates, 1);
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(actor->inited()) << "inited is never cleared";
}

TEST_F(ActorTest, MisuseIsRefusedWithTheActorsTexts) {
    auto actor = std::make_shared<SpyActor>();
    // Disposing too early only logs: no OnDispose runs, and the actor can still be instantiated
    // afterwards.
    actor->Dispose();
    EXPECT_EQ(log->count(eng::LogLevel::Error, "Actor尚未初始化!!!"), 1);
    EXPECT_TRUE(order.empty());

    actor->Instantiate();
    // The repeated call logs its error and returns without a second init, so order keeps a single
    // entry.
    actor->Instantiate();
    EXPECT_EQ(log->count(eng::LogLevel::Error, "Actor重复初始化!!!"), 1);
    EXPECT_EQ(order, (std::vector<std::string>{"actor.init"}));

    // Caught by hand because the message is compared as well as the type.
    try {
        actor->CreateHandler<SpyHandler>();
        ADD_FAILURE() << "CreateHandler after Instantiate must throw";
    } catch (const eng::Exception& e) {
        EXPECT_EQ(e.message(), "Actor已初始化,不能再添加Handler!!!");
    }
    // AddHandler does not check: the late handler never initialises, but is disposed.
    auto late = std::make_shared<SpyHandler>();
    late->name = "late";
    actor->AddHandler(late);
    Frames(4);
    EXPECT_EQ(late->updates, 0);
    order.clear();
    actor->Dispose();
    EXPECT_EQ(order, (std::vector<std::string>{"late.dispose", "actor.dispose"}));
}

TEST_F(ActorTest, BattleDisposeRaisedOnTheTableDisposesTheActor) {
    auto actor = std::make_shared<SpyActor>();
    Add(*actor, "h");
    actor->Instantiate();
    order.clear();
    // Disposal runs from inside this Call, while the table it clears is still raising the event.
    actor->GetEvent<SYS_EVENT_DEF::ON_BATTLE_DISPOSE>().Call();
    EXPECT_EQ(order, (std::vector<std::string>{"h.dispose", "actor.dispose"}));
    Frames(4);
    EXPECT_EQ(order.size(), 2u) << "no update after disposal";
}

TEST_F(ActorTest, AnActorOrHandlerFreedWithoutDisposalIsNeverCalledAgain) {
    auto actor = std::make_shared<SpyActor>();
    // The returned pointer is dropped, so the test itself keeps no reference to the handler and
    // resetting the actor can free both.
    Add(*actor, "h");
    actor->Instantiate();
    actor.reset();
    // Cleared after the reset, so that only calls made by later frames can fail the test.
    order.clear();
    Frames(4);
    EXPECT_TRUE(order.empty());
}

// ------------------------------------------------------------------ FSM

class Machine : public FSMHandler {
public:
    using FSMHandler::OnUpdate;
};

// The actor is left uninstantiated, so the machine gets no updates from the clock and a test can
// tick it by hand through the public OnUpdate. Only the test of the handler list instantiates it.
class FsmTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        actor = std::make_shared<SpyActor>();
        fsm = actor->CreateHandler<Machine>();
    }
    // A state whose begin and end record the machine's index at that moment.
    void State(int s, std::function<int(float)> update) {
        // The callbacks read the index when they run, not when they are registered. An entry such
        // as "end1@2" therefore means that state 1 ended when the index was already 2.
        fsm->AddState(
            s, std::move(update),
            [this, s] { order.push_back("begin" + std::to_string(s) + "@" + std::to_string(fsm->index())); },
            [this, s] { order.push_back("end" + std::to_string(s) + "@" + std::to_string(fsm->index())); });
    }
    std::shared_ptr<SpyActor> actor;
    std::shared_ptr<Machine> fsm;
};

TEST_F(FsmTest, ASwitchChangesTheIndexBeforeTheOldEndThenCallsTheNewBegin) {
    State(1, [](float) { return 2; });
    State(2, [](float) { return 2; });
    EXPECT_EQ(fsm->current(), nullptr);
    // Startup switches at once, without waiting for a tick.
    fsm->Startup(1);
    // From IDLE: no end, since no state 0 exists.
    EXPECT_EQ(order, (std::vector<std::string>{"begin1@1"}));
    EXPECT_EQ(fsm->previous(), FSMHandler::IDLE);
    fsm->Startup(1);  // the current index: nothing
    EXPECT_EQ(order.size(), 1u);
    // State 1's update returns 2, and that return value is the request to switch. The index
    // becomes 2, then state 1 ends, then state 2 begins, all within this tick.
    fsm->OnUpdate(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"begin1@1", "end1@2", "begin2@2"}));
    EXPECT_EQ(fsm->index(), 2);
    EXPECT_EQ(fsm->previous(), 1);
    fsm->OnUpdate(0.1f);  // a state that answers itself stays
    EXPECT_EQ(order.size(), 3u);
    // A second registration of an index is ignored.
    fsm->AddState(2, [](float) { return 1; });
    // Had the second registration replaced the first, this tick would return 1 and the machine
    // would go back to state 1.
    fsm->OnUpdate(0.1f);
    EXPECT_EQ(fsm->index(), 2);
}

TEST_F(FsmTest, AnUnregisteredIndexStopsTheMachineForGood) {
    int ticks = 0;
    State(1, [&](float) {
        ++ticks;
        return 9;
    });
    // Outside a tick the error goes to the caller and does not stop the machine: the Startup(1)
    // that follows works and state 1 still ticks.
    EXPECT_THROW(fsm->Startup(5), eng::Exception);
    fsm->Startup(1);
    // The tick returns the unregistered 9. Inside a tick the error is caught and logged, and it
    // sets fatalError instead of reaching the caller.
    fsm->OnUpdate(0.1f);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "严重错误："), 1);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "StateMachine索引越界！"), 1);
    EXPECT_TRUE(fsm->fatalError());
    EXPECT_EQ(fsm->index(), 1) << "the current state is unchanged";
    // After the fatal error a tick no longer calls the state's update, so ticks stays at 1.
    fsm->OnUpdate(0.1f);
    EXPECT_EQ(ticks, 1);
}

TEST_F(FsmTest, AThrowingBeginOrEndInsideATickIsFatalToo) {
    State(1, [](float) { return 2; });
    // The throw comes from the switch that state 1's tick asks for, after its update has returned.
    // It is a plain std::runtime_error, so the machine's guard is not limited to the engine's own
    // exception type.
    fsm->AddState(
        2, [](float) { return 2; }, [] { throw std::runtime_error("begin broke"); });
    fsm->Startup(1);
    fsm->OnUpdate(0.1f);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "严重错误："), 1);
    EXPECT_TRUE(fsm->fatalError());
}

TEST_F(FsmTest, TheMachineRunsOnTheHandlerListWithTheSummedTime) {
    std::vector<float> times;
    State(1, [&](float dt) {
        times.push_back(dt);
        return 1;
    });
    // Instantiating puts the machine on the clock's handler list. Four frames then make two ticks,
    // each with the time of two frames, and returning 1 keeps the machine in its state.
    actor->Instantiate();
    fsm->Startup(1);
    Frames(4);
    EXPECT_EQ(times, (std::vector<float>{1.0f / 45 + 1.0f / 45, 1.0f / 45 + 1.0f / 45}));
}

}  // namespace
