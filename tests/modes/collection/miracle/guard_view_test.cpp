// The guard view on the real map dialog against the real game server: the
// entry (covers, pending awards, first visit), the unit set-up of map "192"
// by item id, the hole clicks, the placement display, the holes opening with
// the level, the paid opening, the map reply's failures and leaving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Cookie.h"
#include "engine/ui/slider.h"
#include "flow/FlowItem.h"
#include "flow/core/FlowManager.h"
#include "flow/core/commands.h"
#include "framework/CallRecord.h"
#include "framework/HotGameObjectExt.h"
#include "modes/ModeViews.h"
#include "modes/adventure/AdvUnlockMapTipsDialogCtrl.h"
#include "modes/collection/miracle/MiracleBuildingGuardView.h"
#include "modes/collection/miracle/MiracleGuardPanels.h"
#include "modes/collection/miracle/MiracleGuardProtocol.h"
#include "modes/maincity/MainCityFooterDialog.h"
#include "player/AwardReceiveDialog.h"
#include "player/HeadManager.h"
#include "player/PlayerModule.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "tests/modes/collection/miracle/miracle_fixture.h"
#include "tests/support/adv_battle_templates.h"
#include "tests/support/adventure_templates.h"
#include "tests/support/award_dialog_templates.h"
#include "tests/support/award_templates.h"
#include "tests/support/dialogue_templates.h"
#include "tests/support/flow_templates.h"
#include "tests/support/footer_templates.h"
#include "tests/support/hud_templates.h"
#include "tests/support/maincity_templates.h"
#include "tests/support/map_file_builder.h"
#include "tests/support/map_host_templates.h"
#include "tests/support/miracle_templates.h"
#include "tests/support/ui_root.h"
#include "tilemap/AdvPlayerItem.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/TilemapModule.h"
#include "tilemap/overlays/MapItemUIs.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/alerts/ClickTips.h"
#include "ui/core/UIRoot.h"

namespace {

using Rule = testing_support::GameServerPeer::Rule;
namespace tpl = testing_support::award_templates;
using eng::Json;
using miracle_testing::ConfigTable;
using View = MiracleBuildingGuardView;

constexpr int kTreeTile = 10, kDoorTile = 11, kStartNpcTile = 12, kRuleNpcTile = 13, kLogNpcTile = 14;
constexpr int kSquareTile = 100;  // square s stands on 100 + s
constexpr int kBadSquareTile = 130;
constexpr int kHoleTile = 200;  // hole i stands on 200 + i

std::string SquareId(int s) { return mira_guard::SquareItemId("192", s); }
std::string HoleId(int i) { return mira_guard::HoleItemId("192", i); }

class GuardViewTest : public miracle_testing::MiracleTest {
protected:
    std::vector<ConfigTable> ExtraTables() const override {
        std::vector<std::vector<std::string>> items{{"3192001", "1", "192", "树", "guard/tree"},
                                                    {"4192001", "1", "192", "门", "guard/plain"},
                                                    {"8192101", "1", "192", "开始", "guard/plain"},
                                                    {"8192102", "1", "192", "规则", "guard/plain"},
                                                    {"8192103", "1", "192", "日志", "guard/plain"},
                                                    {"8192299", "1", "192", "坏格", "guard/square"}};
        for (int s = 0; s < mira_guard::kSquareCount; ++s) {
            items.push_back({SquareId(s), "1", "192", "格" + std::to_string(s), "guard/square"});
            // Square 3 has a single row: no look of its own while its hole is guarded.
            if (!mira_guard::HoleItemIdOfSquare(s).empty() && s != 3)
                items.push_back({SquareId(s), "2", "192", "守" + std::to_string(s), "guard/square"});
        }
        for (int i = 0; i < mira_guard::kHoleCount; ++i)
            items.push_back({HoleId(i), "1", "192", "洞" + std::to_string(i), "guard/hole"});
        return {{"t_adv_map_info", {"id", "GroupId", "mapPath", "mapName"}, {{"192", "192", "adventure/map192", "皇陵"}}},
                {"t_map_item_info", {"id", "sortId", "mapId", "mark", "path"}, items},
                {"t_map_pickup_item", {"itemId", "award"}, {}},
                {"t_adv_mira_desc_info", {"id", "name", "desc"}, {{"guard_rule", "规则名", "规则文"}}}};
    }

