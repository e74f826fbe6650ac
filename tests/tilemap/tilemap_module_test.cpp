// The map module: map files through the configuration, the shown map and its
// group's discoveries, collection texts, toggles, the enter-game load with its
// timing marks, the editor's export into a temporary data folder, the map
// state read table, and the discovery reports against the real game server.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ClassRegistry.h"
#include "data/LogicCache.h"
#include "flow/core/commands.h"
#include "framework/Modules.h"
#include "framework/ReflectFactory.h"
#include "framework/ZRHotAppDomain.h"
#include "framework/ZRTimeStatistic.h"
#include "framework/ZRUtilFile.h"
#include "player/Player.h"
#include "tests/net/rpc_fixture.h"
#include "tests/support/config_db.h"
#include "tests/support/split_packs.h"
#include "tilemap/TilemapHelper.h"
#include "tilemap/TilemapModule.h"

namespace {

using Rule = testing_support::GameServerPeer::Rule;
namespace cmd = flow_commands;
using Rows = std::vector<std::vector<std::string>>;

// t_adv_map_info: id, GroupId, mapPath, catNum, museumNum.
const Rows kMaps = {
    {"M1", "G1", "g1/m1", "2", ""},
    {"M2", "G1", "g1b/m2", "3", ""},
    {"M3", "G2", "g2/m3", "", "4"},
    {"M4", "G3", "g3/m4", "", ""},
};

// Puts together the text of a 2 x 2 map without units. The discoveries are inserted as they are
// and must be a JSON array; an empty argument leaves the key out altogether, which is a different
// input from an empty array.
std::string MapFile(const std::string& id, const std::string& discoveries) {
    std::string text = R"({"map":{"id":")" + id + R"(","row":2,"col":2},"terrains":"","units":[])";
    if (!discoveries.empty()) text += R"(,"discoveries":)" + discoveries;
    return text + "}";
}
// One entry of a discoveries array. The uuid and the index together form the pair that a player's
// record refers to; the type only sorts entries into kinds.
std::string Discovery(int type, const std::string& uuid, int index) {
    return R"({"type":)" + std::to_string(type) + R"(,"uuid":")" + uuid + R"(","index":)" + std::to_string(index) +
           R"(,"json":{}})";
}

// Runs the module against a small configuration: group G1 has the maps M1 and M2 with two
// discoveries each, G2 has M3 with three entries, and G3 has M4 with none. The expected counts and
// percentages in the tests below come from these numbers.
class TilemapModuleTest : public net_testing::RpcTest {
protected:
    void SetUp() override {
        RpcTest::SetUp();
        RegisterAllClasses();
        ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                             std::make_shared<HotInterfaceCLRBinding>(), "");
        // The factory is static and shared by the tests of this program, so it is emptied before
        // it is filled again.
        ReflectFactory::Clear();
        ReflectFactory::Init();
        // The configuration tells which file belongs to which map, so the database rows and the
        // shipped files have to agree. Both are in place before the module is loaded.
        OpenMaps(kMaps);
        Ship({{"g1/m1.json", MapFile("M1", "[" + Discovery(3, "A", 0) + "," + Discovery(3, "A", 1) + "]")},
              {"g1b/m2.json", MapFile("M2", "[" + Discovery(1, "B", 0) + "," + Discovery(2, "B", 1) + "]")},
              // two reward steps of one flow: two entries, one pair
              {"g2/m3.json", MapFile("M3", "[" + Discovery(3, "C", 0) + "," + Discovery(3, "C", 0) + "," +
                                               Discovery(2, "C", 1) + "]")},
              {"g3/m4.json", MapFile("M4", "")},
              {"mission.json", R"({"missions":[{"key":"m1","progress":3}]})"},
              {"globalValueConfig.json", R"({"values":[{"name":"a","value":1}]})"},
              {"globalToggleConfig.json", R"({"toggles":[{"name":"t","toggle":true}]})"}});
        module = testing_support::LoadModule<TilemapModule>();
    }
    void TearDown() override {
        // The timing switch is static, and a test turns it on. Resetting it here also covers the
        // case where that test stops at a failed check.
        ZRTimeStatistic::showExpendTime = false;
        RpcTest::TearDown();
    }
    // Puts a new set of map rows in place in the middle of a test. The logic cache is cleared
    // afterwards, because rows cached from the former database would otherwise still be found.
    void OpenMaps(const Rows& rows) {
        testing_support::OpenConfigDb(
            device_root / "config.db",
            {testing_support::ConfigTable{"t_adv_map_info", {"id", "GroupId", "mapPath", "catNum", "museumNum"}, rows},
             testing_support::ConfigTable{"t_language_map", {"id", "desc"}, {}}});
        LogicCacheNoHot::Clear();
    }
    // Packs holding `files` (asset path below the map folder -> text).
    static void Ship(const std::vector<std::pair<std::string, std::string>>& files) {
        std::vector<std::pair<std::string, std::string>> assets;
        // Names are given relative to the map folder; the module's root path is put in front here,
        // the same one the module uses for its lookups.
        for (const auto& [name, text] : files) assets.emplace_back(TilemapModule::ROOT_PATH + name, text);
        testing_support::ShipSplitPacks(assets);
    }
    // The state the server would send for a map, with each key present that the read requires. One
    // cat and no museum are found, numbers that the collection texts are checked against.
    static std::shared_ptr<TilemapData> State(const std::string& id, const std::string& records = "[]") {
        auto state = std::make_shared<TilemapData>();
        state->Read(eng::json::parse(R"({"id":")" + id + R"(","toggles":[],"records":)" + records +
                                     R"(,"player":{},"awardRecords":"","findCatNum":1,"findMuseumNum":0})"));
        return state;
    }
    // Where the export writes: the hot resources below the temporary persistent folder, not the
    // packs that the maps are read from.
    std::filesystem::path Exported(const std::string& path) const {
        return persistent_root() / "ResourcesHot" / TilemapModule::ROOT_PATH / path;
    }
    // A file that does not exist reads as an empty text, so a check for text that is not empty
    // also proves that the file was written.
    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Every request the client sent before this call, as the peer got them.
    std::vector<eng::Json> Sent() {
        // Showing that something was not sent needs a point in time to look at. A marker is sent
        // last, and once the peer has it, the requests sent before it have arrived too. The count
        // is taken first because markers of earlier calls stay in the peer's list.
        const size_t markers = peer.requests_for("test.marker").size();
        rpc->RpcWithoutBack("test.marker", eng::Json::object());
        EXPECT_TRUE(pump_until([&] { return peer.requests_for("test.marker").size() > markers; }));
        std::vector<eng::Json> sent;
        for (auto& r : peer.requests())
            if (r["rpcCmd"] != "test.marker") sent.push_back(std::move(r));
        return sent;
    }

