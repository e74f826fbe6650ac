// The lobby's panels: the cumulative rows, their dates and takes; the growth
// fund's rows, claims and its purchase through the order flow from the lobby
// to the reload; the two sign-ins; and every panel gone before its answer.
#include "tests/services/activity/activity_fixture.h"

#include "cards/CardEnums.h"
#include "engine/math.h"
#include "modes/collection/carddraw/DivinationInfoAlertCtrl.h"
#include "ui/anim/UIUtilities.h"
#include "ui/lists/UIGrid.h"

namespace card_testing {
namespace {

using alert_testing::AlertText;
using alert_testing::ShownAlert;

// Each test follows the same order: the peer is given its answers by command, a panel is opened
// under a parent, and then the rows, texts and recorded requests are read back. An answer set with
// peer.reply stands until it is replaced, while reply_once serves a single request, so an answer
// has to be in place before the call that sends its request. Settle comes between an action and
// its checks because the answers arrive later than the press that asked for them.
class ActivityPanelsTest : public ActivityTest {
protected:
    static eng::Json CumulativeState(int count, const std::vector<eng::Json>& rows) {
        return {{"curCount", count}, {"rstInfos", rows}};
    }
    // Opens session 3, whose three configured rows the tests index as 0, 1 and 2. With the default
    // empty dates the panel has no time window and sends no start.
    std::shared_ptr<CumulativeRechargeCtrl> Recharge(bool dayRefresh = false, const std::string& start = "",
                                                     const std::string& end = "") {
        return Open<CumulativeRechargeCtrl>([&](eng::Transform* parent) {
            return CumulativeRechargeCtrl::Show(3, "desc", parent, dayRefresh, start, end);
        });
    }
    // Axis 1 reads the turn about y and any other value the tilt about z. Angles above 180 are
    // folded to negative ones, so 350 reads as -10 and a tilt can be compared with its sign;
    // exactly 180 stays 180.
    static float Degrees(const eng::Ref<eng::Image>& image, int axis) {
        const eng::Vec3 e = eng::euler_of(image->owner().transform().local_rotation());
        float v = axis == 1 ? e.y : e.z;
        if (v > 180) v -= 360;
        return v;
    }
    // The text form reads only z, folded in the same way, because the tests check a title for its
    // tilt alone.
    static float Degrees(const eng::Ref<eng::Text>& text) {
        float v = eng::euler_of(text->owner().transform().local_rotation()).z;
        if (v > 180) v -= 360;
        return v;
    }
};

// The state names r2 and r3 but not r1, so the three rows cover the three cases: unknown to the
// server, reached and open, and already taken.
TEST_F(ActivityPanelsTest, CumulativeRowsShowTheTotalOnlyWhereTheServerKnowsTheRow) {
    peer.reply(CumulativeRechargeCtrl::kRecharge.stateCmd,
               Rule(Rule::Kind::Now, "", CumulativeState(500, {{{"id", "r2"}}, {{"id", "r3"}, {"received", true}}})));
    auto p = Recharge();
    ASSERT_TRUE(p);
    EXPECT_EQ(Requests(CumulativeRechargeCtrl::kRecharge.stateCmd)[0]["data"],
              (eng::Json{{"sessionID", 3}, {"isDayRefresh", false}}));
    EXPECT_EQ(TextOf(p->descText), "desc");
    EXPECT_EQ(TextOf(p->timeText), "") << "no dates, no window";
    EXPECT_TRUE(TextureAsked("leijichongzhi"));
    ASSERT_EQ(Count(p->awards), 3) << "the rows of session 3 only";
    // Rows are addressed by table order: r1 needs 100, r2 needs 500 and r3 needs 600. The total of
    // 500 would be enough for r1, yet without a state entry its progress stays at 0.
    auto* missing = Row<CumulativeRechargeItem>(p->awards, 0);
    auto* reached = Row<CumulativeRechargeItem>(p->awards, 1);
    auto* taken = Row<CumulativeRechargeItem>(p->awards, 2);
    ASSERT_TRUE(missing && reached && taken);
    EXPECT_EQ(TextOf(missing->progressTxt), "<color=red>0</color>/100") << "even with a total of 500";
    EXPECT_TRUE(missing->btn_receive.lock()->gray());
    EXPECT_FALSE(missing->btn_receive.lock()->enable());
    EXPECT_EQ(TextOf(reached->progressTxt), "<color=green>500</color>/500") << "equal counts as reached";
    EXPECT_EQ(TextOf(reached->descTxt), "[1242]green:500");
    EXPECT_TRUE(reached->btn_receive.lock()->enable());
    EXPECT_EQ(reached->rewards->transform().child_count(), 2);
    // 500 of 600 is short of the goal and so is drawn red, but the row still shows as taken: the
    // received mark comes from the server and is not worked out from the total.
    EXPECT_EQ(TextOf(taken->progressTxt), "<color=red>500</color>/600");
    EXPECT_TRUE(Shown(taken->GO_got));
    EXPECT_FALSE(taken->btn_receive.lock()->gameObject->active_self());
    // Only r2 counts as claimable. r1 has no state and r3 is already received, so a single take
    // brings the count to zero.
    EXPECT_EQ(p->canRcvCount, 1);

    // The watcher has to be attached before the press, since it counts what the panel reports from
    // then on. Taking the only claimable row is what raises falses from 0 to 1.
    auto dots = Watch(*p);
    peer.reply(CumulativeRechargeCtrl::kRecharge.takeCmd, Rule(Rule::Kind::Now, "", Gained()));
    Press(*reached->btn_receive.lock());
    Settle();
    EXPECT_EQ(Requests(CumulativeRechargeCtrl::kRecharge.takeCmd)[0]["data"], (eng::Json{{"id", "r2"}}));
    EXPECT_TRUE(Shown(reached->GO_got));
    EXPECT_FALSE(Shown(reached->progressImg));
    EXPECT_EQ(dots->falses, 1);
    EXPECT_EQ(AwardDialogs(), 1u);
    // A failed take leaves the row as it was.
    peer.reply_once(CumulativeRechargeCtrl::kRecharge.takeCmd, Rule(Rule::Kind::Now, "ALREADY"));
    // Index 1 is the r2 row taken above. The one-time error is used before the standing success
    // answer, so this request fails; falses staying at 1 shows that a refused take does not report
    // again.
    p->ReceiveAward(1);
    Settle();
    EXPECT_TRUE(Toasted("ALREADY"));
    EXPECT_EQ(dots->falses, 1);
    // The loading mask must be released on the failed take as well as on the good one, or the
    // screen would stay blocked.
    EXPECT_EQ(OpenLoadingIds(), 0u);
}

TEST_F(ActivityPanelsTest, TheStartGoesInMillisecondsOrSecondsAndDatesShowInTheDeviceZone) {
    // The device is put at UTC+7 while the date texts are read as UTC+8. A panel that mixed up the
    // two zones would show 10:00 here instead of 09:00.
    eng::wall_clock::set_zone_offset_minutes(7 * 60);
    peer.reply(CumulativeRechargeCtrl::kRecharge.stateCmd, Rule(Rule::Kind::Now, "", CumulativeState(0, {})));
    peer.reply(CumulativeUsedCtrl::kUsed.stateCmd, Rule(Rule::Kind::Now, "", CumulativeState(0, {})));
    auto recharge = Recharge(false, "2024-11-15 10:00:00", "2024-11-20 10:00:00");
    ASSERT_TRUE(recharge);
    auto used = Open<CumulativeUsedCtrl>([](eng::Transform* parent) {
        return CumulativeUsedCtrl::Show(3, "d", parent, false, "2024-11-15 10:00:00", "2024-11-20 10:00:00");
    });
    ASSERT_TRUE(used);
    // 10:00 at UTC+8 is 02:00 UTC, which is 1731636000 seconds. The recharge command sends that
    // moment times 1000 and the spending command sends it as it is, so the two panels cannot share
    // one conversion.
    EXPECT_EQ(Requests(CumulativeRechargeCtrl::kRecharge.stateCmd)[0]["data"]["startDate"], 1731636000000);
    EXPECT_EQ(Requests(CumulativeUsedCtrl::kUsed.stateCmd)[0]["data"]["startDate"], 1731636000);
    EXPECT_EQ(TextOf(recharge->timeText), "[1244]11-15 09:00~11-20 09:00") << "the server is an hour ahead";
    EXPECT_TRUE(TextureAsked("leijixiaohao"));

    // A date of another shape: no window and no start, the rows still come.
    auto odd = Recharge(false, "2024/11/15 10:00", "2024-11-20 10:00:00");
    ASSERT_TRUE(odd);
    // Index 1 is the second state request, as the first came from the well-formed panel above. The
    // key must be missing altogether rather than sent as zero. The end date is well formed here,
    // yet one unreadable date is enough to drop the whole window.
    EXPECT_FALSE(Requests(CumulativeRechargeCtrl::kRecharge.stateCmd)[1]["data"].contains("startDate"));
    EXPECT_EQ(TextOf(odd->timeText), "");
    EXPECT_EQ(Count(odd->awards), 3);

    // The spending panel toasts a failed state request.
    peer.reply_once(CumulativeUsedCtrl::kUsed.stateCmd, Rule(Rule::Kind::Now, "NO_RUN"));
    // The returned panel is not kept, because only the toast matters here. The one-time error
    // comes before the empty state that was set as the standing answer.
    Open<CumulativeUsedCtrl>([](eng::Transform* parent) { return CumulativeUsedCtrl::Show(3, "d", parent, false, "", ""); });
    EXPECT_TRUE(Toasted("NO_RUN"));
}

// Row r1 is reached with 100 of 100, so the past end date is the only thing that can refuse the
// take. The same dates are then opened with the daily flag to show that the flag alone lifts the
// refusal.
TEST_F(ActivityPanelsTest, AnEndedRunRefusesTakesUnlessItRefreshesDaily) {
    peer.reply(CumulativeRechargeCtrl::kRecharge.stateCmd,
               Rule(Rule::Kind::Now, "", CumulativeState(100, {{{"id", "r1"}}})));
    peer.reply(CumulativeRechargeCtrl::kRecharge.takeCmd, Rule(Rule::Kind::Now, "", Gained()));
    auto ended = Recharge(false, "2020-01-01 00:00:00", "2020-02-01 00:00:00");
    ASSERT_TRUE(ended);
    // The take is called directly, so the check on the date is tested inside ReceiveAward itself.
    // It must stop before sending: the toast appears and the list of take requests stays empty.
    ended->ReceiveAward(0);
    Settle();
    EXPECT_TRUE(Toasted("[25]"));
    EXPECT_TRUE(Requests(CumulativeRechargeCtrl::kRecharge.takeCmd).empty());
    auto daily = Recharge(true, "2020-01-01 00:00:00", "2020-02-01 00:00:00");
    ASSERT_TRUE(daily);
    daily->ReceiveAward(0);
    Settle();
    // The count of one covers both panels: nothing from the ended run and one request from the
    // daily run.
    EXPECT_EQ(Requests(CumulativeRechargeCtrl::kRecharge.takeCmd).size(), 1u);
}

// The state holds one unlocked and one locked row and no purchase. Each row has a base and an
// upgrade side, and the checks follow how the unlock mark and the purchase act on the two sides
// separately.
TEST_F(ActivityPanelsTest, TheFundShowsItsStateRowsAndTipsBeforeItIsBought) {
    // At UTC+8 the device agrees with the zone of the date texts, so the days in the window are
    // the ones passed in.
    eng::wall_clock::set_zone_offset_minutes(8 * 60);
    peer.reply(ActivityGrowFundCtrl::kInfoCmd,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"hasBuy", false},
                              {"fundinfos", {{{"id", "f1"}, {"isUnlock", true}}, {{"id", "f2"}, {"isUnlock", false}}}}}));
    auto fund = Open<ActivityGrowFundCtrl>([](eng::Transform* parent) {
        return ActivityGrowFundCtrl::Show(9, "g9", "fund desc", parent, "2024-11-15 10:00:00", "2024-12-01 10:00:00");
    });
    ASSERT_TRUE(fund);
    EXPECT_EQ(Requests(ActivityGrowFundCtrl::kInfoCmd)[0]["data"], (eng::Json{{"fundID", 9}, {"goodsID", "g9"}}));
    EXPECT_EQ(TextOf(fund->timeText), "[1214]11月15日-12月1日");
    // The configured rows and the drawn rows are counted separately: four are loaded from the
    // table, but only f1 and f2 are in the server's state, so the grid has two.
    EXPECT_EQ(fund->fundDatas.size(), 4u) << "the row without a condition is left out";
    ASSERT_EQ(Count(fund->awardGrids), 2) << "as many rows as the server knows";
    auto purchase = fund->purchaseBtn.lock();
    EXPECT_TRUE(purchase->gameObject->active_self());
    eng::Transform* title = purchase->gameObject->transform().find("title");
    // The caption is looked up by child name, and either step can give null. The guards turn a
    // missing title into a failed comparison with an empty text instead of a crash.
    eng::Text* caption = title ? title->owner().get<eng::Text>() : nullptr;
    EXPECT_EQ(caption ? caption->text : "", "¥98");
    EXPECT_TRUE(fund->desc_upgrade_lock.lock()->gameObject->active_self());
    EXPECT_FALSE(Shown(fund->desc_upgrade));
    // f1 is unlocked, so its base award can be claimed; f2 is locked and adds nothing. The upgrade
    // count stays at 0 until the fund is bought, even though f1 is unlocked.
    EXPECT_EQ(fund->canRcvCount_base, 1);
    EXPECT_EQ(fund->canRcvCount_up, 0);

    auto* open = Row<FundAwardItemCtrl>(fund->awardGrids, 0);
    auto* locked = Row<FundAwardItemCtrl>(fund->awardGrids, 1);
    ASSERT_TRUE(open && locked);
    EXPECT_EQ(TextOf(open->questDesc), "level 10");
    // The base lock follows the row's own unlock mark, while the upgrade lock also needs the
    // purchase. That is why f1 has one side open and the other shut.
    EXPECT_FALSE(Shown(open->lockImg_base));
    EXPECT_TRUE(Shown(open->lockImg_upgrade));
    EXPECT_EQ(open->GO_upgradeAward->transform().child_count(), 1);
    EXPECT_FALSE(Shown(locked->lockImg_upgrade)) << "f2 has no upgrade award";
    EXPECT_EQ(locked->GO_upgradeAward->transform().child_count(), 0);
    // Pressing the upgrade side before the purchase gives a toast, and pressing the base side of
    // the locked row is refused too. The empty request list below covers both presses.
    Press(*open->upgradeAwardBtn.lock());
    Settle();
    EXPECT_TRUE(Toasted("[1201]"));
    Press(*locked->baseAwardBtn.lock());
    Settle();
    EXPECT_TRUE(Requests(ActivityGrowFundCtrl::kReceiveCmd).empty());
}