    void SetUp() override {
        MiracleTest::SetUp();
        store = device_root / "Resources";
        ui = testing_support::StartUiRoot(store);
        WriteTemplates();
        testing_support::LoadModule<TilemapModule>();
        Modules::Add(PlayerModule::Command, std::make_shared<PlayerModule>());
        testing_support::WriteHudTemplates(store);
        HeadBannerHelper::Startup();
        Dialogs::Init();
        FlowManager::Instance();
        step();
        FlowManager::Instance()->Startup(Json::array());
        step();
        hero = Own("p5001", 5001);
        module->Init(miracle_testing::GuardMap(1));
        peer.reply(View::kMapDataCmd, Rule(Rule::Kind::Now, "", MapReply()));
        peer.reply(flow_commands::get_player_all_map_records::kCommand,
                   Rule(Rule::Kind::Now, "", Json{{flow_commands::get_player_all_map_records::kAllGroupRecord, Json::array()}}));
        peer.reply("main.logic_player_information.on_updatePlayerTotalDiscoveryProgress",
                   Rule(Rule::Kind::Now, "", Json::object()));
        peer.reply(flow_commands::flow_start::kCommand, Rule(Rule::Kind::Now, "", Json{{"records", Json::array()}}));
        peer.reply(flow_commands::flow_fail::kCommand, Rule(Rule::Kind::Now, "", Json::object()));
        peer.reply(flow_commands::adv_flow_completed::kCommand, Rule(Rule::Kind::Now, "", Json::object()));
        peer.reply("main.logic_main_city.on_getMainCityScene",
                   Rule(Rule::Kind::Now, "", Json{{"playerMainCityData", {{"buildings", Json::object()}}}}));
        peer.reply("main.logic_adv_miracle_building.On_miracle_building_reddot",
                   Rule(Rule::Kind::Now, "", Json{{"reddot", false}}));
        Cookie::SetPublic(mira_guard::kAwardCacheKey, std::string());
        log->clear();
    }
    void TearDown() override {
        if (HasFailure())
            for (const auto& e : log->entries())
                if (e.level >= eng::LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
        GuidanceSystemManager::Instance().isUnlockGuidance = false;
        MiracleTest::TearDown();
    }

    void WriteTemplates() {
        using tpl::Image;
        using tpl::Label;
        using tpl::Node;
        using tpl::Plain;
        using tpl::Rect;
        miracle_testing::WriteSkeletons(store, {UIWrapper::UIWrapper_MiracleBuildingGuardScene::PATH,
                                                UIWrapper::UIWrapper_MiracleBuildingGuardCardItem::PATH});
        testing_support::miracle_templates::WriteMiracleTemplates(store);
        testing_support::WriteAwardTemplates(store);
        testing_support::WriteAwardDialogTemplates(store);
        tpl::WriteFile(store / "BuildOut/ScenePrefabs/Common/CloudAnimDialog.prefab",
                       tpl::TemplateText(testing_support::adventure_templates::CloudAnimDialogTemplate()));
        tpl::WriteTemplate(store, std::string(AdvUnlockMapTipsDialogCtrl::kPath) + ".prefab",
                           testing_support::dialogue_templates::AdvUnlockMapTipsDialog());
        testing_support::maincity_templates::WriteMainCityScene(store);
        for (const auto& [path, text] : testing_support::footer_templates::FooterFiles()) tpl::WriteFile(store / path, text);
        testing_support::map_host_templates::WriteTemplates(store);
        testing_support::WriteFlowTemplates(store);
        testing_support::WriteMapItemOverlayTemplates(store);
        const std::string sprites = "BuildOut/Maps/Sprites/guard/";
        tpl::WriteTemplate(store, sprites + "tree.prefab",
                           Node("tree", {Rect(), tpl::Type("Image")},
                                {Node("PrayValue", {Rect(), tpl::Type("Slider")}, {Label("value"), Image("log")}),
                                 Node("Content", {Rect()}, {Label("txtRes")}, nullptr, false)}));
        tpl::WriteTemplate(store, sprites + "plain.prefab", Node("plain", {Rect(), tpl::Type("Image")}));
        tpl::WriteTemplate(store, sprites + "square.prefab",
                           Node("square", {Rect(), tpl::Type("Image")}, {Plain("Forbid", nullptr, false)}));
        tpl::WriteTemplate(store, sprites + "hole.prefab",
                           Node("hole", {Rect(), tpl::Type("Image")},
                                {Label("num"), Plain("lock", nullptr, false), Plain("add", nullptr, false),
                                 Node("model", {Rect()}, {tpl::Raw("head")}, nullptr, false)}));
        for (const char* effect : {View::kHoleEffect, View::kSquareEffect})
            tpl::WriteTemplate(store, std::string(effect) + ".prefab", Node("effect", {Rect()}));
        tpl::WriteTemplate(store, std::string(View::kStartButtonEffect) + ".prefab",
                           Node("anniu", {Rect()}, {Label("count"), Plain("reddot", nullptr, false)}));
        tpl::WriteTemplate(store, std::string(MapItemUI_HuanglinResUpTxt::kPath) + ".prefab",
                           Node("up",
                                {Rect(), tpl::Script("MapItemUI_HuanglinResUpTxt",
                                                     {{"content", tpl::Ref("c")}, {"txtUp", tpl::Ref("t")}})},
                                {Node("content", {Rect()}, {Label("txtUp", "t")}, "c")}, "root"));
        tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Dialog/CommonRuleDialog.prefab",
                           testing_support::adv_battle_templates::CommonRuleDialog());
        testing_support::MapFileBuilder map("192", 30, 30);
        map.Spawner(0);
        map.Plain("3192001", kTreeTile).Plain("4192001", kDoorTile);
        map.Plain(mira_guard::kStartNpcId, kStartNpcTile).Plain(mira_guard::kRuleNpcId, kRuleNpcTile);
        map.Plain(mira_guard::kLogNpcId, kLogNpcTile).Plain("8192299", kBadSquareTile);
        for (int s = 0; s < mira_guard::kSquareCount; ++s) map.Plain(SquareId(s), kSquareTile + s);
        for (int i = 0; i < mira_guard::kHoleCount; ++i) map.Plain(HoleId(i), kHoleTile + i);
        map.Write(store, "adventure/map192");
    }

