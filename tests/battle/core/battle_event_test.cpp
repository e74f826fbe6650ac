// Typed events and event tables: listener order, removal, changes during a
// call, exceptions, and the table's look-up by class.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "battle/core/EventDef.h"
#include "framework/BattleEvent.h"

namespace {

using BattleLogic::Event;
using BattleLogic::Events;

// Shared by all listeners of the file, in the order they are called. It outlives a single test, so
// SetUp empties it; a test that checks two calls also clears it in between.
std::vector<std::string> heard;

struct Listener {
    std::string name;
    void On(int v) { heard.push_back(name + ":" + std::to_string(v)); }
    // Each call builds a new handler, so a.h() given to RemoveListener is a different object from
    // the a.h() that was added. Removal works because handlers match by object and method. The
    // handler points at this listener, which therefore has to outlive the calls.
    Event<int>::Handler h() { return ENG_METHOD(this, Listener::On); }
};

struct Ping final : Event<int> {};
struct Base : Event<> {};
struct Derived final : Base {};

class BattleEventTest : public ::testing::Test {
protected:
    void SetUp() override { heard.clear(); }
};

// With a, b, a registered, Call(1) gives three entries. Removing a once leaves a, b; had the first
// occurrence gone, Call(2) would have given b, a instead.
TEST_F(BattleEventTest, TheSameListenerTwiceIsCalledTwiceAndOneRemoveTakesTheLastOccurrence) {
    Event<int> e;
    Listener a{"a"}, b{"b"};
    e.Call(0);                // nobody listens: nothing happens
    e.RemoveListener(a.h());  // not there: nothing changes
    e.AddListener(a.h());
    e.AddListener(b.h());
    e.AddListener(a.h());
    e.Call(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:1", "b:1", "a:1"}));
    heard.clear();
    e.RemoveListener(a.h());
    e.Call(2);
    // The first a stays before b: the last occurrence went.
    EXPECT_EQ(heard, (std::vector<std::string>{"a:2", "b:2"}));
}

TEST_F(BattleEventTest, AddingOrRemovingDuringACallTakesEffectFromTheNextCall) {
    Event<int> e;
    Listener late{"late"}, removed{"removed"};
    // The changer edits the listener list from inside the call, and only for the value 1. Call(1)
    // therefore still reaches "removed" and not yet "late", while Call(2) shows the reverse.
    Event<int>::Handler changer([&](int v) {
        heard.push_back("changer:" + std::to_string(v));
        if (v == 1) {
            e.AddListener(late.h());
            e.RemoveListener(removed.h());
        }
    });
    e.AddListener(changer);
    e.AddListener(removed.h());
    e.Call(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"changer:1", "removed:1"}));
    heard.clear();
    e.Call(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"changer:2", "late:2"}));
}

TEST_F(BattleEventTest, AThrowingListenerStopsTheRestAndReachesTheRaiser) {
    Event<int> e;
    Listener first{"first"}, third{"third"};
    e.AddListener(first.h());
    // Sits between two recording listeners: "first" has already run when it throws, and "third" is
    // never reached. The exception passes out of Call itself.
    e.AddListener(Event<int>::Handler([](int) { throw std::runtime_error("second failed"); }));
    e.AddListener(third.h());
    EXPECT_THROW(e.Call(7), std::runtime_error);
    EXPECT_EQ(heard, (std::vector<std::string>{"first:7"}));
}

TEST_F(BattleEventTest, GetEventFindsTheClassOrADerivedOneAndTablesAreSeparate) {
    Events table, other;
    EXPECT_EQ(&table.GetEvent<Ping>(), &table.GetEvent<Ping>());
    EXPECT_NE(&table.GetEvent<Ping>(), &other.GetEvent<Ping>());
    // A derived event made first answers a request for its base.
    Derived& d = table.GetEvent<Derived>();
    // The cast brings both addresses to the same pointer type. Equality proves that no separate
    // Base event was made beside the Derived one.
    EXPECT_EQ(static_cast<Base*>(&d), &table.GetEvent<Base>());

    Listener a{"a"};
    table.GetEvent<Ping>().AddListener(a.h());
    other.GetEvent<Ping>().Call(1);
    EXPECT_TRUE(heard.empty()) << "an event raised on one table never reaches another's listeners";
    table.GetEvent<Ping>().Call(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:2"}));
}

TEST_F(BattleEventTest, ClearGivesAFreshTable) {
    Events table;
    Listener a{"a"};
    table.GetEvent<Ping>().AddListener(a.h());
    table.Clear();
    // The event is looked up again after Clear, and its count of 0 shows that the listener went
    // with the old table.
    auto& fresh = table.GetEvent<Ping>();
    EXPECT_EQ(fresh.Count(), 0);
    fresh.Call(3);
    EXPECT_TRUE(heard.empty());
}

TEST_F(BattleEventTest, AListenerMayClearTheTableOfTheEventItHears) {
    Events table;
    Listener after{"after"};
    // The handler clears the table while its own event is still in Call. "after" must hear the 4
    // all the same, so a running call cannot depend on its event staying in the table.
    table.GetEvent<Ping>().AddListener(Event<int>::Handler([&](int) { table.Clear(); }));
    table.GetEvent<Ping>().AddListener(after.h());
    table.GetEvent<Ping>().Call(4);
    // The call runs on what it started with.
    EXPECT_EQ(heard, (std::vector<std::string>{"after:4"}));
    EXPECT_EQ(table.GetEvent<Ping>().Count(), 0);
}

TEST_F(BattleEventTest, CatalogueClassesAreDistinctEventsOfOneTable) {
    Events table;
    std::vector<std::string> got;
    table.GetEvent<BattleLogic::EVENT_DEF::COMMAND_PAUSE_BY_TAG>().AddListener(
        BattleLogic::EVENT_DEF::COMMAND_PAUSE_BY_TAG::Handler(
            [&](const std::string& tag, bool pause) { got.push_back(tag + (pause ? "+" : "-")); }));
    // Raised on the same table with a matching text argument, yet got stays without an entry for
    // it: the event is chosen by its class, not by its parameters.
    table.GetEvent<BattleLogic::EVENT_DEF::COMMAND_PLAY_CG>().Call("cg");
    table.GetEvent<BattleLogic::EVENT_DEF::COMMAND_PAUSE_BY_TAG>().Call("Dialog", true);
    EXPECT_EQ(got, (std::vector<std::string>{"Dialog+"}));
    // The two events have unrelated types, so their addresses are compared as void pointers.
    EXPECT_NE(static_cast<void*>(&table.GetEvent<BattleLogic::SYS_EVENT_DEF::ON_ACTOR_INITED>()),
              static_cast<void*>(&table.GetEvent<BattleLogic::SYS_EVENT_DEF::ON_ACTOR_DISPOSE>()));
}

}  // namespace
