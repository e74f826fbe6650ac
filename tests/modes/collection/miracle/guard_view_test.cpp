// The guard view on the real map dialog against the real game server: the
// entry (covers, pending awards, first visit), the unit set-up of map "192"
// by item id, the hole clicks, the placement display, the holes opening with
// the level, the paid opening, the map reply's failures and leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/modes/collection/miracle/guard_view_fixture.h"
#include "tests/support/alert_box.h"
#include "ui/alerts/AlertBox.h"
#include "ui/effects/CloudAnimDialog.h"

namespace {

using namespace guard_view_testing;


TEST_F(GuardViewTest, EnteringShowsTheMapWithTheBuildingsRecordAndLiftsTheCovers) {
    auto view = Enter();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->mapId, "192");
    ASSERT_EQ(peer.requests_for(View::kMapDataCmd).size(), 1u);
    EXPECT_EQ(peer.requests_for(View::kMapDataCmd)[0]["data"], (Json{{"mapId", "192"}}));
    EXPECT_EQ(view->wrapper->Text_mapName->text, "皇陵");
    EXPECT_TRUE(view->wrapper->Btn_DiamondBG->owner().active_self());
    // Compared by pointer: the view works on the module's own record rather than on one it built
    // from the map reply.
    EXPECT_EQ(view->playerData, module->GetData("1"));
    // The index of the last hole that is not locked. In the default record holes 0 and 1 are open,
    // which gives 1.
    EXPECT_EQ(view->holeIndex(), 1);
    EXPECT_EQ(view->rewardConfig.size(), 2u) << "the reward rows by level";
    auto map = Dialogs::TilemapDialog();
    ASSERT_TRUE(map->LocalPlayerCtrl);
    // The -1 stands in for missing player data, so the comparison fails with a message instead of
    // dereferencing null.
    EXPECT_EQ(map->localPlayerData ? map->localPlayerData->LocationTileId : -1, View::kLocationTile);
    EXPECT_EQ(AwardDialogs(), 0) << "no pending award";
    EXPECT_FALSE(GuidanceSystemManager::Instance().isUnlockGuidance) << "not a first visit";
    float sum = 0;
    for (float f : view->disFixList) sum += f;
    EXPECT_NEAR(sum, 1, 1e-6);
    // The view must hold the same shares as the track: square 0's segment comes from square 25,
    // and its length is divided by the whole loop, summed again here from the points.
    EXPECT_NEAR(view->disFixList[0], std::hypot(120.0, 70.0) / [] {
        double total = 0;
        for (int i = 0; i < 26; ++i) {
            const auto& a = mira_guard::kTrackPoints[static_cast<size_t>((i + 25) % 26)];
            const auto& b = mira_guard::kTrackPoints[static_cast<size_t>(i)];
            total += std::hypot(double(b.x) - a.x, double(b.y) - a.y);
        }
        return total;
    }(), 1e-6);
}

TEST_F(GuardViewTest, APendingAwardShowsOnceAndAFirstVisitStartsItsTutorial) {
    // The cookie and the reply are set before Enter because the view looks at both while it opens.
    // The text has the same form as the res of a prayer stop.
    Cookie::SetPublic(mira_guard::kAwardCacheKey, std::string("5,1,10"));
    peer.reply(View::kMapDataCmd, Rule(Rule::Kind::Now, "", MapReply(true)));
    auto view = Enter();
    ASSERT_TRUE(view);
    ASSERT_TRUE(pump_until([&] { return AwardDialogs() == 1; }));
    // Showing the award empties the cookie, and this is what keeps a later entry from showing it
    // again.
    EXPECT_EQ(Cookie::GetPublic(mira_guard::kAwardCacheKey), Cookie::Value(std::string()));
    EXPECT_TRUE(GuidanceSystemManager::Instance().isUnlockGuidance) << "tutorial module 20 starts";
    // Step 86 is the single step the fixture's guidance table gives the first-visit module.
    EXPECT_EQ(GuidanceSystemManager::Instance().TopStepId(), 86);
    // A few more frames give a second dialog time to appear if the award were handled twice.
    step(5);
    EXPECT_EQ(AwardDialogs(), 1) << "shown once";
    Leave();
    // The count is taken after leaving, since the first dialog may still be registered; the next
    // entry must not add to it.
    const int left = AwardDialogs();
    Enter();
    step(5);
    EXPECT_EQ(AwardDialogs(), left) << "the cleared cookie shows nothing on the next entry";
}

