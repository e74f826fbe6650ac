// The activity info dialog against the real game server: its arithmetic and
// table reads, the selected map's boss, progress and summaries as the four
// replies arrive, and its stage title.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/slider.h"
#include "modes/adventure/AdvActivityBattleData.h"
#include "modes/adventure/AdventureView.h"
#include "services/coop/ActivityInfoDialogCtrl.h"
#include "tests/services/coop/coop_dialog_fixture.h"
#include "tests/support/alert_box.h"
#include "tests/support/team_records.h"

namespace {

using coop_testing::Rule;

// Opens the activity info dialog on scripted server replies and reads back its widgets, after
// first checking the free functions it computes with. Serve installs the replies for a stage, and
// Open shows the dialog and waits until its requests are answered, so Serve must come first. The
// dialog draws from ActivityManager and ActivityTimeManager, which tests also change directly to
// reach a given stage. Clicks are invoked on the real buttons, and results are read as toasts,
// alert text or sent commands.
class ActivityInfoDialogTest : public coop_testing::CoopDialogTest {
protected:
    void SetUp() override {
        extraTables = coop_testing::InfoTables();
        CoopDialogTest::SetUp();
        // Keys 31 and 69 get two placeholders and keys 44 and 47 get one, so the filled-in
        // arguments show up in the expected texts. Other keys come back as plain T plus key.
        HotBehaviour::SetLanguageLookup([](const std::string& key) {
            if (key == "31" || key == "69") return "T" + key + ":{0}|{1}";
            if (key == "44" || key == "47") return "T" + key + ":{0}";
            return "T" + key;
        });
    }
    void Serve(int stage) { coop_testing::ServeInfoDialog(peer, stage); }
    // Waits for both pending requests and loading masks to reach zero, since the widgets are
    // complete only after the last reply. It uses EXPECT because a gtest ASSERT cannot be used in
    // a function that returns a value.
    std::shared_ptr<ActivityInfoDialogCtrl> Open() {
        auto dialog = ActivityInfoDialogCtrl::Show();
        EXPECT_TRUE(dialog);
        EXPECT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0 && OpenLoadingMasks() == 0; }));
        return dialog;
    }
    std::vector<std::string> ActivityCommands() {
        std::vector<std::string> out;
        for (const auto& c : Commands())
            if (c.rfind("main.logic_activity.", 0) == 0) out.push_back(c);
        return out;
    }
};