    std::shared_ptr<TilemapModule> module;
};

// ---------------------------------------------------------------- shown group

TEST_F(TilemapModuleTest, TheShownGroupsDiscoveriesAndTheirProgress) {
    // The record names A with index 1, so one of the group's four entries is found: progress 1 / 4
    // = 0.25. By type, both entries of type 3 belong to A and one is found, which gives \"1/2\".
    module->LoadMap(State("M1", R"([{"uid":"A","index":1}])"));
    EXPECT_EQ(module->group(), "G1");
    EXPECT_EQ(module->current()->id, "M1");
    ASSERT_EQ(module->discoveries().size(), 4u);  // both maps of the group
    EXPECT_EQ(module->GetCompletedCount(), 1);
    EXPECT_FLOAT_EQ(module->progress().Value(), 0.25f);
    EXPECT_EQ(module->GetDiscoveryProgressByType(3), "1/2");
    EXPECT_EQ(module->GetDiscoveryProgressByType(1), "0/1");
    EXPECT_EQ(module->GetDiscoveryProgressByType(5), "0") << "a type without entries is no 0/0";
    ASSERT_EQ(module->GetDiscoveryInfo(2).size(), 1u);
    EXPECT_EQ(module->GetDiscoveryInfo(2)[0].uuid, "B");

    // A found discovery moves the progress; the same one again changes nothing.
    std::vector<float> seen;
    // Collects the new value of each change, so that a repeated notification would show up as a
    // second element.
    module->progress().OnValueChanged += [&](float, float now) { seen.push_back(now); };
    Connect();
    module->UpdateDiscoveryData("B", 0);
    EXPECT_FLOAT_EQ(module->progress().Value(), 0.5f);
    module->UpdateDiscoveryData("B", 0);
    // The second report of the same discovery neither notifies nor adds an index to the record.
    // Without that check a repeated message would count a discovery twice.
    EXPECT_EQ(seen, std::vector<float>{0.5f});
    EXPECT_EQ(module->data()->records.Find("B")->size(), 1u);

    // One record completes both entries of a pair.
    module->Unload();
    module->LoadMap(State("M3", R"([{"uid":"C","index":0}])"));
    // Two of M3's three entries share the pair C, 0, one for each reward step. Completion is
    // looked up by pair, so one record counts for both, and the progress by type is already
    // \"2/2\".
    EXPECT_EQ(module->GetCompletedCount(), 2);
    EXPECT_EQ(module->GetDiscoveryProgressByType(3), "2/2");
    EXPECT_EQ(module->GetDiscoveryProgressByType(2), "0/1");

    // A group without discoveries has progress 0, not 0/0.
    module->Unload();
    module->LoadMap(State("M4"));
    EXPECT_TRUE(module->discoveries().empty());
    // Dividing zero by zero would give a value that is not a number, and that would not compare
    // equal to 0.
    EXPECT_EQ(module->progress().Value(), 0.0f);
}

