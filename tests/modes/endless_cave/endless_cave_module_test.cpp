// The cave module's floor refresh against the real game server: the boss
// rule, the configuration rows a floor takes, the optional parts of a reply,
// and replies that cannot be applied, which change nothing.
#include <gtest/gtest.h>

#include "tests/modes/endless_cave/cave_fixture.h"
#include "player/AwardData.h"
#include "tilemap/TilemapData.h"
#include "framework/HotBehaviourUpdater.h"
#include "framework/ReflectFactory.h"
#include "framework/ZRHotAppDomain.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIView.h"

namespace {

using namespace cave_testing;

// Bare views under the commands the campsite rule looks at.
class CaveMapView : public UIView {
    ZR_CLASS(CaveMapView, UIView, "CaveTest.MapView")

public:
    static constexpr const char* Command = "Adventure";
};
class CavePostView : public UIView {
    ZR_CLASS(CavePostView, UIView, "CaveTest.PostView")

public:
    static constexpr const char* Command = "Post";
};
class CaveElsewhereView : public UIView {
    ZR_CLASS(CaveElsewhereView, UIView, "CaveTest.ElsewhereView")

public:
    static constexpr const char* Command = "Elsewhere";
};

// Publishes the command text as a static field of the runtime class, so it can be read through the
// type record and not only as a C++ constant. The two registrations below do the same for their
// views.
void CaveMapView::RegisterMembers(eng::rt::ClassBuilder<CaveMapView>& c) { c.static_field("Command", &CaveMapView::Command); }
void CavePostView::RegisterMembers(eng::rt::ClassBuilder<CavePostView>& c) { c.static_field("Command", &CavePostView::Command); }
void CaveElsewhereView::RegisterMembers(eng::rt::ClassBuilder<CaveElsewhereView>& c) {
    c.static_field("Command", &CaveElsewhereView::Command);
}

// Adds a live UI to the cave fixture for the one test whose outcome depends on the current view.
// The other tests do not call ShowView and so leave the panel unset.
class CaveModuleTest : public CaveTest {
protected:
    void ShowView(const std::string& command) {
        // The panel doubles as the mark that the set-up has run. The first call in a test
        // registers the classes, starts the hot domain and fills the reflection factory; later
        // calls go straight to Forward. A new fixture object per test starts with no panel, so the
        // set-up is done again there.
        if (!panel) {
            eng::rt::register_class<CaveMapView>();
            eng::rt::register_class<CavePostView>();
            eng::rt::register_class<CaveElsewhereView>();
            eng::rt::register_class<UIRoot>();
            ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                                 std::make_shared<HotInterfaceCLRBinding>(), "");
            HotUpdater::Begin();
            ReflectFactory::Clear();
            ReflectFactory::Init();
            panel = eng::SceneObject::create("UIPanel");
        }
        UIRoot::Forward(command);
        // Waits for both the command and the end of loading, because a floor reply loaded sooner
        // would be judged against the former view. A failed ASSERT here leaves this helper, not
        // the test that called it.
        ASSERT_TRUE(pump_until([&] { return UIRoot::model() && UIRoot::model()->cmd == command && !UIRoot::loading(); }));
    }
    eng::Ref<eng::SceneObject> panel;
};

TEST_F(CaveModuleTest, TheBossRuleTakesTheFloorsRowThenTheLoopRowsInTurn) {
    struct Case {
        int floor;
        std::string boss;
    };
    // Up to the last floor (10, found as a number: as text "9" would be the
    // greatest) each floor has its own row; past it the loop rows 8, 9, 10
    // in numeric order take turns from the second, the last never.
    for (const Case& c : {Case{4, ""}, Case{5, "B5"}, Case{10, "L2"}, Case{11, "L0"}, Case{12, "L1"}, Case{13, "L0"},
                          Case{14, "L0"}, Case{15, "L1"}, Case{16, "L0"}}) {
        SCOPED_TRACE(c.floor);
        // With three loop rows the expected bosses past floor 10 repeat every three floors: L0,
        // L1, L0. They fit (floor - 10) % 3, less one and held at zero: floor 12 gives 2 and so
        // L1, floor 13 gives 0 and so L0. L2 appears at floor 10 alone, where it is the floor's
        // own row.
        EXPECT_EQ(EndlessCaveModule::GetBossIdOfFloor(c.floor), c.boss);
    }
    // Rows stand in floor order from 1, so index 8 is floor 9's row, and cell 3 is its loop flag.
    // An edit to the tables needs a following Open before the module goes by it.
    tables.bosses[8][3].second = "0";  // only the rows of floors 8 and 10 loop
    Open();
    // With two loop rows the remainder is 1 or 0, and both land on the first row, so floor 10's
    // boss does not come up again.
    for (int floor : {11, 12, 13, 14}) EXPECT_EQ(EndlessCaveModule::GetBossIdOfFloor(floor), "L0") << floor;
    tables.bosses[9][3].second = "0";  // only floor 8's
    Open();
    for (int floor : {11, 12, 13}) EXPECT_EQ(EndlessCaveModule::GetBossIdOfFloor(floor), "L0") << floor;
}