TEST_F(ActivityInfoDialogTest, TheArithmeticAndTheTableReads) {
    // Two bosses sort clean: beaten commons, unbeaten commons, then the bosses in their order.
    auto battle = [](const std::string& id, int corps, bool beaten) {
        auto b = std::make_shared<AdvActivityBattleData>();
        b->BattleStaticId = id;
        b->IsBeaten = beaten;
        b->Property = std::make_shared<AdvActivityBattleBasicProperty>();
        b->Property->CorpsType = corps;
        return b;
    };
    std::vector<std::shared_ptr<AdvActivityBattleData>> list = {battle("boss1", 1, false), battle("u1", 0, false),
                                                                battle("b1", 0, true),     battle("boss2", 1, true),
                                                                battle("u2", 0, false),    battle("b2", 0, true)};
    // Ties keep their incoming order: b1 stays before b2 and u1 before u2. Being beaten does not
    // move a boss, so boss2 stays behind boss1.
    activity_info::SortBattleList(list);
    std::vector<std::string> order;
    for (const auto& b : list) order.push_back(b->BattleStaticId);
    EXPECT_EQ(order, (std::vector<std::string>{"b1", "b2", "u1", "u2", "boss1", "boss2"}));

    // An empty bar still shows a sliver of 0.12, while 3 of 6 gives the plain ratio.
    EXPECT_FLOAT_EQ(activity_info::ProgressFill(0, 6), 0.12f);
    EXPECT_FLOAT_EQ(activity_info::ProgressFill(0, 0), 0.12f) << "no battles: no NaN";
    EXPECT_FLOAT_EQ(activity_info::ProgressFill(3, 6), 0.5f);
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds; the text keeps the last two parts.
    EXPECT_EQ(activity_info::CountDownText(3725), "02:05") << "the hours dropped";
    EXPECT_EQ(activity_info::CountDownText(725), "12:05");
    // The limit comes first, then the player's level. Level 45 is past the limit; 20 is exactly 20
    // below it and still gets the middle colour; 19 is 21 below and turns red.
    EXPECT_EQ(activity_info::LevelLimitColour(40, 45), "BF8258");
    EXPECT_EQ(activity_info::LevelLimitColour(40, 20), "35CF32");
    EXPECT_EQ(activity_info::LevelLimitColour(40, 19), "FF2126");

    // Rank rows: the last row at or below the rank decides.
    auto rows = activity_info::ReadRankAwardRows("act7");
    auto image = [&](int rank) {
        auto row = activity_info::GetExploitRankConfig(rows, "101", rank);
        return row ? (*row)["rankImg"] : std::string("none");
    };
    EXPECT_EQ(image(1), "rank1");
    EXPECT_EQ(image(3), "rank2");
    EXPECT_EQ(image(150), "rank101");
    // The last row that starts at or below 201 is the one from 101, and its range ends at 200, so
    // no row applies.
    EXPECT_EQ(image(201), "none");
    EXPECT_EQ(activity_info::GetExploitRankConfig(rows, "109", 1), nullptr) << "a map without rows";
    // For rank 50 the appended row is now the last one starting at or below it, and its range ends
    // at 3. It therefore overrides the earlier match in 4 to 100, so the rows must stay sorted by
    // their start.
    rows["101"].emplace_back(2, rows["101"][1].second);  // (2, 3) again after (4, 100): rank 50 undecided again
    EXPECT_EQ(image(50), "none") << "the last deciding row wins";

    // The grade scan runs over every map of the activity, in table order.
    struct Case {
        int exploit;
        const char *current, *top, *next;
    };
    // At 100 the current grade is already e3 while the next is e2, so next is not simply the row
    // after current. The top grade does not depend on the exploit.
    const Case cases[] = {{0, "", "g600", "e1"}, {100, "e3", "g600", "e2"}, {300, "e3", "g600", "g600"}};
    for (const Case& c : cases) {
        const auto scan = activity_info::ScanGrades("act7", c.exploit);
        // A null row becomes an empty string, which is how the first case states that no grade is
        // reached yet.
        auto img = [](const ZRSqliteRowPtr& r) { return r ? (*r)["gradeImg"] : std::string(); };
        EXPECT_EQ(img(scan.current), c.current) << c.exploit;
        EXPECT_EQ(img(scan.top), c.top) << c.exploit;
        EXPECT_EQ(img(scan.next), c.next) << c.exploit;
    }
}

