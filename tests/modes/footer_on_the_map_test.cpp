// The HUD footer over the adventure view: the map button, the campaign
// button on the beginners' map and on the map the player was last on.
#include <gtest/gtest.h>

#include "flow/core/FlowManager.h"
#include "modes/maincity/MainCityFooterDialog.h"
#include "services/missions/TaskMiniItem.h"
#include "tests/modes/adventure_fixture.h"
#include "tests/support/mission_file.h"
#include "tilemap/AdvPlayerItem.h"
#include "tilemap/MissionModule.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMTile.h"
#include "tilemap/engine/ZRTMTileMap.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/bindings/generated/Mission.h"
#include "ui/lists/UIGrid.h"

namespace adventure_testing {
namespace {

class FooterOnTheMapTest : public AdventureViewTest {
protected:
    void SetUp() override {
        AdventureViewTest::SetUp();
        // Key 877 gets a real template because its placeholder is filled with the map's name,
        // which a test checks. Other keys come back as "L" plus the key, so a toast for key 876
        // reads "L876".
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return key == "877" ? "已在{0}" : "L" + key; });
        FlowManager::set_idle(true);
    }
    // Compares the full text of each mini alert that exists now. Alerts without a label are passed
    // over, not dereferenced.
    static bool HasToast(const std::string& text) {
        for (AlertBoxMini* t : AlertBoxMini::Instances())
            if (t->labelText && t->labelText->text == text) return true;
        return false;
    }
    // Answers the map request, enters the adventure view on that map and waits until the footer is
    // up and the map id has changed. A function with a return value cannot use ASSERT, so a
    // timeout is only recorded here and each caller must check the wrapper before using it.
    std::shared_ptr<MainCityFooterDialog> Shown(int map) {
        AnswerMap(map);
        Enter(eng::Json{{"mapId", map}});
        auto footer = Dialogs::MainCityFooterDialog();
        EXPECT_TRUE(Pump([&] { return footer->shown() && footer->wrapper && TilemapDialog::Current_Map_ID() == std::to_string(map); }));
        return footer;
    }
};

TEST_F(FooterOnTheMapTest, OnTheBeginnersMapTheCampaignAsksNothing) {
    auto footer = Shown(195);
    ASSERT_TRUE(footer->wrapper);
    EXPECT_TRUE(footer->wrapper->Btn_Map->owner().active_self()) << "the map button shows over the adventure view";
    footer->wrapper->Btn_Adventure->press();
    EXPECT_TRUE(HasToast("L876"));
    // Leaves time for a request to go out, so that the empty list after it means the button really
    // asked for nothing.
    advance(0.3);
    EXPECT_TRUE(peer.requests_for(MainCityFooterDialog::kLastMapCmd).empty());
}

TEST_F(FooterOnTheMapTest, TheLastMapShownAlreadyIsNamedAndStays) {
    auto footer = Shown(101);
    ASSERT_TRUE(footer->wrapper);
    // The server names the map as the text "101" while the view was entered with the number 101.
    // The footer has to treat the two as the same map, or it would enter it a second time.
    peer.reply(MainCityFooterDialog::kLastMapCmd, Rule(Rule::Kind::Now, "", eng::Json{{"mapId", "101"}}));
    footer->wrapper->Btn_Adventure->press();
    ASSERT_TRUE(Pump([] { return HasToast("已在旧地图"); }));
    EXPECT_EQ(peer.requests_for(MainCityFooterDialog::kLastMapCmd).size(), 1u);
    EXPECT_EQ(peer.requests_for(AdventureView::kMapDataCmd).size(), 1u) << "no second entry";
    EXPECT_EQ(UIRoot::model()->cmd, AdventureView::Command);
}