TEST_F(GuardViewTest, EachUnitGetsItsFlowsByItsItemId) {
    auto view = Enter();
    ASSERT_TRUE(view);
    struct Case {
        // Squares react to a Click, while the tree, the door, the NPCs and the holes use Target.
        // For a null name the trigger is not looked at.
        int tile;
        const char* name;  // none: no flow shows
        FlowTrigger trigger;
    };
    const std::vector<Case> cases{
        {kTreeTile, "树", FlowTrigger::Target},       {kDoorTile, "门", FlowTrigger::Target},
        {kStartNpcTile, "开始", FlowTrigger::Target}, {kRuleNpcTile, "规则", FlowTrigger::Target},
        {kSquareTile + 0, "格0", FlowTrigger::Click}, {kSquareTile + 7, "格7", FlowTrigger::Click},
        // hole 0 is guarded: its squares show their guarded look, square 3 (one row) none
        {kSquareTile + 1, "守1", FlowTrigger::Click}, {kSquareTile + 3, nullptr, FlowTrigger::Click},
        // hole 1 is empty: the first row
        {kSquareTile + 4, "格4", FlowTrigger::Click}, {kHoleTile + 0, "洞0", FlowTrigger::Target},
        {kHoleTile + 5, "洞5", FlowTrigger::Target},  {kBadSquareTile, nullptr, FlowTrigger::Click},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        Flow* flow = Shown(c.tile);
        // This fails both ways: when an expected flow is missing, and when a unit that should show
        // nothing has one.
        ASSERT_EQ(flow != nullptr, c.name != nullptr);
        if (!flow) continue;
        EXPECT_EQ(flow->name, c.name);
        EXPECT_EQ(flow->trigger, c.trigger);
    }
    // The lowest bit of ui is the one that shows the name, so it is masked out before the
    // comparison.
    EXPECT_EQ(Shown(kStartNpcTile)->ui & 1, 1) << "the NPC's name shows";
    EXPECT_EQ(Shown(kDoorTile)->nodes().size(), 1u);
    auto* back = dynamic_cast<CustomNode*>(Shown(kDoorTile)->nodes()[0].get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "return") << "the door's step takes the player back";
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "8192299"));
    // Unit 8192299 causes a warning but gets no entry, neither as an extra square nor under its
    // last two digits, 99.
    EXPECT_EQ(view->wheelItemCtrlDic.size(), 26u) << "the off-board square is not on the board";
    EXPECT_EQ(view->wheelItemCtrlDic.count(99), 0u);

    // The holes: number, and lock / hero / add by state.
    EXPECT_EQ(Child(kHoleTile + 0, "num")->owner().get<eng::Text>()->text, "1");
    // Hole 0 has a hero, hole 1 is open and empty, hole 2 is locked. The locked one must hide its
    // add sign as well, or it would look as if it could be filled.
    EXPECT_TRUE(ChildShown(kHoleTile + 0, "model"));
    EXPECT_FALSE(ChildShown(kHoleTile + 0, "add"));
    EXPECT_TRUE(ChildShown(kHoleTile + 1, "add"));
    EXPECT_TRUE(ChildShown(kHoleTile + 2, "lock"));
    EXPECT_FALSE(ChildShown(kHoleTile + 2, "add"));

    // The tree's gauge: 40 of 100.
    EXPECT_FLOAT_EQ(Child(kTreeTile, "PrayValue")->owner().get<eng::Slider>()->value(), 0.4f);
    EXPECT_EQ(Child(kTreeTile, "PrayValue/value")->owner().get<eng::Text>()->text, "40/100");
    // The start NPC's button: free prayers left.
    ASSERT_TRUE(view->anniuEff);
    EXPECT_EQ(view->anniuEff->transform().find("count")->owner().get<eng::Text>()->text, "T926");
    // The red dot is on because free prayers are left.
    EXPECT_TRUE(view->anniuEff->transform().find("reddot")->owner().active_self());
    EXPECT_EQ(view->anniuEff->transform().local_position(), (eng::Vec3{-70, -57.9f, 0}));
}

