/*
 * Brings the recharge shop up on a test device with scripted answers and a payment that only
 * records. Catalogue() supplies the tables; SetUp() then writes the prefab templates, installs the
 * platform and gives the shop's lists and the delivery check their standing answers. A test
 * overrides those before Enter(), which forwards to the shop and waits for its requests, then acts
 * through Press() and Confirm() and reads the outcome from the log, the requests, the labels and
 * the recorded orders. The platform instance and the dialogs are global, so TearDown() clears them
 * before the base does its part.
 */
#pragma once
// The recharge shop and its order flow against the real game server: the
// award widget fixture with the shop's, the award dialog's and the mask's
// templates, language texts "[N]", the server zone +8, the shop's tables, the
// per-player cookie store of "p-1", and a login platform that records the
// orders handed to its payment (the payment SDKs' own tests live with the
// platforms).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/login/LogonBase.h"
#include "data/Cookie.h"
#include "engine/platform.h"
#include "player/AwardReceiveDialog.h"
#include "player/shop/RechargeOrder.h"
#include "player/shop/RechargeShopCtrl.h"
#include "player/shop/RechargeView.h"
#include "tests/player/award_items_fixture.h"
#include "tests/support/alert_box.h"
#include "tests/support/award_dialog_templates.h"
#include "tests/support/flow_templates.h"
#include "tests/support/recharge_templates.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/core/UIRoot.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/UILabel.h"

namespace card_testing {

// The payment of a platform that keeps every order it is handed.
class RecordingPlatform : public LogonBase {
public:
    // Keeps a copy and does nothing more: no payment result is reported, so what follows an order
    // depends on the answer to the delivery check.
    void OrderGoods(const OrderInfo& order) override { orders.push_back(order); }
    std::vector<OrderInfo> orders;
};

class RechargeTest : public AwardItemsTest {
protected:
    static constexpr const char* kTreasure = RechargeShopCtrl::kTreasureCmd;
    static constexpr const char* kFuli = RechargeShopCtrl::kFuliCardCmd;
    static constexpr const char* kGift = RechargeShopCtrl::kGiftCmd;
    static constexpr const char* kOrder = RechargeOrder::kOrderCmd;
    static constexpr const char* kCheck = RechargeOrder::kCheckCmd;

    void Catalogue() override {
        AwardItemsTest::Catalogue();
        using testing_support::ConfigTable;
        resourceRows.push_back({"5", "1", "3", "ingot", "ingot desc", "ingot_big;ingot_small", ""});
        config.extra.push_back(ConfigTable{"t_recharge_shop",
                                           {"id", "name", "desc", "costMoney", "icon"},
                                           {{"t1", "一箱", "d1", "6", "i1"}, {"r2", "两箱", "d2", "x6", "i2"}}});
        // Awards are written as type,id,amount triples in a row: "5,2,20,7,3,1" is 20 of 5/2 and 1
        // of 7/3. The ids c1 and c2 return in the CARD records of SetUp().
        config.extra.push_back(ConfigTable{
            "t_activity_card", {"type", "goodsId", "award"}, {{"MONTHCARD", "c1", "5,2,10"}, {"PERMANENTCARD", "c2", "5,2,20,7,3,1"}}});
        // The table exists in both cases and only its row depends on the flag, so a test without
        // the event meets an empty table, not a missing one.
        if (doubleRecharge)
            config.extra.push_back(ConfigTable{
                "t_activity_lobby", {"activityType", "startDate"}, {{"DoubleRecharge", "2024-11-01 00:00:00"}}});
        else
            config.extra.push_back(ConfigTable{"t_activity_lobby", {"activityType", "startDate"}, {}});
    }
    void SetUp() override {
        AwardItemsTest::SetUp();
        // The bonus and days-left texts show their argument after the key.
        HotBehaviour::SetLanguageLookup([](const std::string& key) {
            if (key == "1229") return std::string("[1229]{0}d{1}h{2}m");
            return "[" + key + "]" + (key == "1208" || key == "858" ? "{0}" : "");
        });
        const auto store = device_root / "Resources";
        testing_support::WriteAwardDialogTemplates(store);
        testing_support::WriteRechargeTemplates(store);
        testing_support::WriteMaskTemplate(store);
        Dialogs::Init();
        Cookie::InitCookiesPrivate("p-1");
        rpc->SetupUid("", "", 1, 8, 8);
        platform = std::make_shared<RecordingPlatform>();
        LogonBase::SetInst(platform);
        // The shop's answers unless a case says otherwise.
        TreasureList({Treasure("t1", "TREASURE", "6", true), Treasure("t2", "TREASURE", "30", false),
                      Treasure("c1", "CARD", "25"), Treasure("c2", "CARD", "98")});
        FuliCards(eng::Json::object());
        GiftList({});
        // Delivery is reported as the text "False" by default, so an order stays undelivered until
        // a test queues "True".
        peer.reply(kCheck, Rule(Rule::Kind::Now, "", eng::Json{{"isDelivery", "False"}}));
        log->clear();
    }
    void TearDown() override {
        LogonBase::SetInst(nullptr);
        Dialogs::Clear();
        AwardItemsTest::TearDown();
    }

