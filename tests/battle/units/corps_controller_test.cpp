// The corps controller on the battle test bed: desertion waves and their
// intervals, morale decay without the hero, the hero's and a soldier's death
// through the registry, the scheme change, summon set-up and the formation
// shape's reset.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/ai/CorpAI_Schemes.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BGame.h"
#include "battle/skills/ArmyStatus.h"
#include "battle/skills/SkillStandIns.h"
#include "battle/status/ArmyStatusHandlerBase.h"
#include "battle/units/CorpsController.h"
#include "battle/units/Phalanx.h"
#include "engine/log.h"
#include "tests/support/battle/recording_corps_controller.h"
#include "tests/support/battle/recording_status_handler.h"
#include "tests/support/battle/recording_skill_handler.h"
#include "tests/support/battle_testbed.h"

namespace {

using namespace BattleLogic;
using A = AttributeType;
using Sets = std::vector<std::pair<A, float>>;

// These tests build a blue corps for a case, give it a morale value directly and push its
// controller through slow-frame updates, with a distant red corps as opponent. A recording handler
// replaces the corps' status handler, so a test can compare both the final model values and the
// ordered list of attribute changes that led there. Time is counted in controller updates, 45 to
// the second, and the battle has to be fighting for them to act. Deaths enter through the registry
// or the controller's own methods, and scheme changes through the event bus. The later cases check
// what placing, summoning and resetting the formation shape leave behind.
class CorpsControllerTest : public testing_support::BattleTestbed {
protected:
    void SetUp() override {
        BattleTestbed::SetUp();
        // The controller ignores its updates unless the battle is fighting, so without this call
        // no wave or decay would ever come. NothingRunsWhileTheBattleIsNotFighting turns it off
        // again.
        Fighting();
        // An opponent far off, so no flight or death ends the battle.
        red = Corps(CardFaction::Army2, 0, 1, {0, 0, 190});
        // Red needs its own recorder because the hero's death test also reads the statuses of the
        // killer's corps.
        Record(red);
    }

    // Corps of one side need distinct cells (the cell is also the deck position, which makes the bid).
    MiniCorps Blue(int soldiers, int morale, int cell = 1) {
        // A test that builds several blue corps must pass a different cell for each, as the loop
        // over wave rows does with ++cell.
        MiniCorps c = Corps(CardFaction::Army1, soldiers, cell, {0, 0, -150}, 1001, cell);
        Record(c);
        // The starting morale is written straight into the model, past the status road, so it does
        // not show up in SetsOf. The recorded list therefore begins with the first change the
        // controller makes itself.
        c.model().SetDynamic(A::Morale, morale);
        return c;
    }
    // The recorder is filed under the corps' raw pointer. SetsOf looks it up with at(), which
    // throws for a corps that was never recorded.
    void Record(const MiniCorps& c) {
        recorders[c.corps.get()] = testing_support::RecordingStatusHandler<ArmyStatusHandlerForCorps>::Install(c.model());
    }
    // The Set statuses that reached the corps, as (attribute, value); all with the corps as caster.
    Sets SetsOf(const MiniCorps& c) {
        // The list is rebuilt from the whole recording and nothing is cleared, so a later call
        // returns the earlier statuses again, in the order they were applied. Statuses without an
        // attribute are left out, though their caster is checked too.
        Sets sets;
        for (const auto& s : recorders.at(c.corps.get())->applied) {
            EXPECT_EQ(s->casterData->bid, c.model().Bid) << "the corps is the caster";
            if (s->HasAttribute()) sets.emplace_back(s->attriType, std::stof(s->dynamicParam));
        }
        return sets;
    }
    // `n` slow-frame updates of one frame's time (1/45 s) each.
    static void Updates(const MiniCorps& c, int n) {
        // The controller is called directly, so the test decides the exact number of ticks and
        // does not depend on the locator's own cadence.
        for (int i = 0; i < n; ++i) c.corps->controller->OnUpdate();
    }
    // The answer follows the order of the test's own soldier list, which still holds runaways
    // after the model has dropped them from its list.
    static std::vector<bool> Fled(const std::vector<std::shared_ptr<PawnServiceLocator>>& pawns) {
        std::vector<bool> fled;
        for (const auto& p : pawns) fled.push_back(p->model()->IsRunAway);
        return fled;
    }

