// The arena map view against the real game server: entered from the main
// city with a six-player ladder on a real arena map file, under the cloud;
// the handlers of the module's events and the map-name fade.
#include "battle/BattleModule.h"
#include "engine/ui/widgets.h"
#include "framework/ReflectFactory.h"
#include "modes/adventure/AdvLocalPlayerCtrl.h"
#include "modes/adventure/AdvPlayerExtraUICtrl.h"
#include "modes/arena/ArenaChallengeDialogs.h"
#include "modes/arena/ArenaMapView.h"
#include "modes/arena/ArenaPlayerFlowItem.h"
#include "modes/maincity/MainCityView.h"
#include "player/HeadManager.h"
#include "tests/modes/arena/arena_dialog_fixture.h"
#include "tests/support/adventure_templates.h"
#include "tests/support/footer_templates.h"
#include "tests/support/hud_templates.h"
#include "tests/support/maincity_templates.h"
#include "tests/support/map_file_builder.h"
#include "tests/support/map_host_templates.h"
#include "flow/core/FlowManager.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/TilemapModule.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMTileMap.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertBox.h"
#include "ui/effects/CloudAnimDialog.h"

namespace arena_testing {
namespace {

namespace tpl = testing_support::award_templates;
using testing_support::arena_templates::ArenaMap;

// Each test first registers the ladder's reply with AnswerLadder and then calls EnterFromMainCity,
// since entering the arena is what requests the ladder. SetUp puts the templates and map files in
// the store before a view is opened, so a template added to the arena screens has to be written
// there too.
class ArenaMapViewTest : public ArenaDialogTest {
protected:
    void SetUp() override {
        ArenaDialogTest::SetUp();
        testing_support::arena_templates::WriteFigureTemplates(store);
        testing_support::arena_templates::WriteMapViewTemplates(store);
        tpl::WriteFile(store / AdvLocalPlayerCtrl::AdvPlayerLoadPath,
                       tpl::TemplateText(testing_support::maincity_templates::AvatarTemplate()));
        tpl::WriteFile(store / (std::string(AdvPlayerExtraUICtrl::kPath) + ".prefab"),
                       tpl::TemplateText(testing_support::maincity_templates::AdvPlayerExtraUI()));
        for (const char* model : {"m1", "m2"}) {
            const auto [path, text] = testing_support::map_host_templates::AvatarTemplate(model);
            tpl::WriteFile(store / path, text);
        }
        testing_support::map_host_templates::WriteTemplates(store);
        // The map layer reads every map of the group: 1003 is 1002's neighbour.
        for (const char* id : {"1002", "1003"}) ArenaMap(id, 6).Write(store, id);
        tpl::WriteFile(store / "BuildOut/ScenePrefabs/Common/CloudAnimDialog.prefab",
                       tpl::TemplateText(testing_support::adventure_templates::CloudAnimDialogTemplate()));
        testing_support::maincity_templates::WriteMainCityScene(store);
        for (const auto& [path, text] : testing_support::footer_templates::FooterFiles()) tpl::WriteFile(store / path, text);
        peer.reply("main.logic_main_city.on_getMainCityScene",
                   Rule(Rule::Kind::Now, "", eng::Json{{"playerMainCityData", {{"buildings", eng::Json::object()}}}}));
        peer.reply("main.logic_adv_miracle_building.On_miracle_building_reddot",
                   Rule(Rule::Kind::Now, "", eng::Json{{"reddot", false}}));
        for (int num : {1, 2}) peer.reply(kDeckByNum, Rule(Rule::Kind::Now, "", DeckReply(num, 3, 100)));
        testing_support::LoadModule<TilemapModule>();
        testing_support::LoadModule<BattleModule>();
        // A battle's start is seen by its first request, which is not answered.
        peer.reply(kBattlePlayer, Rule(Rule::Kind::Never));
        // The flows start from the login's record; here with none.
        FlowManager::Instance();
        step();
        FlowManager::Instance()->Startup(eng::Json::array());
        testing_support::WriteHudTemplates(store);
        HeadBannerHelper::Startup();
        Dialogs::Init();
        eng::rt::register_class<ArenaMapView>();
        ReflectFactory::Clear();
        ReflectFactory::Init();
        step();
        // Drops what the setup itself logged, so a test's log checks see only lines of its own
        // run.
        log->clear();
    }

