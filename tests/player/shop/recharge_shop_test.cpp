// The recharge shop: its loading chain and pages, the treasure items, the
// welfare cards with their awards and badge, and a purchase through the
// overseas platform's store from the tap to the reload.
#include "tests/player/shop/recharge_fixture.h"

#include "tests/player/resource_fixture.h"
#include "tests/support/config_db.h"

#include "app/login/LogonOversea.h"
#include "engine/prefs.h"
#include "framework/ZRUtilPlatform.h"
#include "net/NetLog.h"
#include "sdk/OutsideServices.h"
#include "sdk/OverseaSDK.h"

namespace card_testing {
namespace {

using alert_testing::AlertText;
using testing_support::WithCells;
using alert_testing::ShownAlert;

// Reads the shop the way a player sees it: which objects are active, how many awards hang under a
// slot and which page is open. The helpers accept null and then report "not shown" or 0, so a
// missing object fails an expectation instead of crashing the test.
class RechargeShopTest : public RechargeTest {
protected:
    static bool Shown(const eng::Ref<eng::SceneObject>& go) { return go && go->active_self(); }
    template <class C>
    static bool Shown(const eng::Ref<C>& c) {
        return c && c->owner().active_self();
    }
    static size_t Children(const eng::Ref<eng::SceneObject>& go) {
        return go ? go->transform().child_count() : 0;
    }
    // Which page root shows: "Treasure", "FuliCard", "Gift", or "" for none or more.
    static std::string PageShown(RechargeShopCtrl& shop) {
        // A page counts only if both its root and its tab mark are active. Two pages at once also
        // give an empty text, so an overlap cannot pass as either of them.
        std::string out;
        int n = 0;
        if (Shown(shop.GO_treasures) && Shown(shop.treasureSelected)) out = "Treasure", ++n;
        if (Shown(shop.GO_cards) && Shown(shop.cardSelected)) out = "FuliCard", ++n;
        if (Shown(shop.GO_gifts) && Shown(shop.giftSelected)) out = "Gift", ++n;
        return n == 1 ? out : "";
    }
};

TEST_F(RechargeShopTest, TheChainLoadsInTurnFiltersTheRecordsAndShowsThePageAsked) {
    // Six records for two lists: t1 and t2 become treasures and c1 a card. The gift g1 is left out
    // of both, t3 belongs to another build, and the bare string must be skipped without stopping
    // the load.
    TreasureList({Treasure("t1", "TREASURE", "6", true), Treasure("c1", "CARD", "25"), Treasure("g1", "GIFT", "3"),
                  Treasure("t3", "TREASURE", "12", false, "another_build"), "not a map",
                  Treasure("t2", "TREASURE", "30")});
    // The server reads nothing yet: only the first step is out.
    peer.hold_reads();
    UIRoot::Forward(RechargeShopCtrl::Command);
    ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 1; }));
    // The condition is never true, so this just lets 0.05 s go by in which a second request could
    // slip out; its result is ignored on purpose.
    pump_until_frozen([] { return false; }, 0.05);
    EXPECT_EQ(rpc->PendingCount(), 1) << "strictly one after the other";
    peer.release_reads();
    // The welfare card request is the last step of the chain, so its answer means the whole chain
    // has run.
    ASSERT_TRUE(pump_until_frozen([&] { return !peer.requests_for(kFuli).empty() && rpc->PendingCount() == 0; }));
    Settle();
    auto shop = View()->shop.lock();
    ASSERT_TRUE(shop);
    // Midnight UTC on that day is 1730419200; eight hours earlier, 1730419200 - 28800 =
    // 1730390400. The value is sent as text, not as a number.
    EXPECT_EQ(Requests(kTreasure)[0]["data"], (eng::Json{{"startDate", "1730390400"}})) << "2024-11-01 00:00 at +8";
    std::vector<std::string> ids;
    for (const auto& t : shop->treasures) ids.push_back(t.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"t1", "t2"}));
    ASSERT_EQ(shop->cards.size(), 1u);
    EXPECT_EQ(shop->cards[0].id, "c1");
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "a record that is not a map")) << Logs();
    EXPECT_EQ(PageShown(*shop), "Treasure");
    EXPECT_EQ(shop->showPage, "Treasure");
    EXPECT_EQ(OpenLoadingIds(), 0u);
    EXPECT_EQ(OpenBoxes(), 0);

    struct Case {
        const char* name;
        eng::rt::Any param;
        const char* page;
    };
    // Only a map whose showPage is a known page name selects a page. A list, an unknown name or a
    // number falls back to the treasures.
    const Case cases[] = {
        {"Gift", eng::Json{{"showPage", "Gift"}}, "Gift"},
        {"FuliCard", eng::Json{{"showPage", "FuliCard"}}, "FuliCard"},
        {"a list", eng::Json::array({"FuliCard"}), "Treasure"},
        {"x", eng::Json{{"showPage", "x"}}, "Treasure"},
        {"a number", eng::Json{{"showPage", 2}}, "Treasure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves the shop first, so that each case enters anew with its own parameter.
        UIRoot::Forward(RechargeView::Command);
        ASSERT_TRUE(pump_until_frozen([] { return std::dynamic_pointer_cast<RechargeView>(UIRoot::current()) != nullptr; }));
        auto s = Enter(c.param);
        ASSERT_TRUE(s);
        EXPECT_EQ(PageShown(*s), c.page);
    }
}

