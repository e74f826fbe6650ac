// The card draw against the local services, from empty folders, with the
// client's own sockets: from the main city a tap on the card-draw building
// opens the screen with the world's two packs; pack 1's free single draw
// plays the draw scene, the shell, the coins, the pop-up and the display and
// gives a new card; the paid single draw takes its coins and brings the card
// again, as debris; the top bar's return leaves nothing behind. Variants: the
// pack list or the draw answered with an error, a refused draw, a pack list
// that comes after the screen was left, and a draw with a broken record.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/UIDriver.h"
#include "app/ZRClient.h"
#include "app/login/AreaCtrl.h"
#include "app/login/LogonManagerCtrl.h"
#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "engine/render_texture.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "framework/CompositeFormat.h"
#include "framework/HotBehaviour.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "modes/collection/carddraw/DivinationAwardDisplayDialogCtrl.h"
#include "modes/collection/carddraw/DivinationCardBoxCtrl.h"
#include "modes/collection/carddraw/DivinationInfoAlertCtrl.h"
#include "modes/collection/carddraw/DivinationTurtleBtnCtrl.h"
#include "modes/collection/carddraw/DivinationView.h"
#include "modes/maincity/MainCityView.h"
#include "net/NetLog.h"
#include "net/RpcClient.h"
#include "player/HeadBannerCtrl.h"
#include "player/ResCostItem.h"
#include "player/ResourceModule.h"
#include "tests/support/acceptance.h"
#include "tests/support/acceptance_requests.h"
#include "tests/support/draw_world.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/local_services.h"
#include "tests/support/object_path.h"
#include "tests/support/server_clock.h"
#include "tests/support/world_acceptance.h"
#include "ui/core/UIRoot.h"
#include "engine/ui/event_system.h"

namespace card_draw_acceptance {
namespace {

using testing_support::Commands;
using testing_support::DevWorld;
using testing_support::LocalServices;
using Rule = testing_support::GameServerPeer::Rule;
using View = DivinationView;
namespace world = testing_support::draw_world;

constexpr std::array<uint8_t, 8> kDrawKey{0x43, 0x61, 0x72, 0x64, 0x44, 0x72, 0x61, 0x77};
constexpr const char* kDrawLogin = "UIRoot/ScreenSpace/UIPanel/View-Login/LogonQuick";
const std::string kDrawGuest = std::string(kDrawLogin) + "/" + LogonManagerCtrl::kGuestButton;
const std::string kDrawEnter = std::string(kDrawLogin) + "/Panels/AreaAnchor/AreaCtrl/" + AreaCtrl::kConfirmButton;
// What `ROAD=draw scripts/run` clicks: names of no view, so the host skips
// none of them; pack 1's single draw is the second "Btn_OneTime" (pack 2's
// group comes first by its position).
const std::string kDrawScreen = "UIRoot/ScreenSpace/UIPanel/View-Divination/DivinationScene";
const std::string kDrawPackOne =
    kDrawScreen + "/GO_MainContent/BtnTable/GO_BtnContainer/DivinationTurtleBtnGroup0/Btn_OneTime";
const std::string kDrawOneTime = "Btn_OneTime[2]";
const std::string kDrawShell = "Btn_TurtleShell";
constexpr const char* kDrawPopUpClose = "CloseMaskBtn";
constexpr const char* kDrawDisplayClose = "ClickMask";
constexpr const char* kDrawReturn = "UIRoot/ScreenSpace/UIPanel/HeadBanner/Common/BtnReturn";
constexpr const char* kDrawBuilding = "9#1";
constexpr const char* kDrawCityScene = "main.logic_main_city.on_getMainCityScene";
constexpr const char* kDrawSaveFighting = "main.logic_card_and_group.on_saveCardFighting";

class CardDrawAcceptanceTest : public testing_support::WorldAcceptanceTest {
protected:
    CardDrawAcceptanceTest() : WorldAcceptanceTest(kDrawKey) {}
    void SetUp() override {
        WorldAcceptanceTest::SetUp();
        View::drawCards = 0;
        // The pop-up's delays count from the frame it came in, which may be
        // frames before a step that waits on something else sees it.
        popUpHook = eng::Engine::instance().add_frame_hook(eng::Phase::EndOfFrame, [this] {
            std::shared_ptr<DivinationInfoAlertCtrl> shown = DivinationInfoAlertCtrl::_ins();
            if (shown && shown != lastPopUp.lock()) popUpAt = eng::Time::time_double();
            lastPopUp = shown;
        });
    }
    void TearDown() override {
        eng::Engine::instance().remove_frame_hook(popUpHook);
        WorldAcceptanceTest::TearDown();
    }

public:
    // ---- the steps (public: the cases list them as member pointers)