// The goods id "nope" has no row in the table, so there is no price to order by. The panel itself
// still has to open.
TEST_F(ActivityPanelsTest, WithoutItsGoodsRowTheFundCannotBeOrdered) {
    peer.reply(ActivityGrowFundCtrl::kInfoCmd, Rule(Rule::Kind::Now, "", eng::Json{{"hasBuy", false}, {"fundinfos", {}}}));
    auto fund = Open<ActivityGrowFundCtrl>([](eng::Transform* parent) {
        return ActivityGrowFundCtrl::Show(9, "nope", "d", parent, "", "");
    });
    ASSERT_TRUE(fund);
    EXPECT_FALSE(fund->purchaseBtn.lock()->enable());
    EXPECT_FALSE(fund->desc_upgrade_lock.lock()->enable());
    Press(*fund->purchaseBtn.lock());
    Press(*fund->desc_upgrade_lock.lock());
    Settle();
    EXPECT_EQ(ShownAlert(), nullptr);
    // Purchase is called past the disabled buttons, and any dialog is confirmed, to show that the
    // method holds back by itself. Neither the server nor the platform may see an order.
    fund->Purchase();
    alert_testing::ClickOk();
    Settle();
    EXPECT_TRUE(Requests(kOrder).empty());
    EXPECT_TRUE(platform->orders.empty());
}