TEST_F(CaveModuleTest, AFloorTheBossRuleCannotPlaceChangesNothing) {
    ASSERT_TRUE(LoadFloor(3));
    // Kept as the shared pointers themselves. Comparing them later compares addresses, so the
    // checks below ask for the very same tile records and not for equal new ones.
    const auto tilesBefore = cave->CurFloorCaveTileDataDic().Values();

    // Floor 7 has no row.
    tables.bosses.erase(tables.bosses.begin() + 6);
    Open();
    // Cleared so that the exact list of errors compared below belongs to this one reply.
    log->clear();
    EXPECT_EQ(Load(Reply(Block(7))), false);
    EXPECT_EQ(log->texts(eng::LogLevel::Error), std::vector<std::string>{"t_endless_boss 中缺少第7层的配置"});
    EXPECT_EQ(cave->CurFloorNum(), 3);
    EXPECT_EQ(cave->CurFloorCaveTileDataDic().Values(), tilesBefore);

    // No loop row for the floors past the last: failed, nothing divided.
    for (auto& row : tables.bosses) row[3].second = "0";
    Open();
    log->clear();
    EXPECT_EQ(Load(Reply(Block(12))), false);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "no loop row for floor 12"));
    EXPECT_EQ(cave->CurFloorNum(), 3);
    EXPECT_EQ(cave->CurFloorCaveTileDataDic().Values(), tilesBefore);
}

TEST_F(CaveModuleTest, AFloorTakesItsDifficultyRowItsRangeAndItsBoss) {
    struct Case {
        int floor;
        const char* difficulty;  // none: nullptr
        const char* config;
    };
    // 12 is past the last range and takes it; 3 after 12 is chosen afresh;
    // of the two rows of floor 5 the first counts.
    for (const Case& c : {Case{7, "d5", "3"}, Case{10, "d10", "3"}, Case{0, nullptr, "1"}, Case{12, "d10", "3"},
                          Case{3, "d1", "2"}, Case{5, "d5", "2"}}) {
        SCOPED_TRACE(c.floor);
        // The floors go through one module in turn, so a row left over from the floor before would
        // show: floor 0 after 10 has to drop d10. The difficulty ids fit the last row starting at
        // or below the floor, so 7 takes d5 and 3 takes d1.
        ASSERT_TRUE(LoadFloor(c.floor));
        if (c.difficulty) {
            ASSERT_TRUE(cave->CurFloorDifficultyConfig());
            EXPECT_EQ((*cave->CurFloorDifficultyConfig())["id"], c.difficulty);
        } else {
            EXPECT_FALSE(cave->CurFloorDifficultyConfig());
        }
        ASSERT_TRUE(cave->CurFloorConfig());
        EXPECT_EQ((*cave->CurFloorConfig())["id"], c.config);
    }
    // Floor 5's boss: a battle record from the boss columns, on no tile.
    ASSERT_TRUE(cave->NeedKillBoss());
    const auto& boss = *cave->BossData();
    EXPECT_EQ(boss.StaticId(), "B5");
    EXPECT_TRUE(boss.IsBoss());
    EXPECT_EQ(static_cast<int>(boss.TileType()), 0);
    EXPECT_EQ(boss.TileId(), 0);
    EXPECT_TRUE(boss.IsExcavated());
    EXPECT_TRUE(boss.NeighborTileArr().empty());
    EXPECT_EQ(boss.ItemId(), "iB5");
    ASSERT_EQ(boss.DealAwardList().size(), 1u);
    // The price grows with the floor: 0.05 x 5 + 1 is 1.25, and 4 x 1.25 is 5.
    EXPECT_EQ(boss.DealAwardList()[0]->Count, 5) << "4 x f32(0.05 x 5 + 1)";
    EXPECT_EQ(boss.DealOptionContent(), "dealL136(9L135Gold)");
}

