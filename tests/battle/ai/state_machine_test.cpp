// The state machine: the set, force and tick rules with their order of
// callbacks and log lines, the lock, the bounds error, the state log, and a
// tick without logging that allocates nothing.
#include <string>
#include <vector>

#include "app/HotApp.h"
#include "battle/ai/StateMachine.h"
#include "engine/error.h"
#include "framework/ZRLogger.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/engine_fixture.h"

namespace {

using BattleLogic::StateMachine;

// Three states share one machine, and their callbacks write a compact trace: "U1" is state 1's
// tick, "B2@2" a begin with the State() it saw, and "E1@2/1" an end with State() and
// PreviousState(). Comparing whole traces checks the order of the callbacks together with the
// values visible inside them.
class StateMachineTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        owner = eng::SceneObject::create("unit");
        sm.Initialize(3, owner);
        // The lambdas capture the fixture, so they read next and sm when they run. A test can
        // therefore redirect a state's tick by assigning next[s] after this set-up.
        for (int s = 0; s < 3; ++s)
            sm.SetCallbacks(
                s, [this, s] { trace.push_back("U" + std::to_string(s)); return next[s]; },
                [this, s] {
                    trace.push_back("B" + std::to_string(s) + "@" + std::to_string(sm.State()));
                },
                [this, s] {
                    trace.push_back("E" + std::to_string(s) + "@" + std::to_string(sm.State()) + "/" +
                                    std::to_string(sm.PreviousState()));
                });
    }
    void TearDown() override {
        // The switch is static and outlives the test, so it is turned off here, or the next test
        // would start with logging on.
        HotApp::battleZRLog = false;
        EngineTest::TearDown();
    }
    // The machine's own log lines, in order.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        // The owner may carry no logger component, for instance when nothing has been logged; that
        // reads as an empty list.
        if (auto* l = owner->get<ZRGameObjectLogger>())
            for (const auto& e : l->logger().logs()) lines.push_back(e.message);
        return lines;
    }
    void ExpectOutOfRange(int v) {
        try {
            sm.SetState(v);
            // Reached when SetState returns normally. ADD_FAILURE records the failure and does not
            // throw, so the handler below sees just the machine's own error.
            ADD_FAILURE() << "no error for " << v;
        } catch (const eng::Exception& e) {
            EXPECT_EQ(e.message(), "StateMachine索引越界！");
        }
    }

    eng::Ref<eng::SceneObject> owner;
    StateMachine sm;
    std::vector<std::string> trace;
    // The state each tick returns. By default every state names itself, so an update changes
    // nothing until a test overwrites an entry.
    int next[3] = {0, 1, 2};
};

TEST_F(StateMachineTest, InitializeLeavesNoStateAndFirstSetRunsOnlyBegin) {
    HotApp::battleZRLog = true;
    EXPECT_EQ(sm.State(), -1);
    EXPECT_EQ(sm.PreviousState(), -1);
    EXPECT_FALSE(sm.ChangedStates);
    sm.SetState(0);
    EXPECT_EQ(trace, (std::vector<std::string>{"B0@0"}));
    // No end line appears, because -1 stands for "no state yet" and has no callback to run.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Enter State 0 (leaving -1)", "Calling Begin 0"}));
    EXPECT_TRUE(sm.ChangedStates);
    EXPECT_EQ(sm.PreviousState(), -1);
    EXPECT_EQ(owner->get<ZRGameObjectLogger>()->logger().moduleName, "StateMachine");
}

TEST_F(StateMachineTest, ChangeRunsEndThenBeginAndEndSeesTheNewState) {
    HotApp::battleZRLog = true;
    sm.SetState(1);
    trace.clear();
    sm.SetState(2);
    // State() already returns 2 while state 1's end runs, so an end callback that needs the state
    // being left has to read PreviousState().
    EXPECT_EQ(trace, (std::vector<std::string>{"E1@2/1", "B2@2"}));
    EXPECT_EQ(sm.PreviousState(), 1);
    const auto lines = Lines();
    // Two lines come from the first set and three from the change, which makes 5; the change
    // therefore starts at index 2. The assertion also protects the indexing below.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], "Enter State 2 (leaving 1)");
    EXPECT_EQ(lines[3], "Calling End 1");
    EXPECT_EQ(lines[4], "Calling Begin 2");
}

