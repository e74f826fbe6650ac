// The map file model: byte-equal round trip, the read table, hostile files,
// built-in terrain flows through the tag, cloning and the discovery rebuild.
#include <string>
#include <vector>

#include "app/ClassRegistry.h"
#include "framework/LogicUtils.h"
#include "framework/ReflectFactory.h"
#include "framework/ZRHotAppDomain.h"
#include "tests/support/config_db.h"
#include "tests/support/engine_fixture.h"
#include "tilemap/TileGrid.h"
#include "tilemap/TilemapUtils.h"
#include "tilemap/terrain_ids.h"

namespace {

// A step that reports a discovery the way mission steps do: none for
// progress 0, 1 for a mission id with "main", 2 otherwise.
class MissionProbe : public Node {
    // The macro also declares RegisterMembers, whose body stands below the class.
    ZR_CLASS(MissionProbe, Node, "Tests.Tilemap.MissionProbe")

public:
    // This is the value that the test maps carry as a step's "key". It is registered as a static
    // field below, so reflection can read it without an instance.
    static std::string Command;
    std::string mission;
    int progress = 0;
    std::string key() const override { return Command; }
    bool enable() const override { return true; }
    std::string log() const override { return "mission"; }
    // Progress is looked at first, so a main mission with progress 0 still reports nothing. The
    // search respects case: "main_3" gives 1, while "Main_3" gives 2.
    int discovery_type() const override {
        if (progress == 0) return 0;
        return mission.find("main") != std::string::npos ? 1 : 2;
    }
    void Read(const eng::Json& r) override {
        ReadBase(r);
        mission = LogicUtils::TryGetString(r, "mission");
        progress = LogicUtils::TryGetInt(r, "progress");
    }
    // The order matters for the byte-equal round trip: the base writes its keys first, then
    // mission and progress follow, as in the full file below.
    eng::Json Write() const override {
        eng::Json j = WriteBase();
        j["mission"] = mission;
        j["progress"] = progress;
        return j;
    }

protected:
    // The step succeeds as soon as it starts, so OnUpdate has nothing left to do but return the
    // status.
    void OnStart(IStepRunner*) override { status = EStatus::SUCCESS; }
    EStatus OnUpdate() override { return status; }
};
std::string MissionProbe::Command = "MissionProbe";
void MissionProbe::RegisterMembers(eng::rt::ClassBuilder<MissionProbe>& c) {
    c.static_field("Command", &MissionProbe::Command);
}

// Reads map texts against a small item table. The probe class is registered before the factory is
// filled, so that steps with its key can be created.
class MapFileTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterAllClasses();
        eng::rt::register_class<MissionProbe>();
        ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                             std::make_shared<HotInterfaceCLRBinding>(), "");
        ReflectFactory::Clear();
        ReflectFactory::Init();
        // The rows are chosen to differ in one point each: 724 is a terrain id with a sortId "1"
        // row, 725 has such a row but is no terrain id, and 701 has a row with sortId "2" only,
        // which makes its read fail.
        testing_support::OpenConfigDb(device_root / "config.db",
                                      {testing_support::ConfigTable{"t_map_item_info",
                                                                    {"id", "sortId", "mark", "path"},
                                                                    {{"724", "1", "山石", "Terrain/724"},
                                                                     {"725", "1", "枯树", "Terrain/725"},
                                                                     {"701", "2", "无一号", "Terrain/701"}}}});
    }
    static eng::Json Parse(const std::string& text) { return eng::json::parse(text); }
    // An exception from the parser or the reader passes through to the caller, so a bad text fails
    // the test that used it.
    static TileGrid ReadGrid(const std::string& text) {
        TileGrid grid;
        grid.Read(Parse(text));
        return grid;
    }
};