// This runs the whole chain: the lobby opens the fund, a press and a confirmation create the
// order, the platform receives it, the delivery check succeeds, and the panel loads its state
// again with the purchase in it.
TEST_F(ActivityPanelsTest, TheLobbysFundIsBoughtThroughTheOrderFlowAndReloadsOnceDelivered) {
    // The text "9,g9" carries both the fund id and the goods id. The lobby has to split it, as the
    // reload request below shows with fundID 9 and goodsID g9.
    LobbyList({Entry("GrowthFund", "9,g9", false, true)});
    auto home = HomeButton();
    peer.reply(ActivityGrowFundCtrl::kInfoCmd,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"hasBuy", false}, {"fundinfos", {{{"id", "f1"}, {"isUnlock", true}}}}}));
    auto lobby = EnterLobby(home);
    ASSERT_TRUE(lobby);
    auto fund = PanelOf<ActivityGrowFundCtrl>(*lobby);
    ASSERT_TRUE(fund);
    auto dots = Watch(*fund);

    peer.reply_once(kOrder, Rule(Rule::Kind::Now, "", Order("fo-1")));
    peer.reply_once(kCheck, Rule(Rule::Kind::Now, "", eng::Json{{"isDelivery", "True"}}));
    // The state answer is switched to bought only after the panel has drawn its first one. The
    // open panel cannot learn of it without asking again, so hasBuy turning true proves that a
    // reload took place.
    peer.reply(ActivityGrowFundCtrl::kInfoCmd,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"hasBuy", true}, {"fundinfos", {{{"id", "f1"}, {"isUnlock", true}}}}}));
    Press(*fund->purchaseBtn.lock());
    Settle();
    // The press only brings up the confirmation. The order request goes out after it is confirmed,
    // so both steps need to settle before the orders are counted.
    Confirm();
    Settle();
    ASSERT_EQ(Requests(kOrder).size(), 1u);
    EXPECT_EQ(Requests(kOrder)[0]["data"]["goodsId"], "g9");
    ASSERT_EQ(platform->orders.size(), 1u);
    // The platform gets 98, the same amount the button shows as its caption, along with the title
    // of the goods.
    EXPECT_EQ(platform->orders[0].goodsPrice, 98.0);
    EXPECT_EQ(platform->orders[0].title, "基金");
    // Delivery is known only when the check has been sent and answered, so the wait needs both the
    // recorded request and an empty pending list. Testing the pending list alone could pass before
    // the check was sent.
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(kCheck).size() == 1 && rpc->PendingCount() == 0; }));
    Settle();
    // The extra time gives a second reload the chance to show itself. The total must stay at 2:
    // one request on opening and one after delivery.
    advance(2.0, 0.25f);
    Settle();
    EXPECT_EQ(Requests(ActivityGrowFundCtrl::kInfoCmd).size(), 2u) << "reloaded once";
    EXPECT_EQ(Requests(ActivityGrowFundCtrl::kInfoCmd)[1]["data"], (eng::Json{{"fundID", 9}, {"goodsID", "g9"}}));
    EXPECT_TRUE(fund->hasBuy);
    EXPECT_FALSE(Shown(fund->countDownTxt));
    EXPECT_FALSE(fund->purchaseBtn.lock()->gameObject->active_self());
    EXPECT_TRUE(Shown(fund->desc_upgrade));
    // f1 was counted once before the purchase and once after it. If the reload did not reset the
    // counts, this would read 2.
    EXPECT_EQ(fund->canRcvCount_base, 1) << "the second drawing counts alone";
    EXPECT_EQ(fund->canRcvCount_up, 1);

    peer.reply(ActivityGrowFundCtrl::kReceiveCmd, Rule(Rule::Kind::Now, "", Gained()));
    auto* row = Row<FundAwardItemCtrl>(fund->awardGrids, 0);
    ASSERT_TRUE(row);
    Press(*row->baseAwardBtn.lock());
    Settle();
    // The base award is taken, but the upgrade award of the same row is still open, so nothing is
    // reported yet. Only the second claim empties both counts and raises falses to 1.
    EXPECT_EQ(dots->falses, 0);
    Press(*row->upgradeAwardBtn.lock());
    Settle();
    const auto claims = Requests(ActivityGrowFundCtrl::kReceiveCmd);
    ASSERT_EQ(claims.size(), 2u);
    // Both claims name the same row f1, and only the type tells the server which side is meant.
    EXPECT_EQ(claims[0]["data"], (eng::Json{{"id", "f1"}, {"type", "base"}}));
    EXPECT_EQ(claims[1]["data"], (eng::Json{{"id", "f1"}, {"type", "up"}}));
    EXPECT_TRUE(Shown(row->maskImg_base));
    EXPECT_TRUE(Shown(row->maskImg_upgrade));
    EXPECT_EQ(dots->falses, 1);
    EXPECT_EQ(lobby->rpCount_daily, 0) << "every award taken: the lobby's counts end at 0";
    // The lobby passes its count on to the home button that opened it, so the button's red dot
    // goes out when the last award is taken.
    EXPECT_FALSE(home->go_rp->active_self());
    EXPECT_EQ(Amount(5, 1), -1) << "the client credits nothing";
    EXPECT_EQ(OpenLoadingIds(), 0u);
}