    MiniCorps red;
    std::map<const void*, std::shared_ptr<testing_support::RecordingStatusHandler<ArmyStatusHandlerForCorps>>> recorders;
};

// ------------------------------------------------------------------ desertion

TEST_F(CorpsControllerTest, TheWaveSizeAndTheNextIntervalFollowTheMoraleTable) {
    struct Band {
        int low, high, wave, interval;
    };
    // Each band spans three morale points, and from band to band the wave and the interval take
    // turns to change. Going from 27-29 to 24-26 the wave grows from 1 to 2 while the interval
    // stays 5; going on to 21-23 the wave stays 2 and the interval falls to 4.
    for (const Band& b : {Band{27, 29, 1, 5}, Band{24, 26, 2, 5}, Band{21, 23, 2, 4}, Band{18, 20, 3, 4},
                          Band{15, 17, 3, 3}, Band{12, 14, 4, 3}, Band{9, 11, 4, 2}, Band{6, 8, 5, 2},
                          Band{3, 5, 5, 1}, Band{0, 2, 6, 1}})
        for (int m = b.low; m <= b.high; ++m) {
            SCOPED_TRACE(m);
            EXPECT_EQ(CorpsController::RunAwayWaveSize(m), b.wave);
            EXPECT_EQ(CorpsController::RunAwayCircle(m), b.interval);
        }
}

TEST_F(CorpsControllerTest, TheFirstWaveComesAtOneSecondOfTickTimeAndTheNextAfterTheTablesInterval) {
    auto blue = Blue(4, 29);
    Frames(1);
    // 44 updates are 44/45 of a second, one short of the first wave. The next single update
    // completes the second and sends it.
    Updates(blue, 44);
    EXPECT_EQ(Fled(blue.pawns), (std::vector<bool>{false, false, false, false}));
    Updates(blue, 1);
    EXPECT_EQ(Fled(blue.pawns), (std::vector<bool>{true, false, false, false})) << "morale 29: one soldier";
    // The interval for the following wave is looked up when a wave leaves: morale 29 lies in the
    // 27-29 band, which gives 5 seconds.
    EXPECT_EQ(blue.corps->controller->runAwayCircle, 5);
    EXPECT_EQ(blue.model().pawns.size(), 3u) << "the runaway left the list at once";
    EXPECT_EQ(blue.model().AlivePawnCount, 3);
    EXPECT_EQ(blue.model().PawnCount(), 3);
    // Five seconds of tick time: 225 updates.
    Updates(blue, 224);
    // After 224 of the 225 updates the second soldier must still stand. This pins the wave to the
    // exact update and shows that the count restarted with the first wave.
    EXPECT_FALSE(blue.pawns[1]->model()->IsRunAway);
    Updates(blue, 1);
    EXPECT_TRUE(blue.pawns[1]->model()->IsRunAway);
    EXPECT_FALSE(blue.pawns[2]->model()->IsRunAway);
}

TEST_F(CorpsControllerTest, WavesTakeTheFirstSoldiersOfTheListCappedByTheLiving) {
    struct Row {
        int soldiers, morale;
        std::vector<bool> fled;
    };
    int cell = 0;
    // Morale 30 is just above the table, so nobody flees. Morale 20 sends three of the four
    // soldiers, and morale 0 asks for six but can only take the four or three that are there.
    for (const Row& row : {Row{4, 30, {false, false, false, false}}, Row{4, 20, {true, true, true, false}},
                           Row{4, 0, {true, true, true, true}}, Row{3, 0, {true, true, true}}}) {
        SCOPED_TRACE(std::to_string(row.soldiers) + " at " + std::to_string(row.morale));
        auto blue = Blue(row.soldiers, row.morale, ++cell);
        Frames(1);
        Updates(blue, 45);
        EXPECT_EQ(Fled(blue.pawns), row.fled);
    }
}

TEST_F(CorpsControllerTest, ASoldierAlreadyRunningAwayIsSkippedAndNotCounted) {
    auto blue = Blue(4, 26);
    // Only the flag is set; the soldier stays in the model's list. Morale 26 gives a wave of two,
    // and if the flagged soldier were counted, only one more would flee instead of soldiers 1 and
    // 2.
    blue.pawns[0]->model()->IsRunAway = true;
    Frames(1);
    Updates(blue, 45);
    EXPECT_EQ(Fled(blue.pawns), (std::vector<bool>{true, true, true, false})) << "a wave of 2 past the runaway";
    // The flagged soldier and the last one remain: leaving the list belongs to being sent off by a
    // wave, not to the flag.
    ASSERT_EQ(blue.model().pawns.size(), 2u);
    EXPECT_EQ(blue.model().pawns[0], blue.pawns[0]) << "it was never told to flee";
}

TEST_F(CorpsControllerTest, WithNoSoldierLeftInTheListDesertionStopsForGood) {
    auto blue = Blue(2, 10);
    // The soldiers are marked dead without going through the registry. Morale 10 would otherwise
    // send a wave of four, so the rate of 0 comes from the lack of living soldiers and not from
    // high morale.
    for (const auto& pawn : blue.pawns) pawn->model()->IsDead = true;
    Frames(1);
    Updates(blue, 45);
    EXPECT_EQ(blue.corps->controller->RunAwayRate(), 0);
}

TEST_F(CorpsControllerTest, NothingRunsWhileTheBattleIsNotFighting) {
    auto blue = Blue(4, 0);
    // With morale 0 and a dead hero, a fighting corps would lose its soldiers after one second.
    // The 100 updates below cover more than two seconds, so only the stopped battle can hold the
    // wave back.
    blue.hero->model()->IsDead = true;
    Fighting(false);
    Frames(1);
    Updates(blue, 100);
    EXPECT_EQ(Fled(blue.pawns), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(SetsOf(blue).empty());
}

// ------------------------------------------------------------------ morale

TEST_F(CorpsControllerTest, MoraleDecaysOnlyWithoutTheHeroAndStopsAtZero) {
    auto blue = Blue(2, 40);
    Frames(1);
    Updates(blue, 90);
    EXPECT_EQ(blue.model().Morale(), 40) << "the hero lives";
    // The 90 updates before this cost nothing, and they are not charged afterwards either: one
    // second without the hero takes 3 points, from 40 to 37.
    blue.hero->model()->IsDead = true;
    Updates(blue, 45);
    EXPECT_EQ(blue.model().Morale(), 37);

    // Morale 2 is less than one step of 3, so the result must be held at 0. Ten soldiers outlast
    // the first wave of six, which leaves the corps with men during the second second.
    auto low = Blue(10, 2, 2);
    low.hero->model()->IsDead = true;
    Updates(low, 45);
    EXPECT_EQ(low.model().Morale(), 0);
    Updates(low, 45);
    EXPECT_EQ(low.model().Morale(), 0);
    int moraleSets = 0;
    for (const auto& [attri, value] : SetsOf(low))
        if (attri == A::Morale) {
            ++moraleSets;
            EXPECT_EQ(value, 0);
        }
    // The second second finds morale already at 0 and must not send another status, even one that
    // repeats the same value.
    EXPECT_EQ(moraleSets, 1) << "no decay below zero";
}

TEST_F(CorpsControllerTest, TheHerosDeathCostsItsCorpsAndRaisesTheKillersCorps) {
    auto blue = Blue(2, 15);
    red.model().SetDynamic(A::Morale, 95);
    blue.hero->model()->Killer = red.hero;
    // One call reaches both corps: the dead hero leads to blue, and the Killer set above leads to
    // red. Blue's 15 would fall below zero and is held at 0, while red's 95 is held at 100.
    Registry().ProcessArmyDead(blue.hero);
    EXPECT_EQ(blue.model().Morale(), 0);
    EXPECT_EQ(blue.model().GetDynamic<int>(A::HeroIsDead), 1);
    EXPECT_EQ(red.model().Morale(), 100);
    // The corps' status handler answers HeroIsDead with its attack radius.
    EXPECT_EQ(SetsOf(blue), (Sets{{A::Morale, 0}, {A::HeroIsDead, 1}, {A::CorpsAttackAreaRadius, 0.9f}}));
    EXPECT_EQ(SetsOf(red), (Sets{{A::Morale, 100}}));

    // Without a killer only its own corps changes.
    auto other = Blue(0, 50, 2);
    red.model().SetDynamic(A::Morale, 60);
    other.corps->controller->ProcessHeroDead();
    // Here the loss is not cut off by the floor, so its full size shows: 50 falls by 20 to 30.
    EXPECT_EQ(other.model().Morale(), 30);
    EXPECT_EQ(red.model().Morale(), 60);
}

TEST_F(CorpsControllerTest, ASoldiersDeathLeavesTheListAndSetsTheCount) {
    auto blue = Blue(3, 100);
    Registry().ProcessArmyDead(blue.pawns[1]);
    // The order of those who stay is kept, which matters because waves take soldiers from the
    // front of the list.
    EXPECT_EQ(blue.model().pawns, (std::vector<HotLink<PawnServiceLocator>>{blue.pawns[0], blue.pawns[2]}));
    EXPECT_EQ(blue.model().AlivePawnCount, 2);
    EXPECT_EQ(SetsOf(blue), (Sets{{A::PawnCount, 2}}));
    // One of another corps changes nothing.
    blue.corps->controller->ProcessPawnDead(blue.pawns[1]);
    // The soldier reported here is the one already removed above. He is no longer in the list, so
    // the second report must not lower the count to 1.
    EXPECT_EQ(blue.model().AlivePawnCount, 2);
}

// ------------------------------------------------------------------ scheme change

class CorpsSchemeChangeTest : public CorpsControllerTest {
protected:
    // The change goes over the shared event bus, where any listening corps receives it; the bid in
    // the parameter tells a corps whether it is meant.
    static void Change(int bid, AISchemeType scheme) {
        auto param = BEventParam::ChangeCorpSchemeParam();
        param->corpBID = bid;
        param->scheme = scheme;
        BGame::EventSystem().DispatchEvent(BEventID::ChangeCorpScheme, param);
    }
};

TEST_F(CorpsSchemeChangeTest, OnlyItsOwnBidAndANewSchemeReplaceTheAIWhichWaitsStopped) {
    auto blue = Blue(1, 100);
    auto recorder = testing_support::RecordingCorpsController::Install(blue.corps);
    recorder->InitFormUnit();
    // This copy of the pointer keeps the old AI alive after its replacement, so its state can
    // still be read at the end.
    auto old = blue.corps->AI;
    ASSERT_TRUE(dynamic_cast<CorpAI_DeadBattle*>(old.get()));
    old->StartAI();
    old->OnUpdate(0);
    // Marching (or closing in): a state whose exit step would order the controller.
    const int marching = old->State();
    ASSERT_TRUE(old->isOnPushForward() || old->isOnMove()) << marching;
    // Taking the calls made so far empties the recording, so what is found later was caused by the
    // scheme change alone.
    recorder->Take();

    Change(red.model().Bid, AISchemeType::HoldFast);
    // The corps already follows DeadBattle. Accepting the same scheme again would throw away a
    // running AI and its state for nothing.
    Change(blue.model().Bid, AISchemeType::DeadBattle);
    EXPECT_EQ(blue.corps->AI, old);
    EXPECT_EQ(blue.model().Scheme, AISchemeType::DeadBattle);

    Change(blue.model().Bid, AISchemeType::HoldFast);
    auto* made = dynamic_cast<CorpAI_HoldFast*>(blue.corps->AI.get());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetClass().full_name, "BattleLogic.CorpAI_HoldFast");
    EXPECT_EQ(blue.model().Scheme, AISchemeType::HoldFast);
    // The controller holds its own pointer to the AI, which must move together with the locator's;
    // otherwise it would go on working with the dropped object.
    EXPECT_EQ(recorder->ai, blue.corps->AI);
    EXPECT_TRUE(made->isOnIdle());
    EXPECT_TRUE(made->IsSuspend());
    EXPECT_EQ(old->State(), marching) << "the old object was dropped without a step";
    EXPECT_EQ(recorder->Take(), std::vector<std::string>{}) << "no push ended";
    // Stopped, the locator's ticks leave it be.
    Frames(10);
    EXPECT_TRUE(made->isOnIdle());
}

TEST_F(CorpsSchemeChangeTest, ASchemeWithoutAClassLeavesModelAndAIAsTheyWere) {
    auto blue = Blue(1, 100);
    blue.corps->controller->InitFormUnit();
    auto old = blue.corps->AI;
    for (AISchemeType scheme : {AISchemeType::Mixed, AISchemeType::FixedHit, AISchemeType::Storm}) {
        // The log is emptied on each round, so the error found must name the class of this scheme
        // and not one from an earlier round.
        log->clear();
        Change(blue.model().Bid, scheme);
        EXPECT_EQ(blue.corps->AI, old);
        // The model must keep its old scheme too, or it would name one scheme while the AI still
        // plays another.
        EXPECT_EQ(blue.model().Scheme, AISchemeType::DeadBattle);
        EXPECT_TRUE(log->has(eng::LogLevel::Error, ArmyFactory::CorpAIClassName(scheme)));
    }
}

TEST_F(CorpsSchemeChangeTest, ACorpsListensFromItsPlacingOrTheBattlesEntryUntilItIsDestroyed) {
    auto blue = Blue(1, 100);
    auto old = blue.corps->AI;
    Change(blue.model().Bid, AISchemeType::Intercept);
    EXPECT_EQ(blue.corps->AI, old) << "not yet on the field";
    BGame::EventSystem().DispatchEvent(BEventID::EnterBattle, std::make_shared<EnterBattleEvtParam>());
    EXPECT_TRUE(blue.corps->controller->ListensForSchemes());
    Change(blue.model().Bid, AISchemeType::Intercept);
    EXPECT_TRUE(dynamic_cast<CorpAI_Intercept*>(blue.corps->AI.get()));

    blue.corps->controller->DoDestroy();
    EXPECT_FALSE(blue.corps->controller->ListensForSchemes());
    old = blue.corps->AI;
    // Entice differs from the Intercept now in force, so a corps that still listened would not
    // skip it as unchanged.
    Change(blue.model().Bid, AISchemeType::Entice);
    EXPECT_EQ(blue.corps->AI, old);
    // The object is checked after a further frame, whereas the listening had already ended when
    // DoDestroy returned.
    Frames(1);
    EXPECT_FALSE(blue.corps->gameObject) << "the corps object is destroyed";
}

// ------------------------------------------------------------------ set-up

TEST_F(CorpsControllerTest, ASummonedCorpsStartsItsAIExpandsItsSightAndFollowsItsHero) {
    auto blue = Blue(1, 100);
    // Set to false first, so that the true found below must come from InitSummonUnit.
    blue.model().IsMoveByHero = false;
    auto handler = std::make_shared<testing_support::RecordingSkillHandler>();
    blue.corps->controller->skHandler = handler;
    blue.corps->controller->InitSummonUnit();
    EXPECT_TRUE(blue.corps->controller->ListensForSchemes());
    // A summoned corps joins a battle already under way and gets a running AI at once, unlike a
    // placed corps, whose AI stays suspended after InitFormUnit.
    EXPECT_FALSE(blue.corps->AI->IsSuspend());
    EXPECT_TRUE(blue.model().enabled);
    EXPECT_TRUE(blue.model().IsMoveByHero);
    EXPECT_EQ(blue.model().SightRange(), CorpsModel::kWholeFieldSight);
    // The order counts: the sight status goes out before the move speed, which is set to its
    // origin value.
    EXPECT_EQ(SetsOf(blue), (Sets{{A::SightRange, CorpsModel::kWholeFieldSight},
                                  {A::MoveSpeed, blue.model().GetOrigin(A::MoveSpeed)}}));
    EXPECT_EQ(handler->summonCount, 1);
}

TEST_F(CorpsControllerTest, APlacedCorpsIsEnabledAndFollowsItsHero) {
    auto blue = Blue(1, 100);
    blue.model().enabled = false;
    blue.corps->controller->InitFormUnit();
    EXPECT_TRUE(blue.model().enabled);
    EXPECT_TRUE(blue.model().IsMoveByHero);
    EXPECT_TRUE(blue.corps->AI->IsSuspend()) << "its AI starts with the others";
}

TEST_F(CorpsControllerTest, TheFormationShapeGoesBackUnderTheCorpsAtZero) {
    // The template is registered before the corps is built, because the model should already have
    // its shape when Blue returns.
    Prefab(Phalanx::kTemplate, "Phalanx");
    auto blue = Blue(2, 100);
    ASSERT_TRUE(blue.model().Phalanx && blue.model().Phalanx->gameObject);
    eng::Transform& shape = blue.model().Phalanx->gameObject->transform();
    auto elsewhere = eng::SceneObject::create("charge");
    shape.set_parent(&elsewhere->transform(), false);
    // Parent, offset and rotation are all changed, so hanging the shape back without clearing its
    // local values would still leave it 3 and 9 units off and turned by 90 degrees.
    shape.set_local_position({3, 0, 9});
    shape.set_local_rotation(eng::quat_from_euler({0, 90, 0}));
    blue.corps->controller->ResetPhalanx();
    EXPECT_EQ(shape.parent(), &blue.corps->gameObject->transform());
    EXPECT_EQ(shape.local_position(), (eng::Vec3{0, 0, 0}));
    EXPECT_EQ(shape.local_rotation(), eng::Quat{});
}

}  // namespace