// Loading appends the group's entries and clears nothing, so going from M1 to M2 without Unload
// lists the four entries of G1 twice, 4 + 4 = 8. Whoever changes the map has to call Unload first
// to keep counts and progress right.
TEST_F(TilemapModuleTest, LoadMapWithoutUnloadListsTheGroupAgain) {
    module->LoadMap(State("M1"));
    module->LoadMap(State("M2"));
    EXPECT_EQ(module->discoveries().size(), 8u);
    EXPECT_EQ(module->current()->id, "M2");
    module->Unload();
    EXPECT_EQ(module->current(), nullptr);
    EXPECT_TRUE(module->discoveries().empty());
    EXPECT_EQ(module->data()->id, "M2") << "the last state stays until the next map";
    module->LoadMap(State("M2"));
    EXPECT_EQ(module->discoveries().size(), 4u);
    // Each map file is read once.
    EXPECT_EQ(module->grids().Count(), 2);
    // The cached grid is returned as the same object, so changes made to it are seen by other
    // holders. Unload removed the shown map but left this cache alone.
    EXPECT_EQ(module->Load("M1"), *module->grids().Find("M1"));
}

// The totals are summed over the maps of the group: G1 has 2 + 3 = 5 cats and no museum number,
// which gives \"1/5\" and a plain \"0\".
TEST_F(TilemapModuleTest, CollectionTextsAddTheGroupsConfiguredCounts) {
    module->LoadMap(State("M1"));  // findCatNum 1, findMuseumNum 0
    EXPECT_EQ(module->GetCatProgress(), "1/5");
    EXPECT_EQ(module->GetMuseumProgress(), "0");
    EXPECT_EQ(module->GetSecrets(), "1/5");
    module->Unload();
    module->LoadMap(State("M3"));
    EXPECT_EQ(module->GetCatProgress(), "0");
    EXPECT_EQ(module->GetMuseumProgress(), "0/4");
    // The secrets add both kinds on both sides: found 1 + 0, configured 0 + 4. The one found cat
    // counts here, although the cat text is \"0\" because the group has no cats configured.
    EXPECT_EQ(module->GetSecrets(), "1/4");
}

TEST_F(TilemapModuleTest, MapsThatCannotBeShown) {
    // No row: the state and its toggles are taken over, nothing else changes.
    module->LoadMap(State("M1"));
    auto unknown = State("M9");
    unknown->toggles.Add("u9", ToggleValue::C);
    // The missing row is noticed only after the state was stored, so the exception leaves the
    // module with the new state and toggles but the old map. Code that catches it must not assume
    // that data() and current() belong together.
    EXPECT_THROW(module->LoadMap(unknown), eng::KeyNotFoundError);
    EXPECT_EQ(module->data(), unknown);
    EXPECT_EQ(module->GetToggle("u9")->value, ToggleValue::C);
    EXPECT_EQ(module->current()->id, "M1");

    // A path from the pack that would leave the map folder is refused; nothing is kept.
    OpenMaps({{"M5", "G5", "../../evil", "", ""}, {"M6", "G6", "g6/missing", "", ""}});
    EXPECT_THROW(module->Load("M5"), eng::ArgumentError);
    // The helper refuses the path too, so the check holds for callers that do not go through the
    // module.
    EXPECT_THROW(TilemapHelper::GetMapJsonData("M5"), eng::ArgumentError);
    EXPECT_FALSE(module->grids().ContainsKey("M5"));
    // A missing file fails and is tried again next time.
    EXPECT_ANY_THROW(module->Load("M6"));
    EXPECT_FALSE(module->grids().ContainsKey("M6"));
    Ship({{"g6/missing.json", MapFile("M6", "")}});
    // Only grids that were read successfully are cached. If the failure were cached, a file that
    // arrives later would not be picked up until the cache is emptied.
    EXPECT_EQ(module->Load("M6")->id, "M6");
}

// The accepted examples consist of ASCII letters, digits, hyphens and underscores in parts
// separated by single slashes. Refusing the dot altogether rules out both \"..\" and \".\" as well
// as file extensions, and refusing empty parts covers leading, trailing and doubled slashes.
TEST_F(TilemapModuleTest, MapPathsThatMayBecomeFilePaths) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"g1/m1", true},   {"A-b_9/x/Y", true}, {"m", true},      {"", false},     {"../x", false},
        {"a/../b", false}, {"/abs", false},     {"a//b", false},  {"a/", false},   {"a\\b", false},
        {"a.b", false},    {"a/./b", false},    {"C:/x", false},  {"a b", false},  {"地图", false},
    };
    for (const auto& [path, ok] : cases) EXPECT_EQ(TilemapHelper::IsSafeMapPath(path), ok) << path;
}

// ---------------------------------------------------------------- toggles

