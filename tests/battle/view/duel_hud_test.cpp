// The duel HUDs on their own: the bout timeline at battle speeds 1 and 2
// (clouds, hero entry, split screen, bout start, referee and voices, the bout
// change after a death), deaths within the wait and the bout timer, and the
// best-of-five HUD's win icons and tie-break. The field's callbacks are
// recorded with the frame they fire in.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BEventParam.h"
#include "battle/setup/PKHeroManager.h"
#include "battle/view/BF_UI_TotalHpBar.h"
#include "battle/view/BattleFieldPKUIController.h"
#include "engine/anim_events.h"
#include "engine/runtime.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "tests/battle/view/duel_fixture.h"

namespace army_factory_testing {
namespace {

// Hud() builds a field, a HUD and a hero manager and installs callbacks that log the frame they
// fire in. Begin() makes the current frame zero and starts the battle, Run() advances scaled time
// and Dead() reports a fall. The records live in the fixture, so a test that builds several HUDs
// has to clear them itself between cases.
class DuelHudTest : public DuelFixture {
protected:
    // Bouts of 2 s.
    std::vector<std::pair<std::string, std::string>> DuelConfig() const override { return {{"nomal_battle_time", "2"}}; }
    // The HUD is taken down before the field under it. The IsNone check skips one whose object is
    // already gone.
    void TearDown() override {
        if (hud && !IsNone(hud)) hud->DestorySelf();
        hud.reset();
        DuelFixture::TearDown();
    }

    // Create picks the controller by mode, and T has to match it, since the cast to a reference
    // throws on a mismatch. The manager gets its referee before the HUD receives it. The four
    // split-screen numbers are the left view's shown and hidden x, then the right view's: -394 and
    // -1526, 394 and 1526.
    template <class T = BattleFieldPKUIController>
    T& Hud(BattleMode mode) {
        Field(mode);
        field->IsBattleStarted = true;
        hud = BattleFieldPKUIController::Create(&host->transform(), mode);
        EXPECT_NE(hud, nullptr);
        manager = std::make_shared<PKHeroManager>();
        manager->Init();
        manager->LoadReferee();
        hud->SetHeroManager(manager);
        hud->SetSplitScreenUIAnimationParam(-394, -1526, 394, 1526);
        // The inner lambda keeps only the pointer to the name, which is enough because each caller
        // passes a string literal.
        auto note = [this](const char* name) {
            return [this, name] { fired[name].push_back(Frame()); };
        };
        // The callbacks are told apart by position alone. Several share a signature, so swapping
        // two of them would still compile and merely log under the wrong name.
        hud->SetChangeHeroCallBack(
            [this] {
                fired["heroEnter"].push_back(Frame());
                cloudsAtHeroEnter = hud->CloudAnimator->played_states();
                // The field reports the bout's heroes as it loads them.
                ++own;
                // Both sides move on at every bout, whoever survived: the first bout has heroes
                // 101 and 201, the second 102 and 202.
                ++other;
                hud->SetHeroIconOnHeroEnter(kA1, own, 100 + own);
                hud->SetHeroIconOnHeroEnter(kA2, other, 200 + other);
            },
            [this] {
                fired["heroStart"].push_back(Frame());
                // The views are read inside the callback because they slide out again later, and a
                // check after the run would find them at the hidden positions.
                viewsAtStart = {hud->LeftCameraRenderTextureParent->transform().local_position().x,
                                hud->RightCameraRenderTextureParent->transform().local_position().x};
            },
            note("timeOut"),
            [this](const std::vector<int>& bids) {
                // The returned value tells the HUD whether the duel is decided. False lets it go
                // on to the winner and the next bout, true ends it there.
                fired["heroDead"].push_back(Frame());
                defeated.push_back(bids);
                return decided;
            },
            [this](const std::vector<int>& bids) {
                fired["heroWin"].push_back(Frame());
                winners.push_back(bids);
            },
            [this] {
                fired["showSplit"].push_back(Frame());
                parkedAtShowSplit = FlagsParked();
            },
            note("hideSplit"), [this] { ++cameraUpdates; }, note("army1Audio"), note("army2Audio"));
        return dynamic_cast<T&>(*hud);
    }
    int Frame() const { return frame() - start; }
    // The speed is set before the battle starts, so the first wait already runs at it, and the
    // start frame is taken first so that callbacks count from zero.
    void Begin(float scale) {
        eng::Time::set_time_scale(scale);
        start = frame();
        hud->OnBattleStart();
    }
    // The frame a scaled moment falls in at `scale`.
    static int At(float seconds, float scale) { return static_cast<int>(std::lround(seconds * 45 / scale)); }
    // The next case on a new field.
    void NextScale() {
        // The HUD was created under the host, so it goes with it. A frame passes before the test
        // lets go of its own reference.
        eng::destroy(*host);
        Frames(1);
        hud.reset();
    }
    // Frames near the expected moments: a wait started by another's end may
    // begin a frame late, so chained waits may add a frame each.
    static void Near(const std::vector<int>& frames, const std::vector<int>& expected) {
        // Indexing both lists needs equal lengths, and a missing or repeated callback shows up
        // here. A failed assertion leaves only this helper, so the calling test goes on.
        ASSERT_EQ(frames.size(), expected.size());
        for (size_t i = 0; i < frames.size(); ++i) EXPECT_NEAR(frames[i], expected[i], 3) << i;
    }
    // The victim comes first and the killer second. The parameter lives on the stack and is valid
    // only during the call.
    void Dead(int victim, int killer) {
        ArmyDeadEvtParam dead;
        dead.victimBID = victim;
        dead.casterBID = killer;
        hud->OnSomeoneDead(&dead);
    }

