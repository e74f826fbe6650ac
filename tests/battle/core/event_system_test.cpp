// The per-battle bus: duplicates, changes during a dispatch, queued dispatches
// with their own record values, failing listeners and owners that go away.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BGame.h"
#include "engine/scene.h"
#include "framework/HotGameObjectExt.h"
#include "tests/support/battle_clock_fixture.h"

namespace {

using namespace BattleLogic;

// Shared by every Unit in a test and appended to in call order, so one comparison checks both who
// was called and when. It outlives a single test, which is why SetUp empties it.
std::vector<std::string> heard;

// A unit-like owner: listens with itself as owner, as units do.
struct Unit {
    explicit Unit(std::string n) : name(std::move(n)) {}
    std::string name;
    std::function<void(IParam*)> onHeard;
    // Builds its entry from the name plus the record's value at the moment of the call, so a
    // queued dispatch shows the values it was delivered with. A null or other record leaves the
    // bare name. The entry is pushed before onHeard runs, so a hook that throws or dispatches
    // again cannot lose it or change its place.
    void On(IParam* p) {
        std::string text = name;
        if (auto* dead = dynamic_cast<ArmyDeadEvtParam*>(p))
            text += ":" + std::to_string(dead->victimBID);
        else if (auto* i = dynamic_cast<IntParam*>(p))
            text += ":" + std::to_string(i->value);
        heard.push_back(text);
        if (onHeard) onHeard(p);
    }
    // Each call builds a new callback object. The tests add and remove through separate cb()
    // calls, so they rely on the bus comparing callbacks by what they are bound to.
    BEventSystem::Callback cb() { return ENG_METHOD(this, Unit::On); }
};

class EventSystemTest : public testing_support::BattleClockFixture {
protected:
    void SetUp() override {
        BattleClockFixture::SetUp();
        heard.clear();
    }
    // Bound when the fixture is constructed, before SetUp runs. It stays usable through a test
    // because the bus object itself is not replaced when a battle ends.
    BEventSystem& bus = BGame::EventSystem();
    std::shared_ptr<Unit> Make(const std::string& name) { return std::make_shared<Unit>(name); }
    // Fills the record that ArmyDeadParam() hands out and dispatches it. A Kill made from inside a
    // listener therefore writes to the same record the running dispatch was started with.
    static void Kill(int victim, int caster) {
        auto p = BEventParam::ArmyDeadParam();
        p->victimBID = victim;
        p->casterBID = caster;
        BGame::EventSystem().DispatchEvent(BEventID::ArmyDead, p);
    }
};

TEST_F(EventSystemTest, ADuplicateAddKeepsOneEntryAndWarns) {
    auto a = Make("a");
    bus.AddEventListener(BEventID::EnterBattle, a->cb(), a);
    bus.AddEventListener(BEventID::EnterBattle, a->cb(), a);
    EXPECT_EQ(bus.ListenerCount(BEventID::EnterBattle), 1u);
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "事件重复添加:2"), 1);
    // The same callback under another owner is another listener.
    auto b = Make("b");
    bus.AddEventListener(BEventID::EnterBattle, a->cb(), b);
    EXPECT_EQ(bus.ListenerCount(BEventID::EnterBattle), 2u);
}