// Every key of the file, in the writer's order, with non-custom units pre-sorted.
const char* kFullFile =
    R"({"map":{"path":"BG/m1","id":"m1","row":4,"col":5,"mapName":"洞","mapFolder":"Maps/m1",)"
    R"("cameraDefaultViewHeight":6,"fow":true,"candela":false},"terrains":"5;7;19",)"
    R"("units":[{"uid":"a","pivot":3,"type":"Npc","layer":0,"tag":"900","flows":[)"
    R"({"path":"P","name":"n","trigger":1,"id":"900","image":"img","ui":3,"reverse":false,"terrian":false,)"
    R"("light":true,"nodes":[{"key":"MissionProbe","level":0,"mission":"main_3","progress":1},)"
    R"({"key":"逻辑分支","level":0,"group":"g","check":1},{"key":"自定义节点","level":1}],)"
    R"("conditions":[{"key":"CustomCondition","enable":true}],"extra":null}]},)"
    R"({"uid":"b","pivot":1,"type":"Npc","layer":2,"tag":"","flows":[]}],)"
    R"("discoveries":[{"type":1,"uuid":"a","index":0,"json":{"key":"MissionProbe","level":0,"mission":"main_3","progress":1}}]})";

TEST_F(MapFileTest, FullFileRoundTripsByteEqual) {
    TileGrid grid = ReadGrid(kFullFile);
    // Comparing text rather than values also catches a changed key order, a lost "extra": null or
    // a step whose own keys were dropped.
    EXPECT_EQ(eng::json::dump(grid.Write()), kFullFile);
    EXPECT_EQ(grid.terrains, (std::vector<int>{5, 7, 19}));
    ASSERT_EQ(grid.units.size(), 2u);
    // A custom unit would write its flows as an empty list, so this unit must not be one for the
    // round trip to hold.
    EXPECT_FALSE(grid.units[0]->custom);
    // Rebuilding the discoveries from the steps gives the stored list back.
    grid.UpdateDiscoveryData();
    // The one step with a discovery is the probe in flow 0 of unit "a": "main_3" with progress 1
    // gives type 1 and index 0, just as stored.
    EXPECT_EQ(eng::json::dump(grid.Write()), kFullFile);
}

TEST_F(MapFileTest, ReadTable) {
    const std::string head = R"({"map":{"row":4,"col":8},)";
    EXPECT_TRUE(ReadGrid(head + R"("terrains":"","units":[]})").terrains.empty());
    // The empty piece between the two semicolons is skipped and does not fail as a bad number.
    EXPECT_EQ(ReadGrid(head + R"("terrains":"5;;7","units":[]})").terrains, (std::vector<int>{5, 7}));
    TileGrid empty = ReadGrid(head + R"("units":[]})");
    eng::Json written = empty.Write();
    // A missing terrain list reads as empty and is written as an empty string, so the key is
    // present after a save.
    EXPECT_EQ(written["terrains"], "");
    EXPECT_EQ(written["discoveries"], eng::Json::array());  // none in the file: written as []

    TileGrid sorted = ReadGrid(head + R"("units":[{"layer":1,"pivot":10,"flows":[]},{"layer":0,"pivot":3,"flows":[]},)"
                                      R"({"layer":1,"pivot":20,"flows":[]}]})");
    std::vector<std::pair<int, int>> order;
    for (const auto& u : sorted.units) order.emplace_back(u->layer, u->location);
    // Lower layers come first, and within layer 1 tile 20 comes before tile 10, whatever order the
    // file had.
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{0, 3}, {1, 20}, {1, 10}}));

    // "None" with a tag without rows becomes "Terrain"; a terrain id with a
    // sortId-"1" row brings one terrain flow and is custom; 725 is no terrain id.
    TileGrid tagged = ReadGrid(head + R"("units":[{"pivot":3,"type":"None","tag":"555","flows":[]},)"
                                      R"({"pivot":2,"type":"None","tag":"724","flows":[{"nodes":"bad"}]},)"
                                      R"({"pivot":1,"type":"Npc","tag":"725","flows":[]}]})");
    EXPECT_EQ(tagged.units[0]->type, "Terrain");
    EXPECT_FALSE(tagged.units[0]->custom);
    const auto& terrain = tagged.units[1];
    EXPECT_TRUE(terrain->custom);
    EXPECT_EQ(terrain->type, "Terrain");
    ASSERT_EQ(terrain->flows.size(), 1u);
    // The name comes from the row's mark and the image from its path.
    EXPECT_EQ(terrain->flows[0]->name, "山石");
    EXPECT_EQ(terrain->flows[0]->image, "Terrain/724");
    EXPECT_TRUE(terrain->flows[0]->terrian);
    EXPECT_FALSE(tagged.units[2]->custom);
    EXPECT_EQ(tagged.units[2]->type, "Npc");
    // A custom unit writes no flows and keeps them; the same tag adds nothing twice.
    EXPECT_EQ(terrain->Write()["flows"], eng::Json::array());
    EXPECT_EQ(terrain->flows.size(), 1u);
    auto kept = terrain->flows[0];
    terrain->tag("724");
    ASSERT_EQ(terrain->flows.size(), 1u);
    // Pointers are compared, so setting the same tag must keep the very same flow object, not
    // build an equal one.
    EXPECT_EQ(terrain->flows[0], kept);
}