    std::shared_ptr<BattleFieldPKUIController> hud;
    std::shared_ptr<PKHeroManager> manager;
    std::map<std::string, std::vector<int>> fired;
    std::vector<std::string> cloudsAtHeroEnter;
    std::vector<float> viewsAtStart;
    // The line-up in a bout: every flag parked out of sight.
    bool FlagsParked() const {
        // Without this a field that has no flags would count as parked, and the line-up checks
        // would pass with nothing to look at.
        if (manager->flags().empty()) return false;
        for (const auto& flag : manager->flags())
            if (!flag || flag->transform().position() != PKHeroManager::kFlagHidePosOnBattle) return false;
        return true;
    }
    // Starts as true so that the first expectation of false fails if the split screen never
    // opened.
    bool parkedAtShowSplit = true;
    std::vector<std::vector<int>> defeated, winners;
    // The answer the heroDead callback gives; a test sets it to true before the fall that ends the
    // duel.
    bool decided = false;
    int own = 0, other = 0, start = 0, cameraUpdates = 0;
};

TEST_F(DuelHudTest, TheFirstTransitionAndTheBoutChangeRunOnScaledTime) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        // Both speeds share one fixture, so the records and hero counters of the first pass would
        // otherwise add to those of the second.
        fired.clear();
        defeated.clear();
        winners.clear();
        own = other = cameraUpdates = 0;
        auto& pk = Hud(BattleMode::PK);
        Begin(scale);
        EXPECT_EQ(pk.CloudAnimator->played_states(), (std::vector<std::string>{"Enter"}));
        // 6 s reach past the last expected moment of the first bout, Army2's voice at 5.5 s.
        Run(6);
        // Hero entry, then the split screen, then the line-up, then the clouds open.
        Near(fired["heroEnter"], {At(1, scale)});
        Near(fired["showSplit"], {At(1, scale)});
        EXPECT_EQ(cloudsAtHeroEnter, (std::vector<std::string>{"Enter"}));
        EXPECT_FALSE(parkedAtShowSplit) << "the line-up waits in its places at the split screen";
        EXPECT_EQ(pk.CloudAnimator->played_states(), (std::vector<std::string>{"Enter", "Quit"}));
        EXPECT_TRUE(FlagsParked()) << "the camera at its mark: the bout's line-up";
        // The views slide in for 0.3 s, then the bout starts; 2 s after the mark they slide out.
        Near(fired["heroStart"], {At(1.3f, scale)});
        EXPECT_EQ(viewsAtStart, (std::vector<float>{-394, 394}));
        Near(fired["hideSplit"], {At(3, scale)});
        EXPECT_FLOAT_EQ(pk.LeftCameraRenderTextureParent->transform().local_position().x, -1526);
        EXPECT_FLOAT_EQ(pk.RightCameraRenderTextureParent->transform().local_position().x, 1526);
        EXPECT_EQ(RefereePlayed(*manager, "birth"), 1);
        EXPECT_EQ(RefereePlayed(*manager, "action"), 1);
        Near(fired["army1Audio"], {At(3.5f, scale)});
        Near(fired["army2Audio"], {At(5.5f, scale)});
        // One update a frame gives 270 at speed 1 and 135 at speed 2; one frame of slack is
        // allowed.
        EXPECT_GE(cameraUpdates, At(6, scale) - 1) << "the camera follows every frame";

