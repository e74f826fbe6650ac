// The shop road against the local services, from empty folders, with the
// client's own sockets: the hand-out's badge batch lights the footer's
// function badge; from the main city the footer's inventory (empty),
// back, a tap on the shop building opens shop 1 with its currency, goods and
// count-down, e1 is bought through the goods dialog (the header and the item
// follow the answer, a second tap on it only tells it is sold out), the
// inventory now holds the box, and the settings screen asks for the
// player's resources; its system section turns anti-aliasing off.
// Variants: a player short of the price sees it red and Buy sends nothing; a
// logout after the login leaves the badge tree deaf and its reset timer silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/UIDriver.h"
#include "app/ZRClient.h"
#include "app/login/AreaCtrl.h"
#include "app/login/LoginView.h"
#include "app/login/LogonBase.h"
#include "app/login/LogonManagerCtrl.h"
#include "data/Cookie.h"
#include "data/GameSettingHelper.h"
#include "engine/app_control.h"
#include "battle/setup/BattleView.h"
#include "framework/HotBehaviour.h"
#include "framework/Modules.h"
#include "framework/ZRUtilTime.h"
#include "modes/maincity/MainCityFooterDialog.h"
#include "modes/maincity/MainCityView.h"
#include "net/NetLog.h"
#include "net/RpcClient.h"
#include "player/ResourceModule.h"
#include "player/knapsack/KnapsackView.h"
#include "player/setting/SettingView.h"
#include "player/shop/ShopView.h"
#include "services/reddot/RedDotManager.h"
#include "ui/bindings/generated/SettingNew.h"
#include "tests/support/acceptance.h"
#include "tests/support/acceptance_requests.h"
#include "tests/support/client_factory.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/local_services.h"
#include "tests/support/object_path.h"
#include "engine/runtime.h"
#include "engine/ui/event_system.h"
#include "tests/support/shop_world.h"
#include "tests/support/world_acceptance.h"
#include "ui/Dialogs.h"
#include "ui/core/UIRoot.h"
#include "ui/lists/UIGrid.h"
#include "app/login/LogonOversea.h"
#include "data/Cookie.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "app/login/LogonBase.h"
#include "engine/runtime.h"
#include "framework/ZRUtilPlatform.h"
#include "player/HeadBannerCtrl.h"
#include "player/shop/RechargeOrder.h"
#include "player/shop/RechargeShopCtrl.h"
#include "sdk/OutsideServices.h"
#include "sdk/OverseaSDK.h"
#include "tests/support/alert_box.h"
#include "tests/support/recharge_world.h"
#include "services/team/TeamInvitationsCtrl.h"
#include "services/team/TeamManager.h"
#include "services/team/TeamNewsManagerCtrl.h"
#include "tests/support/team_records.h"
#include "tests/support/team_world.h"

namespace shop_road_acceptance {
namespace {

using testing_support::Commands;
using testing_support::DevWorld;
using testing_support::LocalServices;
using Rule = testing_support::GameServerPeer::Rule;
namespace world = testing_support::shop_world;

constexpr std::array<uint8_t, 8> kShopRoadKey{0x53, 0x68, 0x6F, 0x70, 0x52, 0x6F, 0x61, 0x64};
constexpr const char* kShopRoadLogin = "UIRoot/ScreenSpace/UIPanel/View-Login/LogonQuick";
const std::string kShopRoadGuest = std::string(kShopRoadLogin) + "/" + LogonManagerCtrl::kGuestButton;
const std::string kShopRoadEnter = std::string(kShopRoadLogin) + "/Panels/AreaAnchor/AreaCtrl/" + AreaCtrl::kConfirmButton;
constexpr const char* kShopRoadKnapsack = "Btn_Knapsack";
constexpr const char* kShopRoadReturn = "BtnReturn";
constexpr const char* kShopRoadBuy = "Btn_buy";
constexpr const char* kShopRoadHead = "headBtn";
constexpr const char* kShopRoadSystemTab = "Toggle_systemSettingToggle";
constexpr const char* kShopRoadAntiAliasing = "Switch_AntiAliasing";
constexpr const char* kShopRoadLogout = "ReLogonBtn";
constexpr const char* kShopRoadCityScene = "main.logic_main_city.on_getMainCityScene";
const std::string kShopRoadBought = std::string("成功购买") + world::kBoxName + "1个";

class ShopRoadAcceptanceTest : public testing_support::WorldAcceptanceTest {
protected:
    ShopRoadAcceptanceTest() : WorldAcceptanceTest(kShopRoadKey) {}

public:
    // ---- the steps (public: the cases list them as member pointers)

    // 1. The guest signs in as the world's player, whose game opens on the main city.
    void ToMainCity() {
        ASSERT_TRUE(StartInMainCity(client, settings, client_root, kShopRoadGuest, kShopRoadEnter))
            << UIDriver::CurrentView();
        CityShown();
    }

    // 1, with the hand-out's badge batch answered once with the mail lit:
    // the footer's function badge shows it, and no second batch goes out.
    void ToMainCityWithTheMailBadge() {
        services->game.reply_once(RedDotManager::kInfoCmd,
                                  Rule(Rule::Kind::Now, "", eng::Json{{"nodes", {{{"key", MailBoxNode::KEY}, {"flag", true}}}}}));
        ToMainCity();
        if (HasFatalFailure()) return;
        auto footer = Dialogs::MainCityFooterDialog();
        ASSERT_TRUE(footer && footer->wrapper && footer->wrapper->GO_ExpandFunctionRedPoint);
        ASSERT_TRUE(pump.Pump([&] { return footer->wrapper->GO_ExpandFunctionRedPoint->active_self(); }));
        EXPECT_TRUE(RedDotManager::mailBox().flag());
        EXPECT_TRUE(RedDotManager::expandFunction().flag());
        for (int i = 0; i < 10; ++i) pump.Pump([] { return true; });
        const auto batches = services->game.requests_for(RedDotManager::kInfoCmd);
        ASSERT_EQ(batches.size(), 1u) << "one batch at the hand-out";
        const std::string keys = ";" + batches[0]["data"].value("keys", "") + ";";
        EXPECT_NE(keys.find(std::string(";") + MailBoxNode::KEY + ";"), std::string::npos) << keys;
        EXPECT_FALSE(RedDotManager::running());
        EXPECT_TRUE(footer->wrapper->GO_ExpandFunctionRedPoint->active_self());
    }