// curDay counts from zero, so 2 selects the third card. The ids start at 100 to keep them apart
// from the indexes, and days 0 and 1 are already received.
TEST_F(ActivityPanelsTest, TheSevenDayCardsFollowTheSelectedDay) {
    std::vector<eng::Json> days;
    for (int i = 0; i < 7; ++i)
        days.push_back({{"id", 100 + i}, {"title", "day" + std::to_string(i)}, {"award", "5,2,1,7,3,1"},
                        {"received", i < 2}});
    peer.reply(SevenDaysSignCtrl::kInfoCmd, Rule(Rule::Kind::Now, "", eng::Json{{"curDay", 2}, {"rst", days}}));
    auto p = Open<SevenDaysSignCtrl>([](eng::Transform* parent) { return SevenDaysSignCtrl::Show(5, parent, "", ""); });
    ASSERT_TRUE(p);
    EXPECT_EQ(Requests(SevenDaysSignCtrl::kInfoCmd)[0]["data"], (eng::Json{{"signID", 5}}));
    EXPECT_EQ(TextOf(p->descTxt), "");
    ASSERT_EQ(Count(p->go_item), 7);
    using S = SevenDaysSignItem::ItemState;
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        auto* card = Row<SevenDaysSignItem>(p->go_item, i);
        ASSERT_TRUE(card);
        // Cards alternate between two sets of pictures by index. Entry 2 of a set is the one used
        // in the transition state, which is why card 1, an odd card, shows huodong_24 below.
        EXPECT_EQ(card->bg[0], i % 2 ? "huodong_20" : "huodong_19");
        EXPECT_EQ(card->bg[2], i % 2 ? "huodong_24" : "huodong_23");
        EXPECT_EQ(Shown(card->go_mask), i < 2);
    }
    auto* card1 = Row<SevenDaysSignItem>(p->go_item, 1);
    // Card 1 stands next to the selected card 2 and takes the transition state, while card 0 is
    // two away and stays normal. The state depends on the distance to the selected day, not on
    // whether the day was taken.
    EXPECT_EQ(card1->state, S::transition);
    EXPECT_EQ(SpriteOf(card1->bgImg), "huodong_24");
    EXPECT_NEAR(Degrees(card1->titleTxt), 10, 0.01);
    EXPECT_EQ(Row<SevenDaysSignItem>(p->go_item, 2)->state, S::selected);
    EXPECT_EQ(Row<SevenDaysSignItem>(p->go_item, 0)->state, S::normal);
    EXPECT_TRUE(p->signBtn.lock()->gameObject->active_self());
    // The award text is read in groups of three numbers: "5,2,1,7,3,1" gives two groups and so two
    // icons.
    EXPECT_EQ(p->go_award_all->transform().child_count(), 2);

    auto dots = Watch(*p);
    peer.reply(SevenDaysSignCtrl::kReceiveCmd, Rule(Rule::Kind::Now, "", Gained()));
    Press(*p->signBtn.lock());
    Settle();
    // The claim sends the id of the selected day and not its index: index 2 has the id 100 + 2 =
    // 102.
    EXPECT_EQ(Requests(SevenDaysSignCtrl::kReceiveCmd)[0]["data"], (eng::Json{{"id", 102}}));
    EXPECT_TRUE(Shown(Row<SevenDaysSignItem>(p->go_item, 2)->go_mask));
    EXPECT_TRUE(Shown(p->receivedImg));
    EXPECT_FALSE(p->signBtn.lock()->gameObject->active_self());
    EXPECT_EQ(dots->falses, 1);
    EXPECT_EQ(AwardDialogs(), 1u);

    // Day 1 is current: card 1 turns away and tilts the other way.
    peer.reply(SevenDaysSignCtrl::kInfoCmd, Rule(Rule::Kind::Now, "", eng::Json{{"curDay", 0}, {"rst", days}}));
    auto first = Open<SevenDaysSignCtrl>([](eng::Transform* parent) { return SevenDaysSignCtrl::Show(5, parent, "", ""); });
    ASSERT_TRUE(first);
    auto* turned = Row<SevenDaysSignItem>(first->go_item, 1);
    EXPECT_EQ(turned->state, S::transition);
    // A half turn can read back as slightly above or below 180, and the folding would then give
    // about -180 or 180. Taking the absolute value accepts both.
    EXPECT_NEAR(std::abs(Degrees(turned->bgImg, 1)), 180, 0.01);
    EXPECT_NEAR(Degrees(turned->titleTxt), -10, 0.01);
    // The same list of days is served again, in which index 0 is marked received. The selected day
    // therefore has no button, only the received picture.
    EXPECT_FALSE(first->signBtn.lock()->gameObject->active_self()) << "day 1 is taken";
    EXPECT_TRUE(Shown(first->receivedImg));

    // Over: nothing is selected and nothing can be claimed.
    peer.reply(SevenDaysSignCtrl::kInfoCmd, Rule(Rule::Kind::Now, "", eng::Json{{"curDay", 7}, {"rst", days}}));
    auto over = Open<SevenDaysSignCtrl>([](eng::Transform* parent) { return SevenDaysSignCtrl::Show(5, parent, "", ""); });
    ASSERT_TRUE(over);
    // curDay 7 lies one past the last index, 6. None of the cards may match it, and the panel must
    // not read a day that does not exist to decide on its button.
    for (int i = 0; i < 7; ++i) EXPECT_NE(Row<SevenDaysSignItem>(over->go_item, i)->state, S::selected) << i;
    EXPECT_FALSE(over->signBtn.lock()->gameObject->active_self());
}