        // A death: 0.5 s, the winner, 3 s, the next cloud; its heroes 1 s later with Army1's voice.
        const int death = Frame();
        Dead(201, 101);
        Run(7);
        Near(fired["heroDead"], {death + At(0.5f, scale)});
        Near(fired["heroWin"], {death + At(0.5f, scale)});
        EXPECT_EQ(defeated, (std::vector<std::vector<int>>{{201}}));
        EXPECT_EQ(winners, (std::vector<std::vector<int>>{{101}}));
        EXPECT_EQ(pk.boutCount(), 2);
        EXPECT_EQ(pk.CloudAnimator->played_states(), (std::vector<std::string>{"Enter", "Quit", "Enter", "Quit"}));
        // The new heroes come 0.5 + 3 + 1 = 4.5 s after the death. At speed 1 the death is at
        // frame 270 and 4.5 s are 203 frames, so the second entry is expected near frame 473.
        Near(fired["heroEnter"], {At(1, scale), death + At(4.5f, scale)});
        Near(fired["army1Audio"], {At(3.5f, scale), death + At(4.5f, scale)});
        // Army2's voice follows Army1's by 2 s in both bouts, though Army1's comes with the
        // heroes' entry only in the second.
        Near(fired["army2Audio"], {At(5.5f, scale), death + At(6.5f, scale)});
        Near(fired["heroStart"], {At(1.3f, scale), death + At(4.8f, scale)});
        EXPECT_EQ(RefereePlayed(*manager, "birth"), 1) << "the referee is born once";
        EXPECT_EQ(RefereePlayed(*manager, "action"), 2);
        NextScale();
    }
}

TEST_F(DuelHudTest, BothFallsWithinTheWaitAreOneBoutChangeAndADecidedDuelGoesNoFurther) {
    auto& pk = Hud(BattleMode::PK);
    Begin(1);
    Run(1.4f);
    // The first fall opens a wait of 0.5 s. The second comes 0.2 s later, and the check at 0.6 s
    // finds the wait closed with both falls in one list.
    Dead(101, 201);
    Run(0.2f);
    Dead(201, 101);
    EXPECT_TRUE(pk.boutChangeRunning());
    Run(0.4f);
    EXPECT_EQ(defeated, (std::vector<std::vector<int>>{{101, 201}})) << "one call with both";
    // The winners are the killers in the order of the reports, so both heroes are listed even
    // though both fell.
    EXPECT_EQ(winners, (std::vector<std::vector<int>>{{201, 101}}));
    // The flag is down again although the next bout is still seconds away, so it does not cover
    // the whole transition.
    EXPECT_FALSE(pk.boutChangeRunning());
    Run(4.5f);
    EXPECT_EQ(pk.boutCount(), 2);

    // The last hero falls: decided, no winner pose, no further transition.
    decided = true;
    // The second bout's index is 2, which makes the victim 102, the id given at that hero's entry.
    Dead(pk.CurrentHeroIdx(kA1) + 100, 202);
    Run(5);
    // The HUD still asks the heroDead callback about the last fall, so this list grows to two. The
    // true answer keeps the win callback from being called again.
    EXPECT_EQ(defeated.size(), 2u);
    EXPECT_EQ(winners.size(), 1u);
    EXPECT_TRUE(pk.over());
    EXPECT_EQ(pk.boutCount(), 2);
    EXPECT_FALSE(pk.boutChangeRunning());
}

TEST_F(DuelHudTest, AFallenUnitThatIsNoCurrentHeroIsIgnoredWithAWarning) {
    auto& pk = Hud(BattleMode::PK);
    Begin(1);
    Run(1.4f);
    Dead(999, 201);  // a summoned unit
    Dead(101, 201);
    // Waits out the 0.5 s, so the repeated report arrives when 101 is no longer a current hero.
    Run(0.6f);
    Dead(101, 201);  // the same report again
    Run(0.6f);
    EXPECT_EQ(defeated, (std::vector<std::vector<int>>{{101}}));
    // One warning is for 999 and one for the second report of 101; the accepted report logs none.
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "no current hero"), 2);
    EXPECT_EQ(pk.CurrentHeroIdx(kA2), 1) << "the other side still fights";
}