TEST_F(ActivityInfoDialogTest, FightingWithNothingBeatenShowsTheFirstRoundAndALockedBoss) {
    Serve(1);
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(ActivityCommands(),
              (std::vector<std::string>{activity_commands::kPlayerAllMapExploit, activity_commands::kDynamicData,
                                        activity_commands::kLoclPlayerExploitRankAward}));
    ASSERT_EQ(dialog->activityMapItemCtrlDic.size(), 2u);
    ASSERT_TRUE(dialog->selecteaActivityMapData);
    EXPECT_EQ(dialog->selecteaActivityMapData->TargetMapId(), "101") << "outside the adventure view: the first map";
    EXPECT_TRUE(dialog->activityMapItemCtrlDic.at("101")->SelectedMark->active_self());
    EXPECT_FALSE(dialog->activityMapItemCtrlDic.at("102")->SelectedMark->active_self());
    // The limit of 40 is 28 levels above the player, beyond the 20 allowed, hence the red colour.
    EXPECT_EQ(dialog->activityMapItemCtrlDic.at("101")->LevelLimitText->text, "T69:FF2126|40") << "level 12, d = 28";

    // Round 1 only, 0 of 6.
    ASSERT_EQ(dialog->roundImages.size(), 3u);
    EXPECT_TRUE(dialog->roundImages[0].fill->owner().active_self());
    EXPECT_FALSE(dialog->roundImages[1].fill->owner().active_self());
    EXPECT_FALSE(dialog->roundImages[2].fill->owner().active_self());
    // Nothing is beaten, so the fill is the minimum and not zero.
    EXPECT_FLOAT_EQ(dialog->roundImages[0].fill->fill_amount(), 0.12f);
    EXPECT_EQ(dialog->roundImages[0].num->text, "(0/6)");
    EXPECT_EQ(dialog->roundImages[0].tips->text, "T38");
    EXPECT_FALSE(dialog->NonFightingTipsText->owner().active_self());

    // The manager's list itself sorted, the boss last; its node locked and black.
    const auto& list = ActivityManager::Instance().GetActivityMapData("101")->ActivityBattleDataList();
    // The dialog sorts the list inside ActivityManager, not a copy, so other readers of that list
    // see the new order too.
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list.back()->BattleStaticId, "B0");
    ASSERT_EQ(dialog->NodeContent->transform().child_count(), 6);
    // Nodes follow the sorted list, which puts the boss at the last index, 5.
    auto bossNode = HotGameObjectExt::GetHotComponent<ActivityProcessBarNodeItemCtrl>(
        dialog->NodeContent->transform().child(5).owner());
    ASSERT_TRUE(bossNode);
    // The boss stays locked until its commons are beaten, and the fire effect stays off with it.
    EXPECT_TRUE(bossNode->LockImg->active_self());
    EXPECT_FALSE(bossNode->BossFire1->active_self());
    EXPECT_EQ(bossNode->NodeImg->color.r, 0.f) << "black";
    EXPECT_EQ(bossNode->NodeImg->transform().local_scale().x, -1.f) << "mirrored";
    auto common = HotGameObjectExt::GetHotComponent<ActivityProcessBarNodeItemCtrl>(
        dialog->NodeContent->transform().child(0).owner());
    EXPECT_FALSE(common->LockImg->active_self());
    EXPECT_FALSE(common->KilledTips->active_self());

    // The boss: state 42, grey, its bar at 60 of 90.
    EXPECT_EQ(dialog->BossStateText->text, "T42");
    EXPECT_TRUE(dialog->BossStateText->owner().active_self());
    ASSERT_TRUE(dialog->BossImg->material);
    EXPECT_EQ(dialog->BossImg->material->shader_name, "UI/DefaultGray");
    // The slider holds hit points themselves, not a fraction between 0 and 1.
    EXPECT_FLOAT_EQ(dialog->BossHpSlider->value(), 60.f);
    // A click on the boss state explains the lock in a toast that carries the map's name.
    dialog->BossStateButton->on_click.invoke();
    EXPECT_EQ(Toasts("T44:North"), 1);

    // Open map, fighting: the send button shows and works; the summaries drawn.
    EXPECT_FALSE(dialog->MapLockImg->active_self());
    EXPECT_TRUE(dialog->SendToMapButton->owner().active_self());
    EXPECT_TRUE(dialog->SendToMapButton->interactable);
    EXPECT_EQ(dialog->MapNameText->text, "North");
    EXPECT_EQ(dialog->GradeExploitText->text, "300");
    // Text 53 has no placeholder here, so the 600 needed for the next grade is simply appended to
    // it.
    EXPECT_EQ(dialog->GradeNextTipsText->text, "T53600");
    EXPECT_EQ(dialog->GradeReachText->text, "1/3");
    EXPECT_EQ(dialog->RankExploitText->text, "70");
    // A rank that has its own image hides the number, so the two are not shown together.
    EXPECT_FALSE(dialog->RankNumText->owner().active_self()) << "rank 3 by its image";
    EXPECT_TRUE(dialog->RankMailTipsText->owner().active_self()) << "rank 3 has its bracket";

    // The other map is not the player's: locked, the send refused.
    dialog->activityMapItemCtrlDic.at("102")->ItemToggle->set_is_on(true);
    EXPECT_EQ(dialog->selecteaActivityMapData->TargetMapId(), "102");
    EXPECT_TRUE(dialog->MapLockImg->active_self());
    EXPECT_FALSE(dialog->SendToMapButton->interactable);
    // The handler is called directly because the button is disabled, which proves that the handler
    // has its own check for the map.
    dialog->OnClickSendToMap();
    EXPECT_EQ(Toasts("T46"), 1);
    EXPECT_FALSE(log->has(eng::LogLevel::Error, "没有找到mapId:102的战功数据")) << "a target map without an entry has 0";
    EXPECT_EQ(dialog->GradeExploitText->text, "0");
    // Selecting the other map may have sent a request, so it is allowed to finish before the
    // dialog is closed.
    EXPECT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0; }));

    // Closed: the per-second and change callbacks go with it.
    const size_t ticks = ActivityTimeManager::inst().CountDownEverySec.size();
    dialog->OnClickClose();
    step();
    EXPECT_EQ(ActivityTimeManager::inst().CountDownEverySec.size(), ticks - 1);
    // Fires the change event after the close, which would reach into a destroyed dialog if its
    // callback were still attached.
    ActivityManager::Instance().ActivityDataChanged.Invoke();
    EXPECT_TRUE(IsNone(dialog));
}