// The days carry no received mark here. Those before curDay are masked because of their position,
// and the single signed flag decides about today.
TEST_F(ActivityPanelsTest, TheMonthSignsTodayOnceAndKeepsTheCardOnAFailure) {
    std::vector<eng::Json> days;
    for (int i = 0; i < 5; ++i) days.push_back({{"id", i + 1}, {"award", "5,2,3"}});
    peer.reply(ActivityMonthSignCtrl::kInfoCmd,
               Rule(Rule::Kind::Now, "", eng::Json{{"curDay", 2}, {"curMonth", 3}, {"signed", false}, {"rst", days}}));
    auto p = Open<ActivityMonthSignCtrl>([](eng::Transform* parent) { return ActivityMonthSignCtrl::Show(4, parent); });
    ASSERT_TRUE(p);
    EXPECT_TRUE(TextureAsked("huodong_yq_3y"));
    ASSERT_EQ(Count(p->go_item), 5);
    auto* today = Row<ActivityMonthSignItem>(p->go_item, 2);
    EXPECT_TRUE(today->enable());
    EXPECT_TRUE(Shown(today->go_selected));
    // The label counts from one, so index 2 reads as day 3.
    EXPECT_EQ(TextOf(today->selectedTxt), "[1247]3");
    for (int i : {0, 1}) EXPECT_TRUE(Shown(Row<ActivityMonthSignItem>(p->go_item, i)->go_mask)) << i;
    // A coming day can be neither pressed nor seen as masked, which keeps it apart from a past day
    // that is disabled and masked.
    EXPECT_FALSE(Row<ActivityMonthSignItem>(p->go_item, 3)->enable());
    EXPECT_FALSE(Shown(Row<ActivityMonthSignItem>(p->go_item, 3)->go_mask));

    auto dots = Watch(*p);
    // The first press fails and the second succeeds on the same card. The card may be masked only
    // after a good answer, or the player could not try again.
    peer.reply_once(ActivityMonthSignCtrl::kReceiveCmd, Rule(Rule::Kind::Now, "SIGNED"));
    Press(*today);
    Settle();
    EXPECT_TRUE(Toasted("SIGNED"));
    EXPECT_TRUE(today->enable()) << "still selectable";
    EXPECT_EQ(dots->falses, 0);
    peer.reply(ActivityMonthSignCtrl::kReceiveCmd, Rule(Rule::Kind::Now, "", Gained()));
    Press(*today);
    Settle();
    const auto signs = Requests(ActivityMonthSignCtrl::kReceiveCmd);
    ASSERT_EQ(signs.size(), 2u);
    // The claim names no day, so the request is an empty object. Both presses were sent, which is
    // why the successful one is at index 1.
    EXPECT_EQ(signs[1]["data"], eng::Json::object());
    EXPECT_FALSE(today->enable());
    EXPECT_TRUE(Shown(today->go_mask));
    EXPECT_EQ(dots->falses, 1);

    peer.reply(ActivityMonthSignCtrl::kInfoCmd,
               Rule(Rule::Kind::Now, "", eng::Json{{"curDay", 2}, {"curMonth", 12}, {"signed", true}, {"rst", days}}));
    auto signedToday = Open<ActivityMonthSignCtrl>([](eng::Transform* parent) { return ActivityMonthSignCtrl::Show(4, parent); });
    ASSERT_TRUE(signedToday);
    // The month goes into the texture name without padding: 3 gives huodong_yq_3y and 12 gives
    // huodong_yq_12y.
    EXPECT_TRUE(TextureAsked("huodong_yq_12y"));
    EXPECT_FALSE(Row<ActivityMonthSignItem>(signedToday->go_item, 2)->enable());
    EXPECT_TRUE(Shown(Row<ActivityMonthSignItem>(signedToday->go_item, 2)->go_mask));
}

// The two panels differ when their state is unusable. The recharge panel still draws its three
// table rows, as not reached in spite of the total of 900, while the fund draws as many rows as
// the state holds, which is none.
TEST_F(ActivityPanelsTest, StateListsThatAreNoListsGiveNoStateAndALog) {
    peer.reply(CumulativeRechargeCtrl::kRecharge.stateCmd,
               Rule(Rule::Kind::Now, "", eng::Json{{"curCount", 900}, {"rstInfos", 5}}));
    auto recharge = Recharge();
    ASSERT_TRUE(recharge);
    ASSERT_EQ(Count(recharge->awards), 3);
    EXPECT_EQ(TextOf(Row<CumulativeRechargeItem>(recharge->awards, 0)->progressTxt), "<color=red>0</color>/100")
        << "no state: not reached";
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "\"rstInfos\" is not a list"));
    peer.reply(ActivityGrowFundCtrl::kInfoCmd, Rule(Rule::Kind::Now, "", eng::Json{{"hasBuy", false}, {"fundinfos", "x"}}));
    auto fund = Open<ActivityGrowFundCtrl>([](eng::Transform* parent) {
        return ActivityGrowFundCtrl::Show(9, "g9", "d", parent, "", "");
    });
    ASSERT_TRUE(fund);
    EXPECT_EQ(Count(fund->awardGrids), 0);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "\"fundinfos\" is not a list"));
}

// ---------------------------------------------------------------- the first-recharge dialog

class FirstRechargeTest : public ActivityPanelsTest {
protected:
    static constexpr const char* kInfo = ActivityFirstRechargeCtrl::kInfoCmd;
    // Day 1 is taken and its main award is a bare hero id; day 2 has a list of items; day 3 is a
    // hero again. Days 2 and 3 have no hasGet key, which must read as not taken.
    static eng::Json Days() {
        return eng::Json::array({{{"dayIndex", "d1"}, {"mainAward", "1012"}, {"otherAward", "5,2,10,7,3,1"}, {"hasGet", true}},
                                 {{"dayIndex", "d2"}, {"mainAward", "5,2,99,7,3,1"}, {"otherAward", "5,2,5"}},
                                 {{"dayIndex", "d3"}, {"mainAward", "1013"}, {"otherAward", "5,2,5"}}});
    }
    // Each call replaces the standing info answer, so one test can open the dialog again for
    // another day.
    std::shared_ptr<ActivityFirstRechargeCtrl> Dialog(int curDay, eng::Json days = Days()) {
        peer.reply(kInfo, Rule(Rule::Kind::Now, "", eng::Json{{"curDay", curDay}, {"rechargeInfo", days}}));
        auto d = ActivityFirstRechargeCtrl::Show();
        // A fatal assertion cannot be used in a function that returns a value, so this only
        // records the failure. Callers must check the pointer before they use it.
        EXPECT_TRUE(d) << Logs();
        Settle();
        return d;
    }
    static bool On(const eng::Ref<eng::Toggle>& t) { return t && t->is_on(); }
};