TEST_F(RechargeShopTest, AFailedStepStopsTheChainWhereItStands) {
    peer.reply_once(kTreasure, Rule(Rule::Kind::Now, "DB_ERROR"));
    UIRoot::Forward(RechargeShopCtrl::Command);
    // The error has been answered when nothing is pending any more; only then does a missing
    // second request mean that the chain stopped.
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(kTreasure).size() == 1 && rpc->PendingCount() == 0; }));
    Settle();
    auto shop = View()->shop.lock();
    ASSERT_TRUE(shop);
    EXPECT_TRUE(Requests(kFuli).empty());
    EXPECT_EQ(PageShown(*shop), "") << "the empty template";
    EXPECT_EQ(OpenLoadingIds(), 0u);
    EXPECT_EQ(OpenBoxes(), 0) << "the wait box closed";

    peer.reply_once(kFuli, Rule(Rule::Kind::Now, "DB_ERROR"));
    // Starts the chain again on the same shop. This time the treasures load and the second step
    // fails, and still no page may show, as the page appears only after the last step.
    shop->GetShopInfo();
    Settle();
    EXPECT_EQ(Requests(kFuli).size(), 1u);
    EXPECT_EQ(PageShown(*shop), "");
    EXPECT_EQ(OpenBoxes(), 0);
}

class RechargeShopNoDoubleTest : public RechargeShopTest {
protected:
    // gtest runs the constructor before SetUp, so the flag is in place before any setup step reads
    // it.
    RechargeShopNoDoubleTest() { doubleRecharge = false; }
};

TEST_F(RechargeShopNoDoubleTest, WithoutTheDoubleRechargeRowTheStartIsLeftOut) {
    ASSERT_TRUE(Enter());
    // The field is missing altogether: the data is an empty map, not one with an empty date.
    EXPECT_EQ(Requests(kTreasure)[0]["data"], eng::Json::object());
}

class RechargeShopReviewTest : public RechargeShopTest {
protected:
    void Catalogue() override {
        // The base builds the catalogue first; the one cell is then replaced in the finished
        // table. In the other order the base would overwrite it.
        RechargeShopTest::Catalogue();
        config.common = WithCells(config.common, {{"isIOSVerify", "1"}});
    }
};

TEST_F(RechargeShopReviewTest, InStoreReviewOtherTypesAreListedAmongTreasures) {
    // Has to be set before the shop is entered, because the records are sorted into their lists
    // while they load.
    ZRUtilPlatform::SetOSPlatform(ZROSPlatform::IOS);
    TreasureList({Treasure("t1", "TREASURE", "6"), Treasure("g1", "GIFT", "3"), Treasure("c1", "CARD", "25")});
    auto shop = Enter();
    ASSERT_TRUE(shop);
    std::vector<std::string> ids;
    for (const auto& t : shop->treasures) ids.push_back(t.id);
    // On this platform with the flag set, the gift joins the treasures, where it is normally left
    // out. The card still goes to its own list.
    EXPECT_EQ(ids, (std::vector<std::string>{"t1", "g1"}));
    EXPECT_EQ(shop->cards.size(), 1u);
}