    // 1. The guest signs in as the world's player, whose game opens on the
    // main city; the client's server clock is the world's.
    void ToMainCity() {
        ASSERT_TRUE(StartInMainCity(client, settings, client_root, kDrawGuest, kDrawEnter)) << UIDriver::CurrentView();
        ASSERT_TRUE(pump.Pump([this] {
            return OpenMasks().empty() && testing_support::HasCommand(steps->Pending(), kDrawCityScene) &&
                   RpcClient::inst()->PendingCount() == 0 && UIDriver::CanTapBuilding(kDrawBuilding);
        }));
        ASSERT_TRUE(testing_support::set_server_clock(services->game, world::ServerNow()));
        steps->Take();
        EXPECT_TRUE(OpenMasks().empty());
        textures = eng::RenderTexture::live_temporary_count();
    }

    // 2. A tap on the card-draw building opens the screen, which asks for its
    // packs once: two groups, pack 1's single draw free (tip and badge), its
    // ten-draw paid, and the top bar's counters.
    void OpenTheScreen() {
        ASSERT_TRUE(UIDriver::TapBuilding(kDrawBuilding));
        auto screen = ScreenReady();
        ASSERT_TRUE(screen);
        const Commands in = steps->Take();
        EXPECT_EQ(in, Commands{View::kPackListCmd}) << Text(in);
        eng::Transform& container = screen->Wrapper()->GO_BtnContainer->transform();
        ASSERT_EQ(container.child_count(), 2u);
        // Pack 1 (listed first) comes last by its position.
        EXPECT_EQ(container.child(0).owner().name(), "DivinationTurtleBtnGroup1");
        EXPECT_EQ(container.child(1).owner().name(), "DivinationTurtleBtnGroup0");
        auto group = PackOne();
        ASSERT_TRUE(group && group->Btn_OneTime);
        EXPECT_EQ(testing_support::PathOf(&group->Btn_OneTime->owner()), kDrawPackOne);
        EXPECT_TRUE(UIDriver::CanClick(kDrawOneTime));
        EXPECT_EQ(Covering(kDrawPackOne), "reached: " + kDrawPackOne) << "the road's click reaches pack 1";
        EXPECT_TRUE(group->Image_OnceFreeTipsBg->owner().active_self()) << "pack 1's single draw is free";
        EXPECT_FALSE(group->Image_OnceCostBg->owner().active_self());
        EXPECT_TRUE(screen->RedPointList.at(0)->active_self());
        EXPECT_FALSE(screen->RedPointList.at(1)->active_self());
        EXPECT_FALSE(group->Image_TenFreeTipsBg->owner().active_self());
        EXPECT_TRUE(group->Image_TenCostBg->owner().active_self());
        auto tenCost = CostOf(group->Image_TenCostBg);
        ASSERT_TRUE(tenCost);
        EXPECT_EQ(Record(*tenCost), (std::vector<int64_t>{world::kCoinType, world::kCoinId, 90}));
        // The bar's counters show what the player owns.
        EXPECT_EQ(Counter(1), 1000);
        EXPECT_EQ(Counter(2), 100);
    }