    static Json MapReply(bool first = false) {
        Json reply = testing_support::adventure_templates::MapData(192, 192);
        reply["mapData"]["mapName"] = "皇陵";
        reply["first"] = first ? "True" : "False";
        return reply;
    }

    static std::shared_ptr<View> Current() { return std::dynamic_pointer_cast<View>(UIRoot::current()); }
    static std::vector<std::string> Open() {
        return AlertLoading::Instance() ? AlertLoading::Instance()->OpenIds() : std::vector<std::string>{};
    }
    // Forwards and waits until the map has loaded and both covers are gone.
    std::shared_ptr<View> Enter() {
        UIRoot::Forward(View::Command);
        EXPECT_TRUE(pump_until([&] {
            auto v = Current();
            return v && !UIRoot::loading() && !v->goBlackMask && Open().empty() && Unit(kTreeTile);
        }));
        return Current();
    }
    void Leave() {
        UIRoot::Forward(MainCityView::Command);
        ASSERT_TRUE(pump_until([] { return !Current() && !UIRoot::loading(); }));
    }
    static std::shared_ptr<TileUnitItem> Unit(int tile) {
        auto map = Dialogs::TilemapDialog();
        return map ? map->GetMapItemByTileId(tile) : nullptr;
    }
    static Flow* Shown(int tile) {
        auto unit = Unit(tile);
        FlowBaseItem* runner = unit ? unit->current() : nullptr;
        return runner ? runner->flow() : nullptr;
    }
    static bool ChildShown(int tile, const char* path) {
        auto unit = Unit(tile);
        eng::SceneObject* content = unit ? unit->content() : nullptr;
        eng::Transform* child = content ? content->transform().find(path) : nullptr;
        return child && child->owner().active_self();
    }
    static eng::Transform* Child(int tile, const char* path) {
        auto unit = Unit(tile);
        eng::SceneObject* content = unit ? unit->content() : nullptr;
        return content ? content->transform().find(path) : nullptr;
    }
    // Runs the first step of the unit's shown flow by itself, as the runner would.
    static void RunStep(int tile) {
        Flow* flow = Shown(tile);
        ASSERT_TRUE(flow);
        auto* step = flow->nodes().empty() ? nullptr : dynamic_cast<CustomNode*>(flow->nodes()[0].get());
        ASSERT_TRUE(step && step->action);
        bool completed = false;
        step->action([&](bool ok) { completed = ok; });
        EXPECT_TRUE(completed) << "the step completes";
    }
    int Toasts(const std::string& text) const {
        int n = 0;
        for (const auto& e : log->entries()) n += e.level == eng::LogLevel::Info && e.text == text;
        return n;
    }
    template <class T>
    static std::shared_ptr<T> Live() {
        std::shared_ptr<T> found;
        for (const auto& [id, dialog] : HotBaseDialog::GetAllDialogs())
            if (auto d = std::dynamic_pointer_cast<T>(dialog.lock()); d && !IsNone(d)) found = d;
        return found;
    }
    // The hero choice dialog on the default panel; none when none is open.
    static std::shared_ptr<MiracleBuildingGuardDialogCtrl> GuardDialog() {
        eng::Transform* panel = UIRootCtrl::DefaultPanel();
        for (int i = 0; panel && i < panel->child_count(); ++i)
            if (auto d = HotGameObjectExt::GetHotComponent<MiracleBuildingGuardDialogCtrl>(panel->child(i).owner());
                d && !IsNone(d))
                return d;
        return nullptr;
    }
    int AwardDialogs() const {
        int n = 0;
        for (const auto& [id, dialog] : HotBaseDialog::GetAllDialogs())
            n += std::dynamic_pointer_cast<AwardReceiveDialog>(dialog.lock()) != nullptr;
        return n;
    }
    // The guard dialog hands `choice` for hole `index` and the server answers `reply`.
    void Place(View& view, int index, const MiracleGuardChoice& choice, const Json& reply) {
        peer.reply(mira_guard::kHeroModelCreateCmd, Rule(Rule::Kind::Now, "", reply));
        const size_t sent = peer.requests_for(mira_guard::kHeroModelCreateCmd).size();
        view.clickIndex = index;
        view.SetHeroModelCallBack(choice);
        ASSERT_TRUE(pump_until([&] { return peer.requests_for(mira_guard::kHeroModelCreateCmd).size() > sent && Open().empty(); }));
    }