    // 2. The footer's inventory asks for every item (type 0): none, so the empty picture shows.
    void EmptyInventory() {
        ASSERT_TRUE(ClickWhenReady(kShopRoadKnapsack));
        auto view = InventoryShown();
        ASSERT_TRUE(view);
        const Commands in = steps->Take();
        EXPECT_EQ(in, Commands{world::kGoodsListCmd}) << Text(in);
        EXPECT_EQ(services->game.requests_for(world::kGoodsListCmd).back()["data"], (eng::Json{{"goodsType", 0}}));
        ASSERT_TRUE(view->wrapper->NoItemBg);
        EXPECT_TRUE(view->wrapper->NoItemBg->active_self());
        BackToTheCity();
    }

    // 3. The shop building opens shop 1: its tab, its currency, its two goods,
    // the count-down to the next reset and a tip.
    void OpenTheShop() {
        ASSERT_TRUE(pump.Pump([] { return UIDriver::CanTapBuilding(world::kBuilding) && OpenMasks().empty(); }));
        ASSERT_TRUE(UIDriver::TapBuilding(world::kBuilding));
        auto view = ShopShown();
        ASSERT_TRUE(view);
        shopSeen = view;
        const Commands in = steps->Take();
        EXPECT_EQ(in, (Commands{world::kResetTimeCmd, world::kShopInfoCmd})) << Text(in);
        for (const char* cmd : {world::kResetTimeCmd, world::kShopInfoCmd})
            EXPECT_EQ(services->game.requests_for(cmd).back()["data"], (eng::Json{{"shopID", world::kShopId}})) << cmd;
        EXPECT_EQ(view->shopID, world::kShopId);
        auto tabs = view->wrapper->shops.lock();
        ASSERT_TRUE(tabs);
        EXPECT_EQ(tabs->Count(), 1);
        EXPECT_EQ(tabs->selectedIndex(), 0);
        EXPECT_EQ(TextOf(view->wrapper->Text_shopname), world::kShopName);
        EXPECT_EQ(TextOf(view->wrapper->Text_shopcost), "100");

        auto e1 = Goods(*view, 0), e2 = Goods(*view, 1);
        ASSERT_TRUE(e1 && e2);
        EXPECT_EQ(GoodsObject(*view, 0), world::kBoxEntry);
        EXPECT_EQ(GoodsObject(*view, 1), world::kDebrisEntry);
        EXPECT_EQ(TextOf(e1->Text_price), std::to_string(world::kBoxPrice));
        EXPECT_EQ(e1->Text_price->color, ShopView::PriceColor(true));
        EXPECT_TRUE(Shown(e1->GO_discount));
        EXPECT_EQ(TextOf(e1->Text_discount), "80%");
        EXPECT_FALSE(Shown(e1->GO_mask));
        EXPECT_TRUE(Shown(e2->GO_mask)) << "sold out";
        EXPECT_TRUE(Shown(e2->GO_DerbisIcon));
        eng::Transform* badge = e2->GO_DerbisIcon ? e2->GO_DerbisIcon->transform().find("DerbisBG/DerbirsFrame/RawImage") : nullptr;
        ASSERT_TRUE(badge);
        ASSERT_TRUE(pump.Pump([&] { return badge->owner().get<eng::RawImage>()->texture != nullptr; }));
        EXPECT_NE(badge->owner().get<eng::RawImage>()->texture->name().find("CountryAddition_1"), std::string::npos)
            << badge->owner().get<eng::RawImage>()->texture->name();

        // The count-down reads the world's reset time against the device's second.
        ASSERT_TRUE(view->countDown().valid());
        const int64_t reset = world::NextReset(ZRUtilTime::TimeUnix(ZRUtilTime::kDeviceZone));
        EXPECT_EQ(view->refesh_time, reset);
        pump.Pump([] { return true; });
        const std::string shown = TextOf(view->wrapper->Text_time);
        const int64_t left = reset - view->current;
        EXPECT_EQ(shown, ZRUtilTime::ConvertToTime(static_cast<int>(left)));
        EXPECT_TRUE(Shown(view->wrapper->Text_tips));
        const std::string tip = TextOf(view->wrapper->Text_tips);
        EXPECT_TRUE(tip == "tipA" || tip == "tipB") << tip;
    }

    // 4. e1 opens the goods dialog; Buy spends 79 of the 100 and the item is sold out.
    void BuyTheBox() {
        auto view = std::dynamic_pointer_cast<ShopView>(UIRoot::current());
        ASSERT_TRUE(view);
        ASSERT_TRUE(ClickWhenReady(world::kBoxEntry)) << TopAt(world::kBoxEntry);
        ASSERT_TRUE(pump.Pump([&] {
            auto dialog = view->goodsDetailsDialogue;
            return dialog && dialog->shown() && dialog->wrapper && UIDriver::CanClick(kShopRoadBuy);
        }));
        auto dialog = view->goodsDetailsDialogue;
        EXPECT_EQ(TextOf(dialog->wrapper->Text_pricecount), std::to_string(world::kBoxPrice));
        EXPECT_EQ(TextOf(dialog->wrapper->Text_count), "0");
        EXPECT_EQ(TextOf(dialog->wrapper->Text_name), world::kBoxName);
        EXPECT_EQ(steps->Take(), Commands{});

        ASSERT_TRUE(UIDriver::Click(kShopRoadBuy));
        ASSERT_TRUE(pump.Pump([] { return HasToast(kShopRoadBought) && RpcClient::inst()->PendingCount() == 0; }));
        const Commands bought = steps->Take();
        EXPECT_EQ(bought, Commands{world::kBuyCmd}) << Text(bought);
        EXPECT_EQ(services->game.requests_for(world::kBuyCmd).back()["data"],
                  (eng::Json{{"shopID", world::kShopId}, {"id", world::kBoxEntry}, {"count", 1}}));
        EXPECT_EQ(services->shop->Amount(world::kCurrencyType, world::kCurrencyId), 21);
        EXPECT_EQ(Owned(world::kCurrencyType, world::kCurrencyId), 21);
        EXPECT_EQ(Owned(world::kBoxType, world::kBoxId), 1);
        EXPECT_EQ(TextOf(view->wrapper->Text_shopcost), "21");
        EXPECT_TRUE(pump.Pump([&] { return !view->goodsDetailsDialogue || !view->goodsDetailsDialogue->shown(); }));
        auto e1 = Goods(*view, 0);
        ASSERT_TRUE(e1);
        EXPECT_TRUE(Shown(e1->GO_mask));
        EXPECT_TRUE(e1->GO_mask->get<eng::Animator>()->enabled()) << "the bought item's mask plays";
        auto e2 = Goods(*view, 1);
        ASSERT_TRUE(e2);
        EXPECT_FALSE(e2->GO_mask->get<eng::Animator>()->enabled());

        // Sold out now: a tap tells so and asks nothing.
        ASSERT_TRUE(pump.Pump([] { return UIDriver::CanClick(world::kBoxEntry); }));
        ASSERT_TRUE(UIDriver::Click(world::kBoxEntry));
        const std::string soldOut = HotBehaviour::LANG(1084);
        EXPECT_EQ(soldOut, "已售罄");
        ASSERT_TRUE(pump.Pump([&] { return HasToast(soldOut); }));
        for (int i = 0; i < 10; ++i) pump.Pump([] { return true; });
        EXPECT_EQ(steps->Take(), Commands{});
        EXPECT_FALSE(view->goodsDetailsDialogue && view->goodsDetailsDialogue->shown());
    }