TEST_F(GuardViewTest, TheTreesGrowthRisesAndTheNpcStepsRunTheirActions) {
    auto view = Enter();
    ASSERT_TRUE(view);
    // The label ends with the amount passed in, 7. It starts at y -20 and rises to 50, after which
    // its Content parent is hidden again.
    view->refreshSlider(*Unit(kTreeTile), 7);
    eng::Transform* res = Child(kTreeTile, "Content/txtRes");
    ASSERT_TRUE(res);
    EXPECT_TRUE(ChildShown(kTreeTile, "Content"));
    EXPECT_EQ(res->owner().get<eng::Text>()->text, "T9147");
    EXPECT_EQ(res->local_position(), (eng::Vec3{8, -20, 0}));
    // 2.2 seconds outlast the whole rise. The label is hidden and not destroyed, so the pointer
    // taken before is still good for reading the end position.
    advance(2.2f);
    EXPECT_NEAR(res->local_position().y, 50, 1e-3);
    EXPECT_FALSE(ChildShown(kTreeTile, "Content"));

    RunStep(kStartNpcTile);
    EXPECT_TRUE(OnPanel<MircaleAlertBoxCtrl>()) << "play starts with its confirmation";
    RunStep(kRuleNpcTile);
    // The rule dialog opens some frames after the step has completed, hence the wait, while the
    // confirmation above is there at once.
    ASSERT_TRUE(pump_until([] { return Live<CommonRuleDialog>() != nullptr; }));
    EXPECT_EQ(Live<CommonRuleDialog>()->RuleContentText->text, "规则文");
}

TEST_F(GuardViewTest, TheSquarePopupIsRefusedWhileTheTokenRunsOrTheArmyMoves) {
    auto view = Enter();
    ASSERT_TRUE(view);
    // The two reasons to refuse are set one at a time, each cleared before the next check, so each
    // has to block the popup by itself. RunStep also checks that a refused click still completes
    // its step.
    view->isShowMoving = true;
    RunStep(kSquareTile + 5);
    EXPECT_FALSE(MiracleBuildingGuardRewardCtrl::Current());
    view->isShowMoving = false;
    Dialogs::TilemapDialog()->LocalPlayerCtrl->IsMoving = true;
    RunStep(kSquareTile + 5);
    EXPECT_FALSE(MiracleBuildingGuardRewardCtrl::Current());
    Dialogs::TilemapDialog()->LocalPlayerCtrl->IsMoving = false;
    RunStep(kSquareTile + 5);
    auto popup = MiracleBuildingGuardRewardCtrl::Current();
    ASSERT_TRUE(popup);
    EXPECT_EQ(view->rewardCtrl, popup);
    // The popup hangs under the square's own object, so its place follows the unit that was
    // clicked.
    EXPECT_EQ(popup->transform->parent(), &Unit(kSquareTile + 5)->gameObject->transform());
}

TEST_F(GuardViewTest, AHoleClickOpensItsDialogOrToastsByItsState) {
    auto view = Enter();
    ASSERT_TRUE(view);
    // Hole 1 is the last open one, so hole 3 is locked with another locked hole before it.
    RunStep(kHoleTile + 3);
    EXPECT_EQ(Toasts("T915"), 1) << "a locked hole beyond the open ones";
    EXPECT_FALSE(GuardDialog());
    // The view counts the effects being played in making; a value above 0 refuses hole clicks,
    // even on hole 1, which is open and empty.
    view->making = 1;
    RunStep(kHoleTile + 1);
    EXPECT_EQ(Toasts("T916"), 1) << "an effect is playing";
    EXPECT_FALSE(GuardDialog());
    view->making = 0;
    RunStep(kHoleTile + 0);
    auto dialog = GuardDialog();
    ASSERT_TRUE(dialog);
    // The click stores the hole's index, which the placement callback later uses as its target.
    EXPECT_EQ(view->clickIndex, 0);
    EXPECT_EQ(dialog->initModel, hero) << "the hole's hero";
    EXPECT_EQ(dialog->playerData, view->playerData);
}

