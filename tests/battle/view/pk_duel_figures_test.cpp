// The duel field's figures: a display copy's idle and cheering loop, its
// pre-bout cheer, its defeat pose (its Fail clip loaded by the display path),
// its slot offset and offered moves; the referee's gestures, walks, runs and
// pauses (seeded); the duel hero's head icon states.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/setup/PKHeroManager.h"
#include "battle/view/BattleFieldPKHeroHeadCtrl.h"
#include "battle/view/BattleFieldPKHeroModelForShowCtrl.h"
#include "battle/view/BattleFieldPKRefereeCtrl.h"
#include "engine/anim_events.h"
#include "engine/asset.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/ui/rect.h"
#include "player/ResUtils.h"
#include "tests/battle/view/duel_fixture.h"

namespace army_factory_testing {
namespace {

// Display models and the referee are driven by hand: a test scripts the next random draws, calls a
// controller, steps frames with Run or Frames and reads which animator state was entered. Model()
// appends each display copy to units, and that order is the index AnimatorOf and Played take.
// Draws must be scripted before the call that starts the timer, since they fix its length. The
// referee tests build on the same fixture but take their figure from a PKHeroManager. The head
// icon test uses neither and reads sprite requests and rect sizes instead.
class PKDuelFiguresTest : public DuelFixture {
protected:
    // A display copy of a hero from the factory's display path, with its controller (not yet initialised).
    BattleFieldPKHeroModelForShowCtrl& Model(CardFaction side) {
        // The side picks both the card and the player record, so two models of one side are built
        // from equal names.
        auto hero = HeroCard(side == kA1 ? "A1" : "E1");
        auto record = Corps(side == kA1 ? "p1" : "p2", side, hero, 0);
        auto built = ArmyFactory::CreateArmyEntityForShow(*hero, *record, record->heroAttri, hero->name() + "_PK", -1);
        // A fatal ASSERT needs a function returning void, and this one returns a reference, so the
        // check is the non-fatal kind.
        EXPECT_TRUE(built);
        // Stored before returning, so units.back() is the model just made and its animator can be
        // passed to Init.
        units.push_back(built);
        return *HotGameObjectExt::AddHotComponent<BattleFieldPKHeroModelForShowCtrl>(*built->entity);
    }
    // The index is the order of the Model() calls, counted from 0, and is not range-checked.
    ArmyAnimator& AnimatorOf(size_t i) const { return *units[i]->locator->animatorRef(); }
    // How often the model's animator entered a state.
    int Played(size_t i, const char* state) const {
        // The list of played states is read through the skeleton animator, so the model must be
        // built with one.
        const auto* skel = dynamic_cast<SkelAnimator*>(&AnimatorOf(i));
        const auto& states = skel->animator()->played_states();
        // Entries are counted, not distinct names: a state left and entered again counts twice.
        return static_cast<int>(std::count(states.begin(), states.end(), state));
    }