    // 3. The free single draw: the draw scene comes and goes, the pop-up names
    // the new card, the display shows its box and closes; the card is the
    // player's and the single draw counts down a day.
    void FreeDraw() {
        auto screen = Screen();
        ASSERT_TRUE(screen);
        const std::string cardName = std::make_shared<CardHeroModel>(world::kCardId, "", false)->name();
        auto group = PackOne();
        ASSERT_TRUE(group);
        // The client's clock is the world's again (idle frames run ahead of it).
        ASSERT_TRUE(testing_support::set_server_clock(services->game, world::ServerNow()));
        ASSERT_TRUE(ClickWhenReady(kDrawOneTime)) << Covering(kDrawPackOne);
        // The answer starts a day's count-down, which waits while the draw
        // scene hides the screen.
        ASSERT_TRUE(pump.Pump([&] { return group->Image_OnceFreeCountDownBg->owner().active_self(); }));
        EXPECT_FALSE(group->Image_OnceFreeTipsBg->owner().active_self());
        PlayTheDraw();
        if (HasFatalFailure()) return;
        // Back on the screen: a second later it reads a day less a second.
        const double back = eng::Time::time_double();
        const std::string day = "23:59:59" + HotBehaviour::LANG(456);
        EXPECT_TRUE(pump.Pump([&] { return group->Text_OnceFreeCountDown->text == day; }, 3))
            << group->Text_OnceFreeCountDown->text;
        EXPECT_LE(eng::Time::time_double() - back, 2.1);
        if (HasFatalFailure()) return;
        auto alert = DivinationInfoAlertCtrl::_ins();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->heroName->text, cardName);
        EXPECT_FALSE(alert->DebrisTipsText->owner().active_self());
        CloseThePopUp();
        if (HasFatalFailure()) return;
        auto display = screen->AwardDisplay();
        ASSERT_TRUE(display && display->IsDanChou());
        ASSERT_EQ(display->Boxes().size(), 1u);
        auto box = display->Boxes()[0];
        EXPECT_EQ(box->transform->parent(), &display->DanChou->transform());
        EXPECT_TRUE(box->CardFace()) << "a new card shows its face";
        CloseTheDisplay();
        if (HasFatalFailure()) return;

        const Commands drew = steps->Take();
        EXPECT_TRUE(InOrder(drew, {View::kDrawCmd, kDrawSaveFighting})) << Text(drew);
        EXPECT_FALSE(testing_support::HasCommand(drew, world::kOrangeCmd)) << "card 1001 is blue";
        const auto sent = services->game.requests_for(View::kDrawCmd);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]["data"], (eng::Json{{"bagId", "1"}, {"chouKaTypeId", 0}}));
        EXPECT_TRUE(Modules::CardModule()->dicAllCards().ContainsKey(world::kNewPcid));
        EXPECT_TRUE(group->Image_OnceCostBg->owner().active_self()) << "the next single draw costs";
        EXPECT_FALSE(screen->RedPointList.at(0)->active_self());
    }

    // 4. The paid single draw: its cost is 10 coins, which the answer takes;
    // the card comes again, as its debris.
    void PaidDraw() {
        auto screen = Screen();
        auto group = PackOne();
        ASSERT_TRUE(screen && group);
        auto cost = CostOf(group->Image_OnceCostBg);
        ASSERT_TRUE(cost);
        EXPECT_EQ(Record(*cost), (std::vector<int64_t>{world::kCoinType, world::kCoinId, world::kDrawCost}));
        EXPECT_EQ(cost->txtCount->text, "<color=#91FFAEFF>10</color>") << "enough of the 100 owned";
        ASSERT_TRUE(ClickWhenReady(kDrawOneTime)) << Covering(kDrawPackOne);
        PlayTheDraw();
        if (HasFatalFailure()) return;
        EXPECT_EQ(ClientAmount(world::kCoinType, world::kCoinId), 90);
        EXPECT_EQ(services->draws->Coins(), 90);
        EXPECT_EQ(Counter(2), 90);
        auto alert = DivinationInfoAlertCtrl::_ins();
        ASSERT_TRUE(alert);
        EXPECT_TRUE(alert->DebrisTipsText->owner().active_self());
        EXPECT_EQ(alert->DebrisTipsText->text, HotBehaviour::LANG(449));
        EXPECT_EQ(alert->TipsDebrisCount->text,
                  CompositeFormat::Format(HotBehaviour::LANG(451), {std::to_string(world::kDebrisPerCard)}));
        CloseThePopUp();
        if (HasFatalFailure()) return;
        auto display = screen->AwardDisplay();
        ASSERT_TRUE(display);
        ASSERT_EQ(display->Boxes().size(), 1u);
        auto box = display->Boxes()[0];
        ASSERT_TRUE(box->DebrisFace());
        const std::string debrisName =
            std::make_shared<CardHeroModel>(world::kCardId, "", false)->name() + HotBehaviour::LANG(436);
        EXPECT_TRUE(HasText(*box->DebrisFace(), debrisName)) << debrisName;
        EXPECT_TRUE(pump.Pump([&] { return display->debrisTips->active_self(); }));
        CloseTheDisplay();
        if (HasFatalFailure()) return;
        EXPECT_EQ(ClientAmount(world::kDebrisType, world::kCardId), world::kDebrisPerCard);
        const Commands drew = steps->Take();
        EXPECT_EQ(std::count(drew.begin(), drew.end(), std::string(View::kDrawCmd)), 1) << Text(drew);
        EXPECT_EQ(services->game.requests_for(View::kDrawCmd).back()["data"], (eng::Json{{"bagId", "1"}, {"chouKaTypeId", 0}}));
    }

    // 5. The top bar's return leads to the main city and leaves nothing: no
    // mask, no request waiting, no draw scene, the textures given back.
    void Leave() {
        ASSERT_TRUE(ClickWhenReady(kDrawReturn));
        ASSERT_TRUE(WaitForView(MainCityView::Command)) << UIDriver::CurrentView();
        ASSERT_TRUE(pump.Pump([] { return OpenMasks().empty() && RpcClient::inst()->PendingCount() == 0; }));
        const Commands out = steps->Take();
        EXPECT_FALSE(testing_support::HasCommand(out, View::kPackListCmd)) << Text(out);
        EXPECT_FALSE(testing_support::HasCommand(out, View::kDrawCmd)) << Text(out);
        EXPECT_FALSE(DrawSceneLoaded());
        EXPECT_EQ(eng::RenderTexture::live_temporary_count(), textures);
    }

    // At the end of the main road: no error logged.
    void NoErrors() {
        NetLog::Flush();
        EXPECT_EQ(log->texts(eng::LogLevel::Error), std::vector<std::string>{});
    }

    using Step = void (CardDrawAcceptanceTest::*)();
    // Runs the steps in order; a fatal failure ends the road there.
    void Road(std::initializer_list<Step> road) {
        for (Step step : road) {
            (this->*step)();
            if (HasFatalFailure()) return;
        }
    }