// Map 101 holds the old man two tiles east of the army's tile 11.
class MissionBarOnTheMapTest : public FooterOnTheMapTest {
protected:
    static constexpr const char* kNpc = "npc-oldman";
    std::string MapFileOf(const std::string& id, int size) const override {
        std::string file = testing_support::map_host_templates::MapFile(id, size, size, 11);
        if (id != "101") return file;
        const std::string unit = std::string(R"({"uid":")") + kNpc + R"(","pivot":13,"type":"Npc","layer":1,"tag":"","flows":[]})";
        // The last "]}" closes the file's final list, and the unit is put in just before it. The
        // leading comma requires that list to hold an entry already. Pivot 13 is the army's tile
        // 11 plus two, in the same row.
        return file.replace(file.rfind("]}"), 2, "," + unit + "]}");
    }
};

TEST_F(MissionBarOnTheMapTest, TheBarShowsTheMissionsOfTheFileAndPointsAtTheNpcOfTheShownMap) {
    auto missions = std::make_shared<MissionModule>();
    Modules::Add(MissionModule::Command, missions);
    // The main mission has two steps, and only its second names a unit on map 101. The side
    // mission's single step names the map but no unit, so it has nothing to point at.
    testing_support::ShipMissions(
        *Modules::Get<TilemapModule>(),
        {testing_support::MissionEntry("main", {testing_support::MissionStep("a"), testing_support::MissionStep("b", "101", kNpc)}),
         testing_support::MissionEntry("side", {testing_support::MissionStep("c", "101")})});
    // Progress is the index of the current step and may come as a number or as text: "1" selects
    // step "b" with the NPC, 0 selects "c". The server lists the side mission first, yet the bar
    // must show the main one first.
    missions->Init(eng::Json::array({{{"key", "side"}, {"progress", 0}}, {{"key", "main"}, {"progress", "1"}}}));
    auto footer = Shown(101);
    ASSERT_TRUE(footer->wrapper);
    auto grid = footer->wrapper->missions.lock();
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Count(), 2);
    auto main = std::dynamic_pointer_cast<TaskMiniItem>(grid->GetItem(0));
    auto side = std::dynamic_pointer_cast<TaskMiniItem>(grid->GetItem(1));
    ASSERT_TRUE(main && side && main->wrapper() && side->wrapper());
    EXPECT_EQ(main->mission().id, "main");
    EXPECT_EQ(main->mission().npc, kNpc);
    step(2);
    EXPECT_TRUE(main->wrapper()->GO_arrow->active_self());
    EXPECT_FALSE(main->wrapper()->GO_other->active_self());
    EXPECT_FALSE(side->wrapper()->GO_arrow->active_self()) << "a mission without a unit";
    EXPECT_TRUE(side->wrapper()->GO_other->active_self());

    auto map = Dialogs::TilemapDialog();
    ASSERT_TRUE(map && map->LocalPlayerCtrl && map->Find(kNpc));
    // The expected distance and angle are worked out from the live positions of the tile and the
    // army, so they hold wherever the map places its tiles.
    ZRTMTile* tile = ZRTileMapEngine::mapImpl()->GetTile(map->Find(kNpc)->location());
    ASSERT_TRUE(tile);
    const eng::Vec3 d = tile->owner().transform().position() - map->LocalPlayerCtrl->transform->position();
    ASSERT_GT(d.x, 64.f) << "two tiles east";
    EXPECT_EQ(main->wrapper()->disance->content(),
              std::to_string(TaskMiniItem::DistanceText(std::sqrt(d.x * d.x + d.y * d.y))));
    // The rotation reads back between 0 and 360 degrees while ArrowAngle can be negative, so a
    // negative angle is shifted by a full turn before comparing: -30 becomes 330.
    EXPECT_NEAR(eng::euler_of(main->wrapper()->Image_arrow->owner().transform().local_rotation()).z,
                TaskMiniItem::ArrowAngle(d.x, d.y) < 0 ? 360 + TaskMiniItem::ArrowAngle(d.x, d.y)
                                                       : TaskMiniItem::ArrowAngle(d.x, d.y),
                0.5);
}

}  // namespace
}  // namespace adventure_testing