TEST_F(RechargeShopTest, TreasureItemsShowTheirPackAndTwoQuickTapsOpenOneConfirmation) {
    auto shop = Enter();
    ASSERT_TRUE(shop);
    ASSERT_EQ(shop->treasureGrid.lock()->Count(), 2);
    RechargeShopItem* bonus = Item(*shop, 0);
    RechargeShopItem* plain = Item(*shop, 1);
    ASSERT_TRUE(bonus && plain);
    EXPECT_EQ(TextOf(bonus->descTxt), "n-t1");
    EXPECT_EQ(TextOf(bonus->priceTxt), "¥6");
    EXPECT_TRUE(Shown(bonus->shouchongTip));
    EXPECT_EQ(TextOf(bonus->scTxt), "[1208]60") << "the third field of the award";
    EXPECT_FALSE(Shown(plain->shouchongTip));
    EXPECT_TRUE(Asked("Recharge", "icon-t1"));

    // Both taps fall within the one-second lock. Confirm then closes a single dialog, so a second
    // one opened by the other tap would still be found by the ShownAlert test below.
    Press(*bonus);
    Press(*bonus);
    EXPECT_FALSE(bonus->enable()) << "locked for a second";
    // Queued before the confirmation, because confirming is what sends the order.
    peer.reply_once(kOrder, Rule(Rule::Kind::Now, "", Order("go-1")));
    Confirm();
    Settle();
    EXPECT_EQ(ShownAlert(), nullptr) << "one confirmation";
    EXPECT_EQ(Requests(kOrder).size(), 1u);
    advance(1.0, 0.25f);
    EXPECT_TRUE(bonus->enable());
    // The bonus pack is polled; the plain one is not.
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(kCheck).size() == 1; }));
    shop->treasureGrid.lock()->GetItemByIndex(1);
    // Leaving the shop ends the polling of the first order. Otherwise its checks would mix with
    // the count taken for the plain pack.
    UIRoot::Forward(RechargeView::Command);
    ASSERT_TRUE(pump_until_frozen([] { return std::dynamic_pointer_cast<RechargeView>(UIRoot::current()) != nullptr; }));
    shop = Enter();
    ASSERT_TRUE(shop);
    const size_t checks = Requests(kCheck).size();
    peer.reply_once(kOrder, Rule(Rule::Kind::Now, "", Order("go-2")));
    Press(*Item(*shop, 1));
    Confirm();
    Settle();
    ASSERT_EQ(platform->orders.size(), 2u);
    EXPECT_EQ(platform->orders[1].goodsId, "t2");
    EXPECT_EQ(platform->orders[1].goodsPrice, 30.0);
    // Five seconds cover two pauses, enough for a polled order to show at least one more check.
    advance(5.0, 0.25f);
    EXPECT_EQ(Requests(kCheck).size(), checks);
}

TEST_F(RechargeShopTest, ADeliveredBonusPackReloadsTheShopWithoutItsLabelAndCreditsNothing) {
    Own(5, 1, 100);
    auto shop = Enter();
    ASSERT_TRUE(shop);
    peer.reply_once(kOrder, Rule(Rule::Kind::Now, "", Order("go-1")));
    peer.reply_once(kCheck, Rule(Rule::Kind::Now, "", eng::Json{{"isDelivery", "True"}}));
    Press(*Item(*shop, 0));
    Confirm();
    Settle();
    const size_t loads = Requests(kTreasure).size();
    // Changes what the server lists before the delivery is noticed, so the missing label can only
    // come from a fresh load and not from the shop altering its own item.
    TreasureList({Treasure("t1", "TREASURE", "6", false), Treasure("t2", "TREASURE", "30", false)});
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(kCheck).size() == 1 && rpc->PendingCount() == 0; }));
    // The answer has arrived but the routine still has to take it; these frames do that before the
    // two seconds start.
    for (int i = 0; i < 3; ++i) frame(0);
    advance(2.0, 0.25f);
    Settle();
    EXPECT_EQ(Requests(kTreasure).size(), loads + 1);
    // One request from entering and one from the reload. The delivery therefore runs both steps
    // again, not just the treasure list.
    EXPECT_EQ(Requests(kFuli).size(), 2u) << "the whole chain again";
    EXPECT_EQ(PageShown(*shop), "Treasure");
    // The item is fetched again from the grid, not kept from before the reload.
    EXPECT_FALSE(Shown(Item(*shop, 0)->shouchongTip));
    EXPECT_EQ(Amount(5, 1), 100) << "the server credits, not the shop";
    // No answer in this test carried the resource, and the pool reports -1 for it.
    EXPECT_EQ(Pooled(5, 1), -1);
    EXPECT_EQ(OpenLoadingIds(), 0u);
}

