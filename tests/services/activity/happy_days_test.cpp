// The happy-days dialog against the game server: the configuration read into
// days, missions and boxes, the opening's requests, the rows by day and
// progress, the claims and their refreshes, late replies of another day and
// the close's badge check.
#include "tests/services/activity/activity_fixture.h"

#include "services/activity/HappyDialogCtrl.h"
#include "services/reddot/RedDotManager.h"

namespace card_testing {
namespace {

class HappyDialogTest : public ActivityTest {
protected:
    using H = HappyDialogCtrl;
    void Catalogue() override {
        ActivityTest::Catalogue();
        using testing_support::ConfigTable;
        // Day 1 (id 7): two missions; day 2 (id 12): one mission; two boxes, box 2 the full bar.
        config.extra.push_back(ConfigTable{"t_activity_happy",
                                           {"id", "day", "mission", "condition", "award_activity_score", "award_item"},
                                           {{"7", "一", "win X times", "3,5", "10,20", "5,1,10;5,2,20I7,1,1"},
                                            {"12", "二", "climb X", "1", "30", "5,2,5"}}});
        config.extra.push_back(ConfigTable{"t_activity_happy_score",
                                           {"id", "unlock_score", "award_config"},
                                           {{"1", "20", "5,2,50"}, {"2", "60", "5,2,90,7,3,1"}}});
    }
    void SetUp() override {
        ActivityTest::SetUp();
        peer.reply(H::kTimeCmd, Rule(Rule::Kind::Now, "", eng::Json{{"startData", "s"}, {"endData", "e"}}));
        peer.reply(H::kScoreCmd, Rule(Rule::Kind::Now, "", eng::Json{{"activityNum", 25}}));
        peer.reply(H::kBoxCmd, [](const eng::Json& data) {
            const int id = data.is_number_integer() ? data.get<int>() : 0;
            return Rule(Rule::Kind::Now, "", eng::Json{{"id", id}, {"received", id == 1}});
        });
        peer.reply(H::kToggleCmd, [](const eng::Json& data) {
            return Rule(Rule::Kind::Now, "", eng::Json{{"flag", data.value("index", 0) == 12}});
        });
        peer.reply(H::kReceivedCmd, [](const eng::Json& data) {
            return Rule(Rule::Kind::Now, "", eng::Json{{"received", data == "071"}});
        });
        peer.reply(H::kProgressCmd, Rule(Rule::Kind::Now, "", eng::Json{{"cumulateNum", 3}}));
    }
    std::shared_ptr<HappyDialogCtrl> Dialog(int curDay) {
        peer.reply(H::kDayCmd, Rule(Rule::Kind::Now, "", eng::Json{{"curDayIndex", curDay}}));
        auto d = HappyDialogCtrl::Show();
        EXPECT_TRUE(d) << Logs();
        Settle();
        return d;
    }
    static std::string Tips(const HappyDialogCtrl& d, size_t row) {
        auto item = row < d.happyCumulativeItemList.size() ? d.happyCumulativeItemList[row] : nullptr;
        return item && item->UnTips && item->UnTips->owner().active_self() ? item->UnTips->text : "";
    }
    static bool CanClaim(const HappyDialogCtrl& d, size_t row) {
        auto b = d.happyCumulativeItemList[row]->btn_receive.lock();
        return b && b->gameObject && b->gameObject->active_self();
    }
};

TEST_F(HappyDialogTest, TheConfigurationGivesMissionsAwardsKeysAndText) {
    const auto day = CumulateAwardData::Parse("x", "d", "m", "3,5", "10,20", "5,1,10;5,2,20I7,1,1");
    EXPECT_EQ(day.id, 0) << "an id that is no number";
    ASSERT_EQ(day.awardDic.size(), 2u);
    EXPECT_EQ(day.awardDic.at(0), (std::vector<std::string>{"5,1,10", "5,2,20"}));
    EXPECT_EQ(day.awardDic.at(1), (std::vector<std::string>{"7,1,1"}));
    const std::pair<std::pair<int, int>, const char*> keys[] = {
        {{3, 2}, "032"}, {{12, 0}, "120"}, {{7, 0}, "070"}, {{7, 1}, "071"}, {{7, 2}, "072"}, {{9, 1}, "091"}};
    for (const auto& [in, key] : keys) EXPECT_EQ(H::MissionKey(in.first, in.second), key);
    EXPECT_EQ(H::MissionText("win X of X", "5"), "win <color=green>5</color> of <color=green>5</color>");
}

TEST_F(HappyDialogTest, TheOpeningAsksTheServerAndShowsTheCurrentDay) {
    auto d = Dialog(1);
    ASSERT_TRUE(d);
    EXPECT_FLOAT_EQ(d->maxScoreNum, 60) << "the unlock score of box id M";
    ASSERT_EQ(Requests(H::kTimeCmd).size(), 1u);
    EXPECT_EQ(Requests(H::kTimeCmd)[0]["data"], eng::Json(2)) << "N as a bare integer";
    EXPECT_EQ(TextOf(d->fishText), "[1256]");
    EXPECT_EQ(Requests(H::kScoreCmd)[0]["data"], eng::Json());
    const auto boxes = Requests(H::kBoxCmd);
    ASSERT_EQ(boxes.size(), 4u) << "twice per box";
    EXPECT_EQ(boxes[0]["data"], eng::Json(1));
    const auto toggles = Requests(H::kToggleCmd);
    ASSERT_EQ(toggles.size(), 2u);
    EXPECT_EQ(toggles[0]["data"], (eng::Json{{"index", 7}}));
    EXPECT_EQ(toggles[1]["data"], (eng::Json{{"index", 12}}));
    EXPECT_EQ(Requests(H::kDayCmd)[0]["data"], eng::Json::object());
    EXPECT_FALSE(H::isEnd());

    ASSERT_EQ(d->toggles.size(), 2u);
    EXPECT_EQ(TextOf(d->toggles[0]->day_title), "[1247]一");
    EXPECT_FALSE(Shown(d->toggles[0]->isLock));
    EXPECT_TRUE(Shown(d->toggles[1]->isLock)) << "day 2 is not open";
    EXPECT_FALSE(Shown(d->toggles[0]->go_rp));
    EXPECT_TRUE(Shown(d->toggles[1]->go_rp));
    EXPECT_TRUE(d->toggles[0]->toggle->is_on());

    ASSERT_EQ(d->happyCumulativeItemList.size(), 2u);
    const auto received = Requests(H::kReceivedCmd);
    ASSERT_EQ(received.size(), 4u) << "the day is shown by the answer and by its tab turning on";
    EXPECT_EQ(received[0]["data"], eng::Json("070"));
    EXPECT_EQ(received[1]["data"], eng::Json("071"));
    EXPECT_EQ(Requests(H::kProgressCmd)[0]["data"], (eng::Json{{"index", 7}, {"isEnd", false}}));
    EXPECT_TRUE(CanClaim(*d, 0)) << "3 of 3";
    EXPECT_EQ(TextOf(d->happyCumulativeItemList[0]->progressTxt), "<color=green>3</color>/3");
    EXPECT_EQ(TextOf(d->happyCumulativeItemList[0]->descTxt), "win <color=green>3</color> times");
    EXPECT_EQ(d->happyCumulativeItemList[0]->rewards->transform().child_count(), 2);
    EXPECT_TRUE(Shown(d->happyCumulativeItemList[1]->GO_got)) << "received whatever its progress";

    // Score 25: box 1 received, box 2 locked.
    ASSERT_EQ(d->scoreAwardResItemList.size(), 2u);
    EXPECT_TRUE(Shown(d->scoreAwardResItemList[0]->go_received));
    EXPECT_TRUE(Shown(d->scoreAwardResItemList[1]->go_lock));
    EXPECT_NEAR(d->sliderProgress->value(), 25.f / 60.f, 1e-4);

    d->toggles[1]->toggle->set_is_on(true);
    Settle();
    ASSERT_EQ(d->happyCumulativeItemList.size(), 1u);
    EXPECT_EQ(Tips(*d, 0), "[1253]") << "a day after the current one is not open, even when complete";
    EXPECT_EQ(TextOf(d->happyCumulativeItemList[0]->progressTxt), "<color=green>3</color>/1");
}

TEST_F(HappyDialogTest, PastTheLastDayTheActivityEndsAndUnfinishedMissionsSaySo) {
    peer.reply(H::kProgressCmd, Rule(Rule::Kind::Now, "", eng::Json{{"cumulateNum", 0}}));
    auto d = Dialog(5);
    ASSERT_TRUE(d);
    EXPECT_TRUE(H::isEnd());
    EXPECT_TRUE(d->toggles[1]->toggle->is_on()) << "the last day";
    ASSERT_EQ(d->happyCumulativeItemList.size(), 1u);
    EXPECT_EQ(Tips(*d, 0), "[1257]");
    EXPECT_EQ(TextOf(d->happyCumulativeItemList[0]->progressTxt), "<color=red>0</color>/1");
    EXPECT_EQ(Requests(H::kProgressCmd).back()["data"], (eng::Json{{"index", 12}, {"isEnd", true}}));
}

TEST_F(HappyDialogTest, AMissionClaimRefreshesBarBoxesAndBadgeInOrder) {
    auto d = Dialog(1);
    ASSERT_TRUE(d);
    peer.reply(H::kClaimCmd, Rule(Rule::Kind::Now, "", Gained()));
    peer.reply(H::kScoreCmd, Rule(Rule::Kind::Now, "", eng::Json{{"activityNum", 60}}));
    const size_t scores = Requests(H::kScoreCmd).size(), boxes = Requests(H::kBoxCmd).size();
    Press(*d->happyCumulativeItemList[0]->btn_receive.lock());
    Settle();
    const auto claims = Requests(H::kClaimCmd);
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0]["data"], (eng::Json{{"resList", {"5,1,10", "5,2,20"}}, {"index", "070"}, {"score", 10}}));
    EXPECT_EQ(AwardDialogs(), 1u);
    EXPECT_TRUE(Shown(d->happyCumulativeItemList[0]->GO_got));
    EXPECT_EQ(Requests(H::kScoreCmd).size(), scores + 2);
    EXPECT_EQ(Requests(H::kBoxCmd).size(), boxes + 2) << "once per box";
    EXPECT_EQ(Requests(H::kToggleCmd).back()["data"], (eng::Json{{"index", 7}}));
    EXPECT_EQ(d->curScoreNum, 60);
    EXPECT_TRUE(Shown(d->scoreAwardResItemList[1]->go_rp)) << "box 2 unlocked by the new score";
    advance(50, 0.05f);
    EXPECT_NEAR(d->sliderProgress->value(), 1.f, 1e-4) << "the bar tweened to the new score";

