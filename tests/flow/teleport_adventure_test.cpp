// The teleport step's map changes on the real adventure view and map dialog:
// another map under the black cover, and a move between two territory maps
// through the change-map animation, each asking the server for the target.
#include <string>

#include "flow/steps/TeleportNode.h"
#include "tests/modes/adventure_fixture.h"
#include "tests/support/footer_state.h"
#include "tests/support/territory_templates.h"
#include "modes/TerritoryAnimationDialogCtrl.h"
#include "ui/core/HotBaseDialog.h"

namespace flow_testing {
namespace {

using adventure_testing::AdventureViewTest;
using adventure_testing::Rule;

class TeleportAdventureTest : public AdventureViewTest {
protected:
    // The adventure view on map 195, its map loaded by the map dialog.
    std::shared_ptr<AdventureView> OnMap195() {
        AnswerMap(195);
        auto view = Enter(eng::Json{{"mapId", 195}});
        EXPECT_TRUE(pump_until_frozen([&] { return testing_support::footer_templates::FooterShows() == 1; }));
        EXPECT_EQ(TilemapDialog::Current_Map_ID(), std::optional<std::string>("195"));
        // The entry's own cover fades and goes.
        advance(1.1, 0.05f);
        EXPECT_TRUE(view && !view->goBlackMask);
        return view;
    }
    static std::shared_ptr<TeleportNode> To(const std::string& map, const std::string& tile) {
        auto node = std::make_shared<TeleportNode>();
        node->mapId = map;
        node->tileId = tile;
        return node;
    }
    // Waits for the map dialog to show `map`.
    bool Loaded(const std::string& map) {
        return pump_until_frozen([&] { return TilemapDialog::Current_Map_ID() == std::optional<std::string>(map) && Open().empty(); });
    }
};

TEST_F(TeleportAdventureTest, AnotherMapIsAskedForUnderTheBlackCoverWhichGoesOnceItHasLoaded) {
    auto view = OnMap195();
    ASSERT_TRUE(view);
    AnswerMap(101);
    const size_t asked = peer.requests_for(AdventureView::kMapDataCmd).size();

    To("101", "2_3")->changeView();
    // At once: the map dialog hidden, the cover up, the record rewritten.
    EXPECT_FALSE(Dialogs::TilemapDialog()->shown());
    ASSERT_TRUE(view->goBlackMask);
    eng::Ref<eng::SceneObject> cover = view->goBlackMask;
    ASSERT_TRUE(cover->get<eng::Canvas>());
    EXPECT_EQ(cover->get<eng::Canvas>()->sorting_order, 100);
    EXPECT_EQ(view->currentMapId, 101);
    EXPECT_EQ(view->teleporterTileId, "2_3");
    EXPECT_EQ(UIRoot::model()->objParam.get<eng::Json>(), (eng::Json{{"mapId", 101}, {"teleporterTargetTileId", "2_3"}}));

    ASSERT_TRUE(Loaded("101"));
    const auto requests = peer.requests_for(AdventureView::kMapDataCmd);
    ASSERT_EQ(requests.size(), asked + 1);
    EXPECT_EQ(requests.back()["data"], (eng::Json{{"mapId", "101"}}));
    EXPECT_EQ(view->curMapData->id, "101");
    EXPECT_TRUE(HotBaseDialog::GetAllDialogs().empty()) << "no territory map";
    // The cover fades once the new map is there, then goes.
    advance(1.1, 0.05f);
    EXPECT_FALSE(cover);
    EXPECT_TRUE(Open().empty());
}

TEST_F(TeleportAdventureTest, BetweenTwoTerritoryMapsTheAnimationRunsUnderAMaskAndThenTheTargetIsShownOnce) {
    // Both maps are territory maps of one era.
    std::vector<std::vector<std::string>> maps;
    for (const char* id : {"101", "195"}) maps.push_back({id, id, std::string("adventure/map") + id, id});
    testing_support::OpenConfigDb(
        device_root / "config_territory.db",
        {{"t_adv_map_info", {"id", "GroupId", "mapPath", "mapName"}, maps},
         {"t_language_map", {"id", "desc"}, {}},
         {"t_map_item_info", {"id", "sortId", "mapId"}, {}},
         {"t_territory_info", {"id", "name", "era", "advMapId", "openLevel", "ownerForce"}, {{"11", "北原", "1", "101", "1", ""}, {"12", "南岭", "1", "195", "1", ""}}},
         {"t_force_info", {"id", "color"}, {}},
         {"t_dynasty_info", {"id", "name", "title", "desc", "mapImg"}, {{"1", "秦", "", "", "era1"}}},
         {"t_main_city_building", {"type", "level", "name"}, {}}});
    testing_support::territory_templates::WriteTerritoryTemplates(device_root / "Resources");
    testing_support::LoadModule<TilemapModule>();
    auto view = OnMap195();
    ASSERT_TRUE(view);
    AnswerMap(101);
    const size_t asked = peer.requests_for(AdventureView::kMapDataCmd).size();
    // A first arrival: the dialog calls back as the face moves and again as it closes.
    peer.reply_once(TerritoryHelper::kInfoCmd,
                    Rule(Rule::Kind::Now, "",
                         eng::Json{{"playerTerritoryInfo",
                                    eng::Json::array({{{"territoryId", 12}, {"flagState", 1}, {"mapId", 195}, {"hasConquested", 1}}})},
                                   {"isFirst", "True"}}));

    auto shows = std::make_shared<int>(0);
    eng::Delegate<void()> counted([shows] { ++*shows; });
    Dialogs::TilemapDialog()->onTilemapShown.AddListener(counted);

    To("101", "4_4")->changeView();
    std::shared_ptr<TerritoryAnimationDialogCtrl> move;
    for (const auto& [id, hot] : HotBaseDialog::GetAllDialogs())
        if (auto d = std::dynamic_pointer_cast<TerritoryAnimationDialogCtrl>(hot.lock())) move = d;
    ASSERT_TRUE(move) << "the territory dialog plays the move";
    EXPECT_EQ(move->curMapId, 195);
    EXPECT_EQ(move->targetMapId, 101);
    EXPECT_FALSE(view->goBlackMask) << "the animation is the cover";
    EXPECT_FALSE(Open().empty()) << "the step's mask while the dialog plays";
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(TerritoryHelper::kInfoCmd).size() == 1 && RpcClient::inst()->PendingCount() == 0; }));
    // 2.4 s of blinks, the flags, 1 s: then the move, the mask goes and the map is asked for.
    advance(3.0, 0.05f);
    EXPECT_EQ(peer.requests_for(AdventureView::kMapDataCmd).size(), asked) << "not before the move";
    advance(1.5, 0.05f);
    ASSERT_TRUE(Loaded("101"));
    EXPECT_EQ(view->currentMapId, 101);
    EXPECT_EQ(view->teleporterTileId, "4_4");
    advance(3.0, 0.05f);
    EXPECT_TRUE(!move->gameObject) << "closed, calling back a second time";
    ASSERT_TRUE(Loaded("101"));
    const auto requests = peer.requests_for(AdventureView::kMapDataCmd);
    ASSERT_EQ(requests.size(), asked + 1);
    EXPECT_EQ(requests.back()["data"], (eng::Json{{"mapId", "101"}}));
    EXPECT_EQ(*shows, 1) << "the map is shown once";
    EXPECT_TRUE(Open().empty());
    Dialogs::TilemapDialog()->onTilemapShown.RemoveListener(counted);
}

}  // namespace
}  // namespace flow_testing