// curDay 0 means that no recharge was made. The button is enabled although nothing can be claimed,
// because in this state it opens the recharge shop instead of sending a claim.
TEST_F(FirstRechargeTest, BeforeTheFirstRechargeTheButtonLeadsToTheShop) {
    auto d = Dialog(0);
    ASSERT_TRUE(d);
    EXPECT_EQ(Requests(kInfo)[0]["data"], eng::Json::object());
    EXPECT_TRUE(On(d->toggle_firstday));
    EXPECT_TRUE(On(d->toggle_one));
    EXPECT_EQ(d->curId, 0);
    EXPECT_EQ(TextOf(d->grayTxt), "") << "no day state";
    EXPECT_TRUE(d->btnGoPage.lock()->enable());
    EXPECT_TRUE(Shown(d->mainAward_card)) << "a main award without \",\" is the hero";
    EXPECT_FALSE(Shown(d->mainAward_item));
    EXPECT_EQ(d->otherAwards->transform().child_count(), 2);
    // The list is checked before its first entry is read, since indexing an empty list would crash
    // the test instead of failing it.
    ASSERT_FALSE(Requests(ActivityFirstRechargeCtrl::kHeroCmd).empty());
    EXPECT_EQ(Requests(ActivityFirstRechargeCtrl::kHeroCmd)[0]["data"], (eng::Json{{"heroID", "1012"}}));
    Press(*d->btnGoPage.lock());
    ASSERT_TRUE(pump_until_frozen([] { return std::dynamic_pointer_cast<RechargeShopCtrl>(UIRoot::current()) != nullptr; }));
}

// curDay counts from one here, unlike in the two sign-ins: 2 opens the second tab, whose curId is
// 1. Going through the tabs gives the three states of the button: open, still ahead and already
// taken.
TEST_F(FirstRechargeTest, TheDaysShowTheirStateAndTheReachedGiftIsTaken) {
    auto d = Dialog(2);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->curId, 1) << "day 2 opens first";
    EXPECT_TRUE(On(d->toggle_secondday));
    EXPECT_TRUE(Shown(d->mainAward_item));
    EXPECT_FALSE(Shown(d->mainAward_card));
    EXPECT_EQ(d->mainAward_item->transform().child_count(), 1) << "the first award of the text only";
    EXPECT_TRUE(d->btnGoPage.lock()->enable());
    EXPECT_EQ(TextOf(d->grayTxt), "[167]");

    d->toggle_thirdday->set_is_on(true);
    Settle();
    EXPECT_FALSE(d->btnGoPage.lock()->enable()) << "day 3 is ahead";
    EXPECT_TRUE(d->btnGoPage.lock()->gray());
    EXPECT_EQ(TextOf(d->grayTxt), "[167]");
    d->toggle_firstday->set_is_on(true);
    Settle();
    EXPECT_FALSE(d->btnGoPage.lock()->enable()) << "day 1 is taken";
    EXPECT_EQ(TextOf(d->grayTxt), "[1192]");

    // The button acts on the selected tab, so day 2 has to be chosen again before the press.
    // Otherwise the claim would concern day 1, which was shown last.
    d->toggle_secondday->set_is_on(true);
    Settle();
    peer.reply(ActivityFirstRechargeCtrl::kReceiveCmd, Rule(Rule::Kind::Now, "", Gained()));
    Press(*d->btnGoPage.lock());
    Settle();
    EXPECT_EQ(Requests(ActivityFirstRechargeCtrl::kReceiveCmd)[0]["data"], (eng::Json{{"dayIndex", "d2"}}));
    EXPECT_EQ(AwardDialogs(), 1u) << "no hero: the awards at once";
    // The mark is set in the dialog's own list. The served info still has no hasGet for day 2, so
    // a fresh request would have brought it back as not taken.
    EXPECT_TRUE(d->giftList[1].hasGet);
    EXPECT_FALSE(d->btnGoPage.lock()->enable());
    EXPECT_EQ(TextOf(d->grayTxt), "[1192]");
    EXPECT_EQ(OpenLoadingIds(), 0u);

    auto late = Dialog(5);
    ASSERT_TRUE(late);
    EXPECT_TRUE(On(late->toggle_firstday)) << "past the third day the first tab opens";
    EXPECT_EQ(late->curId, 0);
}

TEST_F(FirstRechargeTest, AHeroGiftShowsItsNewCardFirstAndTheAwardsOnceTheCardCloses) {
    eng::Json days = Days();
    // The shared days mark day 1 as taken, which would disable the button, so the copy is opened
    // up first.
    days[0]["hasGet"] = false;
    auto d = Dialog(1, days);
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->btnGoPage.lock()->enable());
    eng::Json reply = Gained();
    // The hero part is added to the usual award answer. It ties the card to the id "C9", which the
    // shown card must carry, so a card built only from the configured hero would fail the check.
    reply["addHero"] = {{"addResource", {{"card", {{1001, "C9"}}}}}};
    peer.reply(ActivityFirstRechargeCtrl::kReceiveCmd, Rule(Rule::Kind::Now, "", reply));
    Press(*d->btnGoPage.lock());
    Settle();
    EXPECT_EQ(Requests(ActivityFirstRechargeCtrl::kReceiveCmd)[0]["data"], (eng::Json{{"dayIndex", "d1"}}));
    auto alert = DivinationInfoAlertCtrl::_ins();
    ASSERT_TRUE(alert) << Logs();
    ASSERT_TRUE(alert->card);
    EXPECT_EQ(alert->card->pcid, "C9") << "the player's own card of the gift";
    EXPECT_EQ(alert->ownState, CardOwnedState::CARD_OWN_STATE_NO) << "a new card";
    // The order matters: the card is up, the award dialog has not been made yet and one loading
    // mask is still held. Both change only when the card closes.
    EXPECT_EQ(AwardDialogs(), 0u) << "the card comes first";
    EXPECT_EQ(OpenLoadingIds(), 1u) << "the mask holds the screen while the card shows";
    EXPECT_TRUE(d->giftList[0].hasGet);

    // The card closes by itself; its callback brings the awards, then the mask goes.
    advance(140, 0.05f);
    Settle();
    EXPECT_TRUE(IsNone(alert));
    EXPECT_EQ(AwardDialogs(), 1u);
    EXPECT_EQ(OpenLoadingIds(), 0u);
}

// The hero request takes its id from the main award of a day, so an empty list leaves nothing to
// ask for. The dialog must still open and close normally.
TEST_F(FirstRechargeTest, WithoutDaysNoFeaturedHeroIsAskedAndTheCloseHidesTheDialog) {
    auto d = Dialog(1, eng::Json::array());
    ASSERT_TRUE(d);
    EXPECT_TRUE(Requests(ActivityFirstRechargeCtrl::kHeroCmd).empty());
    d->Close();
    // Closing takes some game time, so the dialog is gone only after the clock has been moved on.
    advance(30, 0.05f);
    Settle();
    EXPECT_TRUE(IsNone(d));
    EXPECT_EQ(OpenLoadingIds(), 0u);
}

// ---------------------------------------------------------------- the opening-server race