TEST_F(MapFileTest, HostileAndIncompleteFilesFailTheRead) {
    // Every text here is valid JSON, so the failure has to come from the reader. The size cases
    // cover both a huge map, whose 10,000,000,000 tiles would not fit in 32 bits, and one just
    // past the limit with 513 * 512 = 262,656 tiles.
    const std::vector<std::pair<const char*, std::string>> failing = {
        {"no map", R"({"units":[]})"},
        {"no units", R"({"map":{"row":2,"col":2}})"},
        {"row 0", R"({"map":{"row":0,"col":2},"units":[]})"},
        {"negative col", R"({"map":{"row":2,"col":-1},"units":[]})"},
        {"no header", R"({"map":[],"units":[]})"},
        {"100000 x 100000", R"({"map":{"row":100000,"col":100000},"units":[]})"},
        {"just over the cap", R"({"map":{"row":513,"col":512},"units":[]})"},
        {"row not a number", R"({"map":{"row":"x","col":2},"units":[]})"},
        {"terrain not a number", R"({"map":{"row":2,"col":2},"terrains":"1;a","units":[]})"},
        {"unit without flows", R"({"map":{"row":2,"col":2},"units":[{"pivot":1}]})"},
        {"condition among steps",
         R"({"map":{"row":2,"col":2},"units":[{"flows":[{"nodes":[{"key":"CustomCondition"}],"conditions":[]}]}]})"},
        {"discovery without json", R"({"map":{"row":2,"col":2},"units":[],"discoveries":[{"type":1}]})"},
        {"terrain without sortId 1 row", R"({"map":{"row":2,"col":2},"units":[{"tag":"701","flows":[]}]})"},
    };
    for (const auto& [what, text] : failing) {
        // A new grid for each case keeps a half-finished read from affecting the next one.
        TileGrid grid;
        EXPECT_ANY_THROW(grid.Read(Parse(text))) << what;
    }
    // The limit itself is allowed: 512 * 512 = 262,144 tiles.
    EXPECT_NO_THROW(ReadGrid(R"({"map":{"row":512,"col":512},"units":[]})"));

    // Tiles outside the map are dropped with a warning; a unit keeps its pivot.
    TileGrid grid = ReadGrid(R"({"map":{"row":2,"col":3},"terrains":"0;5;6;-1;9","units":[{"pivot":99,"flows":[]}]})");
    // A map of 2 by 3 has tiles 0 to 5, so 6, -1 and 9 go and the valid ones keep their order.
    EXPECT_EQ(grid.terrains, (std::vector<int>{0, 5}));
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "map : terrain tile 6 outside the map, dropped"));
    EXPECT_EQ(grid.units[0]->location, 99);
}