    // A standing reply for the ladder on map 1002, whose file SetUp writes. Another map id here
    // would need its own file, and the neighbours in its group, in the store.
    void AnswerLadder(const std::vector<eng::Json>& players) {
        peer.reply(arena_commands::kGetArenaInfo,
                   Rule(Rule::Kind::Now, "",
                        eng::Json{{"mapData", MapData("1002")}, {"advPlayerInfo", AdvPlayer("me")},
                                  {"arenaPlayerInfoArr", players}}));
    }
    // Five opponents above the local player, who ranks `me`.
    static std::vector<eng::Json> Ladder(int me = 6) {
        std::vector<eng::Json> players;
        // The local player takes the place of the opponent at its own rank: the default 6 gives p1
        // to p5 and then me, while 3 would give p1, p2, me, p4, p5, p6. A value outside 1 to 6
        // yields a ladder without the local player.
        for (int rank = 1; rank <= 6; ++rank)
            players.push_back(rank == me ? Entry("me", rank, "1001") : Entry("p" + std::to_string(rank), rank, "1002"));
        return players;
    }
    // Empty while there is no current model, so the polls can call it in the middle of a view
    // change.
    static std::string Current() { return UIRoot::model() ? UIRoot::model()->cmd : ""; }
    // Null while another kind of view is current; the cast is the type check.
    static std::shared_ptr<ArenaMapView> View() { return std::dynamic_pointer_cast<ArenaMapView>(UIRoot::current()); }
    // Also false when there is no cloud dialog at all, so "not shown" covers both the time before
    // it opens and after it is gone.
    static bool CloudShown() {
        auto cloud = Dialogs::CloudAnimDialog();
        return cloud && cloud->shown();
    }
    // Forwards from the main city and waits until the cloud has lifted.
    std::shared_ptr<ArenaMapView> EnterFromMainCity() {
        UIRoot::Forward(MainCityView::Command);
        EXPECT_TRUE(pump_until([] { return Current() == MainCityView::Command && !UIRoot::loading(); }));
        UIRoot::Forward(ArenaMapView::Command, eng::Json{{"isFromMainCity", true}});
        EXPECT_TRUE(pump_until([] { return TilemapDialog::Current_Map_ID() == std::optional<std::string>("1002"); }));
        // Sampled at the moment the map becomes current. The next wait lasts until the cloud is
        // gone, so the answer has to be kept here for the test to look at.
        mapUnderCloud = CloudShown();
        // A failed wait only records a failure, because gtest's fatal ASSERT macros cannot be used
        // in a function that returns a value. The tests therefore check the returned view, which
        // may be null, before they go on.
        EXPECT_TRUE(pump_until([] { return View() && !UIRoot::loading() && !CloudShown() && OpenLoadingMasks() == 0; }, 10));
        return View();
    }
    // The tag is the item id on the map, which for ladder figures is the rank as text: "1" is p1
    // and, with the default ladder, "6" is the local player.
    static std::shared_ptr<ArenaPlayerFlowItem> FigureAt(const std::string& tag) {
        auto map = Dialogs::TilemapDialog();
        return ArenaPlayerFlowItem::On(map ? map->GetMapItemByItemId(tag) : nullptr);
    }

    size_t BattleStarts() { return peer.requests_for(kBattlePlayer).size(); }

    static constexpr const char* kBattlePlayer = "main.logic_player.on_getBattlePlayer";
    // Set by EnterFromMainCity; it means nothing before that call.
    bool mapUnderCloud = false;
};

TEST_F(ArenaMapViewTest, FromTheMainCityTheLadderShowsUnderTheCloudAndATapChallenges) {
    AnswerLadder(Ladder());
    const auto view = EnterFromMainCity();
    ASSERT_TRUE(view);
    EXPECT_TRUE(mapUnderCloud) << "the map is built while the cloud covers it";
    std::vector<std::string> asked;
    for (const eng::Json& r : peer.requests_for(kDeckByNum)) asked.push_back(r["data"]["pid"].get<std::string>());
    // The order in which the decks are asked for is not part of the check, only that each opponent
    // is asked for once and the local player not at all.
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{"p1", "p2", "p3", "p4", "p5"}));

    auto map = Dialogs::TilemapDialog();
    ASSERT_TRUE(map->LocalPlayerCtrl);
    const auto own = map->GetMapItemByItemId("6");
    ASSERT_TRUE(own);
    EXPECT_EQ(map->LocalPlayerCtrl->sprite()->locationTile(), own->location()) << "moved onto its ladder place";
    EXPECT_TRUE(view->wrapper->GO_MapName->active_self());
    EXPECT_EQ(view->wrapper->Text_MapName->text, "擂台一");
    // The two ends of the opponents' places, the first and the last before the local player at 6.
    for (const char* tag : {"1", "5"}) {
        const auto figure = FigureAt(tag);
        ASSERT_TRUE(figure) << tag;
        EXPECT_EQ(figure->Wrapper()->GO_AdvPlayerContainer->transform().child_count(), 1) << "avatar in its slot " << tag;
    }

    // The tap's move order, as the map's gesture layer gives it.
    ZRTMTileMap* tiles = ZRTileMapEngine::map();
    ASSERT_TRUE(tiles);
    // The target is the tile of item "1", so the dialog that opens must belong to p1.
    map->LocalPlayerCtrl->OnClickToMove(tiles->GetTile(map->GetMapItemByItemId("1")->location()), nullptr);
    ASSERT_TRUE(pump_until([] { return ArenaChallengeDialogCtrl::dialogCtrl() != nullptr; }, 10));
    EXPECT_EQ(ArenaChallengeDialogCtrl::dialogCtrl()->ArenaPlayer()->PlayerInfo().PlayerID, "p1");