    // 5. Back to the city; the inventory now holds the box, selected.
    void InventoryWithTheBox() {
        BackToTheCity();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(ClickWhenReady(kShopRoadKnapsack));
        auto view = InventoryShown();
        ASSERT_TRUE(view);
        ASSERT_TRUE(pump.Pump([&] { return view->selectGoodsData && view->selectGoodsData->ResId == world::kBoxId; }));
        EXPECT_EQ(steps->Take(), Commands{world::kGoodsListCmd});
        EXPECT_EQ(services->game.requests_for(world::kGoodsListCmd).back()["data"], (eng::Json{{"goodsType", 0}}));
        EXPECT_EQ(view->selectGoodsData->ResId, world::kBoxId);
        EXPECT_EQ(view->selectGoodsData->Count, 1);
        EXPECT_FALSE(view->wrapper->NoItemBg->active_self());
        ASSERT_TRUE(view->wrapper->OpenBoxPanleGo);
        EXPECT_TRUE(view->wrapper->OpenBoxPanleGo->active_self()) << "the award box's panel";
        BackToTheCity();
    }

    // 6. The HUD head's settings ask the six resource pairs, the currency
    // held as the purchase left it; the return goes back to the city.
    void Settings() {
        ASSERT_TRUE(ClickWhenReady(kShopRoadHead)) << TopAt(kShopRoadHead);
        ASSERT_TRUE(WaitForView(SettingView::Command)) << UIDriver::CurrentView();
        ASSERT_TRUE(pump.Pump([] { return OpenMasks().empty() && RpcClient::inst()->PendingCount() == 0; }));
        const Commands in = steps->Take();
        EXPECT_TRUE(testing_support::HasCommand(in, world::kPlayerResCmd)) << Text(in);
        const auto asked = services->game.requests_for(world::kPlayerResCmd);
        ASSERT_FALSE(asked.empty());
        eng::Json pairs = eng::Json::array();
        for (const auto& pair : SettingView::ResPairs()) pairs.push_back(pair);
        EXPECT_EQ(asked.back()["data"]["res_type_id"], pairs);
        EXPECT_EQ(Owned(world::kCurrencyType, world::kCurrencyId), 21);
        // The resource row shows the currency as the purchase left it.
        auto view = std::dynamic_pointer_cast<SettingView>(UIRoot::current());
        ASSERT_TRUE(view && view->wrapper && view->wrapper->GO_res);
        std::vector<std::string> shown;
        for (const eng::Text* text : view->wrapper->GO_res->get_all_in_children<eng::Text>(true)) shown.push_back(text->text);
        ASSERT_EQ(shown.size(), SettingView::ResPairs().size()) << testing::PrintToString(shown);
        EXPECT_NE(shown[4].find(">21<"), std::string::npos) << "(5,2), fifth of the pairs: " << shown[4];
        // The system section's tab, then anti-aliasing off: stored as the
        // public cookie and applied to the engine at once.
        ASSERT_TRUE(ClickWhenReady(kShopRoadSystemTab)) << TopAt(kShopRoadSystemTab);
        ASSERT_TRUE(pump.Pump([&] { return Shown(view->wrapper->GO_systemSetting); }));
        EXPECT_FALSE(Shown(view->wrapper->GO_PersonalInfo));
        ASSERT_TRUE(view->wrapper->Switch_AntiAliasing && view->wrapper->Switch_AntiAliasing->IsON());
        EXPECT_EQ(eng::app::anti_aliasing(), SettingView::kAntiAliasingOn);
        ASSERT_TRUE(ClickWhenReady(kShopRoadAntiAliasing)) << TopAt(kShopRoadAntiAliasing);
        ASSERT_TRUE(pump.Pump([&] { return !view->wrapper->Switch_AntiAliasing->IsON(); }));
        EXPECT_EQ(Cookie::GetPublic(GameSettingHelper::kAntiAliasing), std::optional<std::string>("False"));
        EXPECT_FALSE(GameSettingHelper::EnableAntiAliasing());
        EXPECT_EQ(eng::app::anti_aliasing(), 0);
        ASSERT_TRUE(ClickWhenReady(kShopRoadReturn));
        CityShown();
    }