TEST_F(ActivityInfoDialogTest, TheStageTitleAndWithoutAnActivityTheDialogCloses) {
    // No activity has been served yet, so the dialog reports that in a toast and closes itself.
    auto none = ActivityInfoDialogCtrl::Show();
    EXPECT_EQ(Toasts("T25"), 1);
    step();
    // Either outcome is accepted: no dialog returned, or one that has been destroyed by now.
    EXPECT_TRUE(!none || IsNone(none));

    Serve(1);
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    struct Case {
        int stage;
        const char* text;
        bool countDownImage, countDownText, resting;
        const char* toast;
    };
    // The second expected toast comes from 3725 seconds as 62 minutes and 5 seconds. Unlike the
    // count-down text, it folds the hour into the minutes.
    const Case cases[] = {{0, "T28", false, true, false, "T29"},
                          {1, "T30", true, true, false, "T31:62|5"},
                          {2, "T27", false, false, true, "T26"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        // The activity is replaced behind the dialog's back, with no reply and no change event, so
        // the title has to be redrawn by hand below.
        ActivityManager::Instance().curActivityData = ActivityData::Parse(coop_testing::InfoActivityRecord(c.stage));
        ActivityTimeManager::inst().RemainTime(3725);
        dialog->ShowActivityStageTitleInfo();
        EXPECT_EQ(dialog->ActivityStageText->text, c.text);
        EXPECT_EQ(dialog->CountDownImg->active_self(), c.countDownImage);
        EXPECT_EQ(dialog->CountDownText->owner().active_self(), c.countDownText);
        EXPECT_EQ(dialog->RestingMark->active_self(), c.resting);
        // The text is written in every stage, even in the resting one, where its object is hidden.
        EXPECT_EQ(dialog->CountDownText->text, "02:05");
        dialog->ActivityStageButton->on_click.invoke();
        EXPECT_EQ(Toasts(c.toast), 1);
    }
}

}  // namespace

namespace {

TEST_F(ActivityInfoDialogTest, ASecondRoundWithTheCommonsBeatenUnlocksTheBossAndTintsTheBeaten) {
    Serve(1);
    // Round 2: the boss unbeaten, its five commons beaten.
    std::vector<eng::Json> tiles = {coop_testing::InfoBattle(10, "B0")};
    for (int i = 0; i < 5; ++i) tiles.push_back(coop_testing::InfoBattle(11 + i, coop_testing::kInfoCommons[i], true));
    // Replaces the dynamic data reply that Serve installed, so it must come after Serve and before
    // Open. Map 102 is sent with no battles at all.
    peer.reply(activity_commands::kDynamicData,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"activityDynData", coop_testing::InfoActivityRecord(1)},
                              {"activityBattleTilesInMap",
                               {coop_testing::InfoMap("101", tiles, 2), coop_testing::InfoMap("102", {})}}}));
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->roundImages.size(), 3u);
    EXPECT_FALSE(dialog->roundImages[0].fill->owner().active_self());
    // Earlier rounds are not left lit: the first image is off although its round is over.
    EXPECT_TRUE(dialog->roundImages[1].fill->owner().active_self()) << "only the current round's image";
    EXPECT_FALSE(dialog->roundImages[2].fill->owner().active_self());
    // Five of the six battles are beaten, well above the minimum fill.
    EXPECT_FLOAT_EQ(dialog->roundImages[1].fill->fill_amount(), 5.f / 6.f);
    EXPECT_EQ(dialog->roundImages[1].num->text, "(5/6)");
    EXPECT_EQ(dialog->roundImages[1].tips->text, "T39");

    ASSERT_EQ(dialog->NodeContent->transform().child_count(), 6);
    // Looks nodes up by position, with the commons at 0 to 4 and the boss at 5.
    auto node = [&](int i) {
        return HotGameObjectExt::GetHotComponent<ActivityProcessBarNodeItemCtrl>(
            dialog->NodeContent->transform().child(i).owner());
    };
    auto boss = node(5);
    ASSERT_TRUE(boss);
    // The boss itself is still unbeaten; beating the five commons is enough to unlock it.
    EXPECT_FALSE(boss->LockImg->active_self()) << "every common beaten";
    EXPECT_TRUE(boss->BossFire1->active_self());
    EXPECT_TRUE(boss->BossFire2->active_self());
    EXPECT_EQ(boss->NodeImg->color.r, 1.f) << "no black tint";
    auto common = node(0);
    ASSERT_TRUE(common);
    EXPECT_TRUE(common->KilledTips->active_self());
    EXPECT_FALSE(common->BossFire1->active_self());
    // 0x7F is the green channel of the tint that marks a beaten battle, scaled from 0-255 to 0-1.
    EXPECT_FLOAT_EQ(common->NodeImg->color.g, 0x7F / 255.f) << ActivityProcessBarNodeItemCtrl::kBeatenTint;
}