    peer.reply(H::kBoxClaimCmd, Rule(Rule::Kind::Now, "BAD", std::nullopt));
    Press(*d->scoreAwardResItemList[1]->receivedbtn.lock());
    Settle();
    EXPECT_EQ(Requests(H::kBoxClaimCmd)[0]["data"], (eng::Json{{"resList", "5,2,90,7,3,1"}, {"rcvIndex", 2}, {"scoreNum", 60}}));
    EXPECT_TRUE(Toasted("[1260]"));
    EXPECT_FALSE(Shown(d->scoreAwardResItemList[1]->go_received));
}

TEST_F(HappyDialogTest, ARepliesOfADayNoLongerShownAreDropped) {
    auto d = Dialog(2);
    ASSERT_TRUE(d);
    const size_t before = Requests(H::kProgressCmd).size();
    // Day 1 (id 7) answers late and unfinished; day 2 (id 12) at once and complete.
    peer.reply(H::kProgressCmd, [](const eng::Json& data) {
        const bool first = data.value("index", 0) == 7;
        return Rule(first ? Rule::Kind::Later : Rule::Kind::Now, "", eng::Json{{"cumulateNum", first ? 0 : 3}});
    });
    d->toggles[0]->toggle->set_is_on(true);
    ASSERT_TRUE(pump_until_frozen([&] { return Requests(H::kProgressCmd).size() >= before + 2; })) << Logs();
    d->toggles[1]->toggle->set_is_on(true);
    ASSERT_TRUE(pump_until_frozen([&] { return Requests(H::kProgressCmd).size() >= before + 3; })) << Logs();
    ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 2; })) << Logs();
    EXPECT_TRUE(CanClaim(*d, 0));
    peer.release_later();
    Settle();
    ASSERT_EQ(d->happyCumulativeItemList.size(), 1u);
    EXPECT_TRUE(CanClaim(*d, 0)) << "day 1's late answer left day 2's row alone";
    EXPECT_EQ(Tips(*d, 0), "");
}

TEST_F(HappyDialogTest, TheCloseAsksTheBadgeOnceAndHidesTheDialog) {
    auto d = Dialog(1);
    ASSERT_TRUE(d);
    peer.reply(RedDotManager::kHappyCmd, Rule(Rule::Kind::Now, "", eng::Json{{"flag", "false"}}));
    const size_t checks = Requests(RedDotManager::kHappyCmd).size();
    Press(*d->btnClose.lock());
    advance(30, 0.05f);
    Settle();
    EXPECT_EQ(Requests(RedDotManager::kHappyCmd).size(), checks + 1);
    EXPECT_TRUE(IsNone(d));
}

}  // namespace
}  // namespace card_testing