    std::filesystem::path store;
    testing_support::UiRootScene ui;
    std::shared_ptr<CardHeroModel> hero;
};

TEST_F(GuardViewTest, EnteringShowsTheMapWithTheBuildingsRecordAndLiftsTheCovers) {
    auto view = Enter();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->mapId, "192");
    ASSERT_EQ(peer.requests_for(View::kMapDataCmd).size(), 1u);
    EXPECT_EQ(peer.requests_for(View::kMapDataCmd)[0]["data"], (Json{{"mapId", "192"}}));
    EXPECT_EQ(view->wrapper->Text_mapName->text, "皇陵");
    EXPECT_TRUE(view->wrapper->Btn_DiamondBG->owner().active_self());
    EXPECT_EQ(view->playerData, module->GetData("1"));
    EXPECT_EQ(view->holeIndex(), 1);
    EXPECT_EQ(view->rewardConfig.size(), 2u) << "the reward rows by level";
    auto map = Dialogs::TilemapDialog();
    ASSERT_TRUE(map->LocalPlayerCtrl);
    EXPECT_EQ(map->localPlayerData ? map->localPlayerData->LocationTileId : -1, View::kLocationTile);
    EXPECT_EQ(AwardDialogs(), 0) << "no pending award";
    EXPECT_FALSE(GuidanceSystemManager::Instance().isUnlockGuidance) << "not a first visit";
    float sum = 0;
    for (float f : view->disFixList) sum += f;
    EXPECT_NEAR(sum, 1, 1e-6);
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
    Cookie::SetPublic(mira_guard::kAwardCacheKey, std::string("5,1,10"));
    peer.reply(View::kMapDataCmd, Rule(Rule::Kind::Now, "", MapReply(true)));
    auto view = Enter();
    ASSERT_TRUE(view);
    ASSERT_TRUE(pump_until([&] { return AwardDialogs() == 1; }));
    EXPECT_EQ(Cookie::GetPublic(mira_guard::kAwardCacheKey), Cookie::Value(std::string()));
    EXPECT_TRUE(GuidanceSystemManager::Instance().isUnlockGuidance) << "tutorial module 20 starts";
    step(5);
    EXPECT_EQ(AwardDialogs(), 1) << "shown once";
    Leave();
    const int left = AwardDialogs();
    Enter();
    step(5);
    EXPECT_EQ(AwardDialogs(), left) << "the cleared cookie shows nothing on the next entry";
}

