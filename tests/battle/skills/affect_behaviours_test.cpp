// The taunt (target request, strict reach, the target corps, the taunter's
// death) and Death Battle (stack recounts in whole tenths, fixed per-stack
// amounts, only its own unit's damage and heals).
#include <memory>
#include <string>
#include <vector>

#include "battle/ai/UnitAISupport.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BGame.h"
#include "battle/skills/AffectBehaviours.h"
#include "battle/skills/AffectMoves.h"
#include "battle/skills/ArmyStatusManager.h"
#include "battle/status/NetCasterData.h"
#include "tests/support/battle/recording_status_handler.h"
#include "tests/support/battle_testbed.h"
#include "tests/support/recording_ai.h"

namespace {

using namespace BattleLogic;

// Runs taunts and the Death Battle buff on small corps in a test battle. The taunt tests start the
// behaviour directly or hand its status to the unit's controller, then step it with updates and
// read the unit's target, freeze flag and AI counters. The Death Battle tests change health,
// dispatch the matching event and collect the statuses the buff asks for in return. The affect
// kinds are registered in SetUp, ahead of both.
class AffectBehavioursTest : public testing_support::BattleTestbed {
protected:
    void SetUp() override {
        BattleTestbed::SetUp();
        RegisterAffectKinds();
    }
    // The taunter is named by its Bid alone, carried as the status's caster; the behaviour finds
    // the unit from that.
    static std::shared_ptr<ArmyStatus> Taunt(int casterBid) {
        auto s = std::make_shared<ArmyStatus>();
        s->casterData = std::make_shared<NetCasterData>(casterBid);
        s->behaviourType = AffectBehaviourType::Ridiculed;
        s->duration = 5;
        return s;
    }
};

TEST_F(AffectBehavioursTest, TheTauntTargetsTheTaunterAndWalksUntilStrictlyInReach) {
    Fighting();
    MiniCorps mine = Corps(CardFaction::Army1, 0, 1, {0, 0, 0});
    MiniCorps theirs = Corps(CardFaction::Army2, 0, 1, {0, 0, 100});
    mine.model().SetCorpTarget(theirs.corps, false);
    ArmyServiceLocator& u = *mine.hero;
    auto taunter = theirs.hero;
    // The reach runs from body edge to body edge: the attack range plus both radii.
    const float reach = u.model()->AttackRange + u.model()->BodyRadius() + taunter->model()->BodyRadius();
    // Standing at exactly the reach tests the strict comparison: equal still counts as out of
    // reach.
    taunter->movement()->position = {0, 0, reach};
    auto taunt = std::make_shared<AB_Ridiculed>();
    taunt->Start(u, Taunt(taunter->model()->Bid));
    EXPECT_EQ(u.model()->AttackTarget, taunter) << "command 10 ran here too";
    EXPECT_TRUE(u.model()->IsRidiculed);
    EXPECT_FALSE(taunt->IsFinished);
    // Set to the opposite of the expected result, so the check shows that the update itself
    // cleared it.
    u.movement()->isFreeze = true;
    taunt->OnUpdate(0.1f);
    EXPECT_FALSE(u.movement()->isFreeze) << "at exactly the reach it walks";
    EXPECT_EQ(u.movement()->moveTarget.get(), taunter->transform.get());
    EXPECT_EQ(u.model()->MoveTarget, taunter->position());
    // One percent closer falls inside the reach and the unit is frozen in place again.
    taunter->movement()->position = {0, 0, reach * 0.99f};
    taunt->OnUpdate(0.1f);
    EXPECT_TRUE(u.movement()->isFreeze) << "inside the reach it stands and attacks";
    taunt->End();
    EXPECT_FALSE(u.model()->IsRidiculed);
}

TEST_F(AffectBehavioursTest, ATaunterOutsideTheTargetCorpsIsWalkedToNotAttacked) {
    Fighting();
    MiniCorps mine = Corps(CardFaction::Army1, 0, 1, {0, 0, 0});
    MiniCorps targeted = Corps(CardFaction::Army2, 0, 1, {50, 0, 100});
    // This taunter stands at distance 1 but belongs to a corps other than the one being targeted,
    // so distance alone cannot be the reason the unit walks.
    MiniCorps theirs = Corps(CardFaction::Army2, 0, 2, {0, 0, 1}, 1001, 2);
    mine.model().SetCorpTarget(targeted.corps, false);
    ArmyServiceLocator& u = *mine.hero;
    theirs.hero->movement()->position = {0, 0, 1};
    AB_Ridiculed taunt;
    taunt.Start(u, Taunt(theirs.hero->model()->Bid));
    // Frozen beforehand, so a false value after the update comes from the update.
    u.movement()->isFreeze = true;
    taunt.OnUpdate(0.1f);
    EXPECT_FALSE(u.movement()->isFreeze);
    EXPECT_EQ(u.movement()->moveTarget.get(), theirs.hero->transform.get());
}

TEST_F(AffectBehavioursTest, WhenTheTaunterDiesTheTauntFinishesAndTheAIWaitsForTheStatusEnd) {
    Fighting();
    MiniCorps mine = Corps(CardFaction::Army1, 0, 1, {0, 0, 0});
    MiniCorps theirs = Corps(CardFaction::Army2, 0, 1, {0, 0, 100});
    mine.model().SetCorpTarget(theirs.corps, false);
    ArmyServiceLocator& u = *mine.hero;
    // The recording AI counts suspends and resumes, which shows who holds the unit and for how
    // long.
    auto ai = std::make_shared<testing_support::RecordingAI>();
    u.set_AI(ai);
    auto status = Taunt(theirs.hero->model()->Bid);
    // Goes through the controller instead of the behaviour, because the controller is what
    // suspends the AI and gives it back.
    u.controller()->OnSyncStartAffectBehaviour(status);
    EXPECT_EQ(u.model()->AttackTarget, theirs.hero);
    EXPECT_EQ(ai->suspendCount, 1);
    u.controller()->UpdateAffectBehaviour(0.1f);
    theirs.hero->model()->IsDead = true;
    // The first update after the death lets the taunt finish. The second runs with it already
    // finished and must not resume the AI either.
    u.controller()->UpdateAffectBehaviour(0.1f);
    u.controller()->UpdateAffectBehaviour(0.1f);
    EXPECT_EQ(ai->resumeCount, 0) << "finished, still held until its status ends";
    EXPECT_TRUE(u.model()->IsRidiculed);
    // The end of the status releases the unit: the AI resumes once and the ridiculed flag is
    // cleared.
    u.controller()->OnSyncEndAffectBehaviour(status);
    EXPECT_EQ(ai->resumeCount, 1);
    EXPECT_FALSE(u.model()->IsRidiculed);
}

// ------------------------------------------------------------ Death Battle

TEST(DeathBattleStacks, WholeTenthsOfTheHealthLost) {
    struct Case {
        int hp, maxHp, stacks;
    };
    // Partial tenths are cut off, exact ones count in full: 61 of 100 has lost 39 and gives 3,
    // while 60 gives 4. With 1 of 3 the loss is two thirds, or 6.67 tenths, and gives 6. Health
    // above the maximum is not held at zero: 110 of 100 gives -1.
    for (const Case& c : {Case{100, 100, 0}, Case{85, 100, 1}, Case{80, 100, 2}, Case{79, 100, 2}, Case{61, 100, 3},
                          Case{60, 100, 4}, Case{50, 100, 5}, Case{40, 100, 6}, Case{30, 100, 7}, Case{90, 100, 1},
                          Case{0, 100, 10}, Case{1, 3, 6}, Case{110, 100, -1}}) {
        EXPECT_EQ(Buff_DeathBattle::StackCountOf(c.hp, c.maxHp), c.stacks) << c.hp << "/" << c.maxHp;
    }
}

class DeathBattleTest : public AffectBehavioursTest {
protected:
    // The attributes are chosen for easy sums: with the "20|10" of Buff, a stack is 20 percent of
    // 100 strength, or 20, and 10 percent of 50 agility, or 5. The handler goes in last, after the
    // units and their attributes are ready.
    void SetUp() override {
        AffectBehavioursTest::SetUp();
        Fighting();
        mine = Corps(CardFaction::Army1, 0, 1, {0, 0, 0});
        other = Corps(CardFaction::Army2, 0, 1, {0, 0, 100});
        m().InitAttribute(AttributeType::MaxHp, 100);
        m().InitAttribute(AttributeType::Hp, 100);
        m().InitAttribute(AttributeType::Strength, 100);
        m().InitAttribute(AttributeType::Agile, 50);
        handler = testing_support::RecordingArmyHandler::Install(m());
    }
    // The stack statuses applied since the last look, in pairs.
    std::vector<std::vector<std::shared_ptr<ArmyStatus>>> Requested() {
        std::vector<std::vector<std::shared_ptr<ArmyStatus>>> out;
        // One stack change asks for two statuses, strength then agility, so the recorded list is
        // cut into twos.
        for (size_t i = 0; i + 1 < handler->applied.size(); i += 2)
            out.push_back({handler->applied[i], handler->applied[i + 1]});
        // A leftover status stays as a group of one, so an incomplete pair fails the size checks
        // instead of vanishing.
        if (handler->applied.size() % 2) out.push_back({handler->applied.back()});
        // Emptying the record is what makes the next call return new requests alone.
        handler->applied.clear();
        return out;
    }
    ArmyBaseModel& m() { return *mine.hero->model(); }
    // The health is written before the event goes out, because the buff recounts from the current
    // value when it hears the event. The flag picks the event, so a rise in health can be
    // announced as a heal.
    void Hp(int hp, bool heal = false) {
        m().InitAttribute(AttributeType::Hp, hp);
        if (heal) {
            auto p = std::make_shared<ArmyRecoveredEvtParam>();
            p->victimBID = m().Bid;
            BGame::EventSystem().DispatchEvent(BEventID::ArmyRecovered, p);
        } else {
            auto p = std::make_shared<AfterArmyDmgEvtParam>();
            p->victimBID = m().Bid;
            BGame::EventSystem().DispatchEvent(BEventID::AfterArmyDmg, p);
        }
    }
    // The caster is the other side's hero, and the stack statuses are expected to carry that same
    // Bid on.
    std::shared_ptr<ArmyStatus> Buff() {
        auto s = std::make_shared<ArmyStatus>();
        s->casterData = std::make_shared<NetCasterData>(other.hero->model()->Bid);
        s->buffType = AffectBuffType::DeathBattle;
        s->staticParam = "20|10";
        return s;
    }
    MiniCorps mine, other;
    std::shared_ptr<testing_support::RecordingArmyHandler> handler;
};

TEST_F(DeathBattleTest, RecountsAddAndTakeBackWholeStacks) {
    auto buff = std::make_shared<Buff_DeathBattle>();
    buff->Start(*mine.hero, Buff());
    EXPECT_TRUE(Requested().empty()) << "no count at start";
    struct Step {
        int hp;
        bool heal;
        AttributeChangeType change;
        float strength, agile;
    };
    // If the amounts were worked out again at a recount, a stack would now be worth 60 strength
    // instead of 20.
    m().InitAttribute(AttributeType::Strength, 300);  // the per-stack amounts were fixed at start
    // The requests carry the difference in stacks. Health 85 is stack 1, so 20 and 5 are added; 61
    // is stack 3, two more, so 40 and 10; the heal to 79 is stack 2, so one is taken back as Sub
    // with a positive 20 and 5.
    for (const Step& s : {Step{85, false, AttributeChangeType::Add, 20, 5}, Step{61, false, AttributeChangeType::Add, 40, 10},
                          Step{79, true, AttributeChangeType::Sub, 20, 5}}) {
        SCOPED_TRACE(s.hp);
        Hp(s.hp, s.heal);
        auto requested = Requested();
        ASSERT_EQ(requested.size(), 1u);
        ASSERT_EQ(requested[0].size(), 2u);
        const ArmyStatus& str = *requested[0][0];
        const ArmyStatus& agi = *requested[0][1];
        EXPECT_EQ(str.attriType, AttributeType::Strength);
        EXPECT_EQ(agi.attriType, AttributeType::Agile);
        EXPECT_EQ(str.attriChangeType, s.change);
        EXPECT_EQ(agi.attriChangeType, s.change);
        EXPECT_FLOAT_EQ(std::stof(str.staticParam), s.strength);
        EXPECT_FLOAT_EQ(std::stof(agi.staticParam), s.agile);
        EXPECT_EQ(str.casterData->bid, other.hero->model()->Bid);
    }
    Hp(79);
    EXPECT_TRUE(Requested().empty()) << "the same count changes nothing";
    buff->End();
    // Health 10 would mean 9 stacks, far from the 2 held, so silence here shows that the ended
    // buff no longer listens.
    Hp(10);
    EXPECT_TRUE(Requested().empty()) << "ended: no more recounts";
}

TEST_F(DeathBattleTest, StartingHurtCountsAtTheNextChangeAndOthersNeverCount) {
    m().InitAttribute(AttributeType::Hp, 50);
    auto buff = std::make_shared<Buff_DeathBattle>();
    // The unit is already at half health, yet the start itself makes no request; the five missing
    // stacks wait for its next event.
    buff->Start(*mine.hero, Buff());
    auto p = std::make_shared<AfterArmyDmgEvtParam>();
    p->victimBID = other.hero->model()->Bid;
    BGame::EventSystem().DispatchEvent(BEventID::AfterArmyDmg, p);
    EXPECT_TRUE(Requested().empty()) << "another unit's damage";
    // The health does not change here. The event alone triggers the count, which goes from 0 to 5
    // in a single pair.
    Hp(50);
    auto requested = Requested();
    ASSERT_EQ(requested.size(), 1u);
    EXPECT_FLOAT_EQ(std::stof(requested[0][0]->staticParam), 100);  // 5 stacks of 20
    // A share of a zero maximum cannot be worked out, so the buff skips the count even though
    // health has dropped.
    m().InitAttribute(AttributeType::MaxHp, 0);
    Hp(10);
    EXPECT_TRUE(Requested().empty()) << "no maximum: no recount";
    buff->End();
}

}  // namespace