TEST_F(GuardViewTest, APlacementEmptiesTheOldHoleAndPlaysItsEffectsBeforeTheToast) {
    auto view = Enter();
    ASSERT_TRUE(view);
    // 5001 moves from hole 0 to hole 1.
    Place(*view, 1, {hero, 0}, miracle_testing::GuardMap(1, {0, 5001, -1, -1, -1, -1}));
    EXPECT_EQ(peer.requests_for(mira_guard::kHeroModelCreateCmd)[0]["data"]["index"], 1);
    EXPECT_EQ(peer.requests_for(mira_guard::kHeroModelCreateCmd)[0]["data"]["removeIndex"], 0);
    EXPECT_EQ(view->playerData, module->GetData("1")) << "the new record";
    // The old hole is emptied as soon as the answer is handled, whereas the new hole keeps its
    // hero hidden until the effect is over.
    EXPECT_FALSE(ChildShown(kHoleTile + 0, "model"));
    EXPECT_TRUE(ChildShown(kHoleTile + 0, "add"));
    EXPECT_EQ(Shown(kSquareTile + 1)->name, "格1") << "the old hole's squares back to the empty look";
    EXPECT_FALSE(ChildShown(kHoleTile + 1, "model"));
    EXPECT_EQ(view->making, 1);
    eng::Transform* effect = Child(kHoleTile + 1, "effect");
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->local_position(), (eng::Vec3{0, 70, 0}));
    EXPECT_EQ(Toasts("T920"), 0);
    // Halfway through, the effect has to be between its start at y 70 and 100, which shows that it
    // moves and does not jump.
    advance(2.5f);
    EXPECT_GT(effect->local_position().y, 70);
    EXPECT_LT(effect->local_position().y, 100);
    RunStep(kHoleTile + 0);
    EXPECT_EQ(Toasts("T916"), 1) << "clicks wait for the effect";
    // Together with the 2.5 seconds before, this is 5.2 seconds, enough for the hole effect to
    // end. Its end lowers making to 0, shows the hero and the toast, and starts the effects on the
    // hole's squares.
    advance(2.7f);
    EXPECT_EQ(view->making, 0);
    EXPECT_EQ(Toasts("T920"), 1);
    EXPECT_TRUE(ChildShown(kHoleTile + 1, "model"));
    EXPECT_FALSE(ChildShown(kHoleTile + 1, "add"));
    EXPECT_EQ(Shown(kSquareTile + 4)->name, "守4") << "the new hole's squares show the guard";
    eng::Transform* shine = Child(kSquareTile + 4, "effect");
    ASSERT_TRUE(shine);
    EXPECT_EQ(shine->local_position(), (eng::Vec3{15, 15, 0}));
    // The square effects began when the hole effect ended, so the 1.2 seconds outlast them. They
    // are looked up again because the earlier pointer no longer refers to a living object.
    advance(1.2f);
    EXPECT_FALSE(Child(kSquareTile + 4, "effect")) << "the square effects last 1 s";
    EXPECT_FALSE(Child(kHoleTile + 1, "effect"));
}

TEST_F(GuardViewTest, TwoEffectsRefuseClicksUntilBothEnd) {
    auto view = Enter();
    ASSERT_TRUE(view);
    Place(*view, 1, {hero, 0}, miracle_testing::GuardMap(1, {0, 5001, -1, -1, -1, -1}));
    // The second effect starts 2 seconds after the first, so the two overlap and end apart.
    advance(2);
    Place(*view, 0, {hero, 1}, miracle_testing::GuardMap(1, {5001, 0, -1, -1, -1, -1}));
    EXPECT_EQ(view->making, 2);
    // The first effect is now at about 5.5 seconds and over, the second at about 3.5 and still
    // running. A plain on/off flag would have let clicks through here, while the count drops from
    // 2 to 1.
    advance(3.5f);
    EXPECT_EQ(view->making, 1) << "the first effect ended";
    RunStep(kHoleTile + 1);
    EXPECT_EQ(Toasts("T916"), 1) << "the second still plays";
    advance(2);
    EXPECT_EQ(view->making, 0);
    RunStep(kHoleTile + 1);
    EXPECT_TRUE(GuardDialog());
}