TEST_F(GuardViewTest, EachUnitGetsItsFlowsByItsItemId) {
    auto view = Enter();
    ASSERT_TRUE(view);
    struct Case {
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
        ASSERT_EQ(flow != nullptr, c.name != nullptr);
        if (!flow) continue;
        EXPECT_EQ(flow->name, c.name);
        EXPECT_EQ(flow->trigger, c.trigger);
    }
    EXPECT_EQ(Shown(kStartNpcTile)->ui & 1, 1) << "the NPC's name shows";
    EXPECT_EQ(Shown(kDoorTile)->nodes().size(), 1u);
    auto* back = dynamic_cast<CustomNode*>(Shown(kDoorTile)->nodes()[0].get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "return") << "the door's step takes the player back";
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "8192299"));
    EXPECT_EQ(view->wheelItemCtrlDic.size(), 26u) << "the off-board square is not on the board";
    EXPECT_EQ(view->wheelItemCtrlDic.count(99), 0u);

    // The holes: number, and lock / hero / add by state.
    EXPECT_EQ(Child(kHoleTile + 0, "num")->owner().get<eng::Text>()->text, "1");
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
    EXPECT_TRUE(view->anniuEff->transform().find("reddot")->owner().active_self());
    EXPECT_EQ(view->anniuEff->transform().local_position(), (eng::Vec3{-70, -57.9f, 0}));
}

TEST_F(GuardViewTest, TheTreesGrowthRisesAndTheNpcStepsRunTheirActions) {
    auto view = Enter();
    ASSERT_TRUE(view);
    view->refreshSlider(*Unit(kTreeTile), 7);
    eng::Transform* res = Child(kTreeTile, "Content/txtRes");
    ASSERT_TRUE(res);
    EXPECT_TRUE(ChildShown(kTreeTile, "Content"));
    EXPECT_EQ(res->owner().get<eng::Text>()->text, "T9147");
    EXPECT_EQ(res->local_position(), (eng::Vec3{8, -20, 0}));
    advance(2.2f);
    EXPECT_NEAR(res->local_position().y, 50, 1e-3);
    EXPECT_FALSE(ChildShown(kTreeTile, "Content"));

    const int started = zr_calls::Count("MiracleBuildingGuardView.GoInGame");
    RunStep(kStartNpcTile);
    EXPECT_EQ(zr_calls::Count("MiracleBuildingGuardView.GoInGame") - started, 1);
    RunStep(kRuleNpcTile);
    ASSERT_TRUE(pump_until([] { return Live<CommonRuleDialog>() != nullptr; }));
    EXPECT_EQ(Live<CommonRuleDialog>()->RuleContentText->text, "规则文");
}

TEST_F(GuardViewTest, TheSquarePopupIsRefusedWhileTheTokenRunsOrTheArmyMoves) {
    auto view = Enter();
    ASSERT_TRUE(view);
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
    EXPECT_EQ(popup->transform->parent(), &Unit(kSquareTile + 5)->gameObject->transform());
}

