/*
 * Builds a small game installation on disk, starts the UI, flow and map modules over it, and gives
 * the fake server a default answer for the commands a visit sends. A test then changes the record,
 * a reply or a cookie, calls Enter, and reads units by their tile through Unit, Shown and Child.
 * RunStep, Choose and Place stand in for the player's clicks, and Leave goes back to the main
 * city. What a test changes for the entry has to be set before Enter, because the view takes in
 * its reply, record and pending award while it opens. Server rules, the guard module's record, the
 * log and a few singletons are shared state, which SetUp and TearDown bring back to a known start.
 */
#pragma once
// The guard view on the real map dialog against the real game server: map
// "192" with every unit of the guard game (the tree, the door, the NPCs, the
// 26 squares and the six holes), the templates the view and its dialogs
// load, and the entry and the ways to find what the view shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/Cookie.h"
#include "engine/ui/slider.h"
#include "flow/FlowItem.h"
#include "flow/core/FlowManager.h"
#include "flow/core/commands.h"
#include "framework/HotGameObjectExt.h"
#include "modes/ModeViews.h"
#include "modes/adventure/AdvUnlockMapTipsDialogCtrl.h"
#include "modes/collection/miracle/MiracleBuildingDialogs.h"
#include "modes/collection/miracle/MiracleBuildingGuardView.h"
#include "modes/collection/miracle/MiracleGuardPanels.h"
#include "modes/collection/miracle/MiracleGuardProtocol.h"
#include "modes/maincity/MainCityFooterDialog.h"
#include "net/RpcClient.h"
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
#include "tests/support/guidance_rows.h"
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

namespace guard_view_testing {

using Rule = testing_support::GameServerPeer::Rule;
namespace tpl = testing_support::award_templates;
using eng::Json;
using miracle_testing::ConfigTable;
using View = MiracleBuildingGuardView;

// Tests address units by these tiles, so the blocks must not overlap: 10 to 14 for the single
// units, 100 to 125 for the squares, 200 to 205 for the holes.
constexpr int kTreeTile = 10, kDoorTile = 11, kStartNpcTile = 12, kRuleNpcTile = 13, kLogNpcTile = 14;
constexpr int kSquareTile = 100;  // square s stands on 100 + s
// Holds unit 8192299, which wears the square sprite but is no square of the board; the view has to
// warn about it and keep it out of its square table.
constexpr int kBadSquareTile = 130;
constexpr int kHoleTile = 200;  // hole i stands on 200 + i

inline std::string SquareId(int s) { return mira_guard::SquareItemId("192", s); }
inline std::string HoleId(int i) { return mira_guard::HoleItemId("192", i); }

class GuardViewTest : public miracle_testing::MiracleTest {
protected:
    // The item rows decide what a unit shows: the mark column becomes the name of its flow, and
    // path names the sprite below BuildOut/Maps/Sprites. A second row, with sortId 2, is the
    // guarded look of a square that belongs to a hole.
    std::vector<ConfigTable> ExtraTables() const override {
        std::vector<std::vector<std::string>> items{{"3192001", "1", "192", "树", "guard/tree"},
                                                    {"4192001", "1", "192", "门", "guard/plain"},
                                                    {"8192101", "1", "192", "开始", "guard/plain"},
                                                    {"8192102", "1", "192", "规则", "guard/plain"},
                                                    {"8192103", "1", "192", "日志", "guard/plain"},
                                                    {"8192299", "1", "192", "坏格", "guard/square"}};
        for (int s = 0; s < mira_guard::kSquareCount; ++s) {
            // Each square has a first row, the look used while no hero guards its hole. A square
            // for which HoleItemIdOfSquare gives nothing stops at that row.
            items.push_back({SquareId(s), "1", "192", "格" + std::to_string(s), "guard/square"});
            // Square 3 has a single row: no look of its own while its hole is guarded.
            if (!mira_guard::HoleItemIdOfSquare(s).empty() && s != 3)
                items.push_back({SquareId(s), "2", "192", "守" + std::to_string(s), "guard/square"});
        }
        for (int i = 0; i < mira_guard::kHoleCount; ++i)
            items.push_back({HoleId(i), "1", "192", "洞" + std::to_string(i), "guard/hole"});
        // The mapPath here must match the path WriteTemplates writes the map file to. The
        // guard_rule text is what the rule dialog is expected to show, and the pickup table is
        // present but has no rows.
        return {{"t_adv_map_info", {"id", "GroupId", "mapPath", "mapName"}, {{"192", "192", "adventure/map192", "皇陵"}}},
                {"t_map_item_info", {"id", "sortId", "mapId", "mark", "path"}, items},
                {"t_map_pickup_item", {"itemId", "award"}, {}},
                {"t_adv_mira_desc_info", {"id", "name", "desc"}, {{"guard_rule", "规则名", "规则文"}}},
                // The first visit's tutorial module: one step on the hero choice.
                guidance_rows::Table({guidance_rows::Step(86, View::kFirstVisitModule, 1,
                                                          {{"triggerSceneCommand", MiracleBuildingGuardDialogCtrl::kGuidance}})})};
    }