TEST_F(DuelHudTest, TheBoutTimerShowsZeroAndTimesOutOnceUntilTheNextBoutStarts) {
    auto& pk = Hud(BattleMode::PK);
    Begin(1);
    Run(1.4f);  // the bout started at 1.3 s
    EXPECT_TRUE(pk.timerRunning());
    Run(1);
    // The bout has run about 1.1 s of its 2, and the 0.9 s left are shown as 1.
    EXPECT_EQ(pk.TxtFightTime->text, "1");
    Run(1.1f);
    EXPECT_EQ(pk.TxtFightTime->text, "0");
    EXPECT_EQ(fired["timeOut"].size(), 1u);
    EXPECT_FALSE(pk.timerRunning());
    Run(3);
    EXPECT_EQ(fired["timeOut"].size(), 1u) << "stopped until the next bout start";
    EXPECT_EQ(pk.TxtFightTime->text, "0");
    // The field reports the time-out's fall; the next bout's start runs the timer from 0.
    Dead(101, 201);
    // The new bout starts 0.5 + 3 + 1.3 s after the fall, so this stops about 0.1 s into it, under
    // the 0.2 s limit checked below.
    Run(0.5f + 3 + 1.4f);
    EXPECT_TRUE(pk.timerRunning());
    EXPECT_LT(pk.pkTimeCount(), 0.2f);
    Run(2.1f);
    EXPECT_EQ(fired["timeOut"].size(), 2u);
}

TEST_F(DuelHudTest, TheFormationRevealAndTheFightStartMoveTheHudsParts) {
    auto& pk = Hud(BattleMode::PK);
    // These parts are checked by their anchored position in the layout, whereas the start and
    // retreat buttons are checked by their local position.
    auto anchored = [](const eng::Ref<eng::SceneObject>& go) { return go->get<eng::LayoutRect>()->anchored_position(); };
    pk.PlayPrepareAnim();
    Run(1.05f);
    EXPECT_FLOAT_EQ(anchored(pk.goSkillIcon).y, 80);
    EXPECT_FLOAT_EQ(anchored(pk.goTopMid).y, -80);
    EXPECT_FLOAT_EQ(anchored(pk.goBtnChangeHero).x, 120);
    EXPECT_FLOAT_EQ(pk.StartBattleBtn->transform().local_position().y, 0) << "at once, not after the own corps";
    EXPECT_TRUE(pk.StartBattleBtn->get<eng::Image>()->raycast_target);
    EXPECT_TRUE(pk.timeScaleEnabel());

    Begin(1);
    EXPECT_FALSE(pk.goBtnChangeHero->active_self());
    EXPECT_FALSE(pk.goBtnChangeGroup->active_self());
    EXPECT_FALSE(pk.imageLeft->active_self());
    EXPECT_FALSE(pk.StartBattleBtn->active_self());
    // Stops at the 1 s mark, before the bout start at 1.3 s moves the retreat button on from here.
    Run(1.0f);
    EXPECT_FLOAT_EQ(pk.RetreatBtn->transform().local_position().x, 20);
    // The first bout's camera mark (1 s) enters the HUD; the bout start (1.3 s) slides the retreat again.
    Run(1.4f);
    EXPECT_FLOAT_EQ(pk.RetreatBtn->transform().local_position().x, 257);
    EXPECT_FLOAT_EQ(anchored(pk.goBtnAuto).x, -259);
    EXPECT_FLOAT_EQ(anchored(pk.goBtnSpeed).x, -117);
    EXPECT_FLOAT_EQ(anchored(pk.imageRight).x, -184);
    // A second start in a running battle must not open another bout, and 2 s are long enough for a
    // new transition to reach its heroes at 1 s.
    pk.OnBattleStart();
    Run(2);
    EXPECT_EQ(pk.boutCount(), 1) << "one start";
}

