// The tutorial of a new account against the local services in the world's
// tutorial variant, from empty folders, with the client's own sockets: the
// role is created on the book and the game entered with tutorial modules 1
// and 3 open; the disabled module is reported at once; on map 195 the
// footer's main-city button gets step 1's spot behind the tutorial's mask,
// whose tap reports the step and plays the button; in the city step 39's
// spot on the divination building reports module 1 and opens Divination, and
// nothing of the tutorial is left. Every tap is a real click. Variants: the
// unlock module, the skip corner tapped eleven times, a step whose widget is
// missing, and a logout during a step.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/HotApp.h"
#include "app/UIDriver.h"
#include "app/ZRClient.h"
#include "app/login/AreaCtrl.h"
#include "app/login/LoginView.h"
#include "app/login/LogonManagerCtrl.h"
#include "battle/setup/BattleView.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect.h"
#include "modes/ModeViews.h"
#include "modes/MultiPlayerSyncManager.h"
#include "modes/adventure/AdventureView.h"
#include "modes/createplayer/CreatePlayerView.h"
#include "modes/maincity/MainCityTMBuildingCtrl.h"
#include "modes/maincity/MainCityTMSceneCtrl.h"
#include "modes/maincity/MainCityView.h"
#include "net/NetLog.h"
#include "net/RpcClient.h"
#include "services/guidance/GuidanceBaseCtrl.h"
#include "services/guidance/GuidanceDialogCtrl.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "services/unlocks/FunctionUnlockNotices.h"
#include "tests/support/acceptance.h"
#include "tests/support/client_factory.h"
#include "tests/support/client_pump.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/local_services.h"
#include "tests/support/presence.h"
#include "tests/support/session_traffic.h"
#include "tests/support/unlock_rows.h"
#include "tilemap/TilemapDialog.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/core/UIRoot.h"