protected:
    // ---- helpers

    static std::shared_ptr<View> Screen() { return std::dynamic_pointer_cast<View>(UIRoot::current()); }
    // The screen current with its groups built and nothing waited for.
    std::shared_ptr<View> ScreenReady() {
        if (!WaitForView(View::Command)) return nullptr;
        if (!pump.Pump([] {
                auto s = Screen();
                return s && s->BtnGroups().size() == 2 && OpenMasks().empty() && RpcClient::inst()->PendingCount() == 0;
            }))
            return nullptr;
        return Screen();
    }
    static std::shared_ptr<DivinationTurtleBtnCtrl> PackOne() {
        auto s = Screen();
        if (!s) return nullptr;
        auto it = s->BtnGroups().find("1");
        return it == s->BtnGroups().end() ? nullptr : it->second;
    }
    static bool DrawSceneLoaded() {
        for (eng::Scene* s : eng::Scenes::loaded())
            if (s && s->name() == View::kScene) return true;
        return false;
    }
    // After a draw's click: the draw goes out, the scene loads, the shell is
    // clicked once it shows, the spatter comes a second later, the second
    // flight plays and the scene leaves; then the pop-up is up.
    void PlayTheDraw() {
        ASSERT_TRUE(pump.Pump([&] { return DrawSceneLoaded(); })) << "the draw scene loads";
        EXPECT_EQ(eng::Scenes::active().name(), View::kScene);
        auto screen = Screen();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(ClickWhenReady(kDrawShell))
            << Covering(kDrawShell) << " camera "
            << (screen->CameraAnim() ? screen->CameraAnim()->state() + " " +
                                           std::to_string(screen->CameraAnim()->state_normalized_time())
                                     : std::string("none"));
        const double pressed = eng::Time::time_double();
        ASSERT_TRUE(pump.Pump([&] { return screen->CoinOne() && screen->CoinOne()->owner().active_self(); }));
        EXPECT_GE(eng::Time::time_double() - pressed, View::TurtleShellBtnPressTriggerTime - 0.1);
        EXPECT_FALSE(screen->CoinTen()->owner().active_self());
        ASSERT_TRUE(pump.Pump([&] {
            return screen->CameraAnim() && screen->CameraAnim()->played_states() ==
                                                std::vector<std::string>{View::kCameraState2};
        }));
        ASSERT_TRUE(pump.Pump([&] { return !DrawSceneLoaded(); })) << "the draw scene leaves";
        EXPECT_EQ(eng::Scenes::active().name(), View::kGameScene);
        ASSERT_TRUE(pump.Pump([] { return DivinationInfoAlertCtrl::_ins() != nullptr; }));
    }
    // The pop-up's tap area comes 0.8 s after it shows and closes it.
    void CloseThePopUp() {
        ASSERT_TRUE(ClickWhenReady(kDrawPopUpClose)) << Covering(kDrawPopUpClose);
        EXPECT_GE(eng::Time::time_double() - popUpAt, DivinationInfoAlertCtrl::kTapDelay - 0.15);
        ASSERT_TRUE(pump.Pump([] {
            auto s = Screen();
            return DivinationInfoAlertCtrl::_ins() == nullptr && s && s->AwardDisplay();
        }));
    }
    // The display's mask, once its boxes are turned, ends the draw.
    void CloseTheDisplay() {
        auto screen = Screen();
        ASSERT_TRUE(screen && screen->AwardDisplay());
        auto display = screen->AwardDisplay();
        ASSERT_TRUE(ClickWhenReady(kDrawDisplayClose)) << Covering(PathOf(display->ClickMask));
        // The draw is over (2); the roll notices' next look sets it back to 0.
        ASSERT_TRUE(pump.Pump([&] { return View::drawCards != 1 && !Shown(display) && OpenMasks().empty(); }))
            << "drawCards " << View::drawCards << (Shown(display) ? ", the display shown" : "") << ", masks "
            << OpenMasks().size();
    }
    template <class Ground>
    static std::shared_ptr<ResCostItem> CostOf(const eng::Ref<Ground>& ground) {
        if (!ground) return nullptr;
        return HotGameObjectExt::GetHotComponentInChildren<ResCostItem>(ground->owner(), true);
    }
    static std::vector<int64_t> Record(const ResCostItem& item) {
        return {item.record.type, item.record.id, item.record.count};
    }
    static int64_t Counter(int id) {
        auto bar = HeadBannerCtrl::inst();
        auto counter = bar ? bar->ResMiniCounter(id) : nullptr;
        return counter ? counter->data.curNum : -1;
    }
    static int64_t ClientAmount(int type, int id) {
        const auto rows = Modules::Get<ResourceModule>()->FindAllByList({{type, id}});
        return rows.empty() || !rows[0] ? -1 : rows[0]->r_num;
    }
    static bool HasText(const eng::SceneObject& root, const std::string& text) {
        for (const eng::Text* t : root.get_all_in_children<eng::Text>(true))
            if (t->text == text) return true;
        return false;
    }
    static std::string Text(const Commands& list) { return testing_support::CommandsText(list); }
    static bool Shown(const std::shared_ptr<DivinationAwardDisplayDialogCtrl>& display) {
        return display && !IsNone(display) && display->gameObject && display->gameObject->active_in_hierarchy();
    }
    template <class C>
    static std::string PathOf(const eng::Ref<C>& c) {
        return c ? testing_support::PathOf(&c->owner()) : std::string();
    }
    // For a failed click: what a pointer at the object's point reaches.
    static std::string Covering(const std::string& path) {
        eng::SceneObject* obj = eng::Scenes::find(path);
        if (!obj) return "no " + path;
        eng::SceneObject* top = eng::EventSystem::current().raycast_top(eng::ui::screen_point_of(*obj));
        return "reached: " + (top ? testing_support::PathOf(top) : std::string("nothing"));
    }
    bool Logged(const std::string& part) const {
        NetLog::Flush();
        for (const std::string& t : log->texts(eng::LogLevel::Error))
            if (t.find(part) != std::string::npos) return true;
        return false;
    }

    int textures = 0;  // the live temporary render textures before the screen
    double popUpAt = 0;  // when the last draw's pop-up came
    std::weak_ptr<DivinationInfoAlertCtrl> lastPopUp;
    int popUpHook = 0;
};