    // The base set-up comes first because the store path is built from its device root. The
    // templates are written before the map module is loaded and the dialogs are initialised, and
    // the server's default answers are in place before a test can enter the view.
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
        // The default record is level 1 with hero 5001 on hole 0, hole 1 open and empty, and the
        // holes from 2 on locked. In the hole lists the tests pass, a positive number is a hero, 0
        // an open empty hole and -1 a locked one.
        module->Init(miracle_testing::GuardMap(1));
        // The second argument of a rule is the transport error, so an empty text means success and
        // the JSON is the answer. Registering a command again replaces its rule, which is how
        // tests override these defaults.
        peer.reply(View::kMapDataCmd, Rule(Rule::Kind::Now, "", MapReply()));
        peer.reply(flow_commands::get_player_all_map_records::kCommand,
                   Rule(Rule::Kind::Now, "", Json{{flow_commands::get_player_all_map_records::kAllGroupRecord, Json::array()}}));
        peer.reply("main.logic_player_information.on_updatePlayerTotalDiscoveryProgress",
                   Rule(Rule::Kind::Now, "", Json::object()));
        peer.reply(flow_commands::flow_start::kCommand, Rule(Rule::Kind::Now, "", Json{{"records", Json::array()}}));
        peer.reply(flow_commands::flow_fail::kCommand, Rule(Rule::Kind::Now, "", Json::object()));
        peer.reply(flow_commands::adv_flow_completed::kCommand, Rule(Rule::Kind::Now, "", Json::object()));
        // Leave forwards to the main city, which asks for its scene; an empty building list is
        // enough to let it open.
        peer.reply("main.logic_main_city.on_getMainCityScene",
                   Rule(Rule::Kind::Now, "", Json{{"playerMainCityData", {{"buildings", Json::object()}}}}));
        peer.reply("main.logic_adv_miracle_building.On_miracle_building_reddot",
                   Rule(Rule::Kind::Now, "", Json{{"reddot", false}}));
        // An empty cookie means no award is pending. Without this a value left by another test
        // would open an award dialog on entry.
        Cookie::SetPublic(mira_guard::kAwardCacheKey, std::string());
        // Start-up messages are dropped here so that Toasts and the log checks count what the test
        // itself causes.
        log->clear();
    }
    void TearDown() override {
        // Warnings and errors are printed for a failed test, so a passing run stays quiet.
        if (HasFailure())
            for (const auto& e : log->entries())
                if (e.level >= eng::LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
        // The flag sits in a singleton that outlives the test; a first visit or a guidance test
        // would otherwise leave the next test under guidance.
        GuidanceSystemManager::Instance().isUnlockGuidance = false;
        MiracleTest::TearDown();
    }

    void WriteTemplates() {
        using tpl::Image;
        using tpl::Label;
        using tpl::Node;
        using tpl::Plain;
        using tpl::Rect;
        // These two prefabs are skeletons made from the wrapper paths; the templates further down
        // are spelt out because tests read their nodes.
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
        // Tests look up PrayValue/value and Content/txtRes by path, so names and nesting have to
        // stay as they are.
        tpl::WriteTemplate(store, sprites + "tree.prefab",
                           Node("tree", {Rect(), tpl::Type("Image")},
                                {Node("PrayValue", {Rect(), tpl::Type("Slider")}, {Label("value"), Image("log")}),
                                 Node("Content", {Rect()}, {Label("txtRes")}, nullptr, false),
                                 Plain(View::kTreeShine, nullptr, false), Plain(View::kWatering, nullptr, false)}));
        tpl::WriteTemplate(store, sprites + "plain.prefab", Node("plain", {Rect(), tpl::Type("Image")}));
        tpl::WriteTemplate(store, sprites + "square.prefab",
                           Node("square", {Rect(), tpl::Type("Image")}, {Plain("Forbid", nullptr, false)}));
        // The num, lock, add and model children are the parts by which tests tell a locked, an
        // empty and a guarded hole apart.
        tpl::WriteTemplate(store, sprites + "hole.prefab",
                           Node("hole", {Rect(), tpl::Type("Image")},
                                {Label("num"), Plain("lock", nullptr, false), Plain("add", nullptr, false),
                                 Node("model", {Rect()}, {tpl::Raw("head")}, nullptr, false)}));
        // The three effects share the root name effect, so a test finds whichever one plays on a
        // unit with Child(tile, "effect").
        for (const char* effect : {View::kHoleEffect, View::kSquareEffect, View::kTrailEffect})
            tpl::WriteTemplate(store, std::string(effect) + ".prefab", Node("effect", {Rect()}));
        tpl::WriteTemplate(store, std::string(View::kStartButtonEffect) + ".prefab",
                           Node("anniu", {Rect()}, {Label("count"), Plain("reddot", nullptr, false)}));
        // The script's fields are bound by node id: content refers to the node with id c and txtUp
        // to the label with id t. Changing an id on one side alone leaves the field unbound.
        tpl::WriteTemplate(store, std::string(MapItemUI_HuanglinResUpTxt::kPath) + ".prefab",
                           Node("up",
                                {Rect(), tpl::Script("MapItemUI_HuanglinResUpTxt",
                                                     {{"content", tpl::Ref("c")}, {"txtUp", tpl::Ref("t")}})},
                                {Node("content", {Rect()}, {Label("txtUp", "t")}, "c")}, "root"));
        tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Dialog/CommonRuleDialog.prefab",
                           testing_support::adv_battle_templates::CommonRuleDialog());
        // The run's step sound, a clip asset over its clip data.
        tpl::WriteFile(store / "BuildOut/Sounds/luckwheel.wav", R"({"length": 0.1})");
        // The clip field has to repeat the path of the wav written just above, since the asset
        // reaches its data through it.
        tpl::WriteFile(store / View::kRunSound,
                       R"({"type":"TAudioClip","clip":"BuildOut/Sounds/luckwheel.wav","groupTag":"UI"})");
        testing_support::MapFileBuilder map("192", 30, 30);
        map.Spawner(0);
        map.Plain("3192001", kTreeTile).Plain("4192001", kDoorTile);
        // The item table spells the NPC ids as 8192101 to 8192103 while the map takes the
        // constants; if the two drift apart, the NPCs lose their flows.
        map.Plain(mira_guard::kStartNpcId, kStartNpcTile).Plain(mira_guard::kRuleNpcId, kRuleNpcTile);
        map.Plain(mira_guard::kLogNpcId, kLogNpcTile).Plain("8192299", kBadSquareTile);
        for (int s = 0; s < mira_guard::kSquareCount; ++s) map.Plain(SquareId(s), kSquareTile + s);
        for (int i = 0; i < mira_guard::kHoleCount; ++i) map.Plain(HoleId(i), kHoleTile + i);
        map.Write(store, "adventure/map192");
    }