class KaifuDashTest : public ActivityPanelsTest {
protected:
    // The end is late in the evening in UTC, so at UTC+8 it falls on the next day: 22:30 on the
    // 14th becomes 06:30 on the 15th. A missing zone shift would show in the date as well as in
    // the hour.
    static constexpr int64_t kFutureEnd = 1920925800;  // 2030-11-14 22:30 UTC
    static constexpr int64_t kBegin = 1919721600;      // 2030-11-01 00:00 UTC
    static constexpr int64_t kPast = 1577836800;
    // The base tables are kept and the race table is added to them. Fighting has awards for ranks
    // 1 to 3 and the other two races for rank 1 only, so a fourth fighter has no award.
    void Catalogue() override {
        ActivityPanelsTest::Catalogue();
        std::vector<std::vector<std::string>> rows;
        for (int r = 1; r <= 3; ++r) rows.push_back({"Fighting", std::to_string(r), "5,2," + std::to_string(10 * r)});
        rows.push_back({"Arena", "1", "5,2,7"});
        rows.push_back({"Discovery", "1", "5,2,9"});
        config.extra.push_back(testing_support::ConfigTable{"t_activity_kaifuchongci", {"type", "rank", "award"}, rows});
    }
    void SetUp() override {
        ActivityPanelsTest::SetUp();
        eng::wall_clock::set_zone_offset_minutes(8 * 60);
        // Key 1240 needs a pattern with two places for the start and end of the window. Other keys
        // come back in brackets, so a check can name the text it expects by its key.
        HotBehaviour::SetLanguageLookup([](const std::string& key) {
            return key == "1240" ? std::string("[1240]{0}~{1}") : "[" + key + "]";
        });
    }
    static eng::Json Ends(int64_t fighting, int64_t arena, int64_t discovery) {
        return {{"serverBeginTime", kBegin},
                {"endTimeDic", {{{"type", "Fighting"}, {"endTime", fighting}, {"desc", "power"}},
                                {{"type", "Arena"}, {"endTime", arena}, {"desc", "arena"}},
                                {{"type", "Discovery"}, {"endTime", discovery}, {"desc", "far"}}}}};
    }
    // Scores fall by one for each rank, so rank 3 has 1000 - 3 = 997. The player's own entry has
    // 77 whatever selfRank is, which lets a test combine a score with rank 0.
    static eng::Json Fighters(int n, int selfRank) {
        eng::Json ranks = eng::Json::object();
        for (int r = 1; r <= n; ++r) {
            eng::Json p = PlayerMap("p" + std::to_string(r));
            p["total_fighting"] = 1000 - r;
            ranks[std::to_string(r)] = p;
        }
        eng::Json self = PlayerMap("p-1");
        self["total_fighting"] = 77;
        return {{"rank_info", ranks}, {"self_rank", selfRank}, {"self_info", self}};
    }
    // Opens the race and waits for its loading, which starts when the open animation ends.
    std::shared_ptr<KaifuDashCtrl> Race() {
        // The count is taken before the dialog opens, because a test may open the race twice.
        // Waiting for more than this number avoids mistaking an earlier request for the new one.
        const size_t dates = peer.requests_for(KaifuDashCtrl::kDateCmd).size();
        auto d = KaifuDashCtrl::Show();
        EXPECT_TRUE(d) << Logs();
        // Game time only: the wall clock stays, so no request times out meanwhile.
        for (int i = 0; i < 40 && rpc->PendingCount() == 0; ++i) step(1, 0.05f);
        EXPECT_TRUE(pump_until_frozen([&] { return peer.requests_for(KaifuDashCtrl::kDateCmd).size() > dates; }));
        // The date answer either makes tabs, whose first asks its race, or shows the end picture.
        EXPECT_TRUE(pump_until_frozen([&] {
            // An empty pending list is not enough, as it can also be empty between the date answer
            // and the race request. A chosen race type, or the end picture, shows that the date
            // answer was handled.
            return d && (Shown(d->endPic) || (d->curRankType != RankType::None && rpc->PendingCount() == 0));
        })) << Logs();
        Settle();
        return d;
    }
    // Labels come in the order of the children. A null holder gives an empty list, and children
    // without the toggle component are passed over.
    static std::vector<std::string> Tabs(const eng::Ref<eng::SceneObject>& holder) {
        std::vector<std::string> out;
        for (int i = 0; holder && i < holder->transform().child_count(); ++i)
            if (auto tab = HotGameObjectExt::GetHotComponent<KaifuDashToggle>(holder->transform().child(i).owner()))
                out.push_back(TextOf(tab->descTxt));
        return out;
    }
};

TEST_F(KaifuDashTest, RunningRacesGetTabsAndTheFirstShowsItsRowsWindowAndOwnRank) {
    peer.reply(KaifuDashCtrl::kDateCmd, Rule(Rule::Kind::Now, "", Ends(kFutureEnd, kFutureEnd, kPast)));
    peer.reply(KaifuDashCtrl::kFightingCmd, Rule(Rule::Kind::Now, "", Fighters(4, 0)));
    auto d = Race();
    ASSERT_TRUE(d);
    EXPECT_TRUE(Requests(KaifuDashCtrl::kDateCmd)[0]["data"].is_null());
    EXPECT_EQ(Tabs(d->toggleParent), (std::vector<std::string>{"[1040]", "[1038]"})) << "the ended race has none";
    EXPECT_FALSE(Shown(d->endPic));
    EXPECT_TRUE(Shown(d->selfAnchor));
    // The dialog asks for 3 entries, but the peer answers with 4. All of them are drawn, which
    // makes it possible to test a row past the medals and the awards.
    EXPECT_EQ(Requests(KaifuDashCtrl::kFightingCmd)[0]["data"], (eng::Json{{"page_index", 0}, {"get_count", 3}}));
    EXPECT_EQ(TextOf(d->timeTxt), "[1240]11-01 08:00~11-15 06:30") << "in the device's zone";
    EXPECT_EQ(TextOf(d->descTxt), "power");
    EXPECT_EQ(TextOf(d->titleTxt), "[1040]");
    ASSERT_EQ(Count(d->rankGrid), 4);
    auto* third = Row<KaifuDashItem>(d->rankGrid, 2);
    auto* fourth = Row<KaifuDashItem>(d->rankGrid, 3);
    ASSERT_TRUE(third && fourth);
    EXPECT_EQ(SpriteOf(third->imgRank), "No_3");
    EXPECT_TRUE(Shown(third->imgRank));
    EXPECT_FALSE(Shown(fourth->imgRank));
    EXPECT_EQ(TextOf(third->score), "997");
    EXPECT_EQ(third->go_award->transform().child_count(), 1);
    EXPECT_EQ(fourth->go_award->transform().child_count(), 0) << "more rows than awards";
    EXPECT_FALSE(Shown(fourth->imgBG)) << "odd rows";
    // The player's rank and score are handled apart: rank 0 gives the text for not ranked and no
    // award icon, while the score of 77 is still shown.
    EXPECT_EQ(TextOf(d->selfRank), "[1032]:[1033]") << "rank 0 is not ranked";
    EXPECT_EQ(TextOf(d->selfScore), "77");
    EXPECT_EQ(d->go_award->transform().child_count(), 0);

    // The arena without an own entry.
    peer.reply(KaifuDashCtrl::kArenaCmd, Rule(Rule::Kind::Now, "", eng::Json{{"rank_info", eng::Json::object()}}));
    // The arena answer has no self_info, so here the score also falls back to the text for not
    // ranked. The title is [778] although the arena's tab reads [1038]; the fighting race uses
    // [1040] for both.
    d->ShowRankInfo(RankType::Arena, true);
    Settle();
    EXPECT_EQ(TextOf(d->titleTxt), "[778]");
    EXPECT_EQ(TextOf(d->selfRank), "[1032]:[1033]");
    EXPECT_EQ(TextOf(d->selfScore), "[1033]");
    EXPECT_EQ(Count(d->rankGrid), 0);
    EXPECT_EQ(OpenLoadingIds(), 0u);
}