    // The build results in order of creation, kept so that tests can reach a model's locator and
    // entity later.
    std::vector<ArmyFactory::ArmyResult> units;
};

TEST_F(PKDuelFiguresTest, AModelIdlesFiveToNineteenSecondsThenCheers267SecondsAndAgain) {
    auto& model = Model(kA1);
    // The two draws are the first and second idle. Idle 7 s, cheer until 9.67 s, idle 5 s, so the
    // second cheer starts at 14.67 s, and the last check, at 14.8 s, finds it running.
    eng::Random::script_ints({7, 5});
    model.Init(2, 1, kA1, units[0]->locator->animatorRef());
    EXPECT_EQ(model.PosIndex, 2);
    // The slot given to Init is 1. A slot is worth 20 units counted from one, and this side lies
    // on the negative half: -(1 + 1) * 20 = -40.
    EXPECT_FLOAT_EQ(model.positionOffset(), -40);
    EXPECT_TRUE(AnimatorOf(0).IsStatePlaying(AnimAction::Idle));
    Run(6.9f);
    EXPECT_TRUE(AnimatorOf(0).IsStatePlaying(AnimAction::Idle));
    Run(0.2f);  // 7.1 s
    EXPECT_TRUE(AnimatorOf(0).IsStatePlaying(AnimAction::Win));
    Run(2.5f);  // 9.6 s
    EXPECT_TRUE(AnimatorOf(0).IsStatePlaying(AnimAction::Win));
    Run(0.2f);  // 9.8 s: 7 + 2.67 passed
    EXPECT_TRUE(AnimatorOf(0).IsStatePlaying(AnimAction::Idle));
    Run(5);
    EXPECT_TRUE(AnimatorOf(0).IsStatePlaying(AnimAction::Win)) << "the second idle lasted 5 s";
    // Counting entries shows that the second cheer was a new one and not the first still playing.
    EXPECT_EQ(Played(0, "Win"), 2);

    // Unscripted idles stay within 5 to 19 s: a cheer comes within 19 s plus the cheer.
    auto& other = Model(kA2);
    other.Init(1, 0, kA2, units[1]->locator->animatorRef());
    // Just under the shortest idle of 5 s, so no draw can have led to a cheer yet.
    Run(4.9f);
    EXPECT_EQ(Played(1, "Win"), 0);
    Run(14.2f);
    EXPECT_EQ(Played(1, "Win"), 1);
}

TEST_F(PKDuelFiguresTest, TwoQuickBeforeBoutCallsLeaveOneCheerAndNoLoopFollows) {
    auto& model = Model(kA1);
    model.Init(1, 0, kA1, units[0]->locator->animatorRef());
    // The first call draws 1.0 s and would cheer at 1.0 s. The second is made at 0.5 s and draws
    // 1.5 s, so its cheer is due at 2.0 s.
    eng::Random::script_floats({1.0f, 1.5f});
    model.PlayAnimationBeforeBattle();
    Run(0.5f);
    // This call has to replace the pending timer. If both stayed alive, the check at 1.1 s would
    // already count a cheer.
    model.PlayAnimationBeforeBattle();
    Run(0.6f);  // 1.1 s: the first cheer would have come
    EXPECT_EQ(Played(0, "Win"), 0);
    EXPECT_TRUE(AnimatorOf(0).IsStatePlaying(AnimAction::Idle));
    Run(1.0f);  // 2.1 s
    EXPECT_EQ(Played(0, "Win"), 1);
    // Longer than the longest idle of 19 s, so a loop left over from Init, or started after the
    // cheer, would have raised the count.
    Run(30);
    EXPECT_EQ(Played(0, "Win"), 1) << "one cheer, no timer after it";
    EXPECT_TRUE(AnimatorOf(0).IsStatePlaying(AnimAction::Win));
}

TEST_F(PKDuelFiguresTest, ADefeatedModelHoldsItsFailPoseInTheBoutFileButStillCheersBeforeBouts) {
    // Opened before the model is built, so a clip error from the build or from a later pose is
    // counted at the end.
    eng::LogCapture log;
    auto& model = Model(kA1);
    model.Init(1, 0, kA1, units[0]->locator->animatorRef());
    EXPECT_TRUE(AnimatorOf(0).clipCollection().ContainsClip(AnimAction::Fail, 1))
        << "the display path loads the Fail clip the pose plays";
    // The same call is made twice around SetDefeated: first it gives the idle loop, then the Fail
    // pose, so the defeat flag makes the choice.
    model.PlayAnimationInBattle();
    EXPECT_TRUE(AnimatorOf(0).IsStatePlaying(AnimAction::Idle)) << "not defeated: the idle loop";
    model.SetDefeated();
    EXPECT_TRUE(model.isDefeat());
    model.PlayAnimationInBattle();
    EXPECT_TRUE(AnimatorOf(0).IsStatePlaying(AnimAction::Fail));
    // The longest idle plus its cheer is 19 + 2.67 = 21.67 s. A loop surviving from the earlier
    // call would have left the Fail state within 25 s.
    Run(25);
    EXPECT_TRUE(AnimatorOf(0).IsStatePlaying(AnimAction::Fail)) << "no loop runs over the pose";
    // The cheer before a bout ignores the defeat: the model returns to idle at once and cheers
    // after the drawn 0.5 s, seen at 0.6 s.
    eng::Random::script_floats({0.5f});
    model.PlayAnimationBeforeBattle();
    EXPECT_TRUE(AnimatorOf(0).IsStatePlaying(AnimAction::Idle));
    Run(0.6f);
    EXPECT_TRUE(AnimatorOf(0).IsStatePlaying(AnimAction::Win));
    EXPECT_EQ(log.count(eng::LogLevel::Error, "clip not loaded"), 0);

    // A model destroyed mid-loop takes its timer with it.
    eng::Random::script_ints({5});
    model.PlayAnimationInBattle();
    // A second capture, so the errors counted below are those logged from here on.
    eng::LogCapture later;
    eng::destroy(*units[0]->entity);
    Run(6);
    EXPECT_EQ(later.count(eng::LogLevel::Error), 0) << "no timer of the destroyed model ran";
}

TEST_F(PKDuelFiguresTest, TheSlotSetsTheOffsetByTheSideAndTheOfferedMovesTurnTheModel) {
    // The offset is 20 * (slot + 1), positive for kA2 and negative for kA1: slot 3 gives 80 or
    // -80, slot 0 gives -20, slot 4 gives 100.
    struct Case {
        CardFaction side;
        int slot;
        float offset;
    } cases[] = {{kA2, 3, 80}, {kA1, 3, -80}, {kA1, 0, -20}, {kA2, 4, 100}};
    for (const Case& c : cases) {
        auto& model = Model(c.side);
        // Init starts each model in slot 0, so the offset checked below comes from SetIndexInList,
        // except for slot 0, where both agree.
        model.Init(1, 0, c.side, units.back()->locator->animatorRef());
        model.SetIndexInList(c.slot);
        EXPECT_EQ(model.IndexInList, c.slot);
        EXPECT_FLOAT_EQ(model.positionOffset(), c.offset);
        // The model's place along z follows the offset, not just the stored number.
        EXPECT_FLOAT_EQ(model.heroPos().z, c.offset);
    }
    auto& mover = Model(kA1);
    mover.Init(1, 0, kA1, units.back()->locator->animatorRef());  // offset -20
    mover.MoveToTarget(4);
    EXPECT_FALSE(mover.inMove()) << "within 5 of where it stands";
    mover.MoveToTarget(-10);
    EXPECT_TRUE(mover.inMove());
    // The offset is added to the offered value: -10 + -20 = -30. The 4 offered before gave -16,
    // just 4 from -20, too near for a move.
    EXPECT_FLOAT_EQ(mover.zTarget(), -30);
    // The sign of the way to go: from -20 to -30 is downwards.
    EXPECT_FLOAT_EQ(mover.symbol(), -1);
    // The forward axis is turned by the model's rotation, so the result is the direction it faces.
    EXPECT_NEAR(mover.transform->rotation().rotate({0, 0, 1}).z, -1, 1e-3f) << "towards -z";
    EXPECT_TRUE(units.back()->locator->animatorRef()->IsStatePlaying(AnimAction::Move));
    // Called directly with no frames run, so the turn and the idle state come from the completion
    // step itself.
    mover.OnMoveComplete();
    EXPECT_NEAR(mover.transform->rotation().rotate({0, 0, 1}).x, 1, 1e-3f) << "standing, facing the field";
    EXPECT_TRUE(units.back()->locator->animatorRef()->IsStatePlaying(AnimAction::Idle));
}

// ------------------------------------------------------------------ the referee

class PKRefereeTest : public PKDuelFiguresTest {
protected:
    // The base set-up comes first, then the manager must load the referee before it can hand it
    // out. It is switched on here because a hidden referee does not move.
    void SetUp() override {
        PKDuelFiguresTest::SetUp();
        manager.LoadReferee();
        referee = manager.GetReferee();
        ASSERT_NE(referee, nullptr);
        referee->gameObject->set_active(true);
    }
    // States in the order they were entered, so a growing size means a new state was played.
    const std::vector<std::string>& States() const { return referee->animator()->played_states(); }
    // The empty case is answered first because back() on an empty vector is undefined.
    std::string Last() const { return States().empty() ? "" : States().back(); }
    float Z() const { return referee->transform->position().z; }