TEST_F(EventSystemTest, ChangesDuringADispatchApplyWhenItEnds) {
    auto trigger = Make("trigger"), twice = Make("twice"), back = Make("back"), removed = Make("removed");
    // Registered first, so it is heard first in the first dispatch. Its move to the last place in
    // the second one shows that removing and adding again gives a new entry at the end.
    bus.AddEventListener(BEventID::StartBattle, back->cb(), back);
    trigger->onHeard = [&](IParam*) {
        bus.AddEventListener(BEventID::StartBattle, twice->cb(), twice);
        bus.AddEventListener(BEventID::StartBattle, twice->cb(), twice);
        bus.RemoveEventListener(BEventID::StartBattle, back->cb(), back);
        bus.AddEventListener(BEventID::StartBattle, back->cb(), back);
        bus.RemoveEventListener(BEventID::StartBattle, removed->cb(), removed);
        EXPECT_EQ(log->count(eng::LogLevel::Warning, "事件重复添加"), 0) << "no check while the dispatch runs";
    };
    bus.AddEventListener(BEventID::StartBattle, trigger->cb(), trigger);
    bus.AddEventListener(BEventID::StartBattle, removed->cb(), removed);
    bus.DispatchEvent(BEventID::StartBattle);
    // Added ones are not called by this dispatch; a removed one whose turn had not come still is.
    EXPECT_EQ(heard, (std::vector<std::string>{"back", "trigger", "removed"}));
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "事件重复添加:3"), 1) << "the second addition, after the dispatch";
    heard.clear();
    // Without this the second dispatch would ask for the same additions and removals again.
    trigger->onHeard = nullptr;
    bus.DispatchEvent(BEventID::StartBattle);
    // Removed then added again: registered (at the end); twice: one entry.
    EXPECT_EQ(heard, (std::vector<std::string>{"trigger", "twice", "back"}));
}

TEST_F(EventSystemTest, ANestedDispatchRunsAfterTheOuterOneInOrderAskedWithItsOwnValues) {
    auto outer = Make("outer"), inner = Make("inner"), last = Make("last");
    // One record object, rewritten between two queued dispatches.
    auto cell = std::make_shared<IntParam>(1);
    // The cell holds 1 at the first request and 2 at the second, and is set to 3 before either is
    // delivered. If the queue kept only the pointer, inner would hear 3 twice instead of 1 and 2.
    outer->onHeard = [&](IParam*) {
        bus.DispatchEvent(BEventID::ChangeCorpFormation, cell);
        cell->value = 2;
        bus.DispatchEvent(BEventID::ChangeCorpFormation, cell);
        cell->value = 3;
        heard.push_back("outer done");
    };
    bus.AddEventListener(BEventID::FormAddGroup, outer->cb(), outer);
    // Comes after outer on the same event. Hearing it before inner proves that queued dispatches
    // wait for the whole outer dispatch, not just for the listener that asked.
    bus.AddEventListener(BEventID::FormAddGroup, last->cb(), last);
    bus.AddEventListener(BEventID::ChangeCorpFormation, inner->cb(), inner);
    bus.DispatchEvent(BEventID::FormAddGroup);
    EXPECT_EQ(heard, (std::vector<std::string>{"outer", "outer done", "last", "inner:1", "inner:2"}));
}

TEST_F(EventSystemTest, TwoDeathsInsideOneListenerChainArriveAsThemselvesInOrder) {
    // A 201 listener whose death kills another unit: the second death is
    // queued with the values of its own moment.
    auto killer = Make("killer"), hud = Make("hud");
    // The check on the victim ends the chain: the second death, 30000102, must not queue a third.
    // The cast holds because Kill is what raises this event here, always with an ArmyDeadEvtParam.
    killer->onHeard = [&](IParam* p) {
        if (static_cast<ArmyDeadEvtParam*>(p)->victimBID == 10000102) Kill(30000102, 10000102);
    };
    bus.AddEventListener(BEventID::ArmyDead, killer->cb(), killer);
    bus.AddEventListener(BEventID::ArmyDead, hud->cb(), hud);
    Kill(10000102, 30000101);
    // The hud still has to read 10000102 although the nested Kill wrote 30000102 before the hud's
    // turn came.
    EXPECT_EQ(heard, (std::vector<std::string>{"killer:10000102", "hud:10000102", "killer:30000102", "hud:30000102"}));
}

TEST_F(EventSystemTest, ADirectDispatchHandsTheSharedRecordItself) {
    auto a = Make("a");
    IParam* got = nullptr;
    a->onHeard = [&](IParam* p) { got = p; };
    bus.AddEventListener(BEventID::ArmySuicide, a->cb(), a);
    auto rec = BEventParam::ArmyDeadParam();
    rec->victimBID = rec->casterBID = 10000203;
    bus.DispatchEvent(BEventID::ArmySuicide, rec);
    // With no dispatch running, the listener gets the very object passed in, not a copy. Code that
    // keeps a pointer to the shared record depends on this.
    EXPECT_EQ(got, rec.get());
    EXPECT_EQ(BEventParam::ArmyDeadParam(), rec) << "never replaced";
}