    // Leaving has to undo what entering set up: no mask or cloud stays, the captures are gone and
    // the map dialog is hidden.
    UIRoot::Forward(MainCityView::Command);
    ASSERT_TRUE(pump_until([] { return Current() == MainCityView::Command && !UIRoot::loading(); }));
    EXPECT_EQ(OpenLoadingMasks(), 0u);
    EXPECT_FALSE(CloudShown());
    EXPECT_EQ(arena->CaptureCount(), 0u);
    EXPECT_FALSE(map->shown());
}

TEST_F(ArenaMapViewTest, AChallengeWalksUnderAMaskAndThenStartsTheBattle) {
    AnswerLadder(Ladder());
    ASSERT_TRUE(EnterFromMainCity());
    AddDeck(1, "attack", 3, 100);
    peer.reply(arena_commands::kBeginArenaBattle, Rule(Rule::Kind::Now, "", eng::Json::object()));
    arena->StartArenaBattle(Listed("p2"), false);
    // The mask comes first and the battle request later. Checking the count between the two waits
    // is what proves the order; one wait for the battle alone would also pass if it started at
    // once.
    ASSERT_TRUE(pump_until([] { return OpenLoadingMasks() == 1; }));
    EXPECT_EQ(BattleStarts(), 0u) << "not before the walk ended";
    ASSERT_TRUE(pump_until([this] { return BattleStarts() == 1; }, 5));
}

TEST_F(ArenaMapViewTest, WithoutTheLocalFigureAChallengeStartsTheBattleAtOnceWithNoMask) {
    AnswerLadder(Ladder());
    ASSERT_TRUE(EnterFromMainCity());
    AddDeck(1, "attack", 3, 100);
    // The map is taken away after the entry, so the arena view is still current but has no figure
    // left to walk.
    Dialogs::TilemapDialog()->Hide();
    Dialogs::TilemapDialog()->Unload();
    step();
    peer.reply(arena_commands::kBeginArenaBattle, Rule(Rule::Kind::Now, "", eng::Json::object()));
    arena->StartArenaBattle(Listed("p2"), false);
    ASSERT_TRUE(pump_until([this] { return BattleStarts() == 1; }));
    EXPECT_EQ(OpenLoadingMasks(), 0u) << "no mask is left open";
    EXPECT_TRUE(log->has(eng::LogLevel::Warning,
                         "arena: the local figure is not on the map, the battle starts without the challenge walk"));
}

TEST_F(ArenaMapViewTest, ARebuiltListAsksFirstOnlyAfterAChallenge) {
    AnswerLadder(Ladder());
    const auto view = EnterFromMainCity();
    ASSERT_TRUE(view);
    // Calls the view's handler directly. The flag true asks for the alert before the rebuild, and
    // false, further down, goes straight to the cloud.
    view->OnPlayerDataListUpdate(true);
    step();
    EXPECT_FALSE(CloudShown()) << "the cloud waits for the OK";
    AlertBox* box = AlertBox::GetInstance();
    ASSERT_TRUE(box && box->owner().active_in_hierarchy());
    EXPECT_TRUE(box->isModal());
    EXPECT_EQ(box->labelContent->text, "T234");
    ASSERT_TRUE(box->BtnOnlyOk && box->BtnOnlyOk->owner().active_self()) << "OK only";
    box->OnBtnClickOk();
    // Two waits are needed: the cloud is not up yet when OK is clicked, so waiting only for "no
    // cloud" would succeed before the rebuild began.
    EXPECT_TRUE(pump_until([] { return CloudShown(); }));
    EXPECT_TRUE(pump_until([] { return !CloudShown() && OpenLoadingMasks() == 0; }, 10));
    EXPECT_EQ(TilemapDialog::Current_Map_ID(), std::optional<std::string>("1002")) << "shown again";

    view->OnPlayerDataListUpdate(false);
    EXPECT_TRUE(pump_until([] { return CloudShown(); }));
    EXPECT_TRUE(pump_until([] { return !CloudShown() && OpenLoadingMasks() == 0; }, 10));
}

TEST_F(ArenaMapViewTest, AViewDestroyedWithoutAHideTakesItsRoleChangeHandler) {
    auto players = Modules::PlayerModule();
    AnswerLadder(Ladder());
    auto view = EnterFromMainCity();
    ASSERT_TRUE(view);
    const size_t entered = players->onChanged.size();
    // Guards the subtraction below as well: the count is unsigned, and 0 - 1 would wrap to a huge
    // number.
    ASSERT_GE(entered, 1u);
    // Destroys the object directly, so the handler must be removed by the destruction itself and
    // not by a hide. The test's own reference is dropped next, before the listeners are counted
    // again.
    eng::destroy_now(*view->gameObject);
    view.reset();
    EXPECT_EQ(players->onChanged.size(), entered - 1);
}

}  // namespace
}  // namespace arena_testing
