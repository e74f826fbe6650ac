// The missions file (read, write, export) and the mission progress with the
// current missions it builds over real map files and configuration tables.
#include <gtest/gtest.h>

#include <fstream>

#include "data/ZRResources.h"
#include "engine/assets/store.h"
#include "tests/support/award_templates.h"
#include "tests/support/config_db.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/map_file_builder.h"
#include "tests/support/mission_file.h"
#include "tilemap/MissionModule.h"
#include "tilemap/TilemapModule.h"

namespace {

using eng::Json;
using testing_support::MissionEntry;
using testing_support::MissionStep;

// Runs the real modules over a store and database made for each test. Map 101 has both a table row
// and a file, 102 only a row, and 999 neither, which gives the ways a map name can fail.
class MissionModuleTest : public testing_support::EngineTest {
protected:
    // The store lies under the base fixture's device root, so the base runs first, and the store
    // is set as the built-in root before the resources are initialised over it.
    void SetUp() override {
        EngineTest::SetUp();
        store = device_root / "Resources";
        eng::assets::BuiltIn::set_root(store);
        ZRResources::Init(ZRBundleType::Full);
        testing_support::OpenConfigDb(
            device_root / "config.db",
            {testing_support::ConfigTable{"t_adv_map_info",
                                          {"id", "GroupId", "mapPath", "mapName"},
                                          {{"101", "1", "101", "青石镇"}, {"102", "1", "102", "无图镇"}}},
             testing_support::ConfigTable{"t_language_map", {"id", "desc"}, {{"7", "shown"}}},
             testing_support::ConfigTable{"t_map_item_info", {"id", "sortId", "mapId"}, {}}});
        maps = testing_support::LoadModule<TilemapModule>();
        module = std::make_shared<MissionModule>();
        // Registers the module under its command, as well as keeping it in the fixture for direct
        // calls.
        Modules::Add(MissionModule::Command, module);
        testing_support::MapFileBuilder map("101", 2, 2);
        map.Unit("老村长", 3, FlowTrigger::Click);
        // The unit's id is given by the builder, so the tests take it from here and put it in
        // their mission steps.
        npc = map.Uid("老村长");
        map.Write(store, "101");
    }
    // Sends one progress update in the server's form. The value is Json because progress may come
    // as a number or as text.
    void Progress(const std::string& key, const Json& progress) { module->UpdateMission({{"key", key}, {"progress", progress}}); }
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const Mission& m : module->GetAllMissions()) ids.push_back(m.id);
        return ids;
    }
    std::filesystem::path store;
    std::string npc;
    std::shared_ptr<TilemapModule> maps;
    std::shared_ptr<MissionModule> module;
};

// ---------------------------------------------------------------- the file