TEST_F(TilemapModuleTest, AToggleIsMadeOnceAndKeptUntilTheMapGoes) {
    // Asking for an unknown toggle creates it with value A, so the getter never answers null here
    // and a mere read adds an entry.
    auto fresh = module->GetToggle("u1");
    EXPECT_EQ(fresh->value, ToggleValue::A);
    module->SetToggle("u1", ToggleValue::B);
    // Setting changes the object in place and does not put a new one into the table. Holders of
    // the pointer see the new value without asking again.
    EXPECT_EQ(fresh->value, ToggleValue::B) << "the same object";
    EXPECT_EQ(module->GetToggle("u1"), fresh);
    module->SetToggle("u2", ToggleValue::D);
    EXPECT_EQ(module->GetToggle("u2")->value, ToggleValue::D);

    auto state = State("M1");
    state->toggles.Add("u1", ToggleValue::C);
    state->toggles.Add("u3", ToggleValue::B);
    // Loading merges the state into the toggles already there: u1 changes in place, u2 stays
    // although the state does not name it, and u3 is added.
    module->LoadMap(state);
    EXPECT_EQ(fresh->value, ToggleValue::C);
    EXPECT_EQ(module->toggles().Keys(), (std::vector<std::string>{"u1", "u2", "u3"}));
    module->Unload();
    EXPECT_EQ(module->toggles().Count(), 0);
    // Unload empties the table, so the next request makes a new object. A pointer kept from before
    // is still valid memory, but it no longer follows the module's value.
    EXPECT_NE(module->GetToggle("u1"), fresh);
}

// ---------------------------------------------------------------- session

TEST_F(TilemapModuleTest, EnterLoadsTheConfigurationsAndCountsEveryGroupWithTimingMarks) {
    // The switch has to be on before the enter, since that call takes the timing marks.
    ZRTimeStatistic::showExpendTime = true;
    module->OnEnter();
    EXPECT_EQ(module->missions()->GetAllMissions().Count(), 1);
    EXPECT_EQ(module->values_config()->GetValue(0)->name, "a");
    EXPECT_TRUE(module->toggles_config()->GetToggle(0)->toggle);
    EXPECT_EQ(module->allGroupTotalDiscoveryProgress().Keys(), (std::vector<std::string>{"G1", "G2", "G3"}));
    // These totals count entries and not distinct pairs, so G2 has 3 although two of them are the
    // same. G3 is listed with 0, which lets later sums tell an empty group from an unknown one.
    EXPECT_EQ(module->allGroupTotalDiscoveryProgress().Values(), (std::vector<int>{4, 3, 0}));
    ASSERT_EQ(module->allGroupDiscoverInfoDic().Find("G2")->size(), 3u);
    EXPECT_EQ(module->allGroupDiscoverInfoDic().Find("G2")->at(2).index, 1);
    // Guards the loop below: without the flag, a log with no timing line would pass, as none of
    // the checks inside would run.
    bool timed = false;
    for (const auto& e : log->entries()) {
        if (e.level != eng::LogLevel::Error || e.text.find("(TilemapOnEnter)") == std::string::npos) continue;
        timed = true;
        // Each search starts where the last mark was found, so the marks must be present and also
        // in the order in which the steps ran.
        size_t at = 0;
        for (const char* mark : {"missions : ", "values_config : ", "toggles_config : ", "allGroupTotalDiscoveryProgress : "}) {
            at = e.text.find(mark, at);
            EXPECT_NE(at, std::string::npos) << mark;
        }
    }
    EXPECT_TRUE(timed);

    module->LoadMap(State("M1"));
    // Keeping a pointer to the old grid also keeps its address in use, so the comparison at the
    // end can't be fooled by a new grid built in the same place.
    auto grid = module->current();
    module->OnExit();
    EXPECT_EQ(module->current(), nullptr);
    EXPECT_EQ(module->grids().Count(), 0);
    EXPECT_TRUE(module->discoveries().empty());
    // Exit drops the shown map, the cached grids and the discoveries, but the name of the last
    // group stays.
    EXPECT_EQ(module->group(), "G1");
    EXPECT_NE(module->Load("M1"), grid) << "built anew";
}

TEST_F(TilemapModuleTest, DiscoveryListsOfMapFiles) {
    // Numbers as texts read; a map without the key adds nothing.
    Ship({{"g3/m4.json", MapFile("M4", R"([{"type":"2","uuid":"D","index":"4"}])")}});
    auto list = TilemapHelper::LoadDecoveryList("M4");
    ASSERT_TRUE(list);
    // Both numbers are written as texts in this file and still arrive as integers.
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0].type, 2);
    EXPECT_EQ((*list)[0].index, 4);
    Ship({{"g2/m3.json", MapFile("M3", "")}});
    // A file without the key gives no list at all, which is not the same as an empty list. Callers
    // have to test the result before using it.
    EXPECT_FALSE(TilemapHelper::LoadDecoveryList("M3"));
    // A malformed entry fails the list, and so the enter-game count.
    Ship({{"g1/m1.json", MapFile("M1", R"([{"type":"2","uuid":"D"}])")},
          {"g1b/m2.json", MapFile("M2", R"([{"type":"x","uuid":"D","index":1}])")}});
    // M1's entry has no index, which is a missing key; M2's type is the text \"x\", which is a
    // format error. One bad entry fails the whole list, and no shortened list is returned that
    // would make the totals wrong unnoticed.
    EXPECT_THROW(TilemapHelper::LoadDecoveryList("M1"), eng::KeyNotFoundError);
    EXPECT_THROW(TilemapHelper::LoadDecoveryList("M2"), eng::FormatError);
    EXPECT_ANY_THROW(module->OnEnter());
}