    // The first-visit mark is the text True or False, not a JSON boolean. The reply also carries
    // the map and player parts, which a test erases to build a broken one.
    static Json MapReply(bool first = false) {
        Json reply = testing_support::adventure_templates::MapData(192, 192);
        reply["mapData"]["mapName"] = "皇陵";
        reply["first"] = first ? "True" : "False";
        return reply;
    }

    // The cast gives null while another view is current, and Leave waits for exactly that.
    static std::shared_ptr<View> Current() { return std::dynamic_pointer_cast<View>(UIRoot::current()); }
    // The ids of the open loading masks; the list is also empty when no mask object exists yet.
    static std::vector<std::string> Open() {
        return AlertLoading::Instance() ? AlertLoading::Instance()->OpenIds() : std::vector<std::string>{};
    }
    // Forwards and waits until the map has loaded and both covers are gone.
    std::shared_ptr<View> Enter() {
        UIRoot::Forward(View::Command);
        // The tree unit is part of the condition, so an entry whose map never loads times out
        // here; tests of a failing map reply forward by themselves instead. The result can be null
        // after a timeout, so callers assert it.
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
    // Gives the flow the unit is running now, or null when the unit, its runner or the flow is
    // absent; tests use null to check that a unit offers nothing.
    static Flow* Shown(int tile) {
        auto unit = Unit(tile);
        FlowBaseItem* runner = unit ? unit->current() : nullptr;
        return runner ? runner->flow() : nullptr;
    }
    // Reads the child's own active flag, not its parents'. A missing unit or a wrong path also
    // gives false, so a negative check needs the right path to mean anything.
    static bool ChildShown(int tile, const char* path) {
        auto unit = Unit(tile);
        eng::SceneObject* content = unit ? unit->content() : nullptr;
        eng::Transform* child = content ? content->transform().find(path) : nullptr;
        return child && child->owner().active_self();
    }
    // The pointer is good as long as the child lives. An effect is destroyed when it ends, so
    // tests look it up again rather than keep the old pointer.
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
        // The step has to call back before the action returns, because the flag is read straight
        // after. A refused click must complete too, or the flow would stay stuck on its step.
        bool completed = false;
        step->action([&](bool ok) { completed = ok; });
        EXPECT_TRUE(completed) << "the step completes";
    }
    int Toasts(const std::string& text) const {
        int n = 0;
        // Toasts show up in the log as Info entries, and the whole text has to match. The count
        // runs from the last time the log was cleared.
        for (const auto& e : log->entries()) n += e.level == eng::LogLevel::Info && e.text == text;
        return n;
    }
    template <class T>
    static std::shared_ptr<T> Live() {
        std::shared_ptr<T> found;
        // The registry holds weak references, so a dialog may be gone already; IsNone also skips
        // one that is destroyed but still referenced. With several alive, the last one visited
        // wins.
        for (const auto& [id, dialog] : HotBaseDialog::GetAllDialogs())
            if (auto d = std::dynamic_pointer_cast<T>(dialog.lock()); d && !IsNone(d)) found = d;
        return found;
    }
    // The last `T` on the default panel; none when none is open.
    template <class T>
    static std::shared_ptr<T> OnPanel() {
        std::shared_ptr<T> found;
        eng::Transform* panel = UIRootCtrl::DefaultPanel();
        for (int i = 0; panel && i < panel->child_count(); ++i)
            if (auto d = HotGameObjectExt::GetHotComponent<T>(panel->child(i).owner()); d && !IsNone(d)) found = d;
        return found;
    }
    // The hero choice dialog on the default panel; none when none is open.
    static std::shared_ptr<MiracleBuildingGuardDialogCtrl> GuardDialog() { return OnPanel<MiracleBuildingGuardDialogCtrl>(); }
    // Opens hole `hole`'s hero choice and chooses `model` in it; none when
    // the dialog does not offer it.
    std::shared_ptr<MiracleBuildingGuardDialogCtrl> Choose(int hole, const std::shared_ptr<CardHeroModel>& model) {
        RunStep(kHoleTile + hole);
        // The cards arrive after the dialog itself, so the wait covers a filled list and not only
        // an open dialog.
        EXPECT_TRUE(pump_until([&] { return GuardDialog() && !GuardDialog()->GuardCardItemCtrlList.empty(); }));
        auto dialog = GuardDialog();
        if (!dialog) return nullptr;
        const auto& items = dialog->GuardCardItemCtrlList;
        // Heroes are compared by pointer, so the model must be the very object that Own returned,
        // not another one with the same id.
        const auto it = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item->hero == model; });
        if (it == items.end()) return nullptr;
        dialog->ChooseCard(static_cast<int>(it - items.begin()));
        return dialog;
    }
    int AwardDialogs() const {
        int n = 0;
        // Nothing filters destroyed dialogs here, unlike in Live, so a test that has left the view
        // compares counts instead of expecting zero.
        for (const auto& [id, dialog] : HotBaseDialog::GetAllDialogs())
            n += std::dynamic_pointer_cast<AwardReceiveDialog>(dialog.lock()) != nullptr;
        return n;
    }
    // The guard dialog hands `choice` for hole `index` and the server answers `reply`.
    void Place(View& view, int index, const MiracleGuardChoice& choice, const Json& reply) {
        peer.reply(mira_guard::kHeroModelCreateCmd, Rule(Rule::Kind::Now, "", reply));
        // The count is taken before the call, so a request from an earlier placement cannot
        // satisfy the wait below.
        const size_t sent = peer.requests_for(mira_guard::kHeroModelCreateCmd).size();
        // A real hole click stores this index before it opens the dialog; here it is set by hand
        // because the dialog is bypassed.
        view.clickIndex = index;
        view.SetHeroModelCallBack(choice);
        ASSERT_TRUE(pump_until([&] {
            // A new request shows that the placement was sent; no open mask and no pending call
            // show that its answer was handled as well.
            return peer.requests_for(mira_guard::kHeroModelCreateCmd).size() > sent && Open().empty() &&
                   RpcClient::inst()->PendingCount() == 0;
        }));
    }

    std::filesystem::path store;
    testing_support::UiRootScene ui;
    // Hero 5001, who guards hole 0 in the default record. It is kept so that tests can compare
    // dialogs and cards with the same object.
    std::shared_ptr<CardHeroModel> hero;
};

}  // namespace guard_view_testing
