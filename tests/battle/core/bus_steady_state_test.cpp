// The battle bus in a steady fight allocates nothing: a dispatch that is not
// nested in another hands the raiser's shared record to every listener, so
// after the first round no dispatch touches the heap.
#include <memory>
#include <vector>

#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BGame.h"
#include "framework/EventDispatcher.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/battle_clock_fixture.h"

namespace {

using namespace BattleLogic;

struct Listener {
    int heard = 0;
    int lastVictim = 0;
    void On(IParam* p) {
        ++heard;
        if (auto* dead = dynamic_cast<ArmyDeadEvtParam*>(p)) lastVictim = dead->victimBID;
    }
    BEventSystem::Callback cb() { return ENG_METHOD(this, Listener::On); }
};

class BusSteadyStateTest : public testing_support::BattleClockFixture {};

TEST_F(BusSteadyStateTest, NonNestedDispatchesOfTheSharedRecordsAllocateNothing) {
    BEventSystem& bus = BGame::EventSystem();
    std::vector<std::shared_ptr<Listener>> listeners;
    for (int i = 0; i < 30; ++i) {
        listeners.push_back(std::make_shared<Listener>());
        for (int id : {BEventID::ArmyDead, BEventID::ChangeCorpFormation, BEventID::StartBattle})
            bus.AddEventListener(id, listeners.back()->cb(), listeners.back());
    }
    auto round = [&](int victim) {
        auto dead = BEventParam::ArmyDeadParam();
        dead->victimBID = victim;
        dead->casterBID = 1;
        bus.DispatchEvent(BEventID::ArmyDead, dead);
        bus.DispatchEvent(BEventID::StartBattle);
    };
    round(0);  // the first round may grow the bus's own lists
    const auto cell = std::make_shared<IntParam>(7);
    bus.DispatchEvent(BEventID::ChangeCorpFormation, cell);
    size_t allocations = 0;
    {
        testing_support::AllocationCounter counter;
        for (int i = 1; i <= 900; ++i) {
            round(i);
            bus.DispatchEvent(BEventID::ChangeCorpFormation, cell);
        }
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    for (const auto& l : listeners) {
        EXPECT_EQ(l->heard, 3 * 901);
        EXPECT_EQ(l->lastVictim, 900);
    }
}

}  // namespace