TEST_F(TilemapModuleTest, AMapFileThatCannotBeReadFailsTheEnterWithItsMapNamed) {
    // Gives back the full text of the failure with its type name in front. If nothing is thrown,
    // the text \"no failure\" makes the checks below fail with a clear message.
    auto messageOfEnter = [this]() -> std::string {
        try {
            module->OnEnter();
        } catch (const eng::Exception& e) {
            return e.full_text();
        }
        return "no failure";
    };
    // One map, its file cut short on the way.
    OpenMaps({{"M4", "G3", "g3/m4", "", ""}});
    // Ships the map together with three valid, empty configuration files, so a failure of the
    // enter can only come from the map file.
    auto shipM4 = [](const std::string& text) {
        Ship({{"g3/m4.json", text},
              {"mission.json", R"({"missions":[]})"},
              {"globalValueConfig.json", R"({"values":[]})"},
              {"globalToggleConfig.json", R"({"toggles":[]})"}});
    };
    const std::string whole = MapFile("M4", R"([{"type":"2","uuid":"D","index":"4"}])");
    // Half of the text is no longer complete JSON, so the parse itself fails.
    shipM4(whole.substr(0, whole.size() / 2));
    std::string message = messageOfEnter();
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // text begins with the exception's type. Adding the map's name must not change that type,
    // because callers tell failures apart by it.
    EXPECT_EQ(message.rfind("FormatException: ", 0), 0u) << message;
    EXPECT_NE(message.find("map M4"), std::string::npos) << message;
    // Whole, but with an entry that is no discovery.
    shipM4(MapFile("M4", R"([{"type":"2","uuid":"D"}])"));
    // This time the file parses and the missing index is found later, while the entries are read.
    // The map has to be named on that path as well.
    message = messageOfEnter();
    EXPECT_EQ(message.rfind("KeyNotFoundException: ", 0), 0u) << message;
    EXPECT_NE(message.find("map M4"), std::string::npos) << message;
}

// ---------------------------------------------------------------- export

TEST_F(TilemapModuleTest, ExportWritesEveryCachedGridAndTheConfigurationsAndReportsOnlyWhatWasWritten) {
    // The enter reads the three configurations, which the export writes out again. Which maps are
    // exported depends on the grid cache filled by the next two calls.
    module->OnEnter();
    module->LoadMap(State("M1"));  // caches M1 and M2
    module->Load("M3");            // as the mission module would
    // Where M2's folder would go stands a file: that write fails.
    std::filesystem::create_directories(Exported(""));
    std::ofstream(Exported("g1b")) << "x";
    // The enter and the loads may have logged too, so the log is emptied to leave only the lines
    // of the export.
    log->clear();
    module->Export();

    // The file must hold exactly what the cached grid writes, so edits made to the grid in memory
    // are what ends up on disk.
    EXPECT_EQ(Read(Exported("g1/m1.json")), eng::json::dump(module->grids().Find("M1")->get()->Write()));
    EXPECT_FALSE(Read(Exported("g2/m3.json")).empty());
    // The export writes the object that was read and does not copy the file: the unknown key
    // \"progress\" is gone, and rewards and contents appear with their empty defaults.
    EXPECT_EQ(Read(Exported("mission.json")), R"({"missions":[{"key":"m1","rewards":"","contents":[]}]})");
    EXPECT_EQ(Read(Exported("globalValueConfig.json")), R"({"values":[{"name":"a","value":1}]})");
    EXPECT_EQ(Read(Exported("globalToggleConfig.json")), R"({"toggles":[{"name":"t","toggle":true}]})");
    // The success line is logged at error level and carries the map's id, its path and the path in
    // the project. A change of its wording has to be made here too.
    const std::string m1 = "保存成功！\nMapID:M1\nMapName:g1/m1\nPath:" +
                           MissionConfig::ProjectPath(std::string(TilemapModule::ROOT_PATH) + "g1/m1.json");
    EXPECT_TRUE(log->has(eng::LogLevel::Error, m1));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "MapID:M3"));
    // One failed write does not stop the export: M3 and the configurations are still written, and
    // only the line for M2 is missing. The success line must therefore depend on the result of the
    // write.
    EXPECT_FALSE(log->has(eng::LogLevel::Error, "MapID:M2")) << "no success line for a failed write";
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "WriteFile failed: "));
}