TEST_F(GuardViewTest, AHoleClickOpensItsDialogOrToastsByItsState) {
    auto view = Enter();
    ASSERT_TRUE(view);
    RunStep(kHoleTile + 3);
    EXPECT_EQ(Toasts("T915"), 1) << "a locked hole beyond the open ones";
    EXPECT_FALSE(GuardDialog());
    view->making = 1;
    RunStep(kHoleTile + 1);
    EXPECT_EQ(Toasts("T916"), 1) << "an effect is playing";
    EXPECT_FALSE(GuardDialog());
    view->making = 0;
    RunStep(kHoleTile + 0);
    auto dialog = GuardDialog();
    ASSERT_TRUE(dialog);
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
    EXPECT_FALSE(ChildShown(kHoleTile + 0, "model"));
    EXPECT_TRUE(ChildShown(kHoleTile + 0, "add"));
    EXPECT_EQ(Shown(kSquareTile + 1)->name, "格1") << "the old hole's squares back to the empty look";
    EXPECT_FALSE(ChildShown(kHoleTile + 1, "model"));
    EXPECT_EQ(view->making, 1);
    eng::Transform* effect = Child(kHoleTile + 1, "effect");
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->local_position(), (eng::Vec3{0, 70, 0}));
    EXPECT_EQ(Toasts("T920"), 0);
    advance(2.5f);
    EXPECT_GT(effect->local_position().y, 70);
    EXPECT_LT(effect->local_position().y, 100);
    RunStep(kHoleTile + 0);
    EXPECT_EQ(Toasts("T916"), 1) << "clicks wait for the effect";
    advance(2.7f);
    EXPECT_EQ(view->making, 0);
    EXPECT_EQ(Toasts("T920"), 1);
    EXPECT_TRUE(ChildShown(kHoleTile + 1, "model"));
    EXPECT_FALSE(ChildShown(kHoleTile + 1, "add"));
    EXPECT_EQ(Shown(kSquareTile + 4)->name, "守4") << "the new hole's squares show the guard";
    eng::Transform* shine = Child(kSquareTile + 4, "effect");
    ASSERT_TRUE(shine);
    EXPECT_EQ(shine->local_position(), (eng::Vec3{15, 15, 0}));
    advance(1.2f);
    EXPECT_FALSE(Child(kSquareTile + 4, "effect")) << "the square effects last 1 s";
    EXPECT_FALSE(Child(kHoleTile + 1, "effect"));
}

TEST_F(GuardViewTest, TwoEffectsRefuseClicksUntilBothEnd) {
    auto view = Enter();
    ASSERT_TRUE(view);
    Place(*view, 1, {hero, 0}, miracle_testing::GuardMap(1, {0, 5001, -1, -1, -1, -1}));
    advance(2);
    Place(*view, 0, {hero, 1}, miracle_testing::GuardMap(1, {5001, 0, -1, -1, -1, -1}));
    EXPECT_EQ(view->making, 2);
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
    peer.reply(mira_guard::kHeroModelCreateCmd, Rule(Rule::Kind::Now, "refused"));
    view->clickIndex = 1;
    view->SetHeroModelCallBack({hero, 0});
    ASSERT_TRUE(pump_until([&] { return !peer.requests_for(mira_guard::kHeroModelCreateCmd).empty() && Open().empty(); }));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "refused"));
    EXPECT_EQ(view->making, 0);
    EXPECT_TRUE(ChildShown(kHoleTile + 0, "model"));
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
    const std::vector<Case> cases{
        {"2 to 4", 2, 4, {5001, 0, -1, -1, -1, -1}, {5001, 0, 0, 0, -1, -1}, {2, 3}, nullptr},
        {"1 to 2", 1, 2, {5001, -1, -1, -1, -1, -1}, {5001, 0, -1, -1, -1, -1}, {1}, " + 50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->clear();
        module->Init(miracle_testing::GuardMap(c.from, c.fromHoles));
        auto view = Enter();
        ASSERT_TRUE(view);
        module->Init(miracle_testing::GuardMap(c.to, c.toHoles));
        int called = 0;
        view->RefreshAll([&] { ++called; });
        EXPECT_EQ(view->making, static_cast<int>(c.opened.size())) << "the holes play side by side";
        for (int i : c.opened) EXPECT_TRUE(Child(kHoleTile + i, "effect"));
        EXPECT_EQ(view->holeIndex(), c.opened.back());
        advance(5.3);
        EXPECT_EQ(view->making, 0);
        EXPECT_EQ(called, static_cast<int>(c.opened.size())) << "once per hole";
        EXPECT_EQ(Toasts("T911"), static_cast<int>(c.opened.size()));
        for (int i : c.opened) {
            EXPECT_FALSE(ChildShown(kHoleTile + i, "lock"));
            EXPECT_TRUE(ChildShown(kHoleTile + i, "add"));
        }
        auto gain = Unit(kSquareTile + 5)->GetUI<MapItemUI_HuanglinResUpTxt>();
        ASSERT_EQ(gain != nullptr, c.gainOn5 != nullptr);
        if (gain) {
            EXPECT_EQ(gain->txtUp->text, c.gainOn5);
        }
        EXPECT_TRUE(Live<AdvUnlockMapTipsDialogCtrl>()) << "the map-unlock tip";
        Leave();
    }
}