TEST_F(MapFileTest, DiscoveryRebuildAndCloning) {
    // The first flow's probe has progress 0 and reports nothing. The second flow has two probes
    // that report, with a custom step between them that adds no entry, so two discoveries are
    // expected.
    TileGrid grid = ReadGrid(
        R"({"map":{"row":2,"col":2},"units":[{"uid":"u","tag":"9","flows":[)"
        R"({"nodes":[{"key":"MissionProbe","mission":"main_3","progress":0}],"conditions":[]},)"
        R"({"nodes":[{"key":"MissionProbe","mission":"main_3","progress":2},{"key":"自定义节点"},)"
        R"({"key":"MissionProbe","mission":"Main_3","progress":1}],"conditions":[]}]}]})");
    grid.UpdateDiscoveryData();
    ASSERT_EQ(grid.discoveries.size(), 2u);
    EXPECT_EQ(grid.discoveries[0].type, 1);
    EXPECT_EQ(grid.discoveries[1].type, 2);
    for (const auto& d : grid.discoveries) {
        EXPECT_EQ(d.uuid, "u");
        // The index is the flow's place in the unit, not the step's: both entries say 1 although
        // their steps stand at 0 and 2.
        EXPECT_EQ(d.index, 1);
    }
    // Discoveries follow the order of the steps, and each carries its step's own json.
    EXPECT_EQ(grid.discoveries[1].json["mission"], "Main_3");

    // Clone: a new uid, copies of the flows; CloneWithoutImage drops images.
    auto& source = grid.units[0];
    source->flows[0]->image = "pic";
    auto clone = source->Clone(3);
    EXPECT_NE(clone->uid, source->uid);
    EXPECT_EQ(clone->location, 3);
    ASSERT_EQ(clone->flows.size(), 2u);
    // The flows must be separate objects, or an edit to the clone would change its source too.
    EXPECT_NE(clone->flows[0], source->flows[0]);
    EXPECT_EQ(clone->flows[0]->image, "pic");
    EXPECT_EQ(source->CloneWithoutImage(1)->flows[0]->image, "");
    TileUnit copy;
    copy.CopyFrom(*source);
    // Unlike Clone, CopyFrom keeps the uid, which is why the written texts can be compared whole.
    EXPECT_EQ(copy.uid, "u");
    EXPECT_EQ(eng::json::dump(copy.Write()), eng::json::dump(source->Write()));

    // Cloning a custom unit empties the source's own list; the clone's tag
    // brings its flows back.
    auto terrain = TileUnit::Create(0);
    // Setting the tag is enough to make a fresh unit custom and give it its terrain flow; no file
    // is read here.
    terrain->tag("724");
    ASSERT_TRUE(terrain->custom);
    auto terrainClone = terrain->Clone(1);
    EXPECT_TRUE(terrain->flows.empty());
    EXPECT_EQ(terrainClone->flows.size(), 1u);

    // The terrain list and the colours.
    EXPECT_EQ(tilemap_terrain::kIds.size(), 55u);
    EXPECT_TRUE(TilemapUtils::IsTerrain(724));
    // 725 has a table row with sortId "1" and is still no terrain, so the answer comes from the id
    // list and not from the configuration.
    EXPECT_FALSE(TilemapUtils::IsTerrain(725));
    EXPECT_FALSE(TilemapUtils::IsTerrain(726));
    EXPECT_TRUE(TilemapUtils::IsTerrain(901));
    EXPECT_FLOAT_EQ(TilemapUtils::GIZMOS_UNIT_NPC_COLOR.b, 1.0f);
    // Colour parts run from 0 to 1, so an alpha of 80 out of 255 is about 0.314.
    EXPECT_FLOAT_EQ(TilemapUtils::GIZMOS_UNIT_TERRAIN_COLOR.a, 80.0f / 255);
}

}  // namespace