namespace {

using testing_support::DevWorld;
using testing_support::LocalServices;
using Rule = testing_support::GameServerPeer::Rule;

constexpr std::array<uint8_t, 8> kKey{0x52, 0x19, 0xA4, 0x3C, 0x77, 0xE0, 0x0B, 0x96};
constexpr const char* kLogin = "UIRoot/ScreenSpace/UIPanel/View-Login/LogonQuick";
const std::string kGuest = std::string(kLogin) + "/" + LogonManagerCtrl::kGuestButton;
const std::string kArea = std::string(kLogin) + "/Panels/AreaAnchor/AreaCtrl/" + AreaCtrl::kConfirmButton;
constexpr const char* kBookEnter = "book_anchor/BookCanvas/CreatePlayer3DView/Content/GO_SelectPlayer/Btn_enter";
constexpr const char* kPanel = "UIRoot/ScreenSpace/UIPanel";
const std::string kFooterMainCity = std::string(kPanel) + "/" + LocalServices::kFooterMainCityPath;
const std::string kClickArea = std::string(kPanel) + "/SpotImg/HighlightSpotBtn";
const std::string kSkipCorner = std::string(kPanel) + "/SpotImg/BlackMaskImg/shipBtn";
constexpr const char* kTutorialFinished = LocalServices::kModuleFinishedCmd;
constexpr const char* kCityScene = MainCityTMSceneCtrl::kSceneCmd;

eng::Json Module(int id) { return eng::Json{{"moduleId", id}}; }

class TutorialAcceptanceTest : public testing_support::EngineTest, protected testing_support::AcceptanceDriver {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        services = std::make_unique<LocalServices>(device_root / "world");
        services->NewPlayer();
        services->Tutorial();
        DevWorld::write_client(device_root / "client", {services->version.address()}, kKey, device_root / "zrclient.json");
    }
    void TearDown() override {
        if (HasFailure()) {
            NetLog::Flush();
            for (const auto& e : log->entries())
                if (e.level >= eng::LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
            for (const auto& r : services->game.requests()) std::fprintf(stderr, "REQ %s\n", r.dump().c_str());
        }
        client.reset();
        services.reset();
        EngineTest::TearDown();
    }

    // 1. Login, role creation on the book and the enter on map 195: module 3
    // (all its rows disabled) is reported at once, module 1 waits, and the
    // other players of the map are hidden while the tutorial runs.
    void EnterAsANewPlayer() {
        client = std::make_unique<ZRClient>(ClientSettings::Load(device_root / "zrclient.json"), device_root / "client");
        eng::rt::register_class<BattleView>();
        testing_support::FillFactoryWithClientClasses();
        client->Start();
        ASSERT_TRUE(pump.Pump([] { return UIDriver::CurrentView() == LoginView::Command && !UIRoot::loading(); }));
        ASSERT_TRUE(ClickWhenReady(kGuest));
        ASSERT_TRUE(pump.Pump([] {
            std::shared_ptr<AreaCtrl> panel = AreaCtrl::inst();
            return panel && panel->initOver && UIDriver::CanClick(kArea);
        }));
        ASSERT_TRUE(UIDriver::Click(kArea));
        pump.expectSession = true;
        ASSERT_TRUE(pump.Pump([] { return UIDriver::CurrentView() == CreatePlayerView::Command; }));
        ASSERT_TRUE(ClickWhenReady(kBookEnter));
        ASSERT_TRUE(pump.Pump([] {
            return UIDriver::CurrentView() == AdventureView::Command && !UIRoot::loading() &&
                   TilemapDialog::Current_Map_ID() == std::optional<std::string>("195");
        }));
    }
    // The reports go out without an answer, and the client may show what
    // follows before the peer has read them.
    bool ReportsReach(size_t n) {
        return pump.Pump([&] { return services->game.requests_for(kTutorialFinished).size() >= n; });
    }
    void ModuleThreeReported() {
        auto& guidance = GuidanceSystemManager::Instance();
        EXPECT_EQ(Keys(guidance.GuidanceRecordDic), std::vector<int32_t>{1}) << "module 3 has no step to show";
        ASSERT_TRUE(ReportsReach(1));
        const auto reported = services->game.requests_for(kTutorialFinished);
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0]["data"], Module(3));
        EXPECT_EQ(reported[0].value("needBack", ""), "0");
    }

    // 2. The footer announces "MainCityFooter": step 1's spot over its
    // main-city button, the finger at its right, the talking dialog on the
    // left at (0.5, 0.3), the tap effect after a second; the mask takes a
    // press on the button itself.
    void FooterStep() {
        auto& guidance = GuidanceSystemManager::Instance();
        ASSERT_TRUE(pump.Pump([&] { return OnScreen(LocalServices::kFooterStep); }));
        const double shown = eng::Time::time_double();
        const auto ctrl = guidance.CurGuidanceCtrl;
        // The blocker lies over the footer, the step's pieces over the blocker.
        eng::Transform* panel = UIRootCtrl::DefaultPanel();
        ASSERT_TRUE(panel);
        eng::Transform* blocker = panel->find(GuidanceSystemManager::kMaskContentName);
        eng::Transform* footer = panel->find("UIDialog_MainCityFooter");
        ASSERT_TRUE(blocker && footer && ctrl->CurSpotMask);
        EXPECT_GT(blocker->sibling_index(), footer->sibling_index());
        EXPECT_GT(ctrl->CurSpotMask->transform().sibling_index(), blocker->sibling_index());
        ASSERT_TRUE(ctrl->CurSpotMask);
        EXPECT_EQ(Size(*ctrl->CurSpotMask), (eng::Vec2{200, 200}));
        EXPECT_EQ(Size(ctrl->SpotClickArea->owner()), (eng::Vec2{100, 100}));
        // The spot lies over the footer's button, as the screen shows both.
        ExpectSamePlace(*ctrl->CurSpotMask, UIRootCtrl::DefaultPanel()->find(LocalServices::kFooterMainCityPath)->owner());
        ASSERT_TRUE(ctrl->FingerImg);
        EXPECT_GT(Anchor(ctrl->FingerImg->owner()).x, Anchor(*ctrl->CurSpotMask).x) << "the finger at the spot's right";
        ASSERT_TRUE(ctrl->CurGuidanceDialogCtrl && ctrl->CurGuidanceDialogCtrl->gameObject);
        EXPECT_EQ(Anchor(*ctrl->CurGuidanceDialogCtrl->gameObject), (eng::Vec2{0.5f, 0.3f}));
        EXPECT_TRUE(ctrl->CurGuidanceDialogCtrl->ContentLeft->active_self());
        ASSERT_TRUE(ctrl->ClickEffectGo);
        EXPECT_FALSE(ctrl->ClickEffectGo->active_self()) << "hidden at first";
        ASSERT_TRUE(pump.Pump([&] { return ctrl->ClickEffectGo && ctrl->ClickEffectGo->active_self(); }));
        EXPECT_NEAR(eng::Time::time_double() - shown, 1.0, 0.15);
        // The map's other player is not shown while the tutorial runs.
        EXPECT_TRUE(testing_support::OtherPlayerItems().empty());
        EXPECT_TRUE(MultiPlayerSyncManager::Instance()->onlinePlayers().empty());
        EXPECT_FALSE(UIDriver::CanClick(kFooterMainCity)) << "the mask takes the press";
        EXPECT_TRUE(UIDriver::CanClick(kClickArea));
    }

    // 3. The click area reports step 1, then the footer's own click opens the
    // main city; nothing of the step is left in that frame.
    void TapTheFooterStep() {
        auto& guidance = GuidanceSystemManager::Instance();
        ASSERT_TRUE(UIDriver::Click(kClickArea));
        ASSERT_TRUE(pump.Pump([&] { return guidance.TopStepId() != LocalServices::kFooterStep; }));
        EXPECT_EQ(guidance.TopStepId(), LocalServices::kBuildingStep);
        EXPECT_EQ(guidance.CurGuidanceCtrl, nullptr);
        EXPECT_TRUE(guidance.MaskTokens().empty());
        EXPECT_EQ(UIRootCtrl::DefaultPanel()->find("SpotImg"), nullptr);
        ASSERT_TRUE(pump.Pump([] { return UIDriver::CurrentView() == MainCityView::Command; }));
        EXPECT_EQ(services->game.requests_for(kTutorialFinished).size(), 1u) << "a step in the middle is not reported";
    }

    // 4. The city's scene answered with step 39 on top: after its delay and
    // the focus on "9#1" the scene announces "MainCityTMScene"; the click
    // area reports module 1, then the building's press opens Divination.
    void BuildingStep() {
        auto& guidance = GuidanceSystemManager::Instance();
        ASSERT_TRUE(pump.Pump([&] { return OnScreen(LocalServices::kBuildingStep); }));
        EXPECT_EQ(guidance.CurGuidanceCtrl->CurSpotMask ? Size(*guidance.CurGuidanceCtrl->CurSpotMask) : eng::Vec2{},
                  (eng::Vec2{240, 160}));
        MainCityTMSceneCtrl* scene = MainCityTMSceneCtrl::inst();
        ASSERT_TRUE(scene);
        auto building = scene->GetBuilding(LocalServices::kTutorialBuilding);
        ASSERT_TRUE(building && building->btnBuilding);
        ExpectSamePlace(*guidance.CurGuidanceCtrl->CurSpotMask, building->btnBuilding->owner());
        ASSERT_TRUE(UIDriver::Click(kClickArea));
        ASSERT_TRUE(pump.Pump([&] { return guidance.GuidanceStackIsEmpty(); }));
        EXPECT_EQ(guidance.CurGuidanceCtrl, nullptr);
        ASSERT_TRUE(pump.Pump([&] { return services->game.requests_for(kTutorialFinished).size() == 2; }));
        const auto reported = services->game.requests_for(kTutorialFinished);
        ASSERT_EQ(reported.size(), 2u);
        EXPECT_EQ(reported[1]["data"], Module(1));
        ASSERT_TRUE(pump.Pump([] { return UIDriver::CurrentView() == DivinationView::Command && !UIRoot::loading(); }));
        auto divination = std::dynamic_pointer_cast<DivinationView>(UIRoot::current());
        ASSERT_TRUE(divination && divination->enteredWith.holds<eng::Json>());
        EXPECT_TRUE(divination->enteredWith.get<eng::Json>().contains("buildData"));
        // The card-draw screen asks for its packs and shows both.
        ASSERT_TRUE(pump.Pump([&] { return divination->BtnGroups().size() == 2 && OpenMasks().empty(); }));
        ASSERT_TRUE(divination->SelectedPack());
        EXPECT_EQ(divination->SelectedPack()->BagId(), "1");
    }

    // 5. Nothing of the tutorial is left, and the requests came in order.
    void NothingLeft() {
        auto& guidance = GuidanceSystemManager::Instance();
        EXPECT_TRUE(guidance.GuidanceStackIsEmpty());
        EXPECT_TRUE(guidance.GuidanceRecordDic.empty());
        ExpectNoPieces();
        EXPECT_TRUE(OpenMasks().empty());
        std::vector<std::string> road;
        for (const auto& r : services->game.requests()) {
            const std::string cmd = r.value("rpcCmd", "");
            if (!testing_support::IsSessionTraffic(cmd)) road.push_back(cmd);
        }
        EXPECT_TRUE(InOrder(road, {LocalServices::kEnterCmd, LocalServices::kCreateCmd, LocalServices::kEnterCmd, kTutorialFinished,
                                   LocalServices::kMapDataCmd, kCityScene, kTutorialFinished,
                                   DivinationView::kPackListCmd}));
    }

    // The enter answer of the tutorial variant with these modules open.
    static eng::Json EnterAnswer(const std::vector<int>& modules) {
        eng::Json answer = LocalServices::EnterGameAnswer();
        answer["roleData"]["finish_beginer_guidance"] = 0;
        answer["playerGuidanceRecord"] = eng::Json::array();
        for (int id : modules) answer["playerGuidanceRecord"].push_back(Module(id));
        return answer;
    }
    void EnterWithModules(const std::vector<int>& modules) {
        services->game.reply(LocalServices::kEnterCmd, Rule(Rule::Kind::Now, "", EnterAnswer(modules)));
    }
    // The footer's own main-city button opens the city and no step shows there.
    void CityWithoutSteps() {
        auto& guidance = GuidanceSystemManager::Instance();
        ASSERT_TRUE(ClickWhenReady(kFooterMainCity)) << "nothing covers the footer";
        ASSERT_TRUE(pump.Pump([] { return UIDriver::CurrentView() == MainCityView::Command && !UIRoot::loading(); }));
        const double at = eng::Time::time_double();
        ASSERT_TRUE(pump.Pump([&] { return eng::Time::time_double() - at > 2; }));
        EXPECT_EQ(guidance.CurGuidanceCtrl, nullptr);
        ExpectNoPieces();
        EXPECT_TRUE(OpenMasks().empty());
    }

    // ---- helpers

    static bool OnScreen(int step) {
        const auto& ctrl = GuidanceSystemManager::Instance().CurGuidanceCtrl;
        return ctrl && ctrl->GuidanceData() && ctrl->GuidanceData()->Id() == step && ctrl->SpotClickArea &&
               UIDriver::CanClick(kClickArea);
    }
    void ExpectNoPieces() {
        eng::Transform* panel = UIRootCtrl::DefaultPanel();
        ASSERT_TRUE(panel);
        for (const char* piece : {GuidanceSystemManager::kMaskContentName, "SpotImg", "TransparentMask"})
            EXPECT_EQ(panel->find(piece), nullptr) << piece;
        EXPECT_TRUE(GuidanceSystemManager::Instance().MaskTokens().empty());
    }
    static void ExpectSamePlace(const eng::SceneObject& a, const eng::SceneObject& b) {
        const eng::Vec2 pa = eng::ui::screen_point_of(a), pb = eng::ui::screen_point_of(b);
        EXPECT_NEAR(pa.x, pb.x, 1) << a.name() << " over " << b.name();
        EXPECT_NEAR(pa.y, pb.y, 1) << a.name() << " over " << b.name();
    }
    static eng::Vec2 Size(eng::SceneObject& go) {
        eng::LayoutRect* rect = eng::LayoutRect::of(go);
        return rect ? rect->rect().size() : eng::Vec2{};
    }
    static eng::Vec2 Anchor(eng::SceneObject& go) {
        eng::LayoutRect* rect = eng::LayoutRect::of(go);
        return rect ? rect->anchor_min() : eng::Vec2{};
    }
    static std::vector<int32_t> Keys(const std::map<int32_t, GuidanceSystemManager::StepList>& table) {
        std::vector<int32_t> out;
        for (const auto& [id, steps] : table) out.push_back(id);
        return out;
    }

    std::unique_ptr<LocalServices> services;
    std::unique_ptr<ZRClient> client;
};

