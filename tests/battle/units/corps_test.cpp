// The corps: its model filled from the roster (ids, tags, attributes, morale
// capped by "max_morale"), placement and target rules, the lock on a corps
// that lost its hero or is gone, the set-attribute road, the locator's drive
// cadence, the corps view's pooled effects, and the test bed's own corps.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/ai/CorpBaseAI.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BGame.h"
#include "battle/skills/SkillStandIns.h"
#include "engine/log.h"
#include "framework/HotBehaviour.h"
#include "tests/support/battle/recording_skill_handler.h"
#include "tests/support/battle/recording_status_handler.h"
#include "tests/support/battle_testbed.h"
#include "tests/support/battle/recording_corps_controller.h"

namespace {

using namespace BattleLogic;
using A = AttributeType;

// These tests build corps on the battle test bed and check the model's rules mostly by calling it
// directly, without waiting for frames. Where the timing of the locator matters, they run real
// frames and put recording parts in place of the AI, controller and skill handler. Events on the
// bus switch a model on and fix its formation place, and destroying the corps object must end that
// listening. Attribute changes pass through statuses, which are requested only on the client that
// leads the battle. A derived fixture adds the prefabs needed to watch the view's effects appear
// and go.
class CorpsTest : public testing_support::BattleTestbed {};

TEST_F(CorpsTest, InitializeFillsTheModelFromTheRosterInItsOrder) {
    auto blue = Corps(CardFaction::Army1, 2, 3);
    const CorpsModel& m = blue.model();
    // The side gives the base and the position index a step of 100, which leaves room for the
    // units' bids below the next corps. Index 3 gives 10000300 for the corps, 10000301 for the
    // hero, and 10000302 and 10000303 for two soldiers.
    EXPECT_EQ(m.Bid, 10000000 + 100 * blue.data->PosIndex());
    EXPECT_EQ(m.GenArmyBID(0), m.Bid + 1);
    EXPECT_EQ(m.GenArmyBID(1), m.Bid + 2);
    EXPECT_EQ(blue.hero->model()->Bid, m.Bid + 1);
    ASSERT_EQ(blue.pawns.size(), 2u);
    EXPECT_EQ(blue.pawns[0]->model()->Bid, m.Bid + 2);
    EXPECT_EQ(blue.pawns[1]->model()->Bid, m.Bid + 3);
    EXPECT_EQ(m.QueryTag, "BlueCamp");
    EXPECT_EQ(m.EnemyTag, "RedCamp");
    EXPECT_EQ(m.FriendTag, "BlueCamp");
    EXPECT_EQ(m.Pid, "p1");
    EXPECT_EQ(m.Pcid, blue.data->heroModel->pcid);
    EXPECT_EQ(m.FormIndex, blue.data->FormIndex());
    EXPECT_EQ(m.GroupPos, blue.data->PosIndex());
    EXPECT_EQ(m.Scheme, blue.data->Scheme);
    EXPECT_EQ(m.AlivePawnCount, 2);
    EXPECT_EQ(m.TotalPawnCount, 2);
    // These two start differently from what their names may suggest: the phalanx exists although
    // the attribute IsPhalanxValid below begins at 0, and the corps does not yet follow its hero.
    EXPECT_TRUE(m.IsPhalanxExist);
    EXPECT_FALSE(m.IsMoveByHero);
    ASSERT_TRUE(m.CorpsSkills.has_value());

    const BattleCorpsData& d = *blue.data;
    struct Row {
        A id;
        float value;
    };
    // Origin and dynamic values must start out equal. Sight has no source of its own here: it
    // begins as the corps' attack radius, until ExpandSightRange raises it.
    for (const Row& row : {Row{A::MoveSpeed, d.MoveSpeed}, Row{A::CorpsMoveSpeedType, 0},
                           Row{A::MoveAreaRadius, d.MoveAreaRadius},
                           Row{A::CorpsAttackAreaRadius, d.AttackAreaRadiusForCorps},
                           Row{A::HeroAttackAreaRadius, d.AttackAreaRadiusForHero},
                           Row{A::PawnAttackAreaRadius, d.AttackAreaRadiusForPawn},
                           Row{A::SightRange, d.AttackAreaRadiusForCorps}, Row{A::IsPhalanxValid, 0},
                           Row{A::PawnCount, 2}, Row{A::HeroIsDead, 0}, Row{A::Morale, 100}}) {
        SCOPED_TRACE(static_cast<int>(row.id));
        EXPECT_EQ(m.GetOrigin(row.id), row.value);
        EXPECT_EQ(m.GetDynamic(row.id), row.value);
    }
    EXPECT_EQ(m.PawnCount(), 2);
    EXPECT_EQ(m.SightRange(), m.CorpsAttackAreaRedius());
    // Its statuses are the corps' own, under its bid.
    ASSERT_TRUE(m.StatusManager());
    EXPECT_EQ(m.Type(), StatusModelType::Corps);
    EXPECT_EQ(m.ID(), std::to_string(m.Bid));
    EXPECT_EQ(m.BattleCorpsInfoRecord, BFRecordMgr::Inst()->RecordDatas().front());
    // The registry must find the corps by its bid, so two corps with the same side and position
    // index would collide.
    EXPECT_EQ(Registry().GetCorp(m.Bid), blue.corps);

    auto red = Corps(CardFaction::Army2, 0);
    // The other side counts from 30000000, so both sides can use the same position index without
    // sharing a bid. The query and enemy tags swap with the side as well.
    EXPECT_EQ(red.model().Bid, 30000000 + 100 * red.data->PosIndex());
    EXPECT_EQ(red.model().EnemyTag, "BlueCamp");
    EXPECT_EQ(red.model().FriendTag, "RedCamp");
}

TEST_F(CorpsTest, MoraleIsTheTroopsOwnCappedByMaxMorale) {
    struct Row {
        int cardId;
        int morale;
        ArmyAIType pawnAi;
    };
    int cell = 1;
    for (const Row& row : {Row{1001, 100, ArmyAIType::Infantry}, Row{1002, 60, ArmyAIType::Archer}}) {
        SCOPED_TRACE(row.cardId);
        // The cell moves on with every row, because both corps stay on the field and need
        // different bids.
        auto c = Corps(CardFaction::Army1, 1, cell++, {}, row.cardId);
        EXPECT_EQ(c.model().Morale(), row.morale);
        // The cap is already part of the origin value, so anything that goes back to the origin
        // cannot lift morale above it.
        EXPECT_EQ(c.model().GetOrigin(A::Morale), static_cast<float>(row.morale));
        EXPECT_EQ(c.model().PawnAiType, row.pawnAi);
    }
    // Without soldiers the AI kind keeps its default.
    EXPECT_EQ(Corps(CardFaction::Army2, 0).model().PawnAiType, ArmyAIType::Irregularly);
}

TEST_F(CorpsTest, TheSidesOfTeammatesHaveNoCampTags) {
    for (CardFaction side : {CardFaction::Teammate, CardFaction::OpponentTeammate}) {
        auto data = CorpsData("p2", side, 0);
        CorpsModel model;
        // The model is filled without a scene object. A teammate's side must still initialize
        // successfully, with the tags left unset instead of holding an empty string.
        ASSERT_TRUE(model.Initialize(*data));
        EXPECT_FALSE(model.EnemyTag.has_value());
        EXPECT_FALSE(model.FriendTag.has_value());
    }
}

TEST_F(CorpsTest, TheBusEntryEnablesAndTheStartKeepsTheFormationPlace) {
    auto c = Corps(CardFaction::Army1, 1);
    EXPECT_FALSE(c.model().enabled);
    // The centre is moved after the corps is built, so the place kept at StartBattle must be the
    // current one and not the one from creation.
    c.model().SetCorpsCenter({3, 0, -50});
    BGame::EventSystem().DispatchEvent(BEventID::EnterBattle);
    EXPECT_TRUE(c.model().enabled);
    BGame::EventSystem().DispatchEvent(BEventID::StartBattle);
    EXPECT_EQ(c.model().FormStarPos, (eng::Vec3{3, 0, -50}));
    // Destroyed, it hears nothing more.
    c.model().OnDestroy();
    c.model().SetCorpsCenter({9, 0, 9});
    BGame::EventSystem().DispatchEvent(BEventID::StartBattle);
    EXPECT_EQ(c.model().FormStarPos, (eng::Vec3{3, 0, -50}));
}

TEST_F(CorpsTest, ARemoteUnitAttacksFromEightyOn) {
    auto c = Corps(CardFaction::Army1, 0);
    // The limit itself counts as remote: 79.99 is still close range and 80 is not. The dynamic
    // radius decides, so a status that changes it can change the kind of unit.
    for (auto [range, remote] : {std::pair{79.99f, false}, std::pair{80.f, true}, std::pair{200.f, true}}) {
        c.model().SetDynamic(A::CorpsAttackAreaRadius, range);
        EXPECT_EQ(c.model().IsRemoteUnit(), remote) << range;
    }
}

TEST_F(CorpsTest, TheCorpsObjectFollowsItsHeroOnlyWhenToldAndItsFirstSoldierOnceTheHeroIsDead) {
    auto c = Corps(CardFaction::Army1, 2, 1, {0, 0, -100});
    CorpsModel& m = c.model();
    m.SetCorpsCenter({5, 0, 5});
    // The hero is moved away from the centre first, so following and staying give different
    // positions.
    c.hero->movement()->position = {1, 0, -90};
    m.OnUpdate(0.1f);
    EXPECT_EQ(m.CorpsCenter(), (eng::Vec3{5, 0, 5}));  // IsMoveByHero false: it stays
    EXPECT_EQ(c.corps->gameObject->transform().position(), (eng::Vec3{5, 0, 5}));
    m.IsMoveByHero = true;
    m.OnUpdate(0.1f);
    EXPECT_EQ(m.CorpsCenter(), (eng::Vec3{1, 0, -90}));
    c.hero->model()->IsDead = true;
    c.pawns[0]->movement()->position = {20, 0, -80};
    // Once the hero is dead the flag no longer matters; the first living soldier in the list leads
    // in both cases.
    for (bool byHero : {true, false}) {
        m.IsMoveByHero = byHero;
        m.OnUpdate(0.1f);
        EXPECT_EQ(m.CorpsCenter(), (eng::Vec3{20, 0, -80}));
    }
    // With no hero and no listed soldier there is nothing to follow, so the centre keeps its last
    // value. The soldier is moved to {30, 0, 0} to show that one outside the list is not followed.
    m.pawns.clear();
    c.pawns[0]->movement()->position = {30, 0, 0};
    m.OnUpdate(0.1f);
    EXPECT_EQ(m.CorpsCenter(), (eng::Vec3{20, 0, -80}));
}

TEST_F(CorpsTest, TheTargetPositionIsTheTargetCorpsCentreWhileOneIsSet) {
    auto blue = Corps(CardFaction::Army1, 0);
    auto red = Corps(CardFaction::Army2, 0);
    red.model().SetCorpsCenter({0, 0, 150});
    blue.model().SetTargetPosition({7, 0, 7});
    EXPECT_EQ(blue.model().TargetPosition(), (eng::Vec3{7, 0, 7}));
    // The false leaves the pair unlocked; only the target itself is being set.
    blue.model().SetCorpTarget(red.corps, false);
    // The own position is still stored while a target corps hides it. It comes back as {8, 0, 8}
    // at the end, when the target is gone.
    blue.model().SetTargetPosition({8, 0, 8});
    EXPECT_EQ(blue.model().TargetPosition(), (eng::Vec3{0, 0, 150}));
    EXPECT_EQ(blue.model().GetOpponentCorp(), (std::vector<CorpsRef>{red.corps}));
    EXPECT_EQ(red.model().GetOpponentCorp(), (std::vector<CorpsRef>{blue.corps}));
    // A target corps whose object is gone is no target.
    eng::destroy_now(*red.corps->gameObject);
    // The test still holds the red corps, so the pointer alone would look valid. The getter has to
    // check that the scene object exists.
    EXPECT_EQ(blue.model().TargetCorps(), nullptr);
    EXPECT_EQ(blue.model().TargetPosition(), (eng::Vec3{8, 0, 8}));
}

TEST_F(CorpsTest, TheTargetListsAreTheModelsOwn) {
    auto blue = Corps(CardFaction::Army1, 1);
    std::vector<ArmyRef> mine{blue.hero, blue.pawns[0]};
    blue.model().SetTargetsForHero(mine);
    blue.model().SetTargetsForPawn({blue.pawns[0]});
    // Emptying the caller's vector must not touch the model, which therefore has to keep a copy
    // and not a reference.
    mine.clear();
    EXPECT_EQ(blue.model().TargetsForHero().size(), 2u);
    EXPECT_EQ(blue.model().TargetsForPawn(), (std::vector<HotLink<ArmyServiceLocator>>{blue.pawns[0]}));
    blue.model().SetTargetsForHero({});
    blue.model().SetTargetsForPawn({});
}

TEST_F(CorpsTest, ALockEndsWhenTheTargetsHeroDiesOrTheTargetIsGone) {
    auto blue = Corps(CardFaction::Army1, 1);
    auto red = Corps(CardFaction::Army2, 1, 2);
    blue.model().SetCorpTarget(red.corps, true);
    // The lock is set from both sides, because ending it must release both corps together.
    red.model().SetCorpTarget(blue.corps, true);
    blue.model().OnUpdate(0.1f);
    EXPECT_TRUE(blue.model().LockCorps);  // the target's hero lives
    red.hero->model()->IsDead = true;
    blue.model().OnUpdate(0.1f);
    EXPECT_FALSE(blue.model().LockCorps);
    // Red was never updated here and blue's hero still lives, so red's lock was released by blue's
    // update. Otherwise one side would stay bound to a partner that has already let go.
    EXPECT_FALSE(red.model().LockCorps);

    auto other = Corps(CardFaction::Army2, 0, 3);
    blue.model().SetCorpTarget(other.corps, true);
    // In this case no hero dies: the object simply disappears, and the update must cope with a
    // target it can no longer ask.
    eng::destroy_now(*other.corps->gameObject);  // a formation edit took it away
    blue.model().OnUpdate(0.1f);
    EXPECT_FALSE(blue.model().LockCorps);
}

TEST_F(CorpsTest, ACorpsCanBeATargetWhileItsHeroLivesOrASoldierIsLeft) {
    auto c = Corps(CardFaction::Army1, 1);
    EXPECT_TRUE(c.model().CanBeTarget());
    c.hero->model()->IsDead = true;
    EXPECT_TRUE(c.model().CanBeTarget());
    // The count is written directly and the soldier object stays alive, so the rule rests on
    // AlivePawnCount and not on a walk through the soldiers.
    c.model().AlivePawnCount = 0;
    EXPECT_FALSE(c.model().CanBeTarget());
    EXPECT_FALSE(c.model().IsStealth());
    c.hero->model()->IsDead = false;
    // With the soldier count still at 0, the living hero's stealth flag is enough to make the
    // corps count as hidden.
    c.hero->model()->IsStealth = true;
    EXPECT_TRUE(c.model().IsStealth());
}

TEST_F(CorpsTest, SightExpandsOnceThroughOneStatusAndSummonsExpandAtOnce) {
    auto c = Corps(CardFaction::Army1, 0);
    auto status = testing_support::RecordingCorpsHandler::Install(c.model());
    const float origin = c.model().GetOrigin(A::SightRange);
    c.model().ExpandSightRange();
    // The second call finds the sight already expanded and must not request another status, so
    // only one is recorded below.
    c.model().ExpandSightRange();
    ASSERT_EQ(status->applied.size(), 1u);
    ASSERT_TRUE(status->applied[0]->casterData);
    EXPECT_EQ(status->applied[0]->casterData->bid, c.model().Bid);
    EXPECT_EQ(c.model().SightRange(), 10000);
    // Only the dynamic value grows to 10000. The origin stays, so the corps' starting sight can
    // still be read afterwards.
    EXPECT_EQ(c.model().GetOrigin(A::SightRange), origin);

    auto summoned = Corps(CardFaction::Army2, 0);
    auto summonedStatus = testing_support::RecordingCorpsHandler::Install(summoned.model());
    EXPECT_FALSE(summoned.model().enabled);
    // One call both enables the model and expands its sight, so a summoned corps does not depend
    // on the EnterBattle event that enables a placed one.
    summoned.model().InitSummonUnit();
    EXPECT_TRUE(summoned.model().enabled);
    EXPECT_EQ(summonedStatus->applied.size(), 1u);
    EXPECT_EQ(summoned.model().SightRange(), 10000);
}

TEST_F(CorpsTest, OnAClientThatDoesNotLeadTheSetAttributeRoadRequestsNothing) {
    auto c = Corps(CardFaction::Army1, 1);
    auto corpsStatus = testing_support::RecordingCorpsHandler::Install(c.model());
    auto heroStatus = testing_support::RecordingArmyHandler::Install(*c.hero->model());
    auto pawnStatus = testing_support::RecordingArmyHandler::Install(*c.pawns[0]->model());
    // From here this client does not lead. Both calls below must leave the statuses and values
    // untouched instead of changing the model locally, which would put it out of step with the
    // leader.
    MainPlayer(false);
    c.model().ExpandSightRange();
    c.model().ChangeCorpsMoveSpeed(55);
    EXPECT_TRUE(corpsStatus->applied.empty());
    EXPECT_TRUE(heroStatus->applied.empty());
    EXPECT_EQ(c.model().SightRange(), c.model().GetOrigin(A::SightRange));
    MainPlayer(true);
    c.model().ChangeCorpsMoveSpeed(55);
    // The corps' speed is handed down: besides the corps' own value, the hero and the soldier
    // receive one status each. That count of exactly one also shows that the refused call was not
    // stored up and replayed.
    EXPECT_EQ(c.model().GetDynamic(A::MoveSpeed), 55);
    EXPECT_EQ(pawnStatus->applied.size(), 1u);
    EXPECT_EQ(heroStatus->applied.size(), 1u);
}

// A corps AI that notes the frame and the time of each drive.
class RecordingCorpAI : public CorpBaseAI {
public:
    void OnUpdate(float dt) override {
        // The base update still runs, so the AI behaves as usual and the recording only adds to
        // it.
        CorpBaseAI::OnUpdate(dt);
        calls.emplace_back(HotBehaviour::frameCount, dt);
    }
    // The entries hold the frame number and the time passed in, which lets the cadence test
    // compare the summed time with the frames in between.
    std::vector<std::pair<int64_t, float>> calls;
};

TEST_F(CorpsTest, TheLocatorDrivesTheModelEachFrameAndTheRestOnTheFirstFrameThenEveryFifth) {
    // Built when the next driven frame is off the cadence.
    while (HotBehaviour::frameCount % 5 != 1) Frames(1);
    auto c = Corps(CardFaction::Army1, 0);
    c.model().InitFormUnit();
    auto ai = std::make_shared<RecordingCorpAI>();
    c.corps->AI = ai;
    auto corpsCtrl = testing_support::RecordingCorpsController::Install(c.corps);
    auto& status = *testing_support::CountingStatusManager::Install(c.model());
    auto handler = std::make_shared<testing_support::RecordingSkillHandler>();
    c.corps->skillHandler = handler;
    // Building the corps may already have updated the status manager, so only the growth from here
    // on is counted.
    const int before = status.updateCount;
    // Suppose the build ends at frame 6. The run then covers frames 7 to 19, and with a first
    // drive at 7 the others fall on 10 and 15, which makes the three calls required below.
    Frames(13);
    ASSERT_GE(ai->calls.size(), 3u);
    const auto& [firstFrame, firstDt] = ai->calls.front();
    EXPECT_NE(firstFrame % 5, 0);
    // The first drive gets the time of a single frame, not anything gathered before it.
    EXPECT_FLOAT_EQ(firstDt, dt());
    for (size_t i = 1; i < ai->calls.size(); ++i) {
        const auto& [frame, summed] = ai->calls[i];
        EXPECT_EQ(frame % 5, 0);
        const int64_t since = frame - ai->calls[i - 1].first;
        // The time of the skipped frames is added up, so none is lost. After a first drive at
        // frame 7, the one at 10 receives three frames' time and the one at 15 receives five.
        EXPECT_NEAR(summed, static_cast<float>(since) * dt(), 1e-5f);
    }
    // The model each driven frame; the handler and controller with the AI.
    const int driven = status.updateCount - before;
    // One frame of slack is allowed, because the first of the 13 may pass before the locator
    // drives anything.
    EXPECT_GE(driven, 12);
    EXPECT_LE(driven, 13);
    EXPECT_EQ(handler->updateCount, static_cast<int>(ai->calls.size()));
    // The skill handler must receive the same summed time as the AI; with a single frame's time
    // its clocks would run about five times too slowly.
    EXPECT_FLOAT_EQ(handler->lastDt, ai->calls.back().second);
    EXPECT_EQ(corpsCtrl->Count("OnUpdate"), static_cast<int>(ai->calls.size()));
}

TEST_F(CorpsTest, NothingIsDrivenBeforeTheLoadFinishes) {
    auto go = eng::SceneObject::create("bare corps");
    // The locator is added to an empty object, without the roster steps of the test bed, so
    // nothing has reported the load as finished yet.
    auto corps = HotGameObjectExt::AddHotComponent<CorpsServiceLocator>(*go);
    auto ai = std::make_shared<RecordingCorpAI>();
    corps->AI = ai;
    auto corpsCtrl = testing_support::RecordingCorpsController::Install(corps);
    // Ten frames contain two multiples of five, so the silence comes from the unfinished load and
    // not from the cadence.
    Frames(10);
    EXPECT_TRUE(ai->calls.empty());
    EXPECT_EQ(corpsCtrl->Count("OnUpdate"), 0);
    corps->LoadArmyFinish();
    Frames(1);
    Frames(1);
    EXPECT_FALSE(ai->calls.empty());
}

TEST_F(CorpsTest, DestroyingTheCorpsObjectEndsTheModelAndTheSkillParts) {
    auto c = Corps(CardFaction::Army1, 0);
    auto handler = std::make_shared<testing_support::RecordingSkillHandler>();
    c.corps->skillHandler = handler;
    // The skill controller is fetched before the object goes, so its counter can still be read
    // afterwards.
    auto skills = c.corps->skillController;
    eng::destroy_now(*c.corps->gameObject);
    EXPECT_EQ(handler->destroyCount, 1);
    EXPECT_EQ(skills->destroyCount, 1);
    // The locator's C++ object outlives its scene object as long as the test holds it. Present
    // must judge by the scene object, because a plain null check would still pass.
    EXPECT_FALSE(CorpsServiceLocator::Present(c.corps));
    // The model no longer listens.
    c.model().enabled = false;
    BGame::EventSystem().DispatchEvent(BEventID::EnterBattle);
    EXPECT_FALSE(c.model().enabled);
}

// The effects are built from prefabs, which have to be registered before a view asks for them. The
// morale prefabs use their path as their name, so a child found under the corps tells which effect
// it is.
class CorpsViewTest : public CorpsTest {
protected:
    void SetUp() override {
        CorpsTest::SetUp();
        Prefab(CorpsView::kPushFx, "forward");
        for (const char* path : {CorpsView::kMoralUpFx, CorpsView::kMoralUpTip, CorpsView::kMoralDownFx,
                                 CorpsView::kMoralDownTip})
            Prefab(path, path);
    }
    static std::vector<std::string> Children(const eng::Transform& t) {
        std::vector<std::string> names;
        // Only direct, active children are listed, so an effect that was returned to the pool and
        // switched off no longer counts as shown.
        for (int i = 0; i < t.child_count(); ++i)
            if (t.child(i).owner().active_self()) names.push_back(t.child(i).owner().name());
        return names;
    }
};

TEST_F(CorpsViewTest, ThePushMarkerHangsUnderTheCorpsByItsName) {
    auto c = Corps(CardFaction::Army1, 0);
    CorpsView& view = *c.corps->view;
    EXPECT_EQ(view.model, c.corps->model);
    view.CreatePushFX();
    ASSERT_TRUE(view.pushFX);
    // The marker is renamed after its corps, so the markers of several corps can be told apart in
    // the scene.
    EXPECT_EQ(view.pushFX->name(), "ef_forward:" + c.corps->gameObject->name());
    EXPECT_EQ(view.pushFX->transform().parent(), &c.corps->gameObject->transform());
    EXPECT_EQ(view.pushFX->transform().local_position(), (eng::Vec3{}));
    // A second marker replaces the first: one hangs under the corps.
    view.CreatePushFX();
    EXPECT_EQ(Children(c.corps->gameObject->transform()).size(), 1u);
    view.RecyclePushFX();
    EXPECT_FALSE(view.pushFX);
    EXPECT_TRUE(Children(c.corps->gameObject->transform()).empty());
}

TEST_F(CorpsViewTest, MoraleTipsOverTheCorpsAndAtTheFeetForTwoSecondsTheDropOnlyOnce) {
    auto c = Corps(CardFaction::Army1, 2);
    CorpsView& view = *c.corps->view;
    eng::Transform& corpsT = c.corps->gameObject->transform();
    // One call shows a tip above the corps and one effect at the feet of the hero and of both
    // soldiers.
    view.CreateMoralDownFX();
    ASSERT_EQ(Children(corpsT), (std::vector<std::string>{std::string(CorpsView::kMoralDownTip) + "(Clone)"}));
    eng::Transform* tip = &corpsT.child(0);
    EXPECT_EQ(tip->local_position(), (eng::Vec3{0, 30, 0}));
    EXPECT_EQ(tip->local_scale(), (eng::Vec3{5, 5, 5}));
    for (const ArmyRef& unit : {ArmyRef(c.hero), ArmyRef(c.pawns[0]), ArmyRef(c.pawns[1])}) {
        eng::Transform* foot = unit->model()->BuffFootAnchor();
        ASSERT_TRUE(foot);
        EXPECT_EQ(Children(*foot).size(), 1u);
    }
    // The view remembers that the drop was shown, so this call adds nothing. A second tip would
    // raise the number of children to 2.
    view.CreateMoralDownFX();
    EXPECT_EQ(Children(corpsT).size(), 1u);
    // 2.1 seconds is just past the two-second life of the effects, so by then they must have been
    // taken back.
    FramesFor(2.1f);
    EXPECT_TRUE(Children(corpsT).empty());

    // The rise shows as often as it comes, but only while the hero lives.
    view.CreateMoralUpFX();
    EXPECT_EQ(Children(corpsT), (std::vector<std::string>{std::string(CorpsView::kMoralUpTip) + "(Clone)"}));
    FramesFor(2.1f);
    c.hero->model()->IsDead = true;
    view.CreateMoralUpFX();
    EXPECT_TRUE(Children(corpsT).empty());
    // Without soldiers neither shows.
    c.model().AlivePawnCount = 0;
    // The once-only mark is cleared first. If it stayed set, it would block the effect by itself
    // and hide the rule about missing soldiers.
    view.hasCreateMoralDown = false;
    view.CreateMoralDownFX();
    EXPECT_TRUE(Children(corpsT).empty());
}

TEST_F(CorpsTest, AStoreReadsOriginAndDynamicAndLogsEachReadOfAMissingValue) {
    auto c = Corps(CardFaction::Army1, 0);
    ArmyBaseModel& hero = *c.hero->model();
    hero.InitAttribute(A::Hp, 500);
    // Only the dynamic value is overwritten, so the two reads below must give different numbers:
    // 500 for the origin and 320 for the current value.
    hero.SetDynamic(A::Hp, 320);
    EXPECT_EQ(hero.GetOrigin(A::Hp), 500);
    EXPECT_EQ(hero.GetDynamic(A::Hp), 320);
    eng::LogCapture log;
    // Sight was never set on this hero. A missing value reads as 0 instead of failing, so the log
    // entry is the only way to tell it from a real zero.
    EXPECT_EQ(hero.GetDynamic(A::SightRange), 0);
    EXPECT_EQ(hero.GetDynamic(A::SightRange), 0);
    // Two reads give two errors: the store does not remember that it has already complained, and
    // the failed read does not create the value.
    EXPECT_EQ(log.count(eng::LogLevel::Error, "Convert data failed, index:113 target type:Single"), 2);
}

}  // namespace
