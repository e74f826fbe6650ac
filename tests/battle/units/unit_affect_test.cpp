// Status-driven tracks and acts: forced moves (start, local end, the status
// manager's end, a death held back), behaviours (the local end removes the
// behaviour's own status), buffs by global id, and the scripted acts.
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "engine/audio.h"
#include "battle/skills/AffectHelpers.h"
#include "tests/battle/units/unit_controller_fixture.h"
#include "tests/support/battle/recording_corps_controller.h"

namespace {

using namespace unit_testing;
using AA = AnimAction;

// Drives a unit with statuses and scripted acts, then reads the effects from recorders on its AI,
// animator, view, skills and status handler. Most forced moves, behaviours and buffs enter through
// RequestAddStatus, which makes the unit's controller start them; some tests call the controller's
// sync methods directly to reach duplicate, late or unknown calls. An effect can end locally
// during the unit's update, or through RequestRemoveStatus. The tests check that each path cleans
// up without a second end being handled. Counters are read as differences from a value saved
// beforehand where setup may already have moved them.
class UnitAffectTest : public UnitControllerFixture {
protected:
    // Statuses kept until removed (until the corps attacks), so a removal ends them.
    static std::shared_ptr<ArmyStatus> Lasting() {
        auto s = std::make_shared<ArmyStatus>();
        // Caster 1 merely fills the field. Behaviour replaces it, since a taunt needs a real unit
        // as its source.
        s->casterData = std::make_shared<NetCasterData>(1);
        s->duration = static_cast<float>(SkDurationType::UntilCorpsEnterAttack);
        return s;
    }
    static std::shared_ptr<ArmyStatus> Move(AffectMoveType t = AffectMoveType::Knocked) {
        auto s = Lasting();
        s->moveType = t;
        return s;
    }
    static std::shared_ptr<ArmyStatus> Behaviour(int taunterBid) {
        auto s = Lasting();
        // The caster's id is how the taunt finds the unit to attack and follow, so it has to
        // belong to a unit made before the status is added.
        s->casterData = std::make_shared<NetCasterData>(taunterBid);
        s->behaviourType = AffectBehaviourType::Ridiculed;
        return s;
    }
    static std::shared_ptr<ArmyStatus> Buff() {
        auto s = Lasting();
        s->buffType = AffectBuffType::DeathBattle;
        return s;
    }
    static bool Kept(const Unit& u, const std::shared_ptr<ArmyStatus>& s) {
        // Requires the same status object as well as the same id. An id that is no longer kept
        // gives no item and so false.
        auto item = u.status().GetStatusItemById(s->globalId);
        return item && item->status == s;
    }
    // The removals that reached the unit's handler, with their parameters.
    static std::vector<std::pair<int, std::string>> Removals(const Unit& u) {
        std::vector<std::pair<int, std::string>> out;
        // restored and restoreParams are parallel lists: entry i of one belongs to entry i of the
        // other.
        for (size_t i = 0; i < u.statuses->restored.size(); ++i)
            out.emplace_back(u.statuses->restored[i]->globalId, u.statuses->restoreParams[i]);
        return out;
    }
    static std::pair<AA, int> Last(const ArmyAnimator& a) {
        const auto& plays = testing_support::Rec(a).plays;
        // With nothing played yet the result is {None, 0}, which avoids calling back() on an empty
        // list.
        return plays.empty() ? std::pair{AA::None, 0} : plays.back();
    }
    Unit Fighter(int bid = 10000101, CardFaction faction = CardFaction::Army1, eng::Vec3 at = {}) {
        Unit u = Make(bid, faction, CardType::Hero, at);
        u.army->LoadArmyFinish();
        u.ctrl->InitFormUnit();  // on the field: its per-frame update runs
        return u;
    }
};

TEST_F(UnitAffectTest, AForcedMoveStartFreezesAndItsLocalEndRunsInOrder) {
    Fighting();
    Unit u = Fighter();
    // Sent straight to the controller, because the point is what it does with a kind that has
    // nothing to start: neither the AI nor the movement may be stopped.
    u.ctrl->OnSyncEffectMove(Move(AffectMoveType::None));
    EXPECT_FALSE(u.ctrl->IsInEffectMove()) << "no move for kind None";
    EXPECT_EQ(u.ai->suspendCount, 0);
    EXPECT_FALSE(u.movement->isFreeze);
    // The class is looked up by the name built from the kind. The lookup fails with one logged
    // error, and the unit must not stay frozen by a move that never began.
    u.ctrl->OnSyncEffectMove(Move(AffectMoveType::Pull));
    EXPECT_EQ(log->count(eng::LogLevel::Error, "Error:反射获取AffectMove失败！脚本名：BattleLogic.AM_Pull"), 1);
    EXPECT_FALSE(u.ctrl->IsInEffectMove()) << "a kind without a class starts nothing";
    EXPECT_FALSE(u.movement->isFreeze);

    // A flash ends itself at its first update.
    auto flash = Move(AffectMoveType::Flash);
    u.status().RequestAddStatus(flash);
    EXPECT_TRUE(u.ctrl->IsInEffectMove());
    EXPECT_TRUE(u.movement->isFreeze);
    // Saved after the move has started, so only the resumes caused by its end are counted.
    const int resumes = u.ai->resumeCount;
    Frames(2);
    EXPECT_FALSE(u.ctrl->IsInEffectMove());
    EXPECT_EQ(u.ai->resumeCount, resumes + 2) << "the AI on, and again on the main player";
    EXPECT_FALSE(u.movement->isFreeze);
    // A local end asks for the removal with an empty parameter, unlike a purge, which brings its
    // own text.
    EXPECT_EQ(Removals(u), (std::vector<std::pair<int, std::string>>{{flash->globalId, ""}}));
    EXPECT_FALSE(Kept(u, flash));
    EXPECT_EQ(u.skills->affectMoveEnds, std::vector<int>{306});
    // Further frames would show a second end if the finished move were still being updated or its
    // removal were handled as a new end.
    Frames(2);
    EXPECT_EQ(u.skills->affectMoveEnds.size(), 1u) << "ended once";
}

TEST_F(UnitAffectTest, TheSecondAIResumeWaitsForIssueOrRepelAndOtherClientsReportNoRemoval) {
    Fighting();
    {
        SCOPED_TRACE("repel");
        Unit u = Fighter();
        u.status().RequestAddStatus(Move(AffectMoveType::Flash));
        // Set after the flash has started and before it is updated, so the move ends while the
        // unit is in Repel.
        u.ctrl->ForceSetAction(AA::Repel, 1);
        const int resumes = u.ai->resumeCount;
        // One direct update instead of whole frames, so the counts below come from this step
        // alone.
        u.ctrl->UpdateAffectMove(dt());
        // Only one resume, where the same flash gives two when the unit is not in Repel. The
        // status removal is still requested.
        EXPECT_EQ(u.ai->resumeCount, resumes + 1);
        EXPECT_EQ(Removals(u).size(), 1u);
    }
    {
        SCOPED_TRACE("not the main player");
        // Starts the player manager for p2, so the Army1 unit made next does not belong to this
        // client's player.
        BPlayerManager::Inst()->Startup(
            "p2", {std::make_shared<BattlePlayer>("p1", "a", 1, "f", BattleTeam::One, false),
                   std::make_shared<BattlePlayer>("p2", "b", 1, "f", BattleTeam::Two, false)});
        Unit u = Fighter(10000201);
        auto flash = Move(AffectMoveType::Flash);
        // This status goes straight to the controller and never passes through the status manager,
        // so its id is set by hand.
        flash->globalId = 77;
        u.ctrl->OnSyncEffectMove(flash);
        const int resumes = u.ai->resumeCount;
        u.ctrl->UpdateAffectMove(dt());
        EXPECT_TRUE(Removals(u).empty());
        EXPECT_EQ(u.ai->resumeCount, resumes + 1);
        EXPECT_EQ(u.skills->affectMoveEnds, std::vector<int>{306});
        u.ctrl->OnSyncFinishEffectMove(flash, "removed");
        EXPECT_EQ(u.ai->resumeCount, resumes + 1) << "the removal after the end does nothing";
    }
}

TEST_F(UnitAffectTest, TheStatusManagersEndFinishesAMoveStillRunning) {
    Fighting();
    Unit u = Fighter();
    auto prison = Move(AffectMoveType::Imprisoned);
    // Shorter than the 3 seconds run below, so a delay that survived the removal would have time
    // to fire.
    prison->duration = 2;
    u.status().RequestAddStatus(prison);
    EXPECT_TRUE(u.ctrl->IsInEffectMove());
    const int resumes = u.ai->resumeCount;
    // The removal comes from outside while the move is still running, so the controller has to
    // finish it without asking for another removal.
    u.status().RequestRemoveStatus({ArmyStatusItemForRemove(prison->globalId, "purged")});
    EXPECT_FALSE(u.ctrl->IsInEffectMove());
    // This path resumes the AI once, not twice as the flash's own end does on the main player.
    EXPECT_EQ(u.ai->resumeCount, resumes + 1);
    FramesFor(3);
    EXPECT_TRUE(u.skills->affectMoveEnds.empty()) << "a dropped move's delay ends nothing";
    EXPECT_EQ(Removals(u).size(), 1u);
}

TEST_F(UnitAffectTest, KilledMidKnockBackItLandsThenDiesOnce) {
    Fighting();
    Unit victim = Fighter(30000101, CardFaction::Army2);
    Unit other = Make(30000201, CardFaction::Army2);  // keeps the battle undecided
    Unit first = Make(10000101, CardFaction::Army1);
    Unit second = Make(10000201, CardFaction::Army1);
    // Shared with the listener's capture, so the list stays valid for as long as the listener
    // holds it.
    auto deaths = std::make_shared<std::vector<std::pair<int, int>>>();
    BGame::EventSystem().AddEventListener(BEventID::ArmyDead, eng::Delegate<void(IParam*)>([deaths](IParam* p) {
                                              auto* r = static_cast<ArmyDeadEvtParam*>(p);
                                              deaths->push_back({r->victimBID, r->casterBID});
                                          }),
                                          deaths);
    // The flash is running when both deadly checks arrive, so each is held back. The second
    // replaces the first, and second becomes the killer.
    victim.status().RequestAddStatus(Move(AffectMoveType::Flash));
    victim.ctrl->CheckDeathCond(NetCasterData(first.bid()));
    victim.ctrl->CheckDeathCond(NetCasterData(second.bid()));
    EXPECT_FALSE(victim.model->IsDead);
    EXPECT_TRUE(deaths->empty());
    EXPECT_NE(Last(*victim.animator).first, AA::Dead);
    // The flash ends at its first update, and the held death then runs.
    Frames(2);
    EXPECT_TRUE(victim.model->IsDead);
    EXPECT_EQ(Last(*victim.animator), (std::pair{AA::Dead, 1}));
    EXPECT_EQ(victim.model->Killer, second.army) << "the last deadly hit counts";
    // Extra frames give a repeated death time to show. The list must still hold a single pair of
    // victim and caster.
    Frames(4);
    EXPECT_EQ(*deaths, (std::vector<std::pair<int, int>>{{30000101, 10000201}}));
}

TEST_F(UnitAffectTest, BehavioursSuspendTheAIAndANewOneEndsTheOldOnesStatus) {
    Fighting();
    // Placed 50 away along z, so following the taunter is real movement and not an arrival at
    // once.
    Unit taunter = Fighter(30000101, CardFaction::Army2, {0, 0, 50});
    Unit u = Fighter();
    auto taunt = Behaviour(taunter.bid());
    u.status().RequestAddStatus(taunt);
    EXPECT_EQ(u.ai->suspendCount, 1);
    EXPECT_TRUE(u.model->IsRidiculed);
    EXPECT_EQ(u.model->AttackTarget, taunter.army);
    Frames(2);
    EXPECT_EQ(u.movement->moveTarget.get(), taunter.army->transform.get()) << "updated: it follows the taunter";
    // A unit has one behaviour at a time, so adding this one ends the first. The order matters: if
    // the old undo ran after the new start, it would clear IsRidiculed again.
    auto second = Behaviour(taunter.bid());
    u.status().RequestAddStatus(second);
    // The old behaviour's status is removed with its undo before the new one starts.
    EXPECT_FALSE(u.status().GetStatusItemById(taunt->globalId));
    EXPECT_TRUE(u.status().GetStatusItemById(second->globalId));
    EXPECT_TRUE(u.model->IsRidiculed) << "the new taunt holds";

    struct Row {
        AA action;
        int resumes;
    };
    // The AI resumes when a taunt ends during Idle. During Issue it stays suspended, so the end of
    // the taunt does not cut into a skill being issued.
    for (const Row& row : std::vector<Row>{{AA::Issue, 0}, {AA::Idle, 1}}) {
        SCOPED_TRACE(static_cast<int>(row.action));
        auto status = Behaviour(taunter.bid());
        u.status().RequestAddStatus(status);
        u.ctrl->ForceSetAction(row.action, 1);
        // Read after the new taunt is added, because replacing the previous one may touch the AI
        // as well.
        const int resumes = u.ai->resumeCount;
        u.status().RequestRemoveStatus({ArmyStatusItemForRemove(status->globalId, "")});
        EXPECT_EQ(u.ai->resumeCount, resumes + row.resumes);
        EXPECT_FALSE(u.model->IsRidiculed) << "ended";
    }
}

TEST_F(UnitAffectTest, AFinishedTauntRemovesItsOwnStatusNotTheMove) {
    Fighting();
    Unit taunter = Fighter(30000101, CardFaction::Army2, {0, 0, 50});
    Unit u = Fighter();
    auto prison = Move(AffectMoveType::Imprisoned);
    // Far longer than the few frames run here, so the move cannot end by itself during the test.
    prison->duration = 30;
    u.status().RequestAddStatus(prison);
    auto taunt = Behaviour(taunter.bid());
    u.status().RequestAddStatus(taunt);
    Frames(2);
    EXPECT_TRUE(Removals(u).empty());
    // The taunt's source died: the behaviour finishes at its next update.
    taunter.model->IsDead = true;
    Frames(2);
    // Only the taunt's id may appear. Mixing up the two effects running on the unit would remove
    // the prison instead.
    EXPECT_EQ(Removals(u), (std::vector<std::pair<int, std::string>>{{taunt->globalId, ""}}));
    EXPECT_FALSE(Kept(u, taunt));
    EXPECT_TRUE(Kept(u, prison)) << "the move's status is untouched";
    EXPECT_TRUE(u.ctrl->IsInEffectMove());
    // Ends of behaviours are reported in the same list as ends of moves, here with the behaviour
    // type as the value.
    EXPECT_EQ(u.skills->affectMoveEnds, std::vector<int>{static_cast<int>(AffectBehaviourType::Ridiculed)});
    EXPECT_FALSE(u.model->IsRidiculed);
    Frames(2);
    EXPECT_EQ(Removals(u).size(), 1u) << "handled once";
}

TEST_F(UnitAffectTest, OneBuffPerGlobalId) {
    Fighting();
    Unit u = Fighter();
    // A Death Battle listens to its unit's heals while it is kept.
    const size_t listening = BGame::EventSystem().ListenerCount(BEventID::ArmyRecovered);
    // The listener count shows how many buffs are alive: a kept Death Battle adds one, and its end
    // takes one away.
    auto a = Buff();
    u.status().RequestAddStatus(a);
    // RequestAddStatus has already started this buff, so this is a duplicate start for the same
    // id. A second buff would add a second listener.
    u.ctrl->OnSyncStartAffectBuff(a);
    EXPECT_EQ(BGame::EventSystem().ListenerCount(BEventID::ArmyRecovered), listening + 1)
        << "a second start of the same status keeps the first buff";
    auto b = Buff();
    u.status().RequestAddStatus(b);
    EXPECT_EQ(BGame::EventSystem().ListenerCount(BEventID::ArmyRecovered), listening + 2);
    auto never = Buff();
    // An id that no started buff has, so the end finds nothing to stop.
    never->globalId = 999;
    u.ctrl->OnSyncEndAffectBuff(never);
    EXPECT_EQ(BGame::EventSystem().ListenerCount(BEventID::ArmyRecovered), listening + 2)
        << "ending an unknown buff does nothing";
    // Removing the statuses one by one brings the count from two extra listeners to one and then
    // to none, so each end stops just its own buff.
    u.status().RequestRemoveStatus({ArmyStatusItemForRemove(a->globalId, "")});
    EXPECT_EQ(BGame::EventSystem().ListenerCount(BEventID::ArmyRecovered), listening + 1);
    u.status().RequestRemoveStatus({ArmyStatusItemForRemove(b->globalId, "")});
    EXPECT_EQ(BGame::EventSystem().ListenerCount(BEventID::ArmyRecovered), listening);
}

TEST_F(UnitAffectTest, EscapeLeavesTheLivingAtOnceAndRunsForTheGate) {
    Sound("BuildOut/Sounds/SFX_Battle/RunAway1.asset", "RunAway1");
    Fighting();
    struct Row {
        CardFaction faction;
        int bid;
        float targetZ;
    };
    // Army1 flees toward z -500 and Army2 toward z 500. A sign error would send one side to the
    // wrong gate.
    for (const Row& row : std::vector<Row>{{CardFaction::Army1, 10000102, -500}, {CardFaction::Army2, 30000102, 500}}) {
        SCOPED_TRACE(row.bid);
        Unit hero = Make(row.bid - 1, row.faction);  // keeps the battle undecided
        // Starts at x 10 while the target lies at x 0, so the end position also shows that the run
        // converges on it.
        Unit u = Make(row.bid, row.faction, CardType::Pawn, {10, 0, 0});
        u.army->LoadArmyFinish();
        u.movement->OnBattleStart();
        // At 100 a second the 500 units take about 5 seconds, with 0.1 more to reach full speed,
        // which fits in the 6 seconds run below.
        u.movement->maxSpeed = 100;
        auto corps = std::make_shared<CorpsServiceLocator>();
        // Installed before the unit learns of its corps. It records the pawns reported as lost,
        // and an escape counts as such a loss.
        auto corpsCtrl = testing_support::RecordingCorpsController::Install(corps);
        u.army->corps = corps;
        u.ctrl->OnCorpsLoadFinish(corps);
        // The audio log keeps growing across the rows, so only entries from here on are searched.
        const size_t played = eng::audio::played().size();
        u.ctrl->DoEscapeAct();
        EXPECT_TRUE(u.model->IsRunAway);
        EXPECT_FLOAT_EQ(u.movement->maxSpeedReachingDuration, 0.1f);
        EXPECT_EQ(u.view->hideShieldCount, 1);
        EXPECT_EQ(u.view->hideWeaponCount, 1);
        EXPECT_EQ(Last(*u.animator), (std::pair{AA::Move, 4}));
        EXPECT_EQ(ArmyManager::Inst().GetAliveArmy(row.bid), nullptr) << "gone from the living at once";
        EXPECT_EQ(corpsCtrl->deadPawns, std::vector<int>{row.bid});
        Frames(2);
        int sounds = 0;
        for (size_t i = played; i < eng::audio::played().size(); ++i) sounds += eng::audio::played()[i].clip == "RunAway1";
        EXPECT_EQ(sounds, 1);
        EXPECT_FALSE(u.movement->isReachTarget) << "still running";
        // From x 10 to 0 over a distance of 500 the direction's x is about 0.02, well under the
        // limit.
        EXPECT_LT(std::fabs(u.movement->direction.x), 0.1f);
        FramesFor(6);
        // Arrived: within the last step of the target, on the straight line to it.
        EXPECT_NEAR(u.movement->position.z, row.targetZ, 3);
        EXPECT_NEAR(u.movement->position.x, 0, 0.1);
        EXPECT_TRUE(u.movement->isReachTarget);
    }
}

TEST_F(UnitAffectTest, WinRetreatStunKnockStealthAndBlockEnd) {
    Fighting();
    {
        SCOPED_TRACE("win");
        Unit u = Fighter(10000101);
        u.ctrl->DoWinAct();
        EXPECT_EQ(Last(*u.animator), (std::pair{AA::Win, 1}));
        EXPECT_EQ(u.ai->suspendCount, 1);
        EXPECT_TRUE(u.movement->isFreeze);
        EXPECT_GT(u.movement->direction.z, 0.99f) << "facing the opponent gate";
    }
    {
        SCOPED_TRACE("retreat");
        Unit u = Fighter(10000201);
        u.movement->OnBattleStart();
        u.movement->maxSpeed = 100;
        u.ctrl->DoRetreatAct();
        EXPECT_EQ(Last(*u.animator), (std::pair{AA::Move, 1}));
        // Checked before back() is called, which is not allowed on an empty list.
        ASSERT_FALSE(u.statuses->applied.empty());
        const auto& s = *u.statuses->applied.back();
        EXPECT_EQ(s.attriType, AttributeType::MoveSpeed);
        // The slowdown arrives as a MoveSpeed status with its value as text. Model and movement
        // must both end at 40, although maxSpeed was set to 100 before.
        EXPECT_EQ(s.dynamicParam, "40.00");
        EXPECT_FLOAT_EQ(u.model->MoveSpeed, 40);
        EXPECT_FLOAT_EQ(u.movement->maxSpeed, 40);
        // 500 units at 40 a second take 12.5 seconds, so 14 leaves room to arrive.
        FramesFor(14);
        EXPECT_NEAR(u.movement->position.z, -500, 3) << "within the last step";
        EXPECT_FALSE(u.model->IsDead) << "a retreat is no death";
        EXPECT_NE(ArmyManager::Inst().GetAliveArmy(10000201), nullptr);
    }
    {
        SCOPED_TRACE("stun");
        Unit u = Fighter(10000301);
        // A locked unit normally refuses new actions. The stun has to get through anyway.
        u.ctrl->SetActionLockState(true);
        u.ctrl->DoDizzinessAct();
        EXPECT_EQ(Last(*u.animator), (std::pair{AA::Idle, 3})) << "the lock ignored";
        EXPECT_GE(u.ai->suspendCount, 1);
    }
    {
        SCOPED_TRACE("knock");
        Unit u = Fighter(10000401);
        // Mounted so that the knock can be seen on both bodies: the horse gets the Repel action
        // and the action lock along with its rider.
        auto horse = Mount(u);
        u.ctrl->DoKnockedAct();
        EXPECT_EQ(u.ctrl->GetAction(), AA::Repel);
        EXPECT_TRUE(u.ctrl->hasLockAction());
        EXPECT_TRUE(horse->hasLockAction());
        EXPECT_EQ(Last(*horse->animator), (std::pair{AA::Repel, 1}));
    }
    {
        SCOPED_TRACE("stealth");
        Unit u = Fighter(10000501);
        u.ctrl->DoStealthAct();
        EXPECT_TRUE(u.model->IsStealth);
        u.ctrl->EndStealthAct();
        EXPECT_FALSE(u.model->IsStealth);
    }
    {
        SCOPED_TRACE("block end");
        Unit u = Fighter(10000601);
        // The first call finds IsBlock false and must leave the AI and animator alone. Only the
        // call after IsBlock is set resumes the AI and returns to Idle.
        u.ctrl->DoCancelBlockAct();
        EXPECT_EQ(u.ai->resumeCount, 0) << "not blocking: nothing";
        EXPECT_TRUE(u.animator->plays.empty());
        u.model->IsBlock = true;
        u.ctrl->DoCancelBlockAct();
        EXPECT_FALSE(u.model->IsBlock);
        EXPECT_EQ(u.ai->resumeCount, 1);
        EXPECT_EQ(Last(*u.animator), (std::pair{AA::Idle, 3}));
    }
}

TEST_F(UnitAffectTest, FlashAndTheFlashBackOnATimerTheUnitOwns) {
    Fighting();
    Unit u = Fighter(10000101);
    // The flash starts from here, and this is the point the flash back has to return to.
    u.movement->position = {1, 0, 2};
    auto corps = std::make_shared<CorpsServiceLocator>();
    // Set beforehand so that the flash back can be seen to clear it at once, before its delay has
    // passed.
    corps->model->IsMoveByHero = true;
    u.ctrl->OnCorpsLoadFinish(corps);
    u.ctrl->DoFlashAct({30, 0, 40});
    EXPECT_EQ(u.movement->position, (eng::Vec3{30, 0, 40}));
    EXPECT_TRUE(u.view->flashShown);
    EXPECT_EQ(u.view->flashLine, (std::pair{eng::Vec3{1, 0, 2}, eng::Vec3{30, 0, 40}}));
    u.ctrl->DoFlashBackAct(0.5f);
    EXPECT_FALSE(corps->model->IsMoveByHero);
    // 0.3 of the 0.5 seconds have passed, so the unit still stands at the flash's end. The next
    // 0.4 bring the total to 0.7, past the delay.
    FramesFor(0.3f);
    EXPECT_EQ(u.movement->position, (eng::Vec3{30, 0, 40}));
    FramesFor(0.4f);
    EXPECT_EQ(u.movement->position, (eng::Vec3{1, 0, 2}));
    EXPECT_FALSE(u.view->flashShown);
    EXPECT_EQ(Last(*u.animator), (std::pair{AA::Idle, 3}));

    Unit gone = Fighter(10000201);
    gone.movement->position = {5, 0, 5};
    gone.ctrl->DoFlashAct({9, 0, 9});
    gone.ctrl->DoFlashBackAct(0.5f);
    // Destroyed while the flash back is pending. If the timer ran on, it would move the position
    // from (9, 0, 9) back to (5, 0, 5) within the second below.
    eng::destroy(*gone.go);
    FramesFor(1);
    EXPECT_EQ(gone.movement->position, (eng::Vec3{9, 0, 9})) << "the unit's timer ended with it";
}

TEST_F(UnitAffectTest, MoveToPositionWalksThenFacesTheOpponentGate) {
    Fighting();
    Unit u = Fighter(10000101);
    // At 50 a second the 20 units take 0.4 seconds, so one second is enough to arrive and turn.
    u.movement->speed = 50;
    u.ctrl->MoveToPosition({20, 0, 0});
    EXPECT_EQ(Last(*u.animator), (std::pair{AA::Move, 1}));
    FramesFor(1);
    // Walked over the battle grid: arrived within a step of the point.
    EXPECT_TRUE(u.movement->isReachTarget);
    EXPECT_NEAR(u.movement->position.x, 20, 1);
    EXPECT_NEAR(u.movement->position.z, 0, 1);
    EXPECT_NEAR(u.movement->direction.z, 1, 1e-4) << "turned toward the opponent gate on arrival";
}

}  // namespace