    PKHeroManager manager;
    // Borrowed from the manager, so tests use it but do not delete it.
    BattleFieldPKRefereeCtrl* referee = nullptr;
};

TEST_F(PKRefereeTest, ItRunsToAFarCentreWalksToANearOneAndPausesForOneWithinTwo) {
    // The referee stands at z = 2, so the distances are 8 (run), 4 (walk), 2 (pause), then 9, 3
    // and 2 the other way. The 9 comes from -7.9 being cut to -7.
    struct Case {
        float target;
        const char* state;  // "" pauses instead
    } cases[] = {{10, "left_run"}, {6, "left_walk"}, {4, ""}, {-7.9f, "right_run"}, {-1, "right_walk"}, {0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // The gesture ends the move or pause of the previous case, so each case starts from
        // standing still.
        referee->PlayAction();
        // Taken after the gesture, whose own state would otherwise be counted as a move.
        const size_t before = States().size();
        referee->MoveToTarget(c.target);
        // MoveToTarget just stores the centre; the end of the gesture is what starts the walk, run
        // or pause towards it.
        referee->OnActionEnd();
        if (*c.state) {
            EXPECT_EQ(Last(), c.state);
            EXPECT_TRUE(referee->inMove());
            EXPECT_FALSE(referee->pausing());
        } else {
            EXPECT_EQ(States().size(), before) << "no move";
            EXPECT_FALSE(referee->inMove());
            EXPECT_TRUE(referee->pausing());
        }
    }
    referee->MoveToTarget(-7.9f);
    // The cut is towards zero, giving -7 where rounding down would give -8.
    EXPECT_EQ(referee->cameraTarget(), -7) << "truncated";
    EXPECT_FLOAT_EQ(Z(), 2) << "nothing moved without frames";
}

TEST_F(PKRefereeTest, ARunArrivesAfterPointFourSecondsSnapsIdlesAndPausesThenFollowsTheCentre) {
    referee->PlayBirth();
    EXPECT_EQ(Last(), "birth");
    referee->PlayAction();
    referee->MoveToTarget(10);
    referee->OnActionEnd();
    // The run covers 20 units a second, so 17 frames of 1/45 s bring it from 2 to about 9.56,
    // still short of 10.
    Frames(17);  // 17/45 s: 7.56 units
    EXPECT_LT(Z(), 10);
    EXPECT_GT(Z(), 9);
    EXPECT_EQ(referee->transform->position().x, -50);
    // The 8 units take 0.4 s, or 18 frames. Nineteen frames at full speed would reach about 10.44,
    // so the position must be clamped on arrival.
    Frames(2);  // 0.42 s
    EXPECT_EQ(Z(), 10) << "exactly the target";
    EXPECT_EQ(Last(), "idle");
    EXPECT_FALSE(referee->inMove());
    EXPECT_TRUE(referee->pausing());

    // A pause of 2 s, then the centre with a scatter of +4.
    eng::Random::script_ints({2, 4});
    referee->MoveToTarget(30);
    // Ends the pause begun on arrival, whose length was not scripted, so the scripted 2 goes to
    // the next pause and the 4 to the scatter. The centre set just before survives the gesture.
    referee->PlayAction();
    referee->OnActionEnd();  // runs to 30
    // From 10 to 30 is 20 units, one second or 45 frames; the extra frame makes sure of the
    // arrival.
    Frames(45 + 1);
    ASSERT_EQ(Z(), 30);
    Run(1.9f);
    EXPECT_EQ(Last(), "idle");
    Run(0.2f);
    EXPECT_EQ(Last(), "left_walk") << "4 to go";
    // The scatter is added to the centre: 30 + 4 = 34.
    EXPECT_EQ(referee->zTarget(), 34);

    // A hidden referee does not move.
    Frames(1);
    referee->gameObject->set_active(false);
    const float hidden = Z();
    // Shows the walk was already under way, so standing still below is due to the hiding.
    EXPECT_GT(hidden, 30);
    Run(1);
    EXPECT_EQ(Z(), hidden);
}

TEST_F(PKRefereeTest, AGestureStopsAWalkAtOnceAndLeavesNoPause) {
    referee->MoveToTarget(6);
    referee->OnActionEnd();
    ASSERT_EQ(Last(), "left_walk");
    // A few frames put the referee in mid-walk before the gesture interrupts it.
    Frames(3);
    const float stopped = Z();
    referee->PlayLeftWin();
    EXPECT_EQ(Last(), "left_win");
    EXPECT_FALSE(referee->inMove());
    EXPECT_FALSE(referee->pausing());
    Run(5);
    EXPECT_EQ(Z(), stopped);
    EXPECT_EQ(Last(), "left_win") << "nothing follows a gesture";
    referee->PlayRightWin();
    EXPECT_EQ(Last(), "right_win");
    // A pause ended by a gesture never fires.
    referee->MoveToTarget(Z());
    // The target is where it stands, less than 1 away even after truncation, so a pause starts and
    // not a move.
    referee->OnActionEnd();
    ASSERT_TRUE(referee->pausing());
    referee->PlayAction();
    Run(4);
    EXPECT_EQ(Last(), "action");
}

// ------------------------------------------------------------------ head icon

TEST_F(PKDuelFiguresTest, AHeadIconGrowsInARarityFrameOnEnterAndShrinksWithTheDeathMarkOnDefeat) {
    // Needed because the missing face is expected to log an error, which is checked below.
    eng::LogCapture log;
    auto parent = eng::SceneObject::create("icons");
    parent->add<eng::LayoutRect>();
    struct Case {
        CardFaction side;
        CardRarity rarity;
        const char* sideBG;
        const char* frame;
    } cases[] = {{kA1, CardRarity::Blue, "fight_head_bg5", "fight_card_m2"},
                 {kA2, CardRarity::Orange, "fight_head_bg6", "fight_card_m4"}};
    for (const Case& c : cases) {
        auto head = BattleFieldPKHeroHeadCtrl::GetPKHeroHead(&parent->transform());
        ASSERT_NE(head, nullptr);
        ASSERT_TRUE(head->BG && head->HeadIcon && head->DeadIcon && head->Rect);
        // Sizes are read from the rect on the component's own scene object.
        auto size = [](const eng::Component& c) { return c.owner().get<eng::LayoutRect>()->size_delta(); };
        // Requests pile up over the whole test, so this must be read right after the call it
        // checks, before another sprite is asked for.
        auto lastSprite = [] { return eng::asset_requests().sprites.back(); };
        head->Init(c.side, "face7", c.rarity);
        EXPECT_EQ(lastSprite(), (eng::SpriteRequest{"UIBattleAtlas", c.sideBG}));
        Frames(2);  // the face loads in a batch: none here, the resource layer says so
        EXPECT_TRUE(log.has(eng::LogLevel::Error, ResUtils::CombineCardHeadPath("face7")));
        EXPECT_EQ(head->Rect->size_delta(), (eng::Vec2{95, 95}));
        head->OnHeroEnter();
        EXPECT_EQ(lastSprite(), (eng::SpriteRequest{"UIBattleAtlas", c.frame}));
        // Entering enlarges the root and the background from 95 to 132 together, while the face
        // gets its own, non-square size.
        EXPECT_EQ(head->Rect->size_delta(), (eng::Vec2{132, 132}));
        EXPECT_EQ(size(*head->BG), (eng::Vec2{132, 132}));
        EXPECT_EQ(size(*head->HeadIcon), (eng::Vec2{104, 128}));
        EXPECT_FALSE(head->DeadIcon->active_self());
        head->OnHeroDefeat();
        // Defeat swaps the rarity frame back to the side background that Init asked for.
        EXPECT_EQ(lastSprite(), (eng::SpriteRequest{"UIBattleAtlas", c.sideBG}));
        EXPECT_TRUE(head->DeadIcon->active_self());
        EXPECT_EQ(head->Rect->size_delta(), (eng::Vec2{95, 95}));
        EXPECT_EQ(size(*head->BG), (eng::Vec2{95, 95}));
        EXPECT_EQ(size(*head->HeadIcon), (eng::Vec2{75, 75}));
    }
    // One child per case: each head is added under the parent and the first is not replaced.
    EXPECT_EQ(parent->transform().child_count(), 2);
}

}  // namespace
}  // namespace army_factory_testing