    // 7. The whole road in order, nothing open or running, no error logged.
    void NothingLeftBehind() {
        EXPECT_TRUE(OpenMasks().empty());
        // The shop's count-down ended with the view.
        auto shop = shopSeen.lock();
        EXPECT_FALSE(shop && shop->countDown().valid());
        EXPECT_TRUE(pump.Pump([] { return RpcClient::inst()->PendingCount() == 0; })) << "a request left unanswered";
        const Commands road = testing_support::CommandsSince(services->game, 0);
        EXPECT_TRUE(InOrder(road, {LocalServices::kEnterCmd, world::kGoodsListCmd, world::kResetTimeCmd,
                                   world::kShopInfoCmd, world::kBuyCmd, world::kGoodsListCmd}))
            << Text(road);
        EXPECT_EQ(std::count(road.begin(), road.end(), world::kBuyCmd), 1) << Text(road);
        NetLog::Flush();
        EXPECT_EQ(log->texts(eng::LogLevel::Error), std::vector<std::string>{});
        for (const auto& e : log->entries()) EXPECT_EQ(e.text.find(LocalServices::kToken), std::string::npos) << e.text;
    }

    using Step = void (ShopRoadAcceptanceTest::*)();
    // Runs the steps in order; a fatal failure ends the road there.
    void Road(std::initializer_list<Step> road) {
        for (Step step : road) {
            (this->*step)();
            if (HasFatalFailure()) return;
        }
    }

protected:
    // ---- helpers

    // The main city current, its scene asked and nothing pending.
    void CityShown() {
        ASSERT_TRUE(WaitForView(MainCityView::Command)) << UIDriver::CurrentView();
        ASSERT_TRUE(pump.Pump([this] {
            return UIDriver::CanClick(kShopRoadKnapsack) && OpenMasks().empty() &&
                   testing_support::HasCommand(steps->Pending(), kShopRoadCityScene) &&
                   RpcClient::inst()->PendingCount() == 0;
        }));
        steps->Take();
    }
    void BackToTheCity() {
        ASSERT_TRUE(ClickWhenReady(kShopRoadReturn));
        CityShown();
    }
    std::shared_ptr<KnapsackView> InventoryShown() {
        if (!WaitForView(KnapsackView::Command)) return nullptr;
        if (!pump.Pump([] { return OpenMasks().empty() && RpcClient::inst()->PendingCount() == 0 && !UIRoot::loading(); }))
            return nullptr;
        for (int i = 0; i < 5; ++i) pump.Pump([] { return true; });
        auto view = std::dynamic_pointer_cast<KnapsackView>(UIRoot::current());
        return view && view->wrapper ? view : nullptr;
    }
    std::shared_ptr<ShopView> ShopShown() {
        if (!WaitForView(ShopView::Command)) return nullptr;
        std::shared_ptr<ShopView> view;
        if (!pump.Pump([&] {
                view = std::dynamic_pointer_cast<ShopView>(UIRoot::current());
                auto goods = view && view->wrapper ? view->wrapper->goods.lock() : nullptr;
                return goods && goods->Count() == 2 && view->countDown().valid() && OpenMasks().empty() &&
                       RpcClient::inst()->PendingCount() == 0;
            }))
            return nullptr;
        return view;
    }
    static UIBase* GoodsItem(const ShopView& view, int index) {
        auto grid = view.wrapper->goods.lock();
        return grid ? grid->GetItemByIndex(index) : nullptr;
    }
    static std::shared_ptr<UIWrapper::UIWrapper_GoodItem> Goods(const ShopView& view, int index) {
        UIBase* item = GoodsItem(view, index);
        return item && item->gameObject ? UIWrapper::UIWrapper_GoodItem::BindValue(*item->gameObject) : nullptr;
    }
    static std::string GoodsObject(const ShopView& view, int index) {
        UIBase* item = GoodsItem(view, index);
        return item && item->gameObject ? item->gameObject->name() : "";
    }
    static std::string TextOf(const eng::Ref<eng::Text>& text) { return text ? text->text : ""; }
    static bool Shown(const eng::Ref<eng::SceneObject>& go) { return go && go->active_self(); }
    template <class C>
    static bool Shown(const eng::Ref<C>& c) {
        return c && c->owner().active_self();
    }
    static int64_t Owned(int type, int id) { return ShopView::Owned(type, id); }
    static std::string Text(const Commands& list) { return testing_support::CommandsText(list); }
    // For a failed click: what a pointer at the object's centre reaches first.
    static std::string TopAt(const std::string& name) {
        eng::SceneObject* obj = eng::Scenes::find(name);
        if (!obj) return name + " is not there";
        return "a pointer on " + testing_support::PathOf(obj) + " reaches " +
               testing_support::PathOf(eng::EventSystem::current().raycast_top(eng::ui::screen_point_of(*obj)));
    }