TEST_F(TutorialAcceptanceTest, ANewPlayerIsGuidedFromTheFooterToTheCityAndIntoDivination) {
    EnterAsANewPlayer();
    if (HasFatalFailure()) return;
    ModuleThreeReported();
    if (HasFatalFailure()) return;
    FooterStep();
    if (HasFatalFailure()) return;
    TapTheFooterStep();
    if (HasFatalFailure()) return;
    BuildingStep();
    if (HasFatalFailure()) return;
    NothingLeft();
}

// The unlock module: module 2's top step highlights the go button of the
// pending post unlock. The enter reports that unlock as shown, the map shows
// its player-level notice, which opens module 2; a frame later the spot lies
// on the notice row's go button, whose tap reports module 2, closes the
// notice and, a frame later, goes to "Post" with the unlock's record.
TEST_F(TutorialAcceptanceTest, TheUnlockModuleGuidesFromTheNoticeToThePost) {
    constexpr const char* kShowed = FunctionUnlockManager::kShowedCmd;
    const std::string unlockId = LocalServices::kPostUnlockId;
    eng::Json answer = EnterAnswer({LocalServices::kUnlockModule});
    answer["myFunctionUnlockRecord"] = unlock_rows::Pending({unlockId});
    services->game.reply(LocalServices::kEnterCmd, Rule(Rule::Kind::Now, "", answer));
    services->game.reply(kShowed, Rule(Rule::Kind::Now, "",
                                       eng::Json{{"newData", eng::Json::array({{{"static_id", unlockId},
                                                                                {"unlocked", true}}})}}));
    EnterAsANewPlayer();
    if (HasFatalFailure()) return;
    auto& guidance = GuidanceSystemManager::Instance();

    // At the enter: the unlock reported as shown, and open once answered.
    ASSERT_TRUE(pump.Pump([&] { return !services->game.requests_for(kShowed).empty(); }));
    EXPECT_EQ(services->game.requests_for(kShowed)[0]["data"], (eng::Json{{"showFunctionStaticId", unlockId}}));
    ASSERT_TRUE(pump.Pump([&] { return FunctionUnlockManager::Instance().CheckFunctionIsUnlockById(unlockId); }));

    // On the map: the player-level notice, which opens module 2.
    ASSERT_TRUE(pump.Pump([&] { return !services->game.requests_for(GuidanceSystemManager::kAddForceCmd).empty(); }));
    EXPECT_EQ(services->game.requests_for(GuidanceSystemManager::kAddForceCmd)[0]["data"],
              Module(LocalServices::kUnlockModule));
    std::shared_ptr<PlayerLevelUnlockFunctionDialogCtrl> notice;
    for (const auto& [id, dialog] : HotBaseDialog::GetAllDialogs())
        if (auto n = std::dynamic_pointer_cast<PlayerLevelUnlockFunctionDialogCtrl>(dialog.lock())) notice = n;
    ASSERT_TRUE(notice) << "the player-level notice is open";

    // The spot on the row's go button, a frame later.
    ASSERT_TRUE(pump.Pump([&] { return OnScreen(LocalServices::kUnlockStep); }));
    std::shared_ptr<FunctionUnlockItemCtrl> row;
    for (const auto& item : notice->AllFunctionUnlockItemCtrls())
        if (item && item->CurConfigData() && item->CurConfigData()->Id() == unlockId) row = item;
    ASSERT_TRUE(row && row->ForwardButton);
    ASSERT_TRUE(guidance.CurGuidanceCtrl->CurSpotMask);
    ExpectSamePlace(*guidance.CurGuidanceCtrl->CurSpotMask, row->ForwardButton->owner());

    // The tap: module 2 reported, the notice closed, then the post.
    const size_t before = services->game.requests_for(kTutorialFinished).size();
    ASSERT_TRUE(UIDriver::Click(kClickArea));
    ASSERT_TRUE(pump.Pump([] { return UIDriver::CurrentView() == PostView::Command && !UIRoot::loading(); }));
    ASSERT_TRUE(ReportsReach(before + 1));
    const auto reported = services->game.requests_for(kTutorialFinished);
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back()["data"], Module(LocalServices::kUnlockModule));
    EXPECT_TRUE(IsNone(notice)) << "the notice closed";
    auto post = std::dynamic_pointer_cast<PostView>(UIRoot::current());
    ASSERT_TRUE(post);
    ASSERT_TRUE(post->enteredWith.holds<eng::rt::Any::Boxed>()) << "the go button's parameter";
    const auto param = eng::rt::detail::from_any<FunctionUnlockForwardParam>(post->enteredWith);
    ASSERT_TRUE(param.unlockConfig);
    EXPECT_EQ(param.unlockConfig->Id(), unlockId);
    EXPECT_TRUE(guidance.GuidanceStackIsEmpty());
    EXPECT_EQ(guidance.CurGuidanceCtrl, nullptr);
    ExpectNoPieces();
    std::vector<std::string> road;
    for (const auto& r : services->game.requests()) {
        const std::string cmd = r.value("rpcCmd", "");
        if (!testing_support::IsSessionTraffic(cmd)) road.push_back(cmd);
    }
    EXPECT_TRUE(InOrder(road, {LocalServices::kEnterCmd, kShowed, GuidanceSystemManager::kAddForceCmd, kTutorialFinished}));
}