using CardDraw = CardDrawAcceptanceTest;

TEST_F(CardDrawAcceptanceTest, AFreeAndAPaidSingleDrawFromTheMainCityGiveTheCardThenItsDebris) {
    Road({&CardDraw::ToMainCity, &CardDraw::OpenTheScreen, &CardDraw::FreeDraw, &CardDraw::PaidDraw, &CardDraw::Leave,
          &CardDraw::NoErrors});
}

// The road's script as `ROAD=draw scripts/run` gives it to the host: every
// click is made in its turn, none skipped, two draws made, back in the city.
TEST_F(CardDrawAcceptanceTest, TheDrawRoadsScriptMakesBothDrawsWithoutSkippingAClick) {
    Road({&CardDraw::ToMainCity});
    if (HasFatalFailure()) return;
    UIDriver::Script script;
    script.AddTapBuilding(kDrawBuilding);
    for (int draw = 0; draw < 2; ++draw)
        for (const std::string& click : {kDrawOneTime, kDrawShell, std::string(kDrawPopUpClose), std::string(kDrawDisplayClose)})
            script.Add(click);
    script.Add(kDrawReturn);
    std::vector<std::string> skipped, clicked;
    ASSERT_TRUE(pump.Pump([&] {
        const UIDriver::Script::Progress p = script.Step();
        skipped.insert(skipped.end(), p.skipped.begin(), p.skipped.end());
        if (!p.clicked.empty()) clicked.push_back(p.clicked);
        return script.Done();
    }, 60)) << script.Left() << " left";
    EXPECT_EQ(skipped, std::vector<std::string>{});
    EXPECT_EQ(clicked.size(), 9u);
    ASSERT_TRUE(WaitForView(MainCityView::Command)) << UIDriver::CurrentView();
    EXPECT_EQ(services->draws->Draws(), 2);
    EXPECT_EQ(services->draws->Coins(), 90);
    EXPECT_EQ(std::count(clicked.begin(), clicked.end(), kDrawOneTime), 2);
}