TEST_F(RechargeShopTest, TheMonthCardBuysWithoutDaysAndReceivesWithThem) {
    Own(5, 2, 7);
    // An empty map means no card is owned: the button must show the price and no days.
    FuliCards(eng::Json::object());
    auto shop = Enter(eng::Json{{"showPage", "FuliCard"}});
    ASSERT_TRUE(shop);
    auto yue = shop->yueBtn.lock();
    ASSERT_TRUE(yue);
    EXPECT_EQ(Title(shop->yueBtn), "¥25");
    EXPECT_FALSE(Shown(shop->yueLeftDays));
    // The two single slots take one award each, while the lifetime card's second slot is filled
    // with its whole list, two entries here.
    EXPECT_EQ(Children(shop->yueAwardOne), 1u) << "the first award of the card's record";
    EXPECT_EQ(Children(shop->yueAwardTwo), 1u);
    EXPECT_EQ(Children(shop->yongAwardTwo), 2u) << "every daily award";
    EXPECT_FLOAT_EQ(shop->yueAwardOne->transform().child(0).local_scale().x, 0.85f);
    EXPECT_FALSE(Shown(shop->rp_fuliCard)) << "no days left";
    Press(*yue);
    EXPECT_EQ(AlertText(), "[1248]");
    EXPECT_FALSE(yue->enable()) << "locked";
    advance(1.0, 0.25f);
    EXPECT_TRUE(yue->enable());
    // The answer must be waiting before OK is clicked, since that click sends the order.
    peer.reply_once(kOrder, Rule(Rule::Kind::Now, "", Order("go-c1")));
    alert_testing::ClickOk();
    Settle();
    ASSERT_EQ(platform->orders.size(), 1u);
    EXPECT_EQ(platform->orders[0].goodsId, "c1");
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(kCheck).size() == 1; })) << "a card order is polled";

    // Three days left, not taken: receive.
    FuliCards({{"leftDays_yue", 3}, {"received_yue", false}});
    // Loads again into the same open page, so the button that sold the card a moment ago has to
    // switch to receiving.
    shop->GetShopInfo();
    Settle();
    EXPECT_TRUE(Shown(shop->yueLeftDays));
    EXPECT_EQ(shop->yueLeftDays->get<eng::Text>()->text, "[858]3");
    EXPECT_EQ(Title(shop->yueBtn), "[857]");
    EXPECT_TRUE(Shown(shop->rp_fuliCard));
    // The answer brings its own award block of 10 units; the client must take the amount from
    // there.
    peer.reply_once(RechargeShopCtrl::kReceiveCardCmd,
                    Rule(Rule::Kind::Now, "", eng::Json{{"addres", Block("addResource", {{5, 2, 10}})}}));
    Press(*yue);
    Settle();
    EXPECT_EQ(Requests(RechargeShopCtrl::kReceiveCardCmd).back()["data"], (eng::Json{{"type", "MONTHCARD"}}));
    // The button greys and the badge goes out on the answer itself, with no reload in between.
    EXPECT_TRUE(yue->gray());
    EXPECT_FALSE(yue->enable());
    EXPECT_FALSE(Shown(shop->rp_fuliCard));
    bool dialog = false;
    // The registry keeps weak references, so each entry is locked first, and a dialog already
    // destroyed is not counted.
    for (const auto& [id, d] : HotBaseDialog::GetAllDialogs())
        if (auto a = std::dynamic_pointer_cast<AwardReceiveDialog>(d.lock()); a && !IsNone(a)) dialog = true;
    EXPECT_TRUE(dialog) << "the award dialog";
    EXPECT_EQ(Pooled(5, 2), 10) << "the amount the answer carries";

    // Taken today: grey, the days still told.
    FuliCards({{"leftDays_yue", 3}, {"received_yue", true}});
    shop->GetShopInfo();
    Settle();
    EXPECT_TRUE(yue->gray());
    EXPECT_FALSE(yue->enable());
    EXPECT_EQ(shop->yueLeftDays->get<eng::Text>()->text, "[858]3");
    EXPECT_EQ(Pooled(5, 2), 10);
    // The 10 received units stay in the pool: the amount held is still 7, not 17.
    EXPECT_EQ(Amount(5, 2), 7);
}