TEST_F(EventSystemTest, AThrowingListenerIsLoggedAndTheOthersStillRun) {
    auto bad = Make("bad"), good = Make("good");
    // "bad" still appears in heard, since On records the call before it runs this hook.
    bad->onHeard = [](IParam*) { throw std::runtime_error("listener broke"); };
    bus.AddEventListener(BEventID::TimeOut, bad->cb(), bad);
    bus.AddEventListener(BEventID::TimeOut, good->cb(), good);
    bus.DispatchEvent(BEventID::TimeOut);
    EXPECT_EQ(heard, (std::vector<std::string>{"bad", "good"}));
    EXPECT_EQ(log->count(eng::LogLevel::Error, "listener broke"), 1);
    // The exception must not leave the bus marked as dispatching, as later calls would then be
    // treated as made during a dispatch.
    EXPECT_FALSE(bus.dispatching());
}

TEST_F(EventSystemTest, ACallbackThatDestroysALaterListenersUnitSkipsIt) {
    auto first = Make("first");
    auto victim = Make("victim");
    auto after = Make("after");
    // Drops the test's reference while the dispatch is running. The unit really goes away only if
    // the bus does not keep its owners alive, so this also pins down that ownership rule.
    first->onHeard = [&](IParam*) { victim.reset(); };
    bus.AddEventListener(BEventID::ArmyDead, first->cb(), first);
    bus.AddEventListener(BEventID::ArmyDead, victim->cb(), victim);
    bus.AddEventListener(BEventID::ArmyDead, after->cb(), after);
    Kill(1, 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"first:1", "after:1"}));
    // The dead owner's entry no longer counts: three were added, and first and after remain.
    EXPECT_EQ(bus.ListenerCount(BEventID::ArmyDead), 2u);
}

TEST_F(EventSystemTest, RemovingAnOwnerTakesEveryIdAtOnceEvenDuringADispatch) {
    auto first = Make("first"), gone = Make("gone");
    bus.RemoveEventListenerOfObj(nullptr);
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "移除事件的对象为空"), 1);
    // Unlike RemoveEventListener, which waits for the dispatch to end, removal by owner acts at
    // once: gone is next in line and is not called.
    first->onHeard = [&](IParam*) { bus.RemoveEventListenerOfObj(gone); };
    bus.AddEventListener(BEventID::FinishBattle, first->cb(), first);
    bus.AddEventListener(BEventID::FinishBattle, gone->cb(), gone);
    // A second id, not the one being dispatched, shows that removal by owner covers the owner's
    // other events too.
    bus.AddEventListener(BEventID::TimeOut, gone->cb(), gone);
    bus.DispatchEvent(BEventID::FinishBattle);
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
    EXPECT_EQ(bus.ListenerCount(BEventID::FinishBattle), 1u);
    EXPECT_EQ(bus.ListenerCount(BEventID::TimeOut), 0u);
}

TEST_F(EventSystemTest, TheBusEmptiesWhenTheBattleScenesObjectGoes) {
    auto a = Make("a");
    bus.AddEventListener(BEventID::EnterBattle, a->cb(), a);
    bus.AddEventListener(BEventID::TimeOut, a->cb(), a);
    auto host = eng::SceneObject::create("BattleField");
    HotGameObjectExt::AddHotComponent<BGame>(*host);
    Frames(1);
    // Listeners added before the component existed survive its first frame; it is the end of the
    // component that clears the bus.
    EXPECT_EQ(bus.ListenerCount(BEventID::EnterBattle), 1u);
    eng::destroy(*host);
    // The count is read after a frame, so that the destruction has been carried out.
    Frames(1);
    EXPECT_EQ(bus.ListenerCount(BEventID::EnterBattle), 0u);
    EXPECT_EQ(&BGame::EventSystem(), &bus) << "the same bus serves the next battle";
    bus.AddEventListener(BEventID::EnterBattle, a->cb(), a);
    EXPECT_EQ(bus.ListenerCount(BEventID::EnterBattle), 1u);
}

}  // namespace