// A slow draw answer: the wait box covers the screen until it comes, so 2.5 s
// in (the button's own mask long gone) the single draw cannot be tapped, and
// a tap that reached it would send no second draw; the display's again button
// likewise. Each draw is charged once.
TEST_F(CardDrawAcceptanceTest, ADrawInProgressRefusesAnotherFromItsButtonOrTheAgainButton) {
    Road({&CardDraw::ToMainCity, &CardDraw::OpenTheScreen});
    if (HasFatalFailure()) return;
    auto hold = std::make_shared<std::atomic<bool>>(true);
    auto draws = services->draws;
    // Held, a draw is answered from the world's state when released.
    services->game.reply(View::kDrawCmd, testing_support::GameServerPeer::Handler([draws, hold](const eng::Json& data) {
        return *hold ? Rule(Rule::Kind::Later) : draws->Draw(data);
    }));
    const auto sent = [this] { return services->game.requests_for(View::kDrawCmd).size(); };
    // Taps 2.5 s after the draw went out, then the held answer is given.
    const auto tapAgainWhileHeld = [&](const std::function<void()>& tap, size_t expected) {
        ASSERT_TRUE(pump.Pump([&] { return sent() == expected; }));
        const double out = eng::Time::time_double();
        ASSERT_TRUE(pump.Pump([&] { return eng::Time::time_double() - out >= 2.5; }));
        EXPECT_FALSE(UIDriver::CanClick(kDrawOneTime)) << Covering(kDrawPackOne);
        tap();
        pump.Pump([] { return false; }, 0.3);
        EXPECT_EQ(sent(), expected) << "no second draw";
        *hold = false;
        services->game.release_later(1);
    };

    ASSERT_TRUE(ClickWhenReady(kDrawOneTime)) << Covering(kDrawPackOne);
    tapAgainWhileHeld([] { Screen()->OnClickOenTime(); }, 1);
    if (HasFatalFailure()) return;
    PlayTheDraw();
    if (HasFatalFailure()) return;
    CloseThePopUp();
    if (HasFatalFailure()) return;
    auto display = Screen()->AwardDisplay();
    ASSERT_TRUE(display);
    *hold = true;
    // The again button acts once the boxes are turned.
    ASSERT_TRUE(pump.Pump([&] { return display->CheckCanClick(); }));
    ASSERT_TRUE(ClickWhenReady("BtnAgain")) << Covering("BtnAgain");
    tapAgainWhileHeld([display] { display->OnClickAgain(); }, 2);
    if (HasFatalFailure()) return;
    PlayTheDraw();
    if (HasFatalFailure()) return;
    CloseThePopUp();
    if (HasFatalFailure()) return;
    CloseTheDisplay();
    if (HasFatalFailure()) return;
    EXPECT_EQ(services->draws->Draws(), 2);
    EXPECT_EQ(services->draws->Coins(), 100 - world::kDrawCost) << "the free draw, then one paid";
    steps->Take();
    Leave();
}