TEST_F(CaveModuleTest, TheCampsiteKeepsTheTilesAndHasNoBoss) {
    // Starts from a floor that has both tiles and a boss, since otherwise keeping the one and
    // dropping the other could not be told from never having had them.
    ASSERT_TRUE(LoadFloor(5));
    ASSERT_TRUE(cave->NeedKillBoss());
    const auto tiles = cave->CurFloorCaveTileDataDic().Values();
    ASSERT_EQ(tiles.size(), 9u);
    eng::Json block = Block(0);
    block.erase("clumpTiles");  // not read at the campsite
    ASSERT_EQ(Load(Reply(block)), true);
    EXPECT_FALSE(cave->NeedKillBoss());
    EXPECT_EQ(cave->CurFloorCaveTileDataDic().Values(), tiles);
}

TEST_F(CaveModuleTest, TheOptionalPartsKeepWhatTheyHadWhenLeftOut) {
    eng::Json first = Reply(Block(1));
    first["nextResetTime"] = 1700003600;
    first["map"] = MapRecord("301");
    ASSERT_EQ(Load(first), true);
    // Held so that the second reply can be shown to leave this same map in place.
    const auto map = cave->CurMapData();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->id, "301");
    EXPECT_EQ(cave->NextResetTime(), 1700003600);
    ASSERT_EQ(cave->ClumpAwardList().size(), 1u);
    EXPECT_EQ(cave->ClumpAwardList()[0]->Count, 3);

    eng::Json second = Reply(Block(2));
    second["playerInfo"] = PlayerInfo(17);  // without "map": not read
    ASSERT_EQ(Load(second), true);
    EXPECT_EQ(cave->CurFloorNum(), 2);
    EXPECT_EQ(cave->NextResetTime(), 1700003600);
    EXPECT_EQ(cave->CurMapData(), map);
    // A 17 here would mean that the player record had been applied to the map kept from the first
    // reply.
    EXPECT_EQ(cave->CurMapData()->player.LocationTileId, 0);
}

TEST_F(CaveModuleTest, APlayerComingFromTheMapOrThePostStandsOnTheCampsite) {
    struct Case {
        const char* view;
        int floor;
        int tile;
    };
    // Both conditions have to hold for tile 532. The third case keeps the view but changes the
    // floor, the fourth keeps floor 0 but changes the view, and in each the player stays on tile
    // 17 as the reply says.
    for (const Case& c : {Case{"Adventure", 0, 532}, Case{"Post", 0, 532}, Case{"Adventure", 1, 17},
                          Case{"Elsewhere", 0, 17}}) {
        SCOPED_TRACE(std::string(c.view) + " " + std::to_string(c.floor));
        // Shown before the reply is loaded, because the view being left is what the rule looks at.
        ShowView(c.view);
        eng::Json reply = Reply(Block(c.floor));
        reply["map"] = MapRecord("300");
        reply["playerInfo"] = PlayerInfo(17);
        ASSERT_EQ(Load(reply), true);
        EXPECT_EQ(cave->CurMapData()->player.LocationTileId, c.tile);
        // The campsite rule replaces the tile alone; the rest of the player record still comes
        // from the reply.
        EXPECT_EQ(cave->CurMapData()->player.Pid, "me");
    }
}

TEST_F(CaveModuleTest, BooleansAndIntegersReadAsTheirTexts) {
    eng::Json block = Block(1);
    block["isPlayerDead"] = true;
    block["boxIsOpen"] = "TRUE";
    block["bossIsVisible"] = "false";
    block["isNpcTipsFinished"] = "True";
    block["reviveCount"] = "3";
    // Spaces around a number are accepted, whereas trailing letters such as "7a" make the whole
    // reply fail in the next test.
    block["maxFloorNum"] = " 8 ";
    ASSERT_EQ(Load(Reply(block)), true);
    EXPECT_TRUE(cave->IsPlayerDead());
    EXPECT_TRUE(cave->BoxIsOpen());
    EXPECT_FALSE(cave->BossIsVisible());
    EXPECT_TRUE(cave->IsNpcTipsFinished());
    EXPECT_FALSE(cave->BossIsKilled());
    EXPECT_EQ(cave->ReviveCount(), 3);
    EXPECT_EQ(cave->CurMaxFloor(), 8);
}