TEST_F(MissionModuleTest, TheFileReadsWithItsDefaultsWritesItsKeysInOrderAndExportsUtf8) {
    // The same relative path serves for reading from the store and for the export under another
    // root.
    const std::string path = std::string(TilemapModule::ROOT_PATH) + "mission.json";
    // Fields are left out on purpose: the first step has no npc, the second has nothing else, main
    // has no rewards and b1 has no contents.
    testing_support::award_templates::WriteFile(
        store / path,
        R"({"missions":[{"key":"main","contents":[{"title":"去#map#","map":"101"},{"npc":"u"}]},{"key":"b1","rewards":"5,1,10"}]})");
    MissionConfig config;
    config.Load(path);
    // The keys keep the file's order; sorted, b1 would come first.
    ASSERT_EQ(config.GetAllMissions().Keys(), (std::vector<std::string>{"main", "b1"}));
    std::shared_ptr<MissionItem> main = config.GetMissionConfig("main");
    EXPECT_EQ(main->rewards, "");
    ASSERT_EQ(main->contents.size(), 2u);
    EXPECT_EQ(main->GetContent(1)->desc, "");
    EXPECT_EQ(main->GetContent(1)->npc, "u");
    // An index past the last step gives null, so a caller can ask for a step without checking the
    // count.
    EXPECT_EQ(main->GetContent(2), nullptr);
    EXPECT_TRUE(config.GetMissionConfig("b1")->contents.empty()) << "no \"contents\" is no steps";
    EXPECT_EQ(config.GetAllMission().size(), 2u);

    // Compared as text because the order of the keys matters here. Fields absent from the input
    // are written out as empty values.
    EXPECT_EQ(eng::json::dump(config.Write()),
              R"({"missions":[{"key":"main","rewards":"","contents":[{"title":"去#map#","desc":"","target":"","map":"101","npc":""},)"
              R"({"title":"","desc":"","target":"","map":"","npc":"u"}]},{"key":"b1","rewards":"5,1,10","contents":[]}]})");

    ASSERT_TRUE(config.Export(path));
    // The export goes under ResourcesHot in the persistent root and leaves the store's file alone.
    const std::filesystem::path exported = persistent_root() / "ResourcesHot" / path;
    std::ifstream in(exported, std::ios::binary);
    // The extra parentheses round the first iterator keep this from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("去#map#"), std::string::npos) << "plain UTF-8, not encrypted";
    MissionConfig back;
    // Reading the export back and writing it again must give the same document, so nothing is lost
    // on the way.
    back.Read(eng::json::parse(text));
    EXPECT_EQ(back.Write(), config.Write());

    // The editor's changes.
    config.Remove("main");
    auto added = std::make_shared<MissionItem>();
    added->key = "b2";
    // The key is given twice, in the item and as the table's key; the new entry goes to the end.
    config.Add("b2", added);
    EXPECT_EQ(config.GetAllMissions().Keys(), (std::vector<std::string>{"b1", "b2"}));
}

TEST_F(MissionModuleTest, AMissingAssetKeepsTheCacheAndAbsentListsAndRepeatedKeysLoseNothing) {
    MissionConfig config;
    // Puts one mission in the cache, so that the failed Load below has something it could wrongly
    // clear.
    config.Read({{"missions", {MissionEntry("a", {MissionStep("t")})}}});
    config.Load("BuildOut/Tilemap/Config/none.json");
    EXPECT_EQ(config.GetAllMissions().Keys(), std::vector<std::string>{"a"});

    // Unlike a missing asset, a document that was read but has no "missions" does replace the
    // cache, with nothing.
    config.Read(Json{{"other", 1}});
    EXPECT_EQ(config.GetAllMissions().Count(), 0) << "no \"missions\" is no missions";

    // The second "a" is dropped and reading goes on: "c" behind it is still taken, and "a" keeps
    // its first place and first step.
    config.Read({{"missions", {MissionEntry("a", {MissionStep("first")}), MissionEntry("b", {}),
                               MissionEntry("a", {MissionStep("second")}), MissionEntry("c", {})}}});
    EXPECT_EQ(config.GetAllMissions().Keys(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(config.GetMissionConfig("a")->GetContent(0)->title, "first");
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "repeated mission key, the first one kept: a"));

    // An unknown key gives null and also logs an error, so asking is not silent.
    EXPECT_EQ(config.GetMissionConfig("k9"), nullptr);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "不存在的任务id:k9"));
}

// ---------------------------------------------------------------- current missions

TEST_F(MissionModuleTest, CurrentMissionsFollowTheProgressInArrivalOrderWithMapAndUnitNames) {
    // Each entry covers one outcome of filling in #map# and #name#: both found, unit unknown, no
    // map given, no row for the map, and a row whose file is absent. "done" and "b9" test the
    // progress instead.
    testing_support::ShipMissions(
        *maps,
        {MissionEntry("main", {MissionStep("s1"), MissionStep("s2"), MissionStep("去#map#找#map#的#name#", "101", npc,
                                                                                   "#name#在#map#", "k")}),
         MissionEntry("done", {MissionStep("a"), MissionStep("b"), MissionStep("c")}),
         MissionEntry("ghost", {MissionStep("#name#", "101", "no-such-unit")}),
         MissionEntry("nomap", {MissionStep("#map##name#", "", npc)}),
         MissionEntry("norow", {MissionStep("#map#", "999")}),
         MissionEntry("nofile", {MissionStep("#map##name#", "102", npc)}),
         MissionEntry("b9", {MissionStep("x"), MissionStep("y")})});
    // Progress is the index of the current step, so 2 picks the third step, the one with the
    // names.
    Progress("main", 2);
    Progress("k9", 0);
    // Three steps and progress 3: no step is left, so the mission is finished and not listed.
    Progress("done", 3);
    Progress("ghost", "0");
    Progress("nomap", 0);
    Progress("norow", 0);
    Progress("nofile", 0);

    const std::vector<Mission> list = module->GetAllMissions();
    ASSERT_EQ(Ids(), (std::vector<std::string>{"main", "ghost", "nomap", "norow", "nofile"}));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "不存在的任务id:k9"));
    const Mission& main = list[0];
    // Every #map# in the text is replaced, not just the first.
    EXPECT_EQ(main.title, "去青石镇找青石镇的老村长");
    EXPECT_EQ(main.desc, "老村长在青石镇");
    EXPECT_EQ(main.target, "k") << "still a language key";
    EXPECT_EQ(main.npc, npc);
    EXPECT_EQ(main.map, "101");
    EXPECT_EQ(list[1].title, "#name#") << "no such unit on the map";
    // A unit that can't be found is also taken out of the mission's npc, not only left unnamed in
    // the title.
    EXPECT_EQ(list[1].npc, "");
    EXPECT_EQ(list[2].title, "#map##name#") << "a unit without a map";
    EXPECT_EQ(list[2].npc, "");
    EXPECT_EQ(list[3].title, "#map#") << "no t_adv_map_info row";
    // Map 102 does have a name in the table, but without its file neither placeholder is filled.
    EXPECT_EQ(list[4].title, "#map##name#") << "a map whose file does not load";
    EXPECT_EQ(list[4].npc, "");

    // A new key comes last; progress can come as text.
    Progress("b9", "1");
    Progress("main", 3);
    const std::vector<std::string> ids = Ids();
    // b9 stays last although main, ahead of it, has just dropped out of the list.
    EXPECT_EQ(ids.back(), "b9");
    EXPECT_EQ(module->GetAllMissions().back().title, "y");
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "main"), 0) << "finished";
}