TEST_F(RechargeShopTest, TheLifetimeCardAsksTheServerFirstAndTheBadgeFollowsTheCards) {
    auto shop = Enter(eng::Json{{"showPage", "FuliCard"}});
    ASSERT_TRUE(shop);
    auto yong = shop->yongBtn.lock();
    EXPECT_EQ(Title(shop->yongBtn), "¥98");
    // For this card the server is asked before a confirmation opens. A refusal ends in a toast,
    // and the button stays usable so the player can try again.
    peer.reply_once(RechargeShopCtrl::kCheckYongCardCmd, Rule(Rule::Kind::Now, "", eng::Json{{"canPurchase", false}}));
    Press(*yong);
    Settle();
    EXPECT_TRUE(Toasted("[1202]"));
    EXPECT_EQ(ShownAlert(), nullptr) << "no confirmation";
    EXPECT_TRUE(yong->enable()) << "no lock";
    peer.reply_once(RechargeShopCtrl::kCheckYongCardCmd, Rule(Rule::Kind::Now, "", eng::Json{{"canPurchase", true}}));
    Press(*yong);
    Settle();
    EXPECT_EQ(AlertText(), "[1248]");
    alert_testing::ClickOk();
    // Here the request itself fails, and the server's error text is shown as it stands.
    peer.reply_once(RechargeShopCtrl::kCheckYongCardCmd, Rule(Rule::Kind::Now, "NOT_NOW"));
    Press(*yong);
    Settle();
    EXPECT_TRUE(Toasted("NOT_NOW"));

    struct Case {
        eng::Json state;
        bool badge;
    };
    // The badge shows when at least one card has an award to take: the lifetime card owned and not
    // received, or the month card with days above 0 and not received. With 0 days an untaken award
    // does not count.
    const Case cases[] = {
        {{{"purchased_yong", true}, {"received_yong", false}}, true},
        {{{"purchased_yong", true}, {"received_yong", true}}, false},
        {{{"leftDays_yue", 0}, {"received_yue", false}}, false},
        {{{"leftDays_yue", 2}, {"received_yue", false}}, true},
        {{{"leftDays_yue", 2}, {"received_yue", true}, {"purchased_yong", true}, {"received_yong", true}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state.dump());
        FuliCards(c.state);
        shop->GetShopInfo();
        Settle();
        EXPECT_EQ(Shown(shop->rp_fuliCard), c.badge);
    }
    // Owned and not taken: receive the lifetime card's award.
    FuliCards({{"purchased_yong", true}, {"received_yong", false}});
    // The last case left both cards taken. This load brings back the untaken lifetime card before
    // its button is pressed.
    shop->GetShopInfo();
    Settle();
    EXPECT_EQ(Title(shop->yongBtn), "[857]");
    // An empty award block is enough to complete the receipt: the button still greys and the badge
    // still goes out.
    peer.reply_once(RechargeShopCtrl::kReceiveCardCmd, Rule(Rule::Kind::Now, "", eng::Json{{"addres", Block("addResource", {})}}));
    Press(*yong);
    Settle();
    EXPECT_EQ(Requests(RechargeShopCtrl::kReceiveCardCmd).back()["data"], (eng::Json{{"type", "PERMANENTCARD"}}));
    EXPECT_TRUE(yong->gray());
    EXPECT_FALSE(Shown(shop->rp_fuliCard));
}

TEST_F(RechargeShopTest, ACardRowWithoutItsRecordSellsNothing) {
    // The month card's record c1 is missing from the list, while c2, the lifetime card's, is
    // there. The first button must be dead and the second must still sell.
    TreasureList({Treasure("t1", "TREASURE", "6"), Treasure("c2", "CARD", "98")});
    auto shop = Enter(eng::Json{{"showPage", "FuliCard"}});
    ASSERT_TRUE(shop);
    auto yue = shop->yueBtn.lock();
    EXPECT_FALSE(yue->enable());
    EXPECT_TRUE(yue->gray());
    // Pressed although it is disabled, to show that the handler opens no confirmation either.
    Press(*yue);
    EXPECT_EQ(ShownAlert(), nullptr);
    EXPECT_TRUE(shop->yongBtn.lock()->enable());
}

// The whole purchase on the overseas build's Android store.
class RechargeStoreTest : public RechargeShopTest {
protected:
    void SetUp() override {
        // The base setup comes first, so that the device facts, the platform and the login set
        // below replace whatever it prepared.
        RechargeShopTest::SetUp();
        eng::DeviceFacts facts = eng::device::facts();
        // The slash makes the raw and the sent form of the id differ, which lets the log be
        // searched for both.
        facts.unique_id = "dev/01";
        facts.os_text = "Android OS 13 / API-33";
        eng::device::set_facts(facts);
        ZRUtilPlatform::SetOSPlatform(ZROSPlatform::ANDROID);
        LogonBase::SetInst(std::make_shared<LogonOversea>());
    }
};

TEST_F(RechargeStoreTest, ATreasureIsBoughtFromItsTapThroughTheStoreToTheReload) {
    Own(5, 1, 100);
    auto shop = Enter();
    ASSERT_TRUE(shop);
    peer.reply_once(kOrder, Rule(Rule::Kind::Now, "", Order("go-77")));
    peer.reply(LogonOversea::kPayFinishedCmd, Rule(Rule::Kind::Now, "", eng::Json::object()));
    // The three checks get a plain no, an error and then the delivery, so the error in the middle
    // must not end the polling.
    peer.reply_once(kCheck, Rule(Rule::Kind::Now, "", eng::Json{{"isDelivery", "False"}}));
    peer.reply_once(kCheck, Rule(Rule::Kind::Now, "DB_BUSY"));
    peer.reply_once(kCheck, Rule(Rule::Kind::Now, "", eng::Json{{"isDelivery", "True"}}));
    Press(*Item(*shop, 0));
    Confirm();
    // The first check goes out before the store has finished anything: polling starts with the
    // order's answer and does not wait for the payment.
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(kCheck).size() == 1 && rpc->PendingCount() == 0; }));
    auto& billing = outside::Outside().billing;
    // The store has to be ready before the purchase is passed to it. Only after that do the last
    // arguments hold the product id, which is the id of the tapped item.
    ASSERT_TRUE(billing.FinishInit(true));
    EXPECT_EQ(billing.lastArgs("Purchase")["productId"], "t1");
    ASSERT_TRUE(billing.CompletePurchase("rcpt-secret", "tx-secret"));
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(LogonOversea::kPayFinishedCmd).size() == 1; }));
    // The purchase is kept in the preferences until the server has accepted the receipt; an empty
    // entry shows that nothing is left to send again.
    ASSERT_TRUE(pump_until_frozen([&] { return eng::Prefs::get_text(OverseaPayGoogle::kSavedGoodsInfo, "").empty(); }));
    const size_t loads = peer.requests_for(kTreasure).size();
    // The first check is already answered. Round one brings the second check, round two the third,
    // and round three gives the delivery time to reload the shop.
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < 3; ++i) frame(0);
        advance(2.0, 0.25f);
        ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0; }));
    }
    Settle();
    std::vector<std::string> order;
    // Keeps the five commands of the purchase in the order they were sent and drops everything
    // else the client asks.
    for (const auto& r : Sent()) {
        const std::string cmd = r["rpcCmd"].get<std::string>();
        if (cmd == kOrder || cmd == kCheck || cmd == LogonOversea::kPayFinishedCmd || cmd == kTreasure || cmd == kFuli)
            order.push_back(cmd);
    }
    // Entering the shop sent its own two loads before, so the purchase is judged by the last
    // seven. Stepping back seven needs at least that many commands in the list.
    const std::vector<std::string> tail(order.end() - 7, order.end());
    EXPECT_EQ(tail, (std::vector<std::string>{kOrder, kCheck, LogonOversea::kPayFinishedCmd, kCheck, kCheck, kTreasure,
                                              kFuli}))
        << ::testing::PrintToString(order);
    EXPECT_EQ(peer.requests_for(kTreasure).size(), loads + 1);
    EXPECT_EQ(Requests(kCheck).size(), 3u);
    EXPECT_EQ(OpenLoadingIds(), 0u);
    // The held amount stays at 100 although the pack was paid for and delivered; the shop itself
    // adds nothing.
    EXPECT_EQ(Amount(5, 1), 100);
    EXPECT_EQ(Pooled(5, 1), -1);
    NetLog::Flush();
    // Neither form of the device id nor either part of the receipt may appear in any log line of
    // the whole purchase.
    for (const auto& e : log->entries())
        for (const char* secret : {"dev/01", "dev*01", "rcpt-secret", "tx-secret"})
            EXPECT_EQ(e.text.find(secret), std::string::npos) << e.text;
}

