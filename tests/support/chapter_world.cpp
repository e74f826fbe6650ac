/*
 * Builds the chapter's world out of the built-in flow table and sets the server answers that go
 * with it. Sql walks the table's rows for the chapter's keys and writes database rows for the
 * items, dialogue lines and battles they refer to. WriteFiles places the same keys on the map and
 * writes a picture for each, under the path the item rows name. MissionFile and Serve supply the
 * story's steps and the answers to the game's requests. The keys tie these parts together, so they
 * have to agree between the table, the SQL and the files.
 */
#include "tests/support/chapter_world.h"

#include <set>
#include <utility>

#include "flow/table/BuiltinFlowTable.h"
#include "modes/MultiPlayerSyncManager.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tests/support/adventure_templates.h"
#include "tests/support/award_templates.h"
#include "tests/support/dialogue_templates.h"
#include "tests/support/flow_table.h"
#include "tests/support/flow_templates.h"
#include "tests/support/local_services.h"
#include "tests/support/map_file_builder.h"

namespace testing_support::chapter_world {

namespace {

using Rule = GameServerPeer::Rule;
namespace tpl = award_templates;

// Makes an SQL text literal by doubling each single quote inside it: it's becomes 'it''s'. An
// empty value becomes '', an empty text and not NULL.
std::string ChapterQuoted(const std::string& v) {
    std::string out = "'";
    for (char c : v) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// Names no columns, so the values must match the table's columns in number and order. Even an
// empty first value leaves its two quotes in the joined text, so the separator test still holds
// for the second value.
std::string ChapterInsert(const std::string& table, const std::vector<std::string>& values) {
    std::string joined;
    for (const std::string& v : values) joined += (joined.empty() ? "" : ", ") + ChapterQuoted(v);
    return "INSERT INTO " + table + " VALUES (" + joined + ");";
}

// The outer loop runs over the table, so the result keeps the table's order and takes in each row
// of a key that has several.
std::vector<FlowRow> ChapterRows() {
    const std::vector<std::string> keys = Keys();
    std::vector<FlowRow> rows;
    for (const FlowRow& row : BuiltinFlowRows())
        for (const std::string& key : keys)
            if (row.key == key) rows.push_back(row);
    return rows;
}

}  // namespace

std::vector<std::string> Keys() {
    std::vector<std::string> keys = {kBackKey};
    for (int n = 1; n <= 10; ++n) keys.push_back(StoryKey(n));
    keys.push_back(kGateKey);
    return keys;
}

// The statements come back as one string and are meant to run in the order they are appended,
// since some depend on the one before.
std::string Sql() {
    std::string sql;
    for (const auto& [id, name] : std::vector<std::pair<int, const char*>>{{104, "青州"}, {105, "徐州"}, {106, "兖州"}})
        sql += ChapterInsert("t_adv_map_info", {std::to_string(id), "chapter", "chapter/map" + std::to_string(id), "",
                                                "", name, LocalServices::kBattleFieldId, LocalServices::kBattleFieldId});
    sql += ChapterInsert("t_adv_map_group", {"chapter", "群雄并起", "", ""});
    // The pool is created only if the database has none yet; the inserts below fill its four
    // columns by position.
    sql += "CREATE TABLE IF NOT EXISTS t_dialogue_pool (id TEXT, sort_id TEXT, talker_name TEXT, talk_content TEXT);";
    std::set<std::string> seen;
    // True only the first time a text is seen. The set outlives the row loop, so a line or battle
    // that several rows share is inserted once, and the leading word keeps a dialogue and a battle
    // with the same id apart.
    const auto once = [&seen](const std::string& what) { return seen.insert(what).second; };
    for (const FlowRow& row : ChapterRows()) {
        // The row's key is part of the text checked, so the same sort under two keys gives two
        // items, while several rows of one key share theirs.
        const auto item = [&](const std::string& sort) {
            if (once("item " + row.key + "/" + sort))
                sql += "INSERT INTO t_map_item_info (id, sortId, mapId, mark, path) VALUES (" + ChapterQuoted(row.key) +
                       ", " + ChapterQuoted(sort) + ", '105', " + ChapterQuoted(row.key + "/" + sort) + ", " +
                       ChapterQuoted("pic/" + row.key) + ");";
        };
        // Sort 1 is written for each key even if no reference names it; a later reference to sort
        // 1 is then skipped as already seen.
        item("1");
        ForEachReference(row, [&](const FlowRowReference& ref) {
            using Kind = FlowRowReference::Kind;
            if (ref.kind == Kind::MapItem) item(ref.id);
            // The line's text is made from its id by Line, so a test can work out what the player
            // reads from the id alone.
            if (ref.kind == Kind::Dialogue && once("dialogue " + ref.id))
                sql += ChapterInsert("t_dialogue_pool", {ref.id, "1", kTalker, Line(ref.id)});
            // Each battle is the beginners' NPC battle under the item's id: the
            // same monster on the same battlefield.
            if (ref.kind == Kind::Battle && once("battle " + ref.id))
                sql += "INSERT INTO t_adv_battle_info SELECT * FROM t_adv_battle_info WHERE id = " +
                       ChapterQuoted(LocalServices::kNpcBattleId) + ";UPDATE t_adv_battle_info SET id = " +
                       ChapterQuoted(ref.id) + " WHERE rowid = last_insert_rowid();";
        });
    }
    // A battle's victory and defeat name the flow's group; the closed
    // passage's alert, a map-language text.
    sql += ChapterInsert("t_language_common", {"505", "胜利"}) + ChapterInsert("t_language_common", {"506", "失败"});
    // The same constant is what a test can compare the shown alert with, so the text is kept in
    // one place.
    sql += ChapterInsert("t_language_map", {"650", kGateAlert});
    // The function the chapter's end unlocks: a notice, no button of its own.
    sql += ChapterInsert("t_function_unlock_config", {kUnlockedFunction, "FunctionButton", "Animals", "MapItem", "1105010",
                                                      "0", "0", "", "", "icon_animals", kUnlockedTitle, "", "", "3"});
    return sql;
}

// The pictures and map files must match what Sql writes: the map paths in t_adv_map_info and the
// item path pic/ followed by the key.
void WriteFiles(const std::filesystem::path& folder) {
    MapFileBuilder chapter(std::to_string(kMap), kRows, kColumns);
    chapter.Spawner(kSpawnerTile);
    chapter.Unit(kBackKey, kBackTile, FlowTrigger::Touch);
    // Stories 1 to 5 land on tiles 51, 53, 55, 57 and 59, and 6 to 10 on 11, 9, 7, 5 and 3.
    for (int n = 1; n <= 10; ++n) chapter.Unit(StoryKey(n), StoryTile(n), FlowTrigger::Touch);
    chapter.Unit(kGateKey, kGateTile, FlowTrigger::Touch);
    // These are tiles 13 and 12 on one side and 37 and 36 on the other. Without them the army
    // could walk round the passage to tile 24.
    for (int tile : {kGateTile - kColumns, kBehindGateTile - kColumns, kGateTile + kColumns, kBehindGateTile + kColumns})
        chapter.Terrain(tile);
    chapter.Write(folder, "chapter/map" + std::to_string(kMap));
    // The map the passage back leads to, which the game reads with every map at enter-game.
    MapFileBuilder previous("104", 3, 3);
    previous.Spawner(0);
    previous.Write(folder, "chapter/map104");
    // The passage's target 11_26 is the last row and column of this map, counted from 0, so a
    // smaller map would not hold it.
    MapFileBuilder next(std::to_string(kNextMap), kNextMapRows, kNextMapColumns);
    next.Spawner(0);
    next.Write(folder, "chapter/map" + std::to_string(kNextMap));
    for (const std::string& key : Keys())
        tpl::WriteTemplate(folder, "BuildOut/Maps/Sprites/pic/" + key + ".prefab", tpl::Node("look", {tpl::Rect(64, 64)}));
    // The emotion bubble and the other overlays, the dialogue box and the unlock tips.
    WriteMapItemOverlayTemplates(folder);
    WriteDialogueTemplates(folder);
    tpl::WriteTemplate(folder, "BuildOut/ScenePrefabs/Adventure/AdvMapItemUIUnlockTips.prefab",
                       tpl::Node("UnlockTips", {tpl::Rect(10, 10)}, {tpl::Label("UnlockTipsText")}));
}

// Gives one mission whose ten steps differ only in the number in their title, from 1/10 to 10/10.
std::string MissionFile() {
    eng::Json steps = eng::Json::array();
    for (int n = 1; n <= 10; ++n)
        steps.push_back({{"title", "平定徐州（" + std::to_string(n) + "/10）"},
                         {"desc", ""},
                         {"target", ""},
                         {"map", std::to_string(kMap)},
                         {"npc", ""}});
    eng::Json main = {{"key", "main"}, {"rewards", ""}, {"contents", std::move(steps)}};
    return eng::Json{{"missions", eng::Json::array({std::move(main)})}}.dump();
}

// The enter answer is taken by value, so the pending function is added to this copy and the
// caller's answer stays as it was.
void Serve(GameServerPeer& game, eng::Json enterAnswer) {
    // The chapter's last item unlocks function 41, pending until then; the
    // report of its unlock is answered with the record unlocked.
    enterAnswer["myFunctionUnlockRecord"].push_back({{"static_id", kUnlockedFunction}, {"unlocked", false}});
    game.reply(LocalServices::kEnterCmd, Rule(Rule::Kind::Now, "", enterAnswer));
    game.reply(FunctionUnlockManager::kShowedCmd,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"newData", eng::Json::array({{{"static_id", kUnlockedFunction}, {"unlocked", true}}})}}));
    game.reply(LocalServices::kLastMapCmd, Rule(Rule::Kind::Now, "", eng::Json{{"mapId", std::to_string(kMap)}}));
    game.reply(LocalServices::kMapDataCmd, [](const eng::Json& data) {
        const std::string id = data.value("mapId", std::string());
        // Only 106 gets its own answer. Any other id, 104 included, and a request without mapId
        // are answered as map 105.
        const int map = id == std::to_string(kNextMap) ? kNextMap : kMap;
        eng::Json answer = adventure_templates::MapData(map, map);
        answer["map"]["player"]["RoleId"] = "r1";
        // These are the spawner tiles WriteFiles sets, 27 on map 105 and 0 on map 106; moving a
        // spawner there means changing this too.
        answer["map"]["player"]["locationTileId"] = map == kMap ? kSpawnerTile : 0;
        return Rule(Rule::Kind::Now, "", answer);
    });
    game.reply(MultiPlayerSyncManager::kOthersCommand,
               Rule(Rule::Kind::Now, "", eng::Json{{"dataList", eng::Json::array()}}));
    game.forget_once(LocalServices::kNpcBattleCheckCmd);
    game.reply(LocalServices::kNpcBattleCheckCmd, Rule(Rule::Kind::Now, "", eng::Json{{"state", "1"}}));
}

}  // namespace testing_support::chapter_world
