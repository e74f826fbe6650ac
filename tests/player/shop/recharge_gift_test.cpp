// The gift page: the tabs' period ends and count-downs, the packs by kind of
// payment, their purchases, and the badges.
#include "tests/player/shop/recharge_fixture.h"

#include <chrono>

namespace card_testing {
namespace {

using alert_testing::AlertText;
using alert_testing::ShownAlert;

// Unix seconds of a date at 00:00 in zone +8.
int64_t MidnightAt8(int y, unsigned m, unsigned d) {
    const auto days = std::chrono::sys_days{std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d}};
    return days.time_since_epoch().count() * 86400 - 8 * 3600;
}

class RechargeGiftTest : public RechargeTest {
protected:
    static bool Shown(const eng::Ref<eng::SceneObject>& go) { return go && go->active_self(); }
    // Searches only the packs the grid holds now, so an id from a tab that is not open gives null;
    // a test switches the tab first.
    static RechargeShopGiftItem* Pack(RechargeShopCtrl& shop, const std::string& id) {
        auto grid = shop.go_giftItem.lock();
        for (int i = 0; grid && i < grid->Count(); ++i)
            if (auto* item = dynamic_cast<RechargeShopGiftItem*>(grid->GetItemByIndex(i)); item && item->gift && item->gift->id == id)
                return item;
        return nullptr;
    }
    static std::vector<std::string> Packs(RechargeShopCtrl& shop) {
        std::vector<std::string> out;
        auto grid = shop.go_giftItem.lock();
        for (int i = 0; grid && i < grid->Count(); ++i)
            if (auto* item = dynamic_cast<RechargeShopGiftItem*>(grid->GetItemByIndex(i)); item && item->gift)
                out.push_back(item->gift->id);
        return out;
    }
    static std::string CdText(const eng::Ref<eng::SceneObject>& go) {
        auto* t = go ? go->get_in_children<eng::Text>(true) : nullptr;
        return t ? t->text : "";
    }
    static eng::Color Tint(const Hot<UIButton>& tab) {
        auto b = tab.lock();
        auto* image = b ? b->gameObject->get_in_children<eng::Image>(true) : nullptr;
        return image ? image->color : eng::Color{};
    }
    static bool Outlined(const Hot<CommonButton>& button) {
        auto b = button.lock();
        auto l = b ? b->wrapper().title.lock() : nullptr;
        auto* o = l ? l->gameObject->get<eng::Outline>() : nullptr;
        return o && o->enabled();
    }
    static size_t Listeners(const Hot<CommonButton>& button) {
        auto b = button.lock();
        return b ? b->onClick().listener_count() : 0;
    }
    // The packs differ in the cases the page has to tell apart: d2 is used up (3 of 3), z1 allows
    // none at all, d4 writes its price as "1e3", d5 names another product and is not listed, and
    // l2 ends at "soon", which is no date. d1 and l1 are free and still open, which is what lights
    // the day and limited badges. The order counts, since the tests expect a tab to list its packs
    // in it.
    std::vector<eng::Json> Page() {
        return {Gift("d1", "DAY", "free", "0", 1, 0, "WORTH"),
                Gift("d2", "DAY", "cash", "6", 3, 3),
                Gift("d3", "DAY", "treasure", "100", 1, 0, "RECOMMEND"),
                Gift("d4", "DAY", "treasure", "1e3", 1, 0),
                Gift("d5", "DAY", "free", "0", 1, 0, "", "", "another_build"),
                Gift("y1", "YEAR", "free", "0", 1, 0),
                Gift("w1", "WEEK", "cash", "6", 2, 0),
                Gift("l1", "LIMIT", "free", "0", 1, 0, "", "2023-11-16 08:16:24"),
                Gift("l2", "LIMIT", "free", "0", 1, 1, "", "soon"),
                Gift("z1", "DAY", "treasure", "5", 0, 0)};
    }
};

TEST_F(RechargeGiftTest, PeriodsEndOnTheDevicesCalendarDayReadInTheServersZone) {
    // With the device at +8 too, its calendar day and the server's agree, and the table below
    // tests the period rule alone.
    eng::wall_clock::set_zone_offset_minutes(8 * 60);
    struct Case {
        const char* type;
        int y;
        unsigned m, d;
        int64_t end;
    };
    // A week ends at the start of the next Monday: Sunday 17 November 2024 ends on the 18th, but
    // Monday the 18th itself runs to the 25th. A month ends on the next 1st, across a new year if
    // need be. LIMIT and the unknown type get the start of the same day, so there is no time left
    // on them.
    const Case cases[] = {
        {"DAY", 2024, 11, 15, MidnightAt8(2024, 11, 16)},   {"WEEK", 2024, 11, 13, MidnightAt8(2024, 11, 18)},
        {"WEEK", 2024, 11, 16, MidnightAt8(2024, 11, 18)},  {"WEEK", 2024, 11, 17, MidnightAt8(2024, 11, 18)},
        {"WEEK", 2024, 11, 18, MidnightAt8(2024, 11, 25)},  {"MONTH", 2025, 1, 31, MidnightAt8(2025, 2, 1)},
        {"MONTH", 2024, 12, 15, MidnightAt8(2025, 1, 1)},   {"LIMIT", 2024, 11, 15, MidnightAt8(2024, 11, 15)},
        {"other", 2024, 2, 29, MidnightAt8(2024, 2, 29)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
        // 10:00 of that day on the device.
        eng::wall_clock::set_manual((MidnightAt8(c.y, c.m, c.d) + 10 * 3600) * 1000);
        EXPECT_EQ(RechargeShopCtrl::ConvertToEndtime(c.type), c.end);
    }
    // The device an hour behind the server, at 23:30 of the 15th: its day, the server's midnight.
    eng::wall_clock::set_zone_offset_minutes(7 * 60);
    // This is 00:30 on the 16th at +8, while the device still has the 15th. The day is taken from
    // the device, so the end is the 16th; the server's own day would lead to the 17th.
    eng::wall_clock::set_manual((MidnightAt8(2024, 11, 16) + 30 * 60) * 1000);
    EXPECT_EQ(RechargeShopCtrl::ConvertToEndtime("DAY"), MidnightAt8(2024, 11, 16));
}

TEST_F(RechargeGiftTest, TheGiftPageShowsItsTabsPacksCountDownsAndBadges) {
    Own(5, 1, 99);
    GiftList(Page());
    auto shop = Enter(eng::Json{{"showPage", "Gift"}});
    ASSERT_TRUE(shop);
    EXPECT_TRUE(Shown(shop->GO_gifts));
    EXPECT_EQ(shop->curShowType, "DAY");
    EXPECT_EQ(Packs(*shop), (std::vector<std::string>{"d1", "d2", "d3", "d4", "z1"}));
    // The open tab is tinted plain white; colorSelected goes to the tabs that are not open.
    EXPECT_EQ(Tint(shop->btn_day), (eng::Color{1, 1, 1, 1}));
    EXPECT_EQ(Tint(shop->btn_week), shop->colorSelected);
    EXPECT_TRUE(Shown(shop->img_cd));
    const int64_t left = RechargeShopCtrl::ConvertToEndtime("DAY") - NowSeconds();
    EXPECT_EQ(CdText(shop->img_cd), "[60917]" + RechargeShopGiftItem::LeftText(left));
    EXPECT_EQ(RechargeShopGiftItem::LeftText(93784), "[1229]1d2h3m");

    RechargeShopGiftItem* free = Pack(*shop, "d1");
    ASSERT_TRUE(free);
    EXPECT_EQ(Title(free->rcvBtn), "[452]");
    EXPECT_EQ(TextOf(free->txt_remainTime), "1/1");
    EXPECT_TRUE(Shown(free->img_chaozhi));
    EXPECT_FALSE(Shown(free->img_tuijian));
    // The award "5,2,10,7,3,1" holds two triples: the first goes to the main slot at scale 0.7,
    // the second to the other slot at 0.5.
    EXPECT_EQ(free->go_mainAward->transform().child_count(), 1);
    EXPECT_EQ(free->go_otherAward->transform().child_count(), 1);
    EXPECT_FLOAT_EQ(free->go_mainAward->transform().child(0).local_scale().x, 0.7f);
    EXPECT_FLOAT_EQ(free->go_otherAward->transform().child(0).local_scale().x, 0.5f);

    RechargeShopGiftItem* soldOut = Pack(*shop, "d2");
    EXPECT_EQ(TextOf(soldOut->txt_remainTime), "0/3");
    EXPECT_TRUE(soldOut->rcvBtn.lock()->gray());
    EXPECT_FALSE(soldOut->rcvBtn.lock()->enable());
    // A used-up pack is not only grey but has no listener, so a click that still got through would
    // start no purchase.
    EXPECT_EQ(Listeners(soldOut->rcvBtn), 0u);
    EXPECT_EQ(TextOf(Pack(*shop, "z1")->txt_remainTime), "0/0");
    EXPECT_TRUE(Pack(*shop, "z1")->rcvBtn_yuanbao.lock()->gray());

    // Both packs are beyond the 99 owned, and the price is shown as written, so d4 keeps its
    // "1e3". A press still has an effect here: it gives the toast and stops there, with no box to
    // confirm and no request sent.
    for (const char* id : {"d3", "d4"}) {
        SCOPED_TRACE(id);
        RechargeShopGiftItem* dear = Pack(*shop, id);
        EXPECT_TRUE(Shown(dear->rcvBtn_yuanbao.lock()->gameObject));
        EXPECT_FALSE(Shown(dear->rcvBtn.lock()->gameObject));
        EXPECT_EQ(Title(dear->rcvBtn_yuanbao), std::string("<color=red>") + (id == std::string("d3") ? "100" : "1e3") + "</color>");
        EXPECT_FALSE(Outlined(dear->rcvBtn_yuanbao));
        log->clear();
        Press(*dear->rcvBtn_yuanbao.lock());
        Settle();
        EXPECT_TRUE(Toasted("[955]"));
        EXPECT_EQ(ShownAlert(), nullptr);
    }
    EXPECT_TRUE(Requests(RechargeShopCtrl::kBuyGiftCmd).empty());
    // A badge marks a free pack that can still be taken: d1 for the day, l1 for the limited tab.
    // The week has only the cash pack w1 and so no badge, while the page's own badge is lit
    // through its tabs.
    EXPECT_TRUE(Shown(shop->rp_gift_day));
    EXPECT_TRUE(Shown(shop->rp_gift_limit));
    EXPECT_FALSE(Shown(shop->rp_gift_week));
    EXPECT_TRUE(Shown(shop->rp_gift));

    // The limited tab: no page count-down, each pack its own.
    Press(*shop->btn_limit.lock());
    Settle();
    EXPECT_FALSE(Shown(shop->img_cd));
    EXPECT_EQ(Packs(*shop), (std::vector<std::string>{"l1", "l2"}));
    EXPECT_TRUE(Shown(Pack(*shop, "l1")->img_cd));
    EXPECT_EQ(CdText(Pack(*shop, "l1")->img_cd), "[1229]1d2h3m");
    EXPECT_FALSE(Shown(Pack(*shop, "l2")->img_cd)) << "no end to count to";
    // The pack had 93784 seconds left, which is 86400 + 2 * 3600 + 3 * 60 + 4. A minute later
    // 93724 remain, so the text drops to 2 minutes; the 4 seconds are never shown.
    advance(60.0, 0.25f);
    EXPECT_EQ(CdText(Pack(*shop, "l1")->img_cd), "[1229]1d2h2m");
    // Filled again: one count-down, restarted.
    Press(*shop->btn_limit.lock());
    Settle();
    EXPECT_TRUE(Pack(*shop, "l1")->countDown().valid());
    EXPECT_EQ(CdText(Pack(*shop, "l1")->img_cd), "[1229]1d2h2m");

    Press(*shop->btn_month.lock());
    Settle();
    EXPECT_TRUE(Packs(*shop).empty());
    EXPECT_TRUE(Shown(shop->panel_empty));
    EXPECT_EQ(Tint(shop->btn_month), (eng::Color{1, 1, 1, 1}));
    EXPECT_EQ(Tint(shop->btn_day), shop->colorSelected);
}

TEST_F(RechargeGiftTest, AFreePackIsTakenOnTheServersAnswerAndACurrencyPackAsksFirst) {
    // Exactly the price of d3: just enough is enough, so the price is not red and the press leads
    // to the box.
    Own(5, 1, 100);
    Own(5, 2, 3);
    GiftList(Page());
    auto shop = Enter(eng::Json{{"showPage", "Gift"}});
    ASSERT_TRUE(shop);
    RechargeShopGiftItem* free = Pack(*shop, "d1");
    Press(*free->rcvBtn.lock());
    EXPECT_EQ(AlertText(), "[1248]");
    EXPECT_EQ(TextOf(free->txt_remainTime), "1/1") << "nothing before the answer";
    // Queued before the click, because the click sends the request. The answer gives the new
    // total, not the gain: 3 owned plus the 10 of the pack make 13, which the pool must hold as it
    // stands.
    peer.reply_once(RechargeShopCtrl::kBuyGiftCmd,
                    Rule(Rule::Kind::Now, "", eng::Json{{"addres", Block("addResource", {{5, 2, 13}})}}));
    alert_testing::ClickOk();
    Settle();
    EXPECT_EQ(Requests(RechargeShopCtrl::kBuyGiftCmd).back()["data"], (eng::Json{{"goodId", "d1"}}));
    EXPECT_EQ(TextOf(free->txt_remainTime), "0/1");
    EXPECT_TRUE(free->rcvBtn.lock()->gray());
    EXPECT_FALSE(free->rcvBtn.lock()->enable());
    EXPECT_FALSE(Shown(shop->rp_gift_day));
    EXPECT_TRUE(Shown(shop->rp_gift)) << "the limited tab still has one";
    EXPECT_EQ(Pooled(5, 2), 13) << "as the answer says";
    bool dialog = false;
    for (const auto& [id, d] : HotBaseDialog::GetAllDialogs())
        if (auto a = std::dynamic_pointer_cast<AwardReceiveDialog>(d.lock()); a && !IsNone(a)) dialog = true;
    EXPECT_TRUE(dialog);

    RechargeShopGiftItem* dear = Pack(*shop, "d3");
    EXPECT_EQ(Title(dear->rcvBtn_yuanbao), "100");
    EXPECT_TRUE(Outlined(dear->rcvBtn_yuanbao));
    Press(*dear->rcvBtn_yuanbao.lock());
    EXPECT_EQ(AlertText(), "[1248]");
    // The error text goes to the toast as it came. Neither the pack's count nor the player's 100
    // may move, so nothing can be deducted ahead of the answer.
    peer.reply_once(RechargeShopCtrl::kBuyGiftCmd, Rule(Rule::Kind::Now, "NO_MONEY"));
    alert_testing::ClickOk();
    Settle();
    EXPECT_TRUE(Toasted("NO_MONEY"));
    EXPECT_EQ(TextOf(dear->txt_remainTime), "1/1") << "a failure changes nothing";
    EXPECT_EQ(Amount(5, 1), 100);
}

TEST_F(RechargeGiftTest, ACashPackOrdersOnlyOnTheServersYesAndReadsItsCountsAgainWhenDelivered) {
    GiftList(Page());
    auto shop = Enter(eng::Json{{"showPage", "Gift"}});
    ASSERT_TRUE(shop);
    Press(*shop->btn_week.lock());
    Settle();
    RechargeShopGiftItem* pack = Pack(*shop, "w1");
    ASSERT_TRUE(pack);
    EXPECT_EQ(Title(pack->rcvBtn), "¥6");
    // The server's count wins over the list: w1 was loaded with 0 of 2 used and this check says 2
    // of 2, so the pack goes grey at "0/2" and no order is made.
    peer.reply_once(RechargeShopCtrl::kCheckGiftCmd,
                    Rule(Rule::Kind::Now, "", eng::Json{{"purchaseCount", 2}, {"count", 2}, {"canPurchase", false}}));
    Press(*pack->rcvBtn.lock());
    Confirm();
    Settle();
    EXPECT_EQ(Requests(RechargeShopCtrl::kCheckGiftCmd).back()["data"], (eng::Json{{"goodId", "w1"}}));
    EXPECT_TRUE(Toasted("[1259]"));
    EXPECT_TRUE(pack->rcvBtn.lock()->gray());
    EXPECT_EQ(TextOf(pack->txt_remainTime), "0/2");
    EXPECT_TRUE(Requests(kOrder).empty());

    // This command gets two answers, used in the order they are queued: the first is for the check
    // before the order, the second for the reading after delivery.
    peer.reply_once(RechargeShopCtrl::kCheckGiftCmd,
                    Rule(Rule::Kind::Now, "", eng::Json{{"purchaseCount", 2}, {"count", 0}, {"canPurchase", true}}));
    peer.reply_once(kOrder, Rule(Rule::Kind::Now, "", Order("go-g")));
    peer.reply_once(kCheck, Rule(Rule::Kind::Now, "", eng::Json{{"isDelivery", "True"}}));
    peer.reply_once(RechargeShopCtrl::kCheckGiftCmd,
                    Rule(Rule::Kind::Now, "", eng::Json{{"purchaseCount", 2}, {"count", 1}, {"canPurchase", true}}));
    // Called directly, as the refusal has greyed the button. The grid item goes along with the
    // gift, and its label is the one that shows the new count later.
    shop->PurchaseTreasure(pack->gift, Hot<RechargeShopGiftItem>(std::static_pointer_cast<RechargeShopGiftItem>(pack->shared_from_this())));
    Confirm();
    Settle();
    ASSERT_EQ(platform->orders.size(), 1u);
    EXPECT_EQ(platform->orders[0].goodsId, "w1");
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(kCheck).size() == 1 && rpc->PendingCount() == 0; }));
    const size_t loads = Requests(kTreasure).size();
    for (int i = 0; i < 3; ++i) frame(0);
    advance(2.0, 0.25f);
    Settle();
    // The three are the refusal, the yes before the order and the reading after delivery.
    EXPECT_EQ(Requests(RechargeShopCtrl::kCheckGiftCmd).size(), 3u) << "the pack's counts read again";
    EXPECT_EQ(Requests(kTreasure).size(), loads) << "not the whole shop";
    EXPECT_EQ(TextOf(pack->txt_remainTime), "1/2");

    // Delivered after the page was filled without the pack: nothing is read.
    peer.reply_once(RechargeShopCtrl::kCheckGiftCmd,
                    Rule(Rule::Kind::Now, "", eng::Json{{"purchaseCount", 2}, {"count", 1}, {"canPurchase", true}}));
    peer.reply_once(kOrder, Rule(Rule::Kind::Now, "", Order("go-h")));
    peer.reply_once(kCheck, Rule(Rule::Kind::Now, "", eng::Json{{"isDelivery", "True"}}));
    // The "no" above greyed the button until the tab is filled again.
    Press(*shop->btn_week.lock());
    Settle();
    pack = Pack(*shop, "w1");
    ASSERT_TRUE(pack);
    // The list's standing answer still says 0 used. "1/2" survives the refill because the tab is
    // filled from the records already held, where the last check left its count.
    EXPECT_EQ(TextOf(pack->txt_remainTime), "1/2");
    Press(*pack->rcvBtn.lock());
    Confirm();
    Settle();
    ASSERT_EQ(platform->orders.size(), 2u);
    // Switching to the month tab takes w1 off the page before the delivery is handled.
    Press(*shop->btn_month.lock());
    Settle();
    for (int i = 0; i < 3; ++i) frame(0);
    advance(2.0, 0.25f);
    Settle();
    // Only the check before the second order has been added to the earlier three.
    EXPECT_EQ(Requests(RechargeShopCtrl::kCheckGiftCmd).size(), 4u);

    peer.reply_once(RechargeShopCtrl::kCheckGiftCmd, Rule(Rule::Kind::Now, "GIFT_GONE"));
    // Even without an item to redraw, a failed reading still reports the server's text.
    shop->UpdateGiftCount(pack->gift, nullptr, true);
    Settle();
    EXPECT_TRUE(Toasted("GIFT_GONE"));
}

}  // namespace
}  // namespace card_testing