TEST_F(StateMachineTest, SettingTheCurrentStateDoesNothing) {
    HotApp::battleZRLog = true;
    sm.SetState(1);
    const size_t lines = Lines().size();
    trace.clear();
    // Both values are tried because a set to the current state must leave the flag alone. With one
    // value, code that always set or always cleared the flag could pass.
    for (bool changed : {true, false}) {
        sm.ChangedStates = changed;
        sm.SetState(1);
        EXPECT_EQ(sm.ChangedStates, changed);
    }
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(Lines().size(), lines);
}

TEST_F(StateMachineTest, LockedIgnoresSetsButTicksRun) {
    sm.SetState(0);
    sm.Locked = true;
    trace.clear();
    sm.SetState(2);
    EXPECT_EQ(sm.State(), 0);
    next[0] = 1;
    // U0 runs and returns 1, but the lock swallows the resulting change. The flag was still true
    // from SetState(0), so reading false afterwards shows that a tick clears it.
    sm.OnUpdate();
    EXPECT_EQ(trace, (std::vector<std::string>{"U0"}));
    EXPECT_EQ(sm.State(), 0);
    EXPECT_FALSE(sm.ChangedStates);
    sm.Locked = false;
    sm.OnUpdate();
    EXPECT_EQ(sm.State(), 1);
    EXPECT_TRUE(sm.ChangedStates);
}

TEST_F(StateMachineTest, ForceStateReentersTheCurrentState) {
    HotApp::battleZRLog = true;
    sm.SetState(2);
    sm.Locked = true;  // skipped for a re-entry
    sm.ChangedStates = false;
    trace.clear();
    sm.ForceState(2);
    // A re-entry also overwrites the previous state with the current one, hence 2/2 inside the end
    // callback.
    EXPECT_EQ(trace, (std::vector<std::string>{"E2@2/2", "B2@2"}));
    EXPECT_TRUE(sm.ChangedStates);
    EXPECT_EQ(sm.PreviousState(), 2);
    const auto lines = Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"Enter State 2 (leaving 2)", "Calling End 2", "Calling Begin 2"}));
    // Another state: exactly a set, lock included.
    trace.clear();
    sm.ForceState(0);
    EXPECT_EQ(sm.State(), 2);
    EXPECT_TRUE(trace.empty());
    sm.Locked = false;
    sm.ForceState(0);
    EXPECT_EQ(trace, (std::vector<std::string>{"E2@0/2", "B0@0"}));
}

TEST_F(StateMachineTest, OutOfRangeRaisesBeforeTheLockAndKeepsTheState) {
    sm.SetState(1);
    sm.Locked = true;
    trace.clear();
    // The machine has states 0 to 2, so 3 is the first index past the end, and -1 cannot be used
    // to return to "no state". The lock is on: if it were tested first, these calls would return
    // silently.
    for (int v : {-1, 3, 100}) ExpectOutOfRange(v);
    EXPECT_EQ(sm.State(), 1);
    EXPECT_TRUE(trace.empty());
    try {
        sm.ForceState(5);
        ADD_FAILURE() << "no error";
    } catch (const eng::Exception& e) {
        EXPECT_EQ(e.message(), "StateMachine索引越界！");
    }
}

TEST_F(StateMachineTest, TickWithAnOutOfRangeResultKeepsTheState) {
    sm.SetState(1);
    next[1] = 7;
    // SetState(1) left the flag true. It is false after the error, so the tick clears it before it
    // applies the result of the callback.
    EXPECT_THROW(sm.OnUpdate(), eng::Exception);
    EXPECT_EQ(sm.State(), 1);
    EXPECT_FALSE(sm.ChangedStates);
}

TEST_F(StateMachineTest, TickRunsTheNewStateOnlyOnTheNextTick) {
    sm.SetState(0);
    next[0] = 1;
    next[1] = 1;
    trace.clear();
    sm.OnUpdate();
    // One tick runs U0 and the whole change to state 1, but not U1. The second tick runs U1, which
    // returns its own state, so the flag drops back to false.
    EXPECT_EQ(trace, (std::vector<std::string>{"U0", "E0@1/0", "B1@1"}));
    EXPECT_TRUE(sm.ChangedStates);
    trace.clear();
    sm.OnUpdate();
    EXPECT_EQ(trace, (std::vector<std::string>{"U1"}));
    EXPECT_FALSE(sm.ChangedStates);
}