TEST_F(ActivityInfoDialogTest, OutsideTheFightingStageNoSendButtonAndNoRoundShow) {
    struct Case {
        int stage;
        const char* tips;
    };
    // Before the fight and during the rest the dialog gives different tips but hides the same
    // widgets.
    const Case cases[] = {{0, "T37"}, {2, "T36"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        // The replies are installed again for each stage, ahead of the dialog that will ask for
        // them.
        Serve(c.stage);
        auto dialog = Open();
        ASSERT_TRUE(dialog);
        EXPECT_FALSE(dialog->SendToMapButton->owner().active_self());
        EXPECT_TRUE(dialog->NonFightingTipsText->owner().active_self());
        EXPECT_EQ(dialog->NonFightingTipsText->text, c.tips);
        for (const auto& round : dialog->roundImages) EXPECT_FALSE(round.fill->owner().active_self());
        // Closed and stepped so that the next case starts with a fresh dialog.
        dialog->OnClickClose();
        step();
    }
}

TEST_F(ActivityInfoDialogTest, TheSendButtonRefusesAMemberAndConfirmsTheLeadersJump) {
    Serve(1);
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    // A member who does not lead the team is refused, nothing asked.
    testing_support::PlaceTeam(testing_support::TeamRecord(
        "t1", "p2", {testing_support::TeamMemberRecord("me", "u-me"), testing_support::TeamMemberRecord("p2", "u-p2")}));
    dialog->SendToMapButton->on_click.invoke();
    EXPECT_EQ(Toasts("T45"), 1);
    // The refusal comes before the confirmation box, not after its OK.
    EXPECT_EQ(alert_testing::ShownAlert(), nullptr);
    // Without a team the same button goes on to the confirmation.
    testing_support::DropTeam();

    // The player's own map: the box names it; its OK asks the map's open state and closes the dialog.
    peer.reply(AdventureView::kOpenStateCmd, Rule(Rule::Kind::Now, "closed"));
    dialog->SendToMapButton->on_click.invoke();
    EXPECT_EQ(alert_testing::AlertText(), "T47:North");
    EXPECT_TRUE(peer.requests_for(AdventureView::kOpenStateCmd).empty()) << "nothing before the OK";
    alert_testing::ClickOk();
    // Waiting for an empty queue alone could succeed before the request is sent, so the request
    // must be seen as well.
    ASSERT_TRUE(pump_until_frozen([&] {
        return !peer.requests_for(AdventureView::kOpenStateCmd).empty() && rpc->PendingCount() == 0;
    }));
    EXPECT_EQ(peer.requests_for(AdventureView::kOpenStateCmd)[0]["data"], (eng::Json{{"advMapId", "101"}}));
    step();
    // The dialog closes even though the map answered "closed".
    EXPECT_TRUE(IsNone(dialog));
}

}  // namespace
