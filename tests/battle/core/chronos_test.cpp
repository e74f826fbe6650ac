// The battle clock: global and fight time on the handler list, time scale and
// pauses by tag.
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BChronosComp.h"
#include "battle/core/EventDef.h"
#include "battle/units/ArmyManager.h"
#include "tests/support/battle_clock_fixture.h"

namespace {

using namespace BattleLogic;

// Puts one BChronosComp on an actor and lets the fixture's frames drive it. The clock values and
// the time scale are static, so they survive the actor; Dispose resets them, and each test must
// end with the actor disposed.
class ChronosTest : public testing_support::BattleClockFixture {
protected:
    void SetUp() override {
        BattleClockFixture::SetUp();
        battle = std::make_shared<Actor>();
        clock = battle->CreateHandler<BChronosComp>();
        battle->Instantiate();
    }
    void TearDown() override {
        // A test may have disposed the battle itself; it is not disposed twice.
        if (battle->inited()) battle->Dispose();
        BattleClockFixture::TearDown();
    }
    static float Scale() { return eng::Time::time_scale(); }

    std::shared_ptr<Actor> battle;
    std::shared_ptr<BChronosComp> clock;
};

TEST_F(ChronosTest, FightTimeRunsOnlyAfterTheStartAndNotDuringASkillPause) {
    // The handler runs on every second frame, so one tick is worth two frames of 1/45 s. 45 frames
    // make 22 ticks, or 0.978 s, with one frame left over that counts towards the next tick.
    const float tick = 1.0f / 45 + 1.0f / 45;
    Frames(45);  // 22 ticks before the fight
    EXPECT_FLOAT_EQ(BChronosComp::clocks()._gTime, 22 * tick);
    EXPECT_EQ(BChronosComp::clocks()._timeSinceStart, 0);
    EXPECT_EQ(BChronosComp::TimeMS(), 0);
    EXPECT_EQ(BChronosComp::GTimeSec(), 0) << "0.977 s rounds down";

    battle->GetEvent<EVENT_DEF::ON_BATTLE_START>().Call();
    EXPECT_TRUE(clock->isBattleStart());
    Frames(46);  // frame 46 ... 91: 23 ticks
    EXPECT_FLOAT_EQ(BChronosComp::clocks()._timeSinceStart, 23 * tick);
    // 23 ticks are 46/45 s, about 1.022 s, which the whole-second reading cuts to 1.
    EXPECT_EQ(BChronosComp::TimeSec(), 1);
    EXPECT_EQ(BChronosComp::TimeMS(), static_cast<int>(std::floor(BChronosComp::clocks()._timeSinceStart * 1000)));
    EXPECT_EQ(BChronosComp::GTimeMS(), static_cast<int>(std::floor(BChronosComp::clocks()._gTime * 1000)));

    // This flag holds the fight clock only. The ten frames still add five ticks to the global
    // clock.
    ArmyManager::Inst().pauseTime = true;
    float fight = BChronosComp::clocks()._timeSinceStart;
    float global = BChronosComp::clocks()._gTime;
    Frames(10);
    EXPECT_EQ(BChronosComp::clocks()._timeSinceStart, fight);
    EXPECT_FLOAT_EQ(BChronosComp::clocks()._gTime, global + 5 * tick);
}

TEST_F(ChronosTest, DisposalPutsScaleAndClocksBackAndStopsListening) {
    battle->GetEvent<EVENT_DEF::ON_BATTLE_START>().Call();
    // Disposing with a tag still held is the hard case: the scale is 0 at that moment and must
    // return to 1.
    clock->PauseByTag("Dialog", true);
    Frames(4);
    battle->Dispose();
    EXPECT_EQ(Scale(), 1);
    EXPECT_EQ(BChronosComp::clocks()._gTime, 0);
    EXPECT_TRUE(clock->lstPause().empty());
    EXPECT_EQ(battle->GetEvent<EVENT_DEF::ON_BATTLE_START>().Count(), 0);
}

// One row: the requests in order, then what must hold.
struct PauseRow {
    const char* name;
    float scaleBefore;
    std::vector<std::pair<std::string, bool>> requests;
    // The engine's scale after the last request; 0 as long as some tag is held.
    float scaleAfter;
    std::vector<std::string> held;
    std::vector<std::string> errors;
};

TEST_F(ChronosTest, PauseByTagTable) {
    // The first pause remembers the running scale and the last release restores it. A scale of 0
    // is not remembered, so the "Summon" row ends at 1 and the game does not stay frozen.
    const std::vector<PauseRow> rows = {
        {"pause twice: one error, held once",
         1,
         {{"Dialog", true}, {"Dialog", true}},
         0,
         {"Dialog"},
         {"ERROR, _lstPause.Contains(pauseTag), pauseTag:Dialog"}},
        {"one release after a double pause restores the scale",
         1,
         {{"Dialog", true}, {"Dialog", true}, {"Dialog", false}},
         1,
         {},
         {"ERROR, _lstPause.Contains(pauseTag), pauseTag:Dialog"}},
        {"double speed comes back", 2, {{"PlayCG", true}, {"PlayCG", false}}, 2, {}, {}},
        {"a pause at scale 0 keeps the remembered scale", 0, {{"Summon", true}, {"Summon", false}}, 1, {}, {}},
        {"releasing one of two tags keeps 0",
         1,
         {{"Dialog", true}, {"BossWarning", true}, {"Dialog", false}},
         0,
         {"BossWarning"},
         {}},
        {"releasing a tag not held",
         1,
         {{"StarBattle", false}},
         1,
         {},
         {"ERROR, !_lstPause.Contains(pauseTag), pauseTag:StarBattle"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new clock for each row, so no held tag or remembered scale carries over. The starting
        // scale is set afterwards, because disposal puts it back to 1.
        battle->Dispose();
        battle = std::make_shared<Actor>();
        clock = battle->CreateHandler<BChronosComp>();
        battle->Instantiate();
        eng::Time::set_time_scale(row.scaleBefore);
        log->clear();
        for (const auto& [tag, pause] : row.requests) clock->PauseByTag(tag, pause);
        EXPECT_EQ(Scale(), row.scaleAfter);
        EXPECT_EQ(clock->lstPause(), row.held);
        EXPECT_EQ(clock->IsPause(), !row.held.empty());
        EXPECT_EQ(log->texts(eng::LogLevel::Error), row.errors);
    }
}

// While a tag is held, SetTimeScale changes the remembered scale and not the running one: 2
// becomes 0 at the pause, the request for 1 is stored, and the release gives 1 and not the earlier
// 2.
TEST_F(ChronosTest, ASpeedChangeDuringAPauseIsKeptForTheReleaseAndLiftsNothing) {
    clock->SetTimeScale(2);
    EXPECT_EQ(Scale(), 2);
    clock->PauseByTag("Dialog", true);
    // The speed button, or the end-of-battle "back to 1", while the dialogue runs.
    clock->SetTimeScale(1);
    EXPECT_EQ(Scale(), 0) << "the dialogue stays paused";
    Frames(4);
    EXPECT_EQ(BChronosComp::clocks()._gTime, 0);
    clock->PauseByTag("Dialog", false);
    EXPECT_EQ(Scale(), 1) << "the release applies the speed asked for meanwhile";
}

TEST_F(ChronosTest, APausedBattleRunsNoHandlerTicks) {
    battle->GetEvent<EVENT_DEF::ON_BATTLE_START>().Call();
    clock->PauseByTag("PlayCG", true);
    Frames(20);
    EXPECT_EQ(BChronosComp::clocks()._gTime, 0);
    EXPECT_EQ(BChronosComp::clocks()._timeSinceStart, 0);
    clock->PauseByTag("PlayCG", false);
    // Two frames are one tick, so the fight clock shows 2/45 s and nothing from the 20 frames
    // spent in the pause.
    Frames(2);
    EXPECT_FLOAT_EQ(BChronosComp::clocks()._timeSinceStart, 1.0f / 45 + 1.0f / 45);
}

}  // namespace