TEST_F(CaveModuleTest, AReplyThatCannotBeAppliedChangesNothing) {
    eng::Json first = Reply(Block(1));
    // The good reply and the spoiled ones differ in floor (1 and 4) and in reset time (100 and
    // 200), so a reply applied in part would be seen in either value.
    first["nextResetTime"] = 100;
    ASSERT_EQ(Load(first), true);
    const auto tiles = cave->CurFloorCaveTileDataDic().Values();

    struct Case {
        const char* name;
        std::function<void(eng::Json&)> spoil;
        const char* logged;
    };
    // Each case breaks one thing in an otherwise good reply. The fifth tile lacks its type while
    // the four before it read well, and the bad map comes with a good state block, so everything
    // has to be read before anything is stored.
    const std::vector<Case> cases{
        {"no reviveCount", [](eng::Json& r) { r["playerEndlessCaveData"].erase("reviveCount"); }, "\"reviveCount\""},
        {"no state block", [](eng::Json& r) { r.erase("playerEndlessCaveData"); }, "\"playerEndlessCaveData\""},
        {"no clumpTiles", [](eng::Json& r) { r["playerEndlessCaveData"].erase("clumpTiles"); }, "\"clumpTiles\""},
        {"a yes", [](eng::Json& r) { r["playerEndlessCaveData"]["isPlayerDead"] = "yes"; }, "\"isPlayerDead\""},
        {"a floor of text", [](eng::Json& r) { r["playerEndlessCaveData"]["maxFloorNum"] = "7a"; }, "\"maxFloorNum\""},
        {"a tile without a type", [](eng::Json& r) { r["playerEndlessCaveData"]["clumpTiles"][4].erase("type"); },
         "\"type\""},
        {"a map that does not read", [](eng::Json& r) { r["map"] = eng::Json::array(); }, "floor refresh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->clear();
        eng::Json reply = Reply(Block(4));
        reply["nextResetTime"] = 200;
        c.spoil(reply);
        EXPECT_EQ(Load(reply), false);
        // The failure is reported once, with the offending key in the text; the map case is found
        // by the name of the operation instead.
        EXPECT_EQ(log->count(eng::LogLevel::Error, c.logged), 1);
        EXPECT_EQ(cave->CurFloorNum(), 1);
        EXPECT_EQ(cave->NextResetTime(), 100);
        EXPECT_FALSE(cave->IsPlayerDead());
        EXPECT_EQ(cave->CurFloorCaveTileDataDic().Values(), tiles);
        EXPECT_EQ((*cave->CurFloorConfig())["id"], "2");
    }
}

TEST_F(CaveModuleTest, ARequestErrorRunsFailedAndTheEntryAsksForTheCampsite) {
    peer.reply_once(cave_cmd::kGetPlayerEndlessCaveData, Rule(Rule::Kind::Now, "busy"));
    std::vector<std::string> calls;
    // The middle argument asks for the return to the campsite. It is true here and shows in the
    // first request's data below.
    cave->GetPlayerEndlessCaveData([&] { calls.push_back("finished"); }, true, [&] { calls.push_back("failed"); });
    ASSERT_TRUE(pump_until([&] { return !calls.empty(); }));
    EXPECT_EQ(calls, std::vector<std::string>{"failed"});
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "busy"));
    ASSERT_EQ(Load(Reply(Block(0))), true);
    const auto sent = SentOf(cave_cmd::kGetPlayerEndlessCaveData);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"backToCampsite", true}}));
    // Without the return to the campsite the key is left out altogether, not sent as false.
    EXPECT_EQ(sent[1]["data"], eng::Json::object());
    EXPECT_EQ(OpenBoxes(), 0);
}

TEST_F(CaveModuleTest, CheckIsInEndlessAsksTheFloorTable) {
    // The argument is a map id, and the answer needs no loaded run: the function is static and
    // this test applies no reply first.
    EXPECT_TRUE(EndlessCaveModule::CheckIsInEndless("301"));
    EXPECT_FALSE(EndlessCaveModule::CheckIsInEndless("195"));
}

}  // namespace