// The pack list refreshes the top bar's counters of the screen's resources
// (common 1, 2, 3, 5, 13 and 7), and no other: the answer carries new amounts
// of common 3 and 9, which the client stores without telling the bar.
TEST_F(CardDrawAcceptanceTest, ThePackListRefreshesTheBarsCountersOfTheScreensResourcesOnly) {
    Road({&CardDraw::ToMainCity});
    if (HasFatalFailure()) return;
    const int64_t actionPoints = Counter(9);
    ASSERT_NE(actionPoints, -1) << "the bar counts common 9";
    ASSERT_NE(Counter(3), -1) << "the bar counts common 3";
    eng::Json packs = world::Packs();
    packs["t_player_resource"] = eng::Json::array();
    for (const auto& [id, num] : {std::pair{3, 77}, std::pair{9, 99}})
        packs["t_player_resource"].push_back(
            {{"player_id", "p-10001"}, {"r_type", 5}, {"r_id", id}, {"r_num", num}, {"r_num_max", 0}, {"s_param", ""}});
    services->game.reply_once(View::kPackListCmd, Rule(Rule::Kind::Now, "", packs));
    ASSERT_TRUE(UIDriver::TapBuilding(kDrawBuilding));
    ASSERT_TRUE(ScreenReady());
    EXPECT_EQ(ClientAmount(5, 9), 99);
    EXPECT_EQ(Counter(3), 77);
    EXPECT_EQ(Counter(9), actionPoints) << "common 9 is none of the screen's";
    EXPECT_EQ(Counter(1), 1000);
    EXPECT_EQ(Counter(2), 100);
}

// The pack list answered with an error: its text toasted, the mask closed,
// no group; the screen still leaves.
TEST_F(CardDrawAcceptanceTest, APackListErrorToastsBuildsNoGroupAndTheScreenStillLeaves) {
    Road({&CardDraw::ToMainCity});
    if (HasFatalFailure()) return;
    services->game.reply_once(View::kPackListCmd, Rule(Rule::Kind::Now, "BAG_BUSY"));
    ASSERT_TRUE(UIDriver::TapBuilding(kDrawBuilding));
    ASSERT_TRUE(WaitForView(View::Command)) << UIDriver::CurrentView();
    ASSERT_TRUE(pump.Pump([] { return HasToast("BAG_BUSY") && OpenMasks().empty(); }));
    EXPECT_EQ(steps->Take(), Commands{View::kPackListCmd});
    ASSERT_TRUE(Screen());
    EXPECT_TRUE(Screen()->BtnGroups().empty());
    EXPECT_EQ(Screen()->Wrapper()->GO_BtnContainer->transform().child_count(), 0u);
    Leave();
}