    std::weak_ptr<ShopView> shopSeen;
};

using ShopRoad = ShopRoadAcceptanceTest;

TEST_F(ShopRoadAcceptanceTest, TheBoxIsBoughtInTheShopAndShowsInTheInventory) {
    Road({&ShopRoad::ToMainCityWithTheMailBadge, &ShopRoad::EmptyInventory, &ShopRoad::OpenTheShop, &ShopRoad::BuyTheBox,
          &ShopRoad::InventoryWithTheBox, &ShopRoad::Settings, &ShopRoad::NothingLeftBehind});
}

// 78 of the currency: the price shows red and Buy only tells the shortage.
TEST_F(ShopRoadAcceptanceTest, APlayerShortOfThePriceSeesItRedAndBuySendsNothing) {
    eng::Json answer = LocalServices::EnterGameAnswer();
    for (eng::Json& r : answer["clientData"]["t_player_resource"])
        if (r["r_type"] == world::kCurrencyType && r["r_id"] == world::kCurrencyId) r["r_num"] = world::kBoxPrice - 1;
    services->game.reply(LocalServices::kEnterCmd, Rule(Rule::Kind::Now, "", answer));
    Road({&ShopRoad::ToMainCity});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(pump.Pump([] { return UIDriver::CanTapBuilding(world::kBuilding) && OpenMasks().empty(); }));
    ASSERT_TRUE(UIDriver::TapBuilding(world::kBuilding));
    auto view = ShopShown();
    ASSERT_TRUE(view);
    auto e1 = Goods(*view, 0);
    ASSERT_TRUE(e1);
    EXPECT_EQ(e1->Text_price->color, ShopView::PriceColor(false));
    steps->Take();
    ASSERT_TRUE(ClickWhenReady(world::kBoxEntry));
    ASSERT_TRUE(pump.Pump([&] {
        auto dialog = view->goodsDetailsDialogue;
        return dialog && dialog->shown() && UIDriver::CanClick(kShopRoadBuy);
    }));
    ASSERT_TRUE(UIDriver::Click(kShopRoadBuy));
    const std::string shortage = std::string("金币") + HotBehaviour::LANG(1081);
    ASSERT_TRUE(pump.Pump([&] { return HasToast(shortage); })) << shortage;
    for (int i = 0; i < 10; ++i) pump.Pump([] { return true; });
    EXPECT_EQ(steps->Take(), Commands{});
    EXPECT_TRUE(services->game.requests_for(world::kBuyCmd).empty());
    EXPECT_EQ(services->shop->Stock(), world::kBoxStock);
}

// Logout after step 1, through the settings' logout button: the badge tree
// keeps its flags but no longer hears its five pushes, and the NanMan reset
// timer, which outlives the logout, fires without queuing or sending anything.
TEST_F(ShopRoadAcceptanceTest, ALogoutKeepsTheBadgesButDropsTheirPushesAndTheNanManTimerSendsNothing) {
    Road({&ShopRoad::ToMainCityWithTheMailBadge});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RedDotManager::nanman().HasResetTimer()) << "armed at the hand-out";
    ASSERT_TRUE(ClickWhenReady(kShopRoadHead)) << TopAt(kShopRoadHead);
    ASSERT_TRUE(WaitForView(SettingView::Command)) << UIDriver::CurrentView();
    ASSERT_TRUE(ClickWhenReady(kShopRoadSystemTab)) << TopAt(kShopRoadSystemTab);
    // The settings view's own requests are answered first: one still out at
    // the logout is left to its time-out, whose error this case would read.
    ASSERT_TRUE(pump.Pump([] { return RpcClient::inst()->PendingCount() == 0; }));
    pump.expectSession = false;
    ASSERT_TRUE(ClickWhenReady(kShopRoadLogout)) << TopAt(kShopRoadLogout);
    ASSERT_TRUE(WaitForView(LoginView::Command)) << UIDriver::CurrentView();
    ASSERT_TRUE(pump.Pump([&] { return !services->game.requests_for(LogonBase::kLogoutCmd).empty() && pump.Idle(); }));

    // The tree is unlinked, its flags kept.
    EXPECT_EQ(RedDotManager::Find(MailBoxNode::KEY), nullptr);
    EXPECT_EQ(RedDotManager::Find(NanManNode::KEY), nullptr);
    EXPECT_TRUE(RedDotManager::mailBox().flag());
    EXPECT_TRUE(RedDotManager::expandFunction().flag());
    EXPECT_TRUE(RedDotManager::keys().empty());

    // A day of virtual time at the login view, in frames of a minute: the
    // reset timer (at most a day away) fires and queues no key.
    const size_t heard = services->game.requests().size();
    EXPECT_TRUE(RedDotManager::nanman().HasResetTimer()) << "the timer outlives the logout";
    const float frameCap = eng::Time::maximum_delta_time();
    eng::Time::set_maximum_delta_time(60);
    for (int minute = 0; minute < 24 * 60 + 2; ++minute) eng::run_frame(60);
    eng::Time::set_maximum_delta_time(frameCap);
    pump.Pump([] { return true; });
    EXPECT_TRUE(RedDotManager::keys().empty()) << testing::PrintToString(RedDotManager::keys());
    EXPECT_EQ(RedDotManager::Find(NanManNode::KEY), nullptr);
    EXPECT_EQ(services->game.requests().size(), heard);
    EXPECT_TRUE(RedDotManager::mailBox().flag());

    // Signed in again with the enter-game answer held, the session is up but
    // the tree not started: none of its five pushes has a listener.
    services->game.reply_once(LocalServices::kEnterCmd, Rule(Rule::Kind::Never));
    ASSERT_TRUE(pump.Pump([] { return UIDriver::CanClick(kShopRoadGuest); })) << UIDriver::CurrentView();
    ASSERT_TRUE(EnterAsGuest(kShopRoadGuest, kShopRoadEnter));
    ASSERT_TRUE(pump.Pump([&] { return services->game.requests_for(LocalServices::kEnterCmd).size() == 2; }));
    const char* pushes[] = {FriendNode::kPush, MailBoxNode::kPush, DailyMissionNode::kPush, ArenaBattleRecordNode::kPush,
                            ChoukaNode::kPush};
    for (const char* push : pushes) services->game.send_push(push, eng::Json::object());
    ASSERT_TRUE(pump.Pump([&] {
        NetLog::Flush();
        return std::all_of(std::begin(pushes), std::end(pushes), [&](const char* push) {
            return log->has(eng::LogLevel::Warning, std::string("收到未监听的命令：") + push);
        });
    }));
    EXPECT_TRUE(RedDotManager::keys().empty());
    EXPECT_EQ(services->game.requests_for(RedDotManager::kInfoCmd).size(), 1u) << "no batch since the hand-out";
    NetLog::Flush();
    EXPECT_EQ(log->texts(eng::LogLevel::Error), std::vector<std::string>{});
}

// The world's reset time: the next 00:00 or 12:00 at +8 strictly after the
// answer's second (Unix 0 is 08:00 at +8).
TEST(ShopWorldTest, TheResetIsTheNextMidnightOrNoonAtPlusEight) {
    const struct {
        int64_t now, reset;
    } cases[] = {{0, 4 * 3600},                 // 08:00 → 12:00
                 {4 * 3600 - 1, 4 * 3600},      // 11:59:59 → 12:00
                 {4 * 3600, 16 * 3600},         // 12:00 → 00:00
                 {16 * 3600, 28 * 3600},        // 00:00 → 12:00
                 {-8 * 3600, 4 * 3600},         // 00:00 of the day before → 12:00
                 {1767196800, 1767196800 + 12 * 3600}};  // 2026-01-01 00:00 at +8 → 12:00
    for (const auto& c : cases) EXPECT_EQ(world::NextReset(c.now), c.reset) << c.now;
}

// The world sells e1 once: a second purchase, or one the currency cannot
// pay, is refused and changes nothing.
TEST(ShopWorldTest, APurchaseIsRefusedWhenSoldOutOrUnpaid) {
    const eng::Json buy = {{"shopID", world::kShopId}, {"id", world::kBoxEntry}, {"count", 1}};
    world::ShopState state(LocalServices::EnterGameAnswer());
    const Rule first = state.Buy(buy);
    EXPECT_EQ(first.errmsg, "");
    ASSERT_TRUE(first.data);
    EXPECT_EQ((*first.data)["goods"]["count"], 0);
    EXPECT_EQ(state.Buy(buy).errmsg, "SOLD_OUT");
    EXPECT_EQ(state.Amount(world::kCurrencyType, world::kCurrencyId), world::kCurrency - world::kBoxPrice);
    EXPECT_EQ(state.Amount(world::kBoxType, world::kBoxId), 1);

    eng::Json poor = LocalServices::EnterGameAnswer();
    for (eng::Json& r : poor["clientData"]["t_player_resource"])
        if (r["r_type"] == world::kCurrencyType && r["r_id"] == world::kCurrencyId) r["r_num"] = world::kBoxPrice - 1;
    world::ShopState short_(poor);
    EXPECT_EQ(short_.Buy(buy).errmsg, "NO_RES");
    EXPECT_EQ(short_.Stock(), world::kBoxStock);
    EXPECT_EQ(short_.Buy({{"shopID", "9"}, {"id", world::kBoxEntry}}).errmsg, "NO_SHOP 9");
}


namespace recharge_world = testing_support::recharge_world;

// A recharge from the HUD's ingot counter, bought through the Android store
// of the overseas platform, its delivery polled until the server has it.
class ShopRoadRechargeTest : public ShopRoadAcceptanceTest {
protected:
    static constexpr const char* kRechargeTreasure = recharge_world::kTreasureCmd;
    static constexpr const char* kRechargeCheck = recharge_world::kCheckCmd;