TEST_F(TilemapModuleTest, AConfigurationFileThatCouldNotBeReadIsNeverSavedOver) {
    // Cut off in the middle of an entry, so the parser can't finish it.
    const std::string broken = R"({"values":[{"name":"a","value":)";
    OpenMaps({{"M1", "G1", "g1/m1", "", ""}});
    Ship({{"g1/m1.json", MapFile("M1", "")},
          {"mission.json", R"({"missions":[{"key":"m1","progress":3}]})"},
          {"globalValueConfig.json", broken},
          {"globalToggleConfig.json", R"({"toggles":[{"name":"t","toggle":true}]})"}});
    // The enter still fails, but only after the files after the broken one were read.
    EXPECT_THROW(module->OnEnter(), eng::FormatError);
    EXPECT_EQ(module->toggles_config()->Count(), 1);
    // The configuration that failed is empty in memory. Saving it would replace the designer's
    // file by an empty list, and that is what the export has to prevent.
    EXPECT_EQ(module->values_config()->Count(), 0);
    // The designer's broken file where the save writes.
    std::filesystem::create_directories(Exported(""));
    std::ofstream(Exported("globalValueConfig.json"), std::ios::binary) << broken;
    // Puts a map into the grid cache so that the export has one to write next to the
    // configurations.
    module->Load("M1");
    log->clear();
    module->Export();

    EXPECT_EQ(Read(Exported("globalValueConfig.json")), broken) << "left byte for byte";
    // The skipped file is reported by name, so whoever exports learns that it was left out. The
    // other files are still written.
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "globalValueConfig.json not saved"));
    EXPECT_EQ(Read(Exported("globalToggleConfig.json")), R"({"toggles":[{"name":"t","toggle":true}]})");
    EXPECT_EQ(Read(Exported("mission.json")), R"({"missions":[{"key":"m1","rewards":"","contents":[]}]})");
    EXPECT_FALSE(Read(Exported("g1/m1.json")).empty());

    // Read well at the next enter: saved again.
    Ship({{"g1/m1.json", MapFile("M1", "")},
          {"mission.json", R"({"missions":[]})"},
          {"globalValueConfig.json", R"({"values":[{"name":"b","value":2}]})"},
          {"globalToggleConfig.json", R"({"toggles":[]})"}});
    module->OnEnter();
    // The block on saving must not outlast the failure: after an enter that read the file well,
    // the export writes it again.
    module->Export();
    EXPECT_EQ(Read(Exported("globalValueConfig.json")), R"({"values":[{"name":"b","value":2}]})");
}

// ---------------------------------------------------------------- map state

TEST_F(TilemapModuleTest, TheMapStateReadTable) {
    // A complete state as the server may send it, with some numbers as texts. The cases below each
    // change a copy of it, so a failure can be traced to that one change.
    const eng::Json base = eng::json::parse(
        R"({"id":"M1","toggles":[{"id":"u1","value":"2"}],"tiles":"3,4","explored":true,
            "records":[{"uid":"A","index":1}],"player":{"playerId":"p1"},"awardRecords":",1,",
            "findCatNum":"2","findMuseumNum":1})");
    // The check runs only for reads that succeed, so the failing cases leave it null. A case that
    // changes from failing to succeeding needs a check, or calling the empty function would throw.
    struct Case {
        const char* name;
        std::function<void(eng::Json&)> change;
        bool fails;
        std::function<void(const TilemapData&)> check;
    };
    const std::vector<Case> cases = {
        {"all keys", [](eng::Json&) {}, false,
         [](const TilemapData& d) {
             EXPECT_EQ(d.id, "M1");
             // The value comes as the text \"2\" and is read as the number behind ToggleValue::C.
             EXPECT_EQ(*d.toggles.Find("u1"), ToggleValue::C);
             EXPECT_EQ(d.founds, (std::vector<int>{3, 4}));
             EXPECT_TRUE(d.explored);
             EXPECT_TRUE(d.HasRecord("A", 1));
             EXPECT_EQ(d.player.Pid, "p1");
             // Splitting \",1,\" at the commas keeps the empty pieces on both sides, so the list
             // has three elements. The tiles are stricter: there an empty piece between commas is
             // an error.
             EXPECT_EQ(d.awardRecords, (std::vector<std::string>{"", "1", ""}));
             EXPECT_EQ(d.findCatNum, 2);
             EXPECT_EQ(d.findMuseumNum, 1);
         }},
        {"tiles empty", [](eng::Json& j) { j["tiles"] = ""; }, false,
         [](const TilemapData& d) { EXPECT_TRUE(d.founds.empty()); }},
        {"tiles absent, id absent", [](eng::Json& j) { j.erase("tiles"); j.erase("id"); }, false,
         [](const TilemapData& d) {
             // Tiles and id may be absent and then read as empty, whereas the other keys removed
             // in the cases below are required.
             EXPECT_TRUE(d.founds.empty());
             EXPECT_EQ(d.id, "");
         }},
        {"tiles with an empty piece", [](eng::Json& j) { j["tiles"] = "3,,4"; }, true, nullptr},
        {"tiles not numbers", [](eng::Json& j) { j["tiles"] = "3,x"; }, true, nullptr},
        {"toggles missing", [](eng::Json& j) { j.erase("toggles"); }, true, nullptr},
        {"a unit twice in toggles", [](eng::Json& j) { j["toggles"].push_back({{"id", "u1"}, {"value", 1}}); }, true,
         nullptr},
        {"a toggle without value", [](eng::Json& j) { j["toggles"][0].erase("value"); }, true, nullptr},
        {"records missing", [](eng::Json& j) { j.erase("records"); }, true, nullptr},
        {"player missing", [](eng::Json& j) { j.erase("player"); }, true, nullptr},
        {"award records missing", [](eng::Json& j) { j.erase("awardRecords"); }, true, nullptr},
        {"cat count missing", [](eng::Json& j) { j.erase("findCatNum"); }, true, nullptr},
        {"museum count no number", [](eng::Json& j) { j["findMuseumNum"] = "many"; }, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy for each case, because the change edits it in place and would otherwise carry
        // over to the cases after it.
        eng::Json j = base;
        c.change(j);
        // A new object as well, since a second read into the same one adds to its records.
        TilemapData data;
        if (c.fails) {
            EXPECT_ANY_THROW(data.Read(j));
        } else {
            data.Read(j);
            c.check(data);
        }
    }
}