TEST_F(StateMachineTest, EmptyCallbacksAreSkipped) {
    StateMachine m;
    m.Initialize(2, owner);
    int begins = 0;
    // The arguments are tick, begin and end in that order, and nullptr leaves the slot empty.
    m.SetCallbacks(1, nullptr, [&] { ++begins; }, nullptr);
    m.SetState(0);  // nothing registered
    m.OnUpdate();   // no tick function: no change
    EXPECT_EQ(m.State(), 0);
    EXPECT_FALSE(m.ChangedStates);
    m.SetState(1);
    EXPECT_EQ(begins, 1);
    // With two states the valid indices are 0 and 1, so registering callbacks is bounds-checked
    // just as setting a state is.
    EXPECT_THROW(m.SetCallbacks(2, nullptr, nullptr, nullptr), eng::Exception);
}

TEST_F(StateMachineTest, TickWithoutAStateDoesNothingAndWarnsOnce) {
    sm.OnUpdate();
    sm.OnUpdate();
    EXPECT_EQ(sm.State(), -1);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "StateMachine ticked without a state"), 1);
}

TEST_F(StateMachineTest, LogsOnlyWithBothSwitches) {
    struct Case {
        bool battleLog, openLog;
        size_t lines;
    };
    for (const Case c : {Case{false, true, 0}, Case{true, false, 0}, Case{false, false, 0}, Case{true, true, 5}}) {
        // A fresh owner per case keeps the lines of earlier cases out of the count.
        auto go = eng::SceneObject::create("m");
        StateMachine m;
        m.Initialize(2, go);
        m.SetCallbacks(0, nullptr, [] {}, [] {});
        m.SetCallbacks(1, nullptr, [] {}, nullptr);
        HotApp::battleZRLog = c.battleLog;
        m.OpenLog = c.openLog;
        m.SetState(0);
        m.SetState(1);  // Enter, End, Begin after Enter, Begin
        auto* l = go->get<ZRGameObjectLogger>();
        // With either switch off the object may have no logger at all, which counts as zero lines.
        EXPECT_EQ(l ? l->logger().logs().size() : 0u, c.lines) << c.battleLog << c.openLog;
    }
}

TEST_F(StateMachineTest, LogStateNamesTheCallbacksWhileBattleLoggingIsOn) {
    StateMachine m;
    m.Initialize(3, owner);
    m.SetCallbacks(1, [] { return 1; }, nullptr, [] {});
    m.SetCallbacks(2, [] { return 2; }, [] {}, [] {});
    m.OpenLog = false;  // not read by LogState
    m.LogState(2);
    EXPECT_TRUE(Lines().empty());
    HotApp::battleZRLog = true;
    m.LogState(2);
    m.LogState(0);
    m.LogState(1);
    // The letters stand for the registered tick, begin and end, in that order. State 0 has none,
    // so its line ends after the colon and space. The call made before the switch went on left no
    // line.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"State 2: UBE", "State 0: ", "State 1: UE"}));
}

TEST_F(StateMachineTest, TicksWithoutLoggingAllocateNothing) {
    StateMachine m;
    m.Initialize(2, owner);
    int n = 0;
    // The parity of n picks the next state, and begin and end advance n as well. SetState makes n
    // 1, the first tick makes it 2 and stays in state 0, and the second makes it 3 and changes to
    // state 1. From then on each tick changes state, so the loop covers changes as well as plain
    // ticks.
    m.SetCallbacks(0, [&] { return ++n % 2; }, [&] { ++n; }, [&] { ++n; });
    m.SetCallbacks(1, [&] { return ++n % 2; }, [&] { ++n; }, [&] { ++n; });
    m.SetState(0);
    // Created after the set-up and the first set, so what those allocate is not counted.
    testing_support::AllocationCounter counter;
    for (int i = 0; i < 100; ++i) m.OnUpdate();
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_GT(n, 100);
}

}  // namespace