TEST_F(GuardViewTest, AFailedPlacementIsLoggedAndTheScreenStays) {
    auto view = Enter();
    ASSERT_TRUE(view);
    // Place takes the JSON of a successful answer, so a transport error needs its rule set and its
    // wait written out here.
    peer.reply(mira_guard::kHeroModelCreateCmd, Rule(Rule::Kind::Now, "refused"));
    view->clickIndex = 1;
    view->SetHeroModelCallBack({hero, 0});
    ASSERT_TRUE(pump_until([&] {
        return !peer.requests_for(mira_guard::kHeroModelCreateCmd).empty() && Open().empty() &&
               RpcClient::inst()->PendingCount() == 0;
    }));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "refused"));
    // No effect may start for a placement that failed, since nothing would be there to show at its
    // end and hole clicks would be refused meanwhile.
    EXPECT_EQ(view->making, 0);
    // Hole 0 still shows its hero: the old hole is emptied by a handled answer, not by sending the
    // request.
    EXPECT_TRUE(ChildShown(kHoleTile + 0, "model"));
}

TEST_F(GuardViewTest, UnderTheUnlockGuidanceAPlacementThatDoesNotShowClosesTheMask) {
    struct Case {
        const char* name;
        Rule rule;
        const char* logged;
    };
    // The answers fail at different depths: an error inside the reply, a reply with no record, a
    // call that fails outright, and a record that lacks the hole just filled. Each has its own log
    // text, which shows that the intended path was taken.
    const std::vector<Case> cases{
        {"refused", Rule(Rule::Kind::Now, "", Json{{"error", "不能守"}}), "不能守"},
        {"empty", Rule(Rule::Kind::Now, "", Json::object()), "no guard record"},
        {"transport", Rule(Rule::Kind::Now, "boom"), "boom"},
        // Last: the record it leaves has no hole 1.
        {"no hole", Rule(Rule::Kind::Now, "", miracle_testing::GuardMap(1, {5001})), "holds no placed hole"},
    };
    // Hero 5003 guards no hole in the default record, so confirming sends the placement directly
    // and no question comes up.
    auto p3 = Own("p5003", 5003);
    auto view = Enter();
    ASSERT_TRUE(view);
    // Set after Enter, so the entry itself runs without guidance and the flag affects the choices
    // below.
    GuidanceSystemManager::Instance().isUnlockGuidance = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->clear();
        peer.reply(mira_guard::kHeroModelCreateCmd, c.rule);
        const size_t sent = peer.requests_for(mira_guard::kHeroModelCreateCmd).size();
        auto dialog = Choose(1, p3);
        ASSERT_TRUE(dialog);
        dialog->OnClickComfirm();
        EXPECT_FALSE(Open().empty()) << "the guidance's mask waits for the placement";
        ASSERT_TRUE(pump_until([&] {
            // Open masks are left out of this wait on purpose, because whether the mask closes is
            // what the next lines check.
            return peer.requests_for(mira_guard::kHeroModelCreateCmd).size() > sent &&
                   RpcClient::inst()->PendingCount() == 0;
        }));
        // One frame is allowed for the mask to close once the answer has been handled.
        step();
        EXPECT_TRUE(Open().empty()) << "no mask is left";
        EXPECT_TRUE(log->has(eng::LogLevel::Error, c.logged));
        EXPECT_EQ(view->making, 0);
        EXPECT_FALSE(ChildShown(kHoleTile + 1, "model"));
    }
}