// The skip corner tapped eleven times: the module ends, is reported, and no
// step shows afterwards, in the city either.
TEST_F(TutorialAcceptanceTest, ElevenTapsOnTheSkipCornerEndTheTutorial) {
    EnterAsANewPlayer();
    if (HasFatalFailure()) return;
    ModuleThreeReported();
    if (HasFatalFailure()) return;
    auto& guidance = GuidanceSystemManager::Instance();
    ASSERT_TRUE(pump.Pump([&] { return OnScreen(LocalServices::kFooterStep); }));
    for (int i = 0; i < 11; ++i) {
        ASSERT_TRUE(ClickWhenReady(kSkipCorner)) << i;
        pump.Pump([] { return false; }, 0.05);
    }
    ASSERT_TRUE(pump.Pump([&] { return guidance.GuidanceStackIsEmpty(); }));
    ASSERT_TRUE(ReportsReach(2));
    const auto reported = services->game.requests_for(kTutorialFinished);
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[1]["data"], Module(1));
    EXPECT_TRUE(guidance.shipGuidance);
    CityWithoutSteps();
}

// A step whose widget is missing: warned, its module reported, no blocker.
TEST_F(TutorialAcceptanceTest, AStepOnAMissingWidgetEndsItsModule) {
    EnterWithModules({4});
    EnterAsANewPlayer();
    if (HasFatalFailure()) return;
    auto& guidance = GuidanceSystemManager::Instance();
    ASSERT_TRUE(pump.Pump([&] { return services->game.requests_for(kTutorialFinished).size() == 1; }));
    EXPECT_EQ(services->game.requests_for(kTutorialFinished)[0]["data"], Module(4));
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, std::string("未在场景中中找到目标高亮物体") + LocalServices::kMissingWidgetPath));
    EXPECT_TRUE(guidance.GuidanceRecordDic.empty());
    CityWithoutSteps();
}