TEST_F(TilemapModuleTest, MapStateReadsAddRecordsAndAFailureKeepsWhatWasReadBeforeIt) {
    TilemapData data;
    data.Read(eng::json::parse(R"({"toggles":[{"id":"u1","value":1}],"tiles":"1","records":[{"uid":"A","index":1}],
        "player":{},"awardRecords":"1","findCatNum":5,"findMuseumNum":5})"));
    // The second read sends A, 1 again and adds B, 0. Records are merged without duplicates, while
    // toggles, tiles and the counts are replaced by the new values.
    data.Read(eng::json::parse(R"({"toggles":[{"id":"u2","value":2}],"tiles":"2","records":[{"uid":"A","index":1},
        {"uid":"B","index":0}],"player":{},"awardRecords":"","findCatNum":6,"findMuseumNum":6})"));
    EXPECT_EQ(data.toggles.Keys(), std::vector<std::string>{"u2"});
    EXPECT_EQ(data.founds, std::vector<int>{2});
    EXPECT_EQ(data.records.Keys(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(*data.records.Find("A"), std::vector<int>{1});

    // Read in key order, the fields before "player" take the failed read's values.
    EXPECT_ANY_THROW(data.Read(eng::json::parse(R"({"toggles":[{"id":"u3","value":3}],"tiles":"7",
        "records":[{"uid":"C","index":2}],"awardRecords":"1,1","findCatNum":9,"findMuseumNum":9})")));
    EXPECT_EQ(data.toggles.Keys(), std::vector<std::string>{"u3"});
    EXPECT_EQ(data.founds, std::vector<int>{7});
    // The record C was added before the missing player stopped the read. There is no rollback, so
    // after an exception the object holds a mixture of two states and should not be taken for
    // either.
    EXPECT_TRUE(data.HasRecord("C", 2));
    // This is still the value from the second read, whose text was empty. Splitting an empty text
    // gives one empty piece and not an empty list. The cat count 6 stems from that read as well.
    EXPECT_EQ(data.awardRecords, std::vector<std::string>{""});
    EXPECT_EQ(data.findCatNum, 6);
}

// ---------------------------------------------------------------- server

TEST_F(TilemapModuleTest, AllGroupsProgressIsTheSumOfTheGroupsShares) {
    module->OnEnter();
    Connect();
    // The report is answered with complete player data, because the client takes it over into the
    // local player. The nickname is checked at the end of the test.
    peer.reply(cmd::update_player_total_discovery_progress::kCommand,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"newPlayerData",
                               {{"player_id", "p-1"}, {"uid", "u-1"}, {"role_id", "r2"}, {"sex", 1}, {"frame_id", "3"},
                                {"player_nickname", "阿明"}, {"petId", "pet"}, {"total_fighting", 900},
                                {"total_fighting_update_time", 5}, {"player_level", 6}, {"isRobot", "false"}}}}));
    struct Case {
        const char* name;
        eng::Json records;
        int percent;
    };
    // The percentages of the groups are added and not averaged: 1 / 4 gives 25 and 3 / 3 gives
    // 100, together 125. The repeated record C, 1 counts once, and G3 must be skipped, since its
    // share would be a division by zero.
    const std::vector<Case> cases = {
        // G1 1 of 4, G2 3 of 3 (one record completes two entries), G3 has nothing to find
        {"over 100", eng::json::parse(R"([{"group":"G1","uid":"A","index":1},{"group":"G2","uid":"C","index":0},
             {"group":"G2","uid":"C","index":1},{"group":"G2","uid":"C","index":1},{"group":"G3","uid":"X"}])"), 125},
        {"one group", eng::json::parse(R"([{"group":"G1","uid":"A","index":1}])"), 25},
        {"none", eng::Json::array(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer.reply(cmd::get_player_all_map_records::kCommand,
                   Rule(Rule::Kind::Now, "", eng::Json{{"allGroupRecord", c.records}}));
        // Requests of earlier cases stay in the peer's list, so the wait is for one more than
        // before and the last one is then examined.
        const size_t before = peer.requests_for(cmd::update_player_total_discovery_progress::kCommand).size();
        module->CountAllMapDiscoveryProgress();
        ASSERT_TRUE(pump_until([&] {
            return peer.requests_for(cmd::update_player_total_discovery_progress::kCommand).size() > before;
        }));
        const auto sent = peer.requests_for(cmd::update_player_total_discovery_progress::kCommand);
        EXPECT_EQ(sent.back()["data"], (eng::Json{{"allGroupTotalDiscoverProgressPercent", c.percent}}));
        EXPECT_EQ(peer.requests_for(cmd::get_player_all_map_records::kCommand).back()["data"], eng::Json::object());
    }
    // The answer is handled after the request was seen by the peer, so this has to wait for the
    // nickname and can't read it at once.
    EXPECT_TRUE(pump_until([] { return Player::LocalPlayer().PlayerNickname() == "阿明"; }));
}

// The count runs in two steps: the records are requested, and the report is sent from their
// answer. Failures of either step end up in the log, since the call itself returns before the
// answers arrive.
TEST_F(TilemapModuleTest, AllGroupsProgressFailures) {
    module->OnEnter();
    Connect();
    const std::string update = cmd::update_player_total_discovery_progress::kCommand;
    // A group the map tables do not know fails before the report.
    peer.reply(cmd::get_player_all_map_records::kCommand,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"allGroupRecord", eng::json::parse(R"([{"group":"G1","uid":"A","index":1},
                                                                     {"group":"G9","uid":"Z","index":0}])")}}));
    // G1 in this answer is valid and comes first. The unknown G9 must still stop the whole report,
    // or a sum that lacks a group would be sent.
    module->CountAllMapDiscoveryProgress();
    ASSERT_TRUE(pump_until([&] { return log->has(eng::LogLevel::Error, "unknown map group: G9"); }));
    // A record without its group fails too.
    peer.reply(cmd::get_player_all_map_records::kCommand,
               Rule(Rule::Kind::Now, "", eng::Json{{"allGroupRecord", eng::json::parse(R"([{"uid":"A"}])")}}));
    module->CountAllMapDiscoveryProgress();
    ASSERT_TRUE(pump_until([&] { return log->has(eng::LogLevel::Error, "without \"group\""); }));
    // An error answer is logged and nothing follows.
    peer.reply(cmd::get_player_all_map_records::kCommand, Rule(Rule::Kind::Now, "RECORDS_DOWN"));
    module->CountAllMapDiscoveryProgress();
    ASSERT_TRUE(pump_until([&] { return log->has(eng::LogLevel::Error, "RECORDS_DOWN"); }));
    // Covers the three failures above at once: after the marker has arrived, no report may be
    // among the requests received.
    for (const auto& r : Sent()) EXPECT_NE(r["rpcCmd"], update);
    // The report's own error answer is logged.
    peer.reply(cmd::get_player_all_map_records::kCommand,
               Rule(Rule::Kind::Now, "", eng::Json{{"allGroupRecord", eng::Json::array()}}));
    peer.reply(update, Rule(Rule::Kind::Now, "REPORT_DOWN"));
    // No records is a valid answer and leads to a report of 0, so this time the second request is
    // sent and its error answer is the one logged.
    module->CountAllMapDiscoveryProgress();
    EXPECT_TRUE(pump_until([&] { return log->has(eng::LogLevel::Error, "REPORT_DOWN"); }));
}

TEST_F(TilemapModuleTest, DiscoveryAwardsOfTheShownMap) {
    // Connected before the first call, so that the empty list of requests is due to the missing
    // map and not to a missing connection.
    Connect();
    // No map shown: logged, nothing sent.
    module->GetDiscoveryAward(2, [](const eng::Json&) { ADD_FAILURE() << "no award without a map"; });
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "no map is shown"));
    EXPECT_TRUE(Sent().empty());

    module->LoadMap(State("M1"));
    const std::string award = cmd::get_prestige_award::kCommand;
    peer.reply(award, Rule(Rule::Kind::Now, "", eng::Json{{"gainRes", {{"a", 1}}}}));
    // Stays empty until the callback runs, so the wait below can tell an answer that has not come
    // from one that has.
    std::optional<eng::Json> got;
    module->GetDiscoveryAward(2, [&](const eng::Json& reply) { got = reply; });
    ASSERT_TRUE(pump_until([&] { return got.has_value(); }));
    EXPECT_EQ(*got, (eng::Json{{"gainRes", {{"a", 1}}}}));
    // The map id is taken from the shown map and the index is passed on unchanged; the caller
    // supplies only the index.
    EXPECT_EQ(peer.requests_for(award).back()["data"], (eng::Json{{"mapId", "M1"}, {"awardIndex", 2}}));

    peer.reply(award, Rule(Rule::Kind::Now, "Receive_Repeat"));
    // The callback is null here, so the error answer has to be logged without calling it.
    module->GetDiscoveryAward(3, nullptr);
    EXPECT_TRUE(pump_until([&] { return log->has(eng::LogLevel::Error, "领取征服奖励失败！Err:Receive_Repeat"); }));
}

}  // namespace