TEST_F(GuardViewTest, ARefreshWithoutARiseCallsBackOnce) {
    auto view = Enter();
    ASSERT_TRUE(view);
    int called = 0;
    view->RefreshAll([&] { ++called; });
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
    for (const Case& c : {Case{"0", false}, Case{"1", true}}) {
        SCOPED_TRACE(c.ok);
        log->clear();
        peer.reply(mira_guard::kHoleCreateCmd, Rule(Rule::Kind::Now, "", Json{{"ok", c.ok}}));
        const size_t flows = Unit(kHoleTile + 2)->items().size();
        const size_t sent = peer.requests_for(mira_guard::kHoleCreateCmd).size();
        view->CreateHoleCallBack(2);
        ASSERT_TRUE(pump_until([&] { return Open().empty() && peer.requests_for(mira_guard::kHoleCreateCmd).size() > sent; }));
        EXPECT_EQ(Toasts("T917"), c.opens ? 0 : 1);
        EXPECT_EQ(Unit(kHoleTile + 2)->items().size(), flows + (c.opens ? 1 : 0));
        EXPECT_EQ(view->making, c.opens ? 1 : 0);
        advance(5.3f);
        EXPECT_EQ(Toasts("T919"), c.opens ? 1 : 0);
        EXPECT_EQ(view->holeIndex(), c.opens ? 2 : 1);
        EXPECT_EQ(view->playerData->Level, c.opens ? 2 : 1);
    }
}

TEST_F(GuardViewTest, AMapReplyWithoutItsPartsLiftsTheCoversAndShowsNoMap) {
    for (const char* missing : {"map", "player"}) {
        SCOPED_TRACE(missing);
        log->clear();
        Json reply = MapReply();
        reply.erase(missing);
        peer.reply(View::kMapDataCmd, Rule(Rule::Kind::Now, "", reply));
        UIRoot::Forward(View::Command);
        ASSERT_TRUE(pump_until([&] {
            auto v = Current();
            return v && !UIRoot::loading() && !v->goBlackMask && Open().empty();
        }));
        EXPECT_TRUE(log->has(eng::LogLevel::Error, "lacks"));
        EXPECT_FALSE(Unit(kTreeTile)) << "no map";
        Leave();
    }
}

TEST_F(GuardViewTest, AMapReplyAfterLeavingIsDropped) {
    peer.reply(View::kMapDataCmd, Rule(Rule::Kind::Later, "", MapReply()));
    UIRoot::Forward(View::Command);
    ASSERT_TRUE(pump_until([&] { return Current() && !UIRoot::loading() && !peer.requests_for(View::kMapDataCmd).empty(); }));
    Leave();
    peer.release_later();
    advance(1);
    EXPECT_FALSE(Unit(kTreeTile)) << "no map shows behind the main city";
    EXPECT_NE(TilemapDialog::Current_Map_ID(), std::optional<std::string>("192"));
}

TEST_F(GuardViewTest, LeavingDropsThePanelsFooterChatAndMapAndFreesTheArmy) {
    auto view = Enter();
    ASSERT_TRUE(view);
    RunStep(kSquareTile + 5);
    ASSERT_TRUE(MiracleBuildingGuardRewardCtrl::Current());
    ASSERT_TRUE(MiracleBuildingGuardGamePanelCtrl::Show(0, 0, view->playerData, {}, {}));
    auto army = Dialogs::TilemapDialog()->LocalPlayerCtrl;
    army->BanMove = true;
    Leave();
    step(2);
    EXPECT_FALSE(MiracleBuildingGuardRewardCtrl::Current());
    EXPECT_FALSE(MiracleBuildingGuardGamePanelCtrl::Current());
    EXPECT_FALSE(army->BanMove);
    EXPECT_FALSE(TilemapDialog::Current_Map_ID()) << "the map is unloaded";
}

}  // namespace