    // ---- answers
    static eng::Json Treasure(const std::string& id, const std::string& type, const std::string& cost,
                              bool bonus = false, const std::string& product = "") {
        return {{"id", id},          {"name", "n-" + id}, {"icon", "icon-" + id}, {"award", "5,1,60"},
                {"extraAward", ""},  {"costMoney", cost}, {"type", type},         {"currency", "¥"},
                {"product", product}, {"isShouChong", bonus}};
    }
    void TreasureList(const std::vector<eng::Json>& records) {
        peer.reply(kTreasure, Rule(Rule::Kind::Now, "", eng::Json{{"rst", records}}));
    }
    // A standing answer: the empty list given in SetUp() holds until a test calls this again with
    // packs.
    void GiftList(const std::vector<eng::Json>& packs) {
        peer.reply(kGift, Rule(Rule::Kind::Now, "", eng::Json{{"rst", packs}}));
    }
    void FuliCards(const eng::Json& state) { peer.reply(kFuli, Rule(Rule::Kind::Now, "", eng::Json{{"rst", state}})); }
    // The arguments allowed and made become purchaseCount and count. A pack shows what is left of
    // them, so 2 allowed and 1 made read "1/2".
    static eng::Json Gift(const std::string& id, const std::string& type, const std::string& pay,
                          const std::string& cost, int allowed, int made, const std::string& label = "",
                          const std::string& end = "", const std::string& product = "") {
        return {{"id", id},         {"name", "n-" + id},   {"award", "5,2,10,7,3,1"}, {"costMoney", cost},
                {"giftType", type}, {"purchaseType", pay}, {"startDate", ""},         {"endDate", end},
                {"label", label},   {"currency", "¥"},     {"product", product},      {"purchaseCount", allowed},
                {"count", made}};
    }
    // A null total leaves totalRecharge out of the answer, which is different from sending it
    // empty.
    static eng::Json Order(const std::string& id, const char* total = "12.5") {
        eng::Json a = {{"state", "2"}, {"gameOrderId", id}, {"areaId", "1"}};
        if (total) a["totalRecharge"] = total;
        return a;
    }

    // ---- the screen
    static std::shared_ptr<RechargeShopCtrl> View() {
        return std::dynamic_pointer_cast<RechargeShopCtrl>(UIRoot::current());
    }
    // Forwards to the shop and waits for its chain to end.
    std::shared_ptr<RechargeShopCtrl> Enter(const eng::rt::Any& param = {}) {
        // The wait below takes a new gift list request as the end of the chain. The count is read
        // before forwarding, because on a second visit the requests of the first would otherwise
        // satisfy it at once.
        const size_t gifts = peer.requests_for(kGift).size();
        UIRoot::Forward(RechargeShopCtrl::Command, param);
        EXPECT_TRUE(pump_until_frozen([&] {
            auto v = View();
            return v && v->shop.lock() && !UIRoot::loading() && rpc->PendingCount() == 0 &&
                   peer.requests_for(kGift).size() > gifts;
        })) << Logs();
        Settle();
        auto v = View();
        return v ? v->shop.lock() : nullptr;
    }
    // Having no request pending is not yet the end, as an answer may have put work off to later
    // frames. Three frames of zero length let it run without moving a count-down.
    void Settle() {
        EXPECT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0; })) << Logs();
        for (int i = 0; i < 3; ++i) frame(0);
    }
    // A click as the event system delivers it.
    static void Press(UIButton& button) {
        eng::PointerEventData click;
        button.OnPointerClick(click);
    }
    static RechargeShopItem* Item(RechargeShopCtrl& shop, int index) {
        auto grid = shop.treasureGrid.lock();
        return grid ? dynamic_cast<RechargeShopItem*>(grid->GetItemByIndex(index)) : nullptr;
    }
    static std::string Title(const Hot<CommonButton>& button) {
        auto b = button.lock();
        auto l = b ? b->wrapper().title.lock() : nullptr;
        return l ? l->content() : "";
    }
    static std::string TextOf(const eng::Ref<eng::Text>& text) { return text ? text->text : ""; }
    // A toast logs its text alone (the network's lines carry more around it).
    bool Toasted(const std::string& text) {
        for (const auto& e : log->entries())
            if (e.level == eng::LogLevel::Info && e.text == text) return true;
        return false;
    }
    std::string Logs() const {
        std::string out;
        for (const auto& e : log->entries()) out += e.text + "\n";
        return out;
    }
    std::vector<eng::Json> Requests(const std::string& cmd) {
        Sent();
        return peer.requests_for(cmd);
    }
    // Confirms the box the last tap opened.
    void Confirm() {
        // A failed ASSERT leaves only this helper: the box is not clicked and the calling test
        // goes on.
        ASSERT_EQ(alert_testing::AlertText(), "[1248]");
        alert_testing::ClickOk();
    }
    static size_t OpenLoadingIds() {
        AlertLoading* mask = AlertLoading::Instance();
        return mask ? mask->OpenIds().size() : 0;
    }
    // The amount the resource records hold (what answers set), -1 without one.
    static int64_t Pooled(int type, int id) {
        auto d = UtilResManagerFrame::inst()->pool().GetResourceData("p-1", std::to_string(type), std::to_string(id));
        return d ? d->num() : -1;
    }
    // The amount the player's rows hold.
    int64_t Amount(int type, int id) {
        auto row = Modules::Get<ResourceModule>()->Find(
            [&](const ResourceModel& m) { return m.r_type == type && m.r_id == id; });
        return row ? row->r_num : -1;
    }
    // Whole seconds of the same clock the tests set by hand, so spans computed from it follow
    // set_manual().
    static int64_t NowSeconds() { return eng::wall_clock::utc_now_ms() / 1000; }

    // Read by Catalogue(), so a derived fixture has to change it before the tables are built.
    bool doubleRecharge = true;
    std::shared_ptr<RecordingPlatform> platform;
};

}  // namespace card_testing