TEST_F(DuelHudTest, TotalBarsAreMadeFrozenInADuelAndNotInBestOfFive) {
    struct Case {
        BattleMode mode;
        bool bars;
    } cases[] = {{BattleMode::PK, true}, {BattleMode::BO5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto& duel = Hud(c.mode);
        // The bars are looked at only after the battle is entered, and this call passes no event
        // parameter.
        duel.OnEnterBattle(nullptr);
        EXPECT_EQ(duel.localHpBar() != nullptr, c.bars);
        EXPECT_EQ(duel.opponentHpBar() != nullptr, c.bars);
        if (c.bars) {
            EXPECT_FALSE(duel.localHpBar()->refreshing()) << "frozen";
            EXPECT_FALSE(duel.opponentHpBar()->refreshing());
        }
        // Gives the second mode a fresh field as well; the speed does not change here.
        NextScale();
    }
}

TEST_F(DuelHudTest, BestOfFiveWinsFlyToTheirIconsInOrderAndTheTieBreakAddsAnEffectEachTime) {
    auto& bo5 = Hud<BattleFieldBO5UIController>(BattleMode::BO5);
    ASSERT_EQ(bo5.WinIcons(kA1).size(), 3u);
    for (int count = 1; count <= 3; ++count) {
        SCOPED_TRACE(count);
        // The win count starts at 1 while the icons are indexed from 0, so win 1 flies to icon 0.
        bo5.ShowWinEffect(kA1, {0, 0, 0}, count);
        ASSERT_NE(bo5.flyEffect(), nullptr);
        EXPECT_TRUE(bo5.flyEffect()->active_self()) << "in flight";
        Run(1.05f);
        EXPECT_FALSE(bo5.flyEffect()->active_self()) << "arrived";
        // The icon's world position is converted into the HUD's own space, because the effect is
        // compared by its local position.
        const eng::Vec3 target = hud->gameObject->transform().inverse_transform_point(
            bo5.WinIcons(kA1)[static_cast<size_t>(count - 1)]->owner().transform().position());
        EXPECT_NEAR(bo5.flyEffect()->transform().local_position().x, target.x, 0.01f);
        Run(0.5f);
        const eng::Vec2 half = bo5.WinIcons(kA1)[static_cast<size_t>(count - 1)]->size_delta();
        EXPECT_GT(half.x, 40);
        EXPECT_LT(half.x, 71) << "growing over 1 s";
        Run(0.55f);
        // 1.05 s after arrival the growth is over. After win 2, icons 0 and 1 have the full size
        // and icon 2 does not, so a win never fills a later icon early.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(bo5.WinIcons(kA1)[static_cast<size_t>(i)]->size_delta() == bo5._iconSize, i < count) << i;
    }
    // The valid counts are 1 to 3, so these two lie just outside each end and log one error
    // apiece.
    for (int bad : {0, 4}) bo5.ShowWinEffect(kA2, {0, 0, 0}, bad);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "no win icon"), 2);
    // Long enough for a 1 s flight and 1 s of growth, so a wrongly started effect would have
    // changed an icon by now.
    Run(2.1f);
    for (const auto& icon : bo5.WinIcons(kA2)) EXPECT_NE(icon->size_delta(), bo5._iconSize) << "no flight";

    for (int calls = 1; calls <= 2; ++calls) {
        bo5.goTopMid->transform().set_as_last_sibling();
        // A sibling added at the end makes the order matter: an effect that was merely appended
        // would not be the first child.
        eng::SceneObject::create("other", &bo5.goTopMid->transform());
        bo5.ShowTieBreakEff();
        eng::Transform& top = bo5.goTopMid->transform();
        EXPECT_EQ(top.child(0).owner().name(), "ef_ui_juesjdjs") << "first child";
        int effects = 0;
        for (int i = 0; i < top.child_count(); ++i) effects += top.child(i).owner().name() == "ef_ui_juesjdjs";
        EXPECT_EQ(effects, calls) << "a new one each call";
    }

    // The restaged bout forgets the last winner.
    bo5.SetHeroIconOnHeroEnter(kA1, 2, 102);
    // Removing 102 sets the side's index back to 0, and the id then belongs to neither side.
    bo5.RemoveWinnerData(102);
    EXPECT_EQ(bo5.CurrentHeroIdx(kA1), 0);
    EXPECT_EQ(bo5.SideOfCurrentHero(102), CardFaction::Undefined);
}

// The referee waits hidden through the first clouds and comes on with its
// birth clip 1.5 s in, at both speeds.
TEST_F(DuelHudTest, TheRefereeStaysHiddenUntilItComesOnWithItsBirthClip) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        Hud(BattleMode::PK);
        // Each pass has its own manager and referee, so the pointer is fetched again after Hud().
        BattleFieldPKRefereeCtrl* referee = manager->GetReferee();
        ASSERT_NE(referee, nullptr);
        ASSERT_NE(referee->gameObject, nullptr);
        Begin(scale);
        // The checks at 1.4 s and 1.6 s sit on either side of the 1.5 s mark, so an entrance 0.1 s
        // too early or late is noticed.
        Run(1.4f);
        EXPECT_FALSE(referee->gameObject->active_self()) << "before its birth clip";
        EXPECT_EQ(RefereePlayed(*manager, "birth"), 0);
        Run(0.2f);
        EXPECT_TRUE(referee->gameObject->active_self());
        EXPECT_EQ(RefereePlayed(*manager, "birth"), 1);
        // This brings the time to 4.6 s, past the end of the split screen at 3 s.
        Run(3);
        EXPECT_TRUE(referee->gameObject->active_self()) << "it stays on for the bouts";
        NextScale();
    }
}

}  // namespace
}  // namespace army_factory_testing