    // From the main city to the inventory, whose head shows the resource
    // counters; the ingots' (5,1) opens the recharge shop, which loads its
    // list, cards and packs in turn.
    std::shared_ptr<RechargeShopCtrl> FromTheCityToTheRechargeShop() {
        ToMainCity();
        if (HasFatalFailure()) return nullptr;
        ingots = Owned(5, 1);
        if (!ClickWhenReady(kShopRoadKnapsack) || !InventoryShown()) return nullptr;
        steps->Take();
        auto bar = HeadBannerCtrl::inst();
        if (!bar || !bar->dicResMini || !bar->dicResMini->count(1)) {
            ADD_FAILURE() << "no ingot counter on the head";
            return nullptr;
        }
        auto counter = bar->dicResMini->at(1).lock();
        if (!counter || !counter->gameObject) {
            ADD_FAILURE() << "the ingot counter has no object";
            return nullptr;
        }
        const std::string path = CounterPath(*counter->gameObject);
        EXPECT_TRUE(ClickWhenReady(path)) << path;
        if (!WaitForView(RechargeShopCtrl::Command)) {
            ADD_FAILURE() << "not in the recharge shop: " << UIDriver::CurrentView() << " after a click on " << path;
            return nullptr;
        }
        std::shared_ptr<RechargeShopCtrl> shop;
        if (!pump.Pump([&] {
                auto view = std::dynamic_pointer_cast<RechargeShopCtrl>(UIRoot::current());
                shop = view ? view->shop.lock() : nullptr;
                return shop && !UIRoot::loading() && OpenMasks().empty() && RpcClient::inst()->PendingCount() == 0 &&
                       !services->game.requests_for(recharge_world::kGiftCmd).empty() && TreasureItem(*shop);
            }))
            return nullptr;
        const Commands loaded = steps->Take();
        EXPECT_EQ(loaded, (Commands{kRechargeTreasure, recharge_world::kFuliCardCmd, recharge_world::kGiftCmd}))
            << Text(loaded);
        return shop;
    }
    // The counters share one name: the path names this one by its ordinal
    // among its active siblings.
    static std::string CounterPath(const eng::SceneObject& counter) {
        const eng::Transform* parent = counter.transform().parent();
        int ordinal = 0;
        for (int i = 0; parent && i < parent->child_count(); ++i) {
            const eng::SceneObject& sibling = parent->child(i).owner();
            if (sibling.name() == counter.name() && sibling.active_in_hierarchy()) ++ordinal;
            if (&sibling == &counter) break;
        }
        return testing_support::PathOf(parent ? &parent->owner() : nullptr) + "/" + counter.name() + "[" +
               std::to_string(ordinal) + "]";
    }
    static RechargeShopItem* TreasureItem(RechargeShopCtrl& shop) {
        auto grid = shop.treasureGrid.lock();
        return grid && grid->Count() == 1 ? dynamic_cast<RechargeShopItem*>(grid->GetItemByIndex(0)) : nullptr;
    }
    // The overseas platform's payment on an Android device, for this case.
    static void OnTheAndroidStore() {
        ZRUtilPlatform::SetOSPlatform(ZROSPlatform::ANDROID);
        LogonBase::SetInst(std::make_shared<LogonOversea>());
    }
    // t1 tapped and its question confirmed: the order goes out.
    void OrderT1(RechargeShopCtrl& shop) {
        RechargeShopItem* item = TreasureItem(shop);
        ASSERT_TRUE(item && item->gameObject);
        // The list slides in; a tap lands once it rests.
        ASSERT_TRUE(AtRest([&] { return std::optional(item->gameObject->transform().position()); }, 5));
        const std::string path = testing_support::PathOf(item->gameObject.get());
        ASSERT_TRUE(ClickWhenReady(path)) << TopAt(path);
        const std::string question = HotBehaviour::LANG(1248);
        ASSERT_TRUE(pump.Pump([&] { return UIDriver::AlertText() == question; })) << UIDriver::AlertText();
        ASSERT_TRUE(UIDriver::PressOk());
    }
    // The order request carries the device's fields; no log line shows them.
    void DeviceFieldsMasked() {
        const auto orders = services->game.requests_for(recharge_world::kOrderCmd);
        ASSERT_EQ(orders.size(), 1u);
        const eng::Json& data = orders[0]["data"];
        EXPECT_EQ(data["goodsId"], recharge_world::kTreasure);
        const std::string id = data.value("device_id", ""), os = data.value("device_os", "");
        ASSERT_FALSE(id.empty());
        ASSERT_FALSE(os.empty());
        NetLog::Flush();
        for (const auto& e : log->entries()) {
            EXPECT_EQ(e.text.find(id), std::string::npos) << e.text;
            EXPECT_EQ(e.text.find(os), std::string::npos) << e.text;
        }
    }
    // The ingots held when the city showed: the client credits nothing itself.
    int64_t ingots = -1;
    size_t Checks() const { return services->game.requests_for(kRechargeCheck).size(); }
    // The device's second as the order's count-down cookie holds it.
    static int64_t PolledSince() {
        const Cookie::Value since = Cookie::GetPrivate(RechargeOrder::kCountDownCookie);
        return since ? std::stoll(*since) : -1;
    }
};

TEST_F(ShopRoadRechargeTest, AnIngotRechargeIsPolledUntilDeliveredAndTheShopLoadsAgain) {
    auto shop = FromTheCityToTheRechargeShop();
    ASSERT_TRUE(shop);
    EXPECT_EQ(services->game.requests_for(kRechargeTreasure).back()["data"], eng::Json::object()) << "no double recharge";
    ASSERT_TRUE(TreasureItem(*shop));
    EXPECT_TRUE(Shown(TreasureItem(*shop)->shouchongTip)) << "the first purchase's bonus";

    OnTheAndroidStore();
    using Check = recharge_world::DeliveryState::Check;
    for (Check c : {Check::NotYet, Check::Failed, Check::Delivered}) services->recharge->Hold(c);
    OrderT1(*shop);
    if (HasFatalFailure()) return;
    // The first check goes out at the order's answer; the store finishes meanwhile.
    ASSERT_TRUE(pump.Pump([&] { return Checks() == 1 && RpcClient::inst()->PendingCount() == 0; }));
    auto& billing = outside::Outside().billing;
    ASSERT_TRUE(billing.FinishInit(true));
    EXPECT_EQ(billing.lastArgs("Purchase")["productId"], recharge_world::kTreasure);
    ASSERT_TRUE(billing.CompletePurchase("rcpt-1", "tx-1"));
    ASSERT_TRUE(pump.Pump([&] { return !services->game.requests_for(recharge_world::kPayFinishedCmd).empty(); }));
    ASSERT_TRUE(pump.Pump([&] {
        return services->game.requests_for(kRechargeTreasure).size() == 2 &&
               services->game.requests_for(recharge_world::kGiftCmd).size() == 2 &&
               RpcClient::inst()->PendingCount() == 0 && TreasureItem(*shop);
    }));
    for (int i = 0; i < 5; ++i) pump.Pump([] { return true; });
    const Commands bought = steps->Take();
    EXPECT_EQ(bought, (Commands{recharge_world::kOrderCmd, kRechargeCheck, recharge_world::kPayFinishedCmd, kRechargeCheck,
                                kRechargeCheck, kRechargeTreasure, recharge_world::kFuliCardCmd, recharge_world::kGiftCmd}))
        << Text(bought);
    EXPECT_TRUE(services->recharge->Delivered());
    EXPECT_FALSE(Shown(TreasureItem(*shop)->shouchongTip)) << "the bonus is gone once delivered";
    // The client credits nothing itself, and the receipt is no longer kept.
    EXPECT_EQ(Owned(5, 1), ingots);
    EXPECT_EQ(eng::Prefs::get_text(OverseaPayGoogle::kSavedGoodsInfo, ""), "");
    EXPECT_TRUE(OpenMasks().empty());
    DeviceFieldsMasked();
    for (const auto& e : log->entries())
        for (const char* secret : {"rcpt-1", "tx-1"}) EXPECT_EQ(e.text.find(secret), std::string::npos) << e.text;
    EXPECT_EQ(log->texts(eng::LogLevel::Error), std::vector<std::string>{});
}

// Never delivered: the checks run on for about a minute of the device's
// clock, then stop without a reload. The device's clock moves on by the
// checks' pause at each check, so the round trips' real time (which the pump
// adds to the game's time) cannot change the count.
TEST_F(ShopRoadRechargeTest, AnOrderNeverDeliveredIsCheckedForAMinuteThenLeft) {
    auto shop = FromTheCityToTheRechargeShop();
    ASSERT_TRUE(shop);
    OnTheAndroidStore();
    // From the order on, the device's clock starts at a whole second and
    // stands still between checks; the game's time goes in steps well under
    // the checks' pause.
    struct SystemClockAfter {
        ~SystemClockAfter() { eng::wall_clock::use_system(); }
    } restore;
    pump.idleStep = 0.005f;
    int64_t base = 0;
    std::vector<int64_t> sentAt;  // the device's second at each check
    const auto follow = [&] {
        while (sentAt.size() < Checks()) sentAt.push_back(eng::wall_clock::utc_now_ms() / 1000);
        const auto pause = static_cast<int64_t>(RechargeOrder::kCheckPause * 1000);
        eng::wall_clock::set_manual(base + pause * static_cast<int64_t>(sentAt.size()));
    };
    OrderT1(*shop);
    if (HasFatalFailure()) return;
    // The order is out, its answer not yet read.
    base = (eng::wall_clock::utc_now_ms() / 1000 + 1) * 1000;
    eng::wall_clock::set_manual(base);
    follow();
    ASSERT_TRUE(pump.Pump([&] {
        follow();
        return sentAt.size() >= 32 && RpcClient::inst()->PendingCount() == 0;
    }, 120)) << sentAt.size() << " checks at " << testing::PrintToString(sentAt) << " from " << base / 1000 << ", cookie " << PolledSince();
    const int64_t since = PolledSince();
    EXPECT_EQ(since, base / 1000);
    // Ten more seconds: nothing more is asked, nothing reloads.
    const double quiet = eng::Time::unscaled_time_double() + 10;
    pump.Pump([&] {
        follow();
        return eng::Time::unscaled_time_double() >= quiet;
    }, 60);
    ASSERT_EQ(sentAt.size(), 32u);
    EXPECT_LT(sentAt[30] - since, RechargeOrder::kWindowSeconds);
    EXPECT_GE(sentAt[31] - since, RechargeOrder::kWindowSeconds) << "the last is the first at +61 s or later";
    EXPECT_EQ(services->game.requests_for(kRechargeTreasure).size(), 1u);
    EXPECT_FALSE(services->recharge->Delivered());
    EXPECT_EQ(Owned(5, 1), ingots);
    EXPECT_EQ(eng::Prefs::get_text(OverseaPayGoogle::kSavedGoodsInfo, ""), "");
    EXPECT_TRUE(OpenMasks().empty());
    DeviceFieldsMasked();
}

namespace team_world = testing_support::team_world;

// Team invitations from other players reach the player in the main city as
// the HUD's pop-up; each is answered there, the join asked first and the
// answer then reported to the inviter as what came of it.
TEST_F(ShopRoadAcceptanceTest, InvitationsInTheCityAreAnsweredAndReportedAsWhatCameOfThem) {
    Road({&ShopRoad::ToMainCity});
    if (HasFatalFailure()) return;
    const std::string me = LocalServices::EnterGameAnswer()["roleData"]["player_id"].get<std::string>();
    const int64_t now = ZRUtilTime::TimeUnix(ZRUtilTime::kDeviceZone);
    services->game.reply(team_world::kReportCmd, Rule(Rule::Kind::Now, "", eng::Json::object()));
    using News = TeamInvitationData::TeamNewsState;
    // The refusal asks no join; a full team (3) is overdue; a join (2) is agreed, last, as it puts the player in a team.
    const struct {
        const char* captain;
        bool accept;
        int joinState;  // the join's answer, when accepted
        int toast;      // 0: none
        News reported;
    } cases[] = {{"p3", false, 0, 0, News::Refuse}, {"p4", true, 3, 1091, News::OverDue}, {"p2", true, 2, 1093, News::Agree}};
    int64_t inviteTime = now;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.captain);
        ++inviteTime;
        if (c.accept) {
            eng::Json join = {{"inviterTeamState", c.joinState}};
            if (c.joinState == 2) {
                using testing_support::TeamMemberRecord;
                join["teamInfo"] = testing_support::TeamRecord(
                    "t9", c.captain, {TeamMemberRecord(c.captain, "u2", 1, "Bob"), TeamMemberRecord(me, "u1", 1, "Ann")});
                join["teamLeaderLocalInfo"] = TeamMemberRecord(c.captain, "u2", 1, "Bob");
            }
            services->game.reply_once(team_world::kJoinCmd, Rule(Rule::Kind::Now, "", join));
        }
        services->game.send_push(team_world::kInvitationPush, team_world::Invitation(c.captain, me, inviteTime));
        std::shared_ptr<TeamInvitationsCtrl> popup;
        ASSERT_TRUE(pump.Pump([&] {
            auto head = HeadBannerCtrl::inst();
            popup = head && !head->AlertMsg.empty() ? head->AlertMsg.back() : nullptr;
            return popup && popup->CurInvitationData() && popup->CurInvitationData()->_CaptainId == c.captain;
        })) << "the pop-up of " << c.captain;
        const eng::Ref<eng::Button>& button = c.accept ? popup->AcceptBtn : popup->RefuseBtn;
        ASSERT_TRUE(button);
        const std::string answer = testing_support::PathOf(&button->owner());
        std::string seen;
        ASSERT_TRUE(pump.Pump([&] {
            if (eng::Scenes::find(answer)) seen = TopAt(answer) + " active " + std::to_string(button->owner().active_in_hierarchy());
            return UIDriver::CanClick(answer);
        })) << seen;
        EXPECT_EQ(popup->Lable->text, HotBehaviour::LANG(1086));
        EXPECT_NE(popup->InviterName->text.find(std::string("Bob") + c.captain), std::string::npos) << popup->InviterName->text;
        EXPECT_TRUE(popup->IsAlert);
        const size_t reports = services->game.requests_for(team_world::kReportCmd).size();
        steps->Take();
        ASSERT_TRUE(UIDriver::Click(answer));
        ASSERT_TRUE(pump.Pump([&] {
            return services->game.requests_for(team_world::kReportCmd).size() > reports &&
                   RpcClient::inst()->PendingCount() == 0 && OpenMasks().empty();
        }));
        for (int i = 0; i < 5; ++i) pump.Pump([] { return true; });
        const Commands sent = steps->Take();
        const Commands expected =
            c.accept ? Commands{team_world::kJoinCmd, team_world::kReportCmd} : Commands{team_world::kReportCmd};
        EXPECT_TRUE(InOrder(sent, expected)) << Text(sent);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), team_world::kReportCmd), 1) << Text(sent);
        if (c.accept) {
            EXPECT_EQ(services->game.requests_for(team_world::kJoinCmd).back()["data"], (eng::Json{{"inviterPlayerId", c.captain}}));
        }
        EXPECT_EQ(services->game.requests_for(team_world::kReportCmd).back()["data"],
                  (eng::Json{{"ActionMakerId", c.captain},
                             {"ResponseActionId", me},
                             {"NewsState", static_cast<int>(c.reported)},
                             {"InviteTime", inviteTime},
                             {"whosNews", 2}}));
        if (c.toast) {
            EXPECT_TRUE(HasToast(HotBehaviour::LANG(c.toast))) << c.toast;
        }
        // The pop-up went with the answer, and the queue with it.
        EXPECT_TRUE(pump.Pump([&] { return !popup->gameObject || !popup->gameObject->active_in_hierarchy(); }));
        EXPECT_TRUE(TeamNewsManagerCtrl::GetInstance().InvitationDataList_InMainCity.empty());
        const auto& news = TeamNewsManagerCtrl::GetInstance().InvitationNewsList;
        ASSERT_FALSE(news.empty());
        EXPECT_EQ(news.front()->_CaptainId, c.captain);
        EXPECT_EQ(news.front()->_newsState, c.reported);
        popup.reset();
    }
    EXPECT_TRUE(TeamManager::Instance().IsInTeam()) << "the last join put the player in the captain's team";
    EXPECT_TRUE(OpenMasks().empty());
    NetLog::Flush();
    EXPECT_EQ(log->texts(eng::LogLevel::Error), std::vector<std::string>{});
}

}  // namespace
}  // namespace shop_road_acceptance