// The first opening has every end in the past and so no tabs. The second leaves one race running
// with 25 entries, enough for two full steps of ten and a partial one.
TEST_F(KaifuDashTest, EveryRaceEndedShowsTheEndPictureAndLongListsGrowByTens) {
    peer.reply(KaifuDashCtrl::kDateCmd, Rule(Rule::Kind::Now, "", Ends(kPast, kPast, kPast)));
    auto over = Race();
    ASSERT_TRUE(over);
    EXPECT_TRUE(Tabs(over->toggleParent).empty());
    EXPECT_TRUE(Shown(over->endPic));
    EXPECT_FALSE(Shown(over->selfAnchor));

    peer.reply(KaifuDashCtrl::kDateCmd, Rule(Rule::Kind::Now, "", Ends(kFutureEnd, kPast, kPast)));
    peer.reply(KaifuDashCtrl::kFightingCmd, Rule(Rule::Kind::Now, "", Fighters(25, 2)));
    auto d = Race();
    ASSERT_TRUE(d);
    EXPECT_EQ(TextOf(d->selfRank), "[1032]:2");
    EXPECT_EQ(d->go_award->transform().child_count(), 1) << "rank 2's award";
    ASSERT_EQ(Count(d->rankGrid), 10);
    d->ScrollValueChanged({0, 0.5f});
    EXPECT_EQ(Count(d->rankGrid), 10) << "300 units from the bottom";
    // Each scroll to the bottom adds up to ten rows: 10 becomes 20, then only the 5 that are left
    // make 25, and a further scroll adds nothing.
    for (int shown : {20, 25, 25}) {
        d->ScrollValueChanged({0, 0});
        EXPECT_EQ(Count(d->rankGrid), shown);
    }
}

// The preview draws from the configured table alone, so the peer is given no answers for it.
// Fighting opens first with its three ranks.
TEST_F(KaifuDashTest, ThePreviewListsEveryRanksAwardWithoutEndTimes) {
    auto p = KaifuDashPreview::Show();
    ASSERT_TRUE(p);
    // The race type is set some time after Show, so the loop steps game time until it appears. The
    // limit of 40 steps makes a preview that never loads fail its checks instead of hanging.
    for (int i = 0; i < 40 && p->curRankType == RankType::None; ++i) step(1, 0.05f);
    Settle();
    std::vector<std::string> tabs;
    std::vector<eng::Color> colours;
    for (int i = 0; i < p->toggleParent->transform().child_count(); ++i) {
        auto tab = HotGameObjectExt::GetHotComponent<KaifuDashPreviewToggle>(p->toggleParent->transform().child(i).owner());
        ASSERT_TRUE(tab);
        tabs.push_back(TextOf(tab->descTxt));
        colours.push_back(tab->descTxt->color);
    }
    EXPECT_EQ(tabs, (std::vector<std::string>{"[1235]", "[1236]", "[1237]"}));
    EXPECT_EQ(colours[0], ZRUtilColor::HexStringToColorRGBA("#995331ff")) << "the tab on";
    EXPECT_EQ(colours[1], ZRUtilColor::HexStringToColorRGBA("#704F26ff"));
    EXPECT_EQ(p->curRankType, RankType::Fighting);
    ASSERT_EQ(Count(p->rankGrid), 3);
    EXPECT_EQ(TextOf(Row<KaifuDashItem>(p->rankGrid, 2)->rankTxt), "3");
    EXPECT_EQ(SpriteOf(Row<KaifuDashItem>(p->rankGrid, 0)->imgRank), "No_1");
    EXPECT_EQ(Row<KaifuDashItem>(p->rankGrid, 1)->go_award->transform().child_count(), 1);
    EXPECT_TRUE(Requests(KaifuDashCtrl::kDateCmd).empty()) << "no end time is asked";
}

// Answers are held back while all the panels, the dialog and the button are opened and destroyed.
// The late answers must then be dropped without touching destroyed objects or leaving a mask
// behind.
TEST_F(ActivityPanelsTest, APanelGoneBeforeItsAnswerIgnoresIt) {
    peer.hold_reads();
    std::vector<std::shared_ptr<ActivityLobbyPanel>> panels;
    eng::Transform* parent = &panel->transform();
    panels.push_back(CumulativeRechargeCtrl::Show(3, "d", parent, false, "", ""));
    panels.push_back(CumulativeUsedCtrl::Show(3, "d", parent, false, "", ""));
    panels.push_back(ActivityGrowFundCtrl::Show(9, "g9", "d", parent, "", ""));
    panels.push_back(SevenDaysSignCtrl::Show(5, parent, "", ""));
    panels.push_back(ActivityMonthSignCtrl::Show(4, parent));
    auto first = ActivityFirstRechargeCtrl::Show();
    auto button = HomeActivityBtn::Show(parent, "g", "i", "GiftPack", false);
    ASSERT_TRUE(first && button);
    // The explicit call makes the button ask for its gift dot, so that it too has a request
    // waiting when it is destroyed.
    button->UpdateRedDot_Gift(eng::Json::object());
    peer.reply(HomeActivityBtn::kGiftDotCmd, Rule(Rule::Kind::Now, "", eng::Json{{"showDot", true}}));
    for (auto& p : panels) {
        ASSERT_TRUE(p);
        // Only the engine object is destroyed. The shared pointer in the list keeps the panel
        // itself alive, so the late answer still finds a panel and has to notice that its object
        // is gone.
        eng::destroy_now(*p->gameObject);
    }
    eng::destroy_now(*first->gameObject);
    eng::destroy_now(*button->gameObject);
    // The answers may be let through only after the last object is destroyed; any earlier and some
    // of them would reach a living panel and prove nothing.
    peer.release_reads();
    ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0; }));
    Settle();
    for (auto& p : panels) EXPECT_TRUE(IsNone(p));
    EXPECT_TRUE(IsNone(first));
    EXPECT_TRUE(IsNone(button));
    EXPECT_EQ(Requests(HomeActivityBtn::kGiftDotCmd).size(), 1u);
    // The masks opened with the requests have to be closed even though their panels no longer
    // exist, or the player would be left with a blocked screen.
    EXPECT_EQ(OpenLoadingIds(), 0u);
    EXPECT_EQ(OpenBoxes(), 0);
    EXPECT_FALSE(log->has(eng::LogLevel::Error, "is not a list")) << "no answer reached a panel";
}

}  // namespace
}  // namespace card_testing