TEST_F(RechargeStoreTest, AGiftPackIsTakenFreeAndACashOneBoughtThroughTheStore) {
    Own(5, 1, 100);
    Own(5, 2, 3);
    // The store sells the ids of t_recharge_shop.
    GiftList({Gift("d1", "DAY", "free", "0", 1, 0), Gift("r2", "DAY", "cash", "6", 2, 0)});
    auto shop = Enter(eng::Json{{"showPage", "Gift"}});
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->curShowType, "DAY");
    // Looks the item up at each call instead of keeping a pointer, so the later checks read the
    // item the grid holds at that moment.
    auto pack = [&](int i) { return dynamic_cast<RechargeShopGiftItem*>(shop->go_giftItem.lock()->GetItemByIndex(i)); };
    ASSERT_TRUE(pack(0) && pack(1));
    // A free pack needs no order and no store: its award comes straight back with this answer.
    peer.reply_once(RechargeShopCtrl::kBuyGiftCmd,
                    Rule(Rule::Kind::Now, "", eng::Json{{"addres", Block("addResource", {{5, 2, 13}})}}));
    Press(*pack(0)->rcvBtn.lock());
    Confirm();
    Settle();
    // The text gives what is left of the limit: one allowed and one taken leaves 0 of 1.
    EXPECT_EQ(TextOf(pack(0)->txt_remainTime), "0/1");

    // The cash pack asks the server for its count first; with 0 of 2 bought it may go on to the
    // order.
    peer.reply_once(RechargeShopCtrl::kCheckGiftCmd,
                    Rule(Rule::Kind::Now, "", eng::Json{{"purchaseCount", 2}, {"count", 0}, {"canPurchase", true}}));
    peer.reply_once(kOrder, Rule(Rule::Kind::Now, "", Order("go-g")));
    peer.reply(LogonOversea::kPayFinishedCmd, Rule(Rule::Kind::Now, "", eng::Json::object()));
    peer.reply_once(kCheck, Rule(Rule::Kind::Now, "", eng::Json{{"isDelivery", "True"}}));
    // Queued for the question asked after the delivery. Its count of 1 is what lowers the number
    // on the item.
    peer.reply_once(RechargeShopCtrl::kCheckGiftCmd,
                    Rule(Rule::Kind::Now, "", eng::Json{{"purchaseCount", 2}, {"count", 1}, {"canPurchase", true}}));
    Press(*pack(1)->rcvBtn.lock());
    Confirm();
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(kCheck).size() == 1 && rpc->PendingCount() == 0; }));
    auto& billing = outside::Outside().billing;
    ASSERT_TRUE(billing.FinishInit(true));
    // The store is given the pack's own id, the same one the server is asked about.
    EXPECT_EQ(billing.lastArgs("Purchase")["productId"], "r2");
    ASSERT_TRUE(billing.CompletePurchase("rcpt-g", "tx-g"));
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(LogonOversea::kPayFinishedCmd).size() == 1; }));
    // The check has already answered that the goods were delivered. The frames and the pause let
    // the routine act on it.
    for (int i = 0; i < 3; ++i) frame(0);
    advance(2.0, 0.25f);
    Settle();
    const auto checks = Requests(RechargeShopCtrl::kCheckGiftCmd);
    ASSERT_EQ(checks.size(), 2u) << "once to buy, once more after the delivery";
    EXPECT_EQ(checks[1]["data"], (eng::Json{{"goodId", "r2"}}));
    // Two allowed, one bought: 2 - 1 = 1 left, taken from the second answer.
    EXPECT_EQ(TextOf(pack(1)->txt_remainTime), "1/2");
    EXPECT_EQ(Amount(5, 1), 100);
    EXPECT_EQ(Pooled(5, 1), -1);
    // The pool holds the 13 of the answer as it came, not added to the 3 units already owned.
    EXPECT_EQ(Pooled(5, 2), 13) << "only what the free pack's answer carried";
    EXPECT_EQ(OpenLoadingIds(), 0u);
}

}  // namespace
}  // namespace card_testing