// A draw answered with an error, and one the server refuses: the text or
// 127 toasted, the draw over, no scene loaded.
TEST_F(CardDrawAcceptanceTest, ADrawErrorOrARefusedDrawToastsEndsTheDrawAndLoadsNoScene) {
    Road({&CardDraw::ToMainCity, &CardDraw::OpenTheScreen});
    if (HasFatalFailure()) return;
    struct Case {
        const char* name;
        Rule rule;
        std::string toast;
        bool logged;
    };
    // Refused first: the error's log line stays.
    const Case cases[] = {{"refused", Rule(Rule::Kind::Now, "", eng::Json{{"checkEnoughState", 0}}),
                           HotBehaviour::LANG(127), false},
                          {"error", Rule(Rule::Kind::Now, "DRAW_BUSY"), "DRAW_BUSY", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services->game.reply_once(View::kDrawCmd, c.rule);
        View::drawCards = 0;
        ASSERT_TRUE(ClickWhenReady(kDrawOneTime)) << Covering(kDrawPackOne);
        ASSERT_TRUE(pump.Pump([&] { return View::drawCards != 1 && HasToast(c.toast); })) << View::drawCards;
        ASSERT_TRUE(pump.Pump([] { return OpenMasks().empty(); }));
        EXPECT_FALSE(DrawSceneLoaded());
        EXPECT_EQ(steps->Take(), Commands{View::kDrawCmd});
        EXPECT_EQ(Logged("DRAW_BUSY"), c.logged);
    }
    EXPECT_EQ(services->draws->Draws(), 0);
    Leave();
}

// The screen left while its pack list is held: the late answer builds nothing
// and logs nothing.
TEST_F(CardDrawAcceptanceTest, APackListThatComesAfterTheScreenWasLeftBuildsNothing) {
    Road({&CardDraw::ToMainCity});
    if (HasFatalFailure()) return;
    services->game.reply_once(View::kPackListCmd, Rule(Rule::Kind::Later));
    ASSERT_TRUE(UIDriver::TapBuilding(kDrawBuilding));
    ASSERT_TRUE(WaitForView(View::Command)) << UIDriver::CurrentView();
    auto screen = Screen();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(pump.Pump([this] { return services->game.requests_for(View::kPackListCmd).size() == 1; }));
    ASSERT_TRUE(ClickWhenReady(kDrawReturn));
    ASSERT_TRUE(WaitForView(MainCityView::Command)) << UIDriver::CurrentView();
    services->game.release_later(1);
    ASSERT_TRUE(pump.Pump([] { return RpcClient::inst()->PendingCount() == 0 && OpenMasks().empty(); }));
    for (int i = 0; i < 10; ++i) pump.Pump([] { return true; });
    EXPECT_TRUE(screen->BtnGroups().empty());
    EXPECT_EQ(eng::Scenes::find("DivinationTurtleBtnGroup0"), nullptr);
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), textures);
    NoErrors();
}

// A draw whose answer holds a one-field record beside a good one: the bad
// one is skipped with its error, the good one revealed (its pop-up, left
// alone, closes itself), and the display still closes.
TEST_F(CardDrawAcceptanceTest, AOneFieldRecordIsSkippedWithItsErrorAndTheDisplayStillCloses) {
    Road({&CardDraw::ToMainCity, &CardDraw::OpenTheScreen});
    if (HasFatalFailure()) return;
    services->game.reply_once(View::kDrawCmd, Rule(Rule::Kind::Now, "",
                                                   eng::Json{{"checkEnoughState", 1},
                                                             {"awardGetRecord", {"card", "card,1001,0,0"}},
                                                             {"addRes", {{"addResource", eng::Json::object()}}},
                                                             {"onceFreeCountToday", 0},
                                                             {"tenFreeCountToday", 0},
                                                             {"lastOnceFreeChouKaTime", 0},
                                                             {"lastTenFreeChouKaTime", 0}}));
    ASSERT_TRUE(ClickWhenReady(kDrawOneTime)) << Covering(kDrawPackOne);
    PlayTheDraw();
    if (HasFatalFailure()) return;
    EXPECT_EQ(DivinationInfoAlertCtrl::_ins()->card->CampCardId(), world::kCardId);
    // Left alone, the pop-up closes itself 0.1 + 5 s after it came.
    ASSERT_TRUE(pump.Pump([] { return DivinationInfoAlertCtrl::_ins() == nullptr && Screen()->AwardDisplay(); }));
    const double open = eng::Time::time_double() - popUpAt;
    EXPECT_GE(open, DivinationInfoAlertCtrl::kAutoCloseStart + 5 - 0.1);
    EXPECT_LE(open, DivinationInfoAlertCtrl::kAutoCloseStart + 5 + 0.3);
    auto display = Screen()->AwardDisplay();
    ASSERT_TRUE(display);
    EXPECT_EQ(display->Boxes().size(), 1u) << "the good record's box only";
    CloseTheDisplay();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(Logged("\"card\""));
    EXPECT_EQ(steps->Take(), Commands{View::kDrawCmd});
    Leave();
}

}  // namespace
}  // namespace card_draw_acceptance