// Under the unlock guidance, the question for a hero that guards another hole
// (5003 on hole 0, chosen for hole 1) leaves no mask when it is cancelled,
// nor when the choice is confirmed after the view was left.
TEST_F(GuardViewTest, UnderTheUnlockGuidanceAChoiceThatPlacesNothingLeavesNoMask) {
    struct Case {
        const char* name;
        bool leaveFirst;
        // What the player does about the question, run while the alert is open. It gets the dialog
        // because one case destroys it first.
        std::function<void(MiracleBuildingGuardDialogCtrl&)> answer;
    };
    const std::vector<Case> cases{
        {"cancelled", false, [](MiracleBuildingGuardDialogCtrl&) { alert_testing::ClickCancel(); }},
        {"cancelled after leaving", true, [](MiracleBuildingGuardDialogCtrl&) { alert_testing::ClickCancel(); }},
        {"confirmed after leaving", true, [](MiracleBuildingGuardDialogCtrl&) { alert_testing::ClickOk(); }},
        {"the dialog destroyed while it asks", false,
         [&](MiracleBuildingGuardDialogCtrl& dialog) {
             // The frame after destroy lets the destruction take effect, so OK is clicked on an
             // alert whose dialog is gone.
             eng::destroy(*dialog.gameObject);
             step();
             alert_testing::ClickOk();
         }},
    };
    auto p3 = Own("p5003", 5003);
    // Hero 5003 guards hole 0 here, so choosing it for hole 1 brings up the question instead of
    // sending a request.
    module->Init(miracle_testing::GuardMap(1, {5003, 0, -1, -1, -1, -1}));
    // Set once for all cases, and before entering, so each visit and each answer runs under the
    // guidance.
    GuidanceSystemManager::Instance().isUnlockGuidance = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = Enter();
        ASSERT_TRUE(view);
        const size_t sent = peer.requests_for(mira_guard::kHeroModelCreateCmd).size();
        auto dialog = Choose(1, p3);
        ASSERT_TRUE(dialog);
        if (c.leaveFirst) {
            Leave();
            // The dialog sits on the default panel and not inside the view, so it can still be
            // confirmed after the view is gone.
            ASSERT_FALSE(IsNone(dialog)) << "the choice outlives the view";
        }
        dialog->OnClickComfirm();
        EXPECT_FALSE(Open().empty()) << "the confirm's mask";
        AlertBox* box = AlertBox::Existing();
        ASSERT_TRUE(box && box->labelContent);
        // Matching the text makes sure the open alert is the question about the hero's other hole
        // and not some other message.
        EXPECT_EQ(box->labelContent->text, "T894");
        c.answer(*dialog);
        // Three seconds leave room for a late placement or a mask that closes with a delay before
        // both are checked.
        advance(3);
        EXPECT_TRUE(Open().empty()) << "no mask is left";
        EXPECT_EQ(peer.requests_for(mira_guard::kHeroModelCreateCmd).size(), sent) << "nothing is placed";
        // Cancelling does not close the hero choice, so it is closed here and cannot be found by
        // the next case's Choose. The destroyed one is skipped.
        if (!IsNone(dialog)) dialog->OnClickClose();
        if (!c.leaveFirst) Leave();
    }
}