TEST_F(MissionModuleTest, TheProgressTableTakesListsSkipsWhatDoesNotReadAndEmptiesOnExit) {
    // Five entries leave two: one has no key, "x" is no number, "2" is read as a number, and the
    // second "a" replaces the value of the first without moving it. The missions file does the
    // opposite and keeps the first.
    module->Init(Json::array({{{"key", "a"}, {"progress", 1}},
                              {{"progress", 2}},
                              {{"key", "b"}, {"progress", "x"}},
                              {{"key", "c"}, {"progress", "2"}},
                              {{"key", "a"}, {"progress", 4}}}));
    EXPECT_EQ(module->missions.Keys(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(module->GetProgress("a"), 4) << "a repeat: the later value";
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "repeated mission key, the later progress kept: a"));
    EXPECT_EQ(module->GetProgress("c"), 2);
    // A key that was never sent reads as 0, the same as a mission at its first step, so this value
    // alone can't tell them apart.
    EXPECT_EQ(module->GetProgress("zz"), 0);
    // UpdateMissions adds to the table: the known "a" keeps its place and the new "d" goes to the
    // end.
    module->UpdateMissions(Json::array({{{"key", "d"}, {"progress", 0}}, {{"key", "a"}, {"progress", 5}}}));
    EXPECT_EQ(module->missions.Keys(), (std::vector<std::string>{"a", "c", "d"}));
    module->Init(Json::array({{{"key", "z"}, {"progress", 0}}}));
    EXPECT_EQ(module->missions.Keys(), std::vector<std::string>{"z"}) << "Init starts over";
    module->OnExit();
    EXPECT_EQ(module->missions.Count(), 0);
}

TEST_F(MissionModuleTest, GetMissionCopiesTheStepAsItStandsAndIsNoneWhenFinishedOrUndefined) {
    testing_support::ShipMissions(*maps, {MissionEntry("main", {MissionStep("去#map#", "101", npc, "d", "t")})});
    Progress("main", 0);
    Progress("k9", 0);
    std::shared_ptr<Mission> m = module->GetMission("main");
    ASSERT_TRUE(m);
    // The placeholder stays although map 101 has a name; only GetAllMissions fills it in.
    EXPECT_EQ(m->title, "去#map#");
    EXPECT_EQ(m->desc, "d");
    EXPECT_EQ(m->target, "t");
    EXPECT_EQ(m->npc, npc);
    // The step names map 101, but the copy leaves its map empty, so a caller can't take the map
    // from here.
    EXPECT_EQ(m->map, "");
    // k9 has progress but no definition, and zz below has neither; both give null.
    EXPECT_EQ(module->GetMission("k9"), nullptr);
    EXPECT_EQ(module->GetMission("zz"), nullptr);
    // The mission has one step, so progress 1 finishes it.
    Progress("main", 1);
    EXPECT_EQ(module->GetMission("main"), nullptr);
    EXPECT_EQ(MissionModule::MapText("7"), std::optional<std::string>("shown"));
    // A missing id gives no value at all, which a caller can tell from an empty text.
    EXPECT_EQ(MissionModule::MapText("missing"), std::nullopt);
}

}  // namespace