// Logged out during step 1 and logged on again: the logout releases the
// step, its blocker and its token; the second enter opens the modules again
// and step 1 is shown anew, with one token.
TEST_F(TutorialAcceptanceTest, ALogonAgainDuringAStepReleasesItAndStartsTheTutorialOnce) {
    EnterAsANewPlayer();
    if (HasFatalFailure()) return;
    auto& guidance = GuidanceSystemManager::Instance();
    ASSERT_TRUE(pump.Pump([&] { return OnScreen(LocalServices::kFooterStep); }));
    HotApp::inst()->GotoLoginView(true);
    ASSERT_TRUE(pump.Pump([] { return UIDriver::CurrentView() == LoginView::Command && !UIRoot::loading(); }));
    EXPECT_EQ(guidance.CurGuidanceCtrl, nullptr);
    EXPECT_TRUE(guidance.GuidanceStackIsEmpty());
    EXPECT_TRUE(guidance.GuidanceRecordDic.empty());
    ExpectNoPieces();

    // The remembered sign-in offers the area's enter button.
    ASSERT_TRUE(pump.Pump([] { return UIDriver::CanClick(kArea) || UIDriver::CanClick(kGuest); }));
    if (UIDriver::CanClick(kGuest)) {
        ASSERT_TRUE(UIDriver::Click(kGuest));
    }
    ASSERT_TRUE(pump.Pump([] {
        std::shared_ptr<AreaCtrl> panel = AreaCtrl::inst();
        return panel && panel->initOver && UIDriver::CanClick(kArea);
    }));
    ASSERT_TRUE(UIDriver::Click(kArea));
    ASSERT_TRUE(pump.Pump([&] { return OnScreen(LocalServices::kFooterStep); })) << "step 1 anew";
    EXPECT_EQ(Keys(guidance.GuidanceRecordDic), std::vector<int32_t>{1});
    ASSERT_TRUE(ReportsReach(2));
    EXPECT_EQ(services->game.requests_for(kTutorialFinished).size(), 2u) << "module 3 reported at each enter";
    EXPECT_EQ(guidance.MaskTokens().size(), 1u) << "the new step's token only";
}

}  // namespace