TEST_F(GuardViewTest, ALevelRiseOpensEachNewHoleSideBySide) {
    struct Case {
        const char* name;
        int from, to;
        Json fromHoles, toHoles;
        std::vector<int> opened;
        // Square 5 pays 500 at level 1 and 550 at level 2; the other levels have no row.
        const char* gainOn5;
    };
    // The opened holes are those that go from -1 to 0 between the two records: holes 2 and 3 in
    // the first case, hole 1 in the second. The hero on hole 0 stays and counts as no change.
    const std::vector<Case> cases{
        {"2 to 4", 2, 4, {5001, 0, -1, -1, -1, -1}, {5001, 0, 0, 0, -1, -1}, {2, 3}, nullptr},
        {"1 to 2", 1, 2, {5001, -1, -1, -1, -1, -1}, {5001, 0, -1, -1, -1, -1}, {1}, " + 50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->clear();
        // This record is the view's starting state, so it has to be in the module before Enter.
        module->Init(miracle_testing::GuardMap(c.from, c.fromHoles));
        auto view = Enter();
        ASSERT_TRUE(view);
        // The module now has the new record while the view still shows the old one; RefreshAll
        // finds the new holes by comparing the two.
        module->Init(miracle_testing::GuardMap(c.to, c.toHoles));
        int called = 0;
        view->RefreshAll([&] { ++called; });
        EXPECT_EQ(view->making, static_cast<int>(c.opened.size())) << "the holes play side by side";
        for (int i : c.opened) EXPECT_TRUE(Child(kHoleTile + i, "effect"));
        // The index already points to the last new hole while the effects are still playing: 3 in
        // the first case, 1 in the second.
        EXPECT_EQ(view->holeIndex(), c.opened.back());
        advance(5.3);
        EXPECT_EQ(view->making, 0);
        // The callback comes once for each opened hole, so a caller has to expect it twice when
        // two holes open together.
        EXPECT_EQ(called, static_cast<int>(c.opened.size())) << "once per hole";
        EXPECT_EQ(Toasts("T911"), static_cast<int>(c.opened.size()));
        for (int i : c.opened) {
            EXPECT_FALSE(ChildShown(kHoleTile + i, "lock"));
            EXPECT_TRUE(ChildShown(kHoleTile + i, "add"));
        }
        auto gain = Unit(kSquareTile + 5)->GetUI<MapItemUI_HuanglinResUpTxt>();
        // In the second case the gain is the difference between the two rows, 550 - 500 = 50.
        // Without rows for the levels no gain label is created, so the pointer must be null.
        ASSERT_EQ(gain != nullptr, c.gainOn5 != nullptr);
        if (gain) {
            EXPECT_EQ(gain->txtUp->text, c.gainOn5);
        }
        EXPECT_TRUE(Live<AdvUnlockMapTipsDialogCtrl>()) << "the map-unlock tip";
        // The next case needs a fresh view that starts from its own record.
        Leave();
    }
}

TEST_F(GuardViewTest, ARefreshWithoutARiseCallsBackOnce) {
    auto view = Enter();
    ASSERT_TRUE(view);
    int called = 0;
    view->RefreshAll([&] { ++called; });
    // With no hole to open, the callback comes before RefreshAll returns, with no time advanced. A
    // caller waiting for it is therefore not left hanging.
    EXPECT_EQ(called, 1);
    EXPECT_EQ(view->making, 0);
}

TEST_F(GuardViewTest, ThePaidOpeningOpensTheHoleOnOk) {
    auto view = Enter();
    ASSERT_TRUE(view);
    struct Case {
        const char* ok;
        bool opens;
    };
    // The refusal comes first because it must leave the record unchanged for the accepted case.
    // The ok value is sent as text.
    for (const Case& c : {Case{"0", false}, Case{"1", true}}) {
        SCOPED_TRACE(c.ok);
        log->clear();
        peer.reply(mira_guard::kHoleCreateCmd, Rule(Rule::Kind::Now, "", Json{{"ok", c.ok}}));
        // An accepted opening adds one flow to the hole's unit, so the number before the call is
        // the base for the check.
        const size_t flows = Unit(kHoleTile + 2)->items().size();
        const size_t sent = peer.requests_for(mira_guard::kHoleCreateCmd).size();
        // Hole 2 is the first locked hole of the default record, directly after the open holes 0
        // and 1.
        view->CreateHoleCallBack(2);
        // The answer handled, not only the request seen by the peer.
        ASSERT_TRUE(pump_until([&] {
            return Open().empty() && peer.requests_for(mira_guard::kHoleCreateCmd).size() > sent &&
                   RpcClient::inst()->PendingCount() == 0;
        }));
        EXPECT_EQ(Toasts("T917"), c.opens ? 0 : 1);
        EXPECT_EQ(Unit(kHoleTile + 2)->items().size(), flows + (c.opens ? 1 : 0));
        // After a refusal nothing plays; after an accepted opening the hole's effect blocks clicks
        // until it ends.
        EXPECT_EQ(view->making, c.opens ? 1 : 0);
        advance(5.3f);
        // The success toast waits for the effect, and it is T919 here where a level rise shows
        // T911.
        EXPECT_EQ(Toasts("T919"), c.opens ? 1 : 0);
        EXPECT_EQ(view->holeIndex(), c.opens ? 2 : 1);
        // An accepted opening raises the level together with the last open hole, both from 1 to 2.
        EXPECT_EQ(view->playerData->Level, c.opens ? 2 : 1);
    }
}

TEST_F(GuardViewTest, AMapReplyWithoutItsPartsOrAFailedRequestLiftsTheCoversAndShowsNoMap) {
    struct Case {
        const char* name;
        Rule rule;
        const char* logged;
    };
    Json noMap = MapReply(), noPlayer = MapReply();
    // Each reply loses one part, so the check for either part is exercised alone; the rest of the
    // reply stays valid.
    noMap.erase("map");
    noPlayer.erase("player");
    const std::vector<Case> cases{{"no map", Rule(Rule::Kind::Now, "", noMap), "lacks"},
                                  {"no player", Rule(Rule::Kind::Now, "", noPlayer), "lacks"},
                                  {"failed", Rule(Rule::Kind::Now, "map down"), "map down"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->clear();
        peer.reply(View::kMapDataCmd, c.rule);
        // Enter cannot be used here, as it waits for the tree unit, which never appears without a
        // map.
        UIRoot::Forward(View::Command);
        ASSERT_TRUE(pump_until([&] {
            auto v = Current();
            return v && !UIRoot::loading() && !peer.requests_for(View::kMapDataCmd).empty() &&
                   RpcClient::inst()->PendingCount() == 0;
        }));
        // Both covers take time to lift, so they are checked 2.5 seconds after the failure was
        // handled.
        advance(2.5f);
        EXPECT_FALSE(Current()->goBlackMask) << "no black cover";
        auto cloud = Dialogs::CloudAnimDialog();
        // The cloud dialog may not exist at all, which counts as no cloud.
        EXPECT_FALSE(cloud && cloud->shown()) << "no cloud";
        EXPECT_TRUE(Open().empty());
        EXPECT_TRUE(log->has(eng::LogLevel::Error, c.logged));
        EXPECT_FALSE(Unit(kTreeTile)) << "no map";
        Leave();
    }
}

TEST_F(GuardViewTest, AMapReplyAfterLeavingIsDropped) {
    // The peer holds this answer back until release_later, so the view can be left while its
    // request is still open.
    peer.reply(View::kMapDataCmd, Rule(Rule::Kind::Later, "", MapReply()));
    UIRoot::Forward(View::Command);
    // The request must have reached the peer before leaving, otherwise there would be no late
    // answer to drop.
    ASSERT_TRUE(pump_until([&] { return Current() && !UIRoot::loading() && !peer.requests_for(View::kMapDataCmd).empty(); }));
    Leave();
    peer.release_later(1);
    advance(1);
    EXPECT_FALSE(Unit(kTreeTile)) << "no map shows behind the main city";
    // The current map id is optional, so having no map passes as well; what must not happen is
    // that 192 becomes current.
    EXPECT_NE(TilemapDialog::Current_Map_ID(), std::optional<std::string>("192"));
}

TEST_F(GuardViewTest, LeavingDropsThePanelsFooterChatAndMapAndFreesTheArmy) {
    auto view = Enter();
    ASSERT_TRUE(view);
    RunStep(kSquareTile + 5);
    ASSERT_TRUE(MiracleBuildingGuardRewardCtrl::Current());
    // A popup and a game panel are both open before leaving, so the view has to close each of
    // them.
    ASSERT_TRUE(MiracleBuildingGuardGamePanelCtrl::Show(0, 0, view->playerData, {}, {}));
    // The controller is taken before leaving, because the map dialog may no longer lead to it once
    // the map is unloaded.
    auto army = Dialogs::TilemapDialog()->LocalPlayerCtrl;
    // Set by hand to stand for a run in progress. If leaving kept the ban, the army could not move
    // on the next map.
    army->BanMove = true;
    Leave();
    step(2);
    EXPECT_FALSE(MiracleBuildingGuardRewardCtrl::Current());
    EXPECT_FALSE(MiracleBuildingGuardGamePanelCtrl::Current());
    EXPECT_FALSE(army->BanMove);
    EXPECT_FALSE(TilemapDialog::Current_Map_ID()) << "the map is unloaded";
}

}  // namespace
