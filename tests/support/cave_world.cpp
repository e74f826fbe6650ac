/*
 * Builds a small endless cave for tests, a campsite at floor 0 and a single floor 1, out of three
 * parts that must agree: SQL rows for the configuration, files for a store folder, and scripted
 * game server answers. Shared ids tie them together: the floor rows name maps 190 and 191, whose
 * files are written here, and the replies speak of tiles where those maps place units. Serve makes
 * one Run and shares it among its handlers, so a dig, an opened box or a won battle shows in later
 * replies. The handlers touch that state under one mutex.
 */
#include "tests/support/cave_world.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>
#include <utility>
#include <vector>

#include "modes/MultiPlayerSyncManager.h"
#include "modes/endless_cave/EndlessCaveModule.h"
#include "modes/endless_cave/EndlessCaveSceneCtrl.h"
#include "tests/support/award_templates.h"
#include "tests/support/cave_campsite.h"
#include "tests/support/cave_templates.h"
#include "tests/support/choice_templates.h"
#include "tests/support/local_services.h"
#include "tests/support/map_file_builder.h"
#include "tests/support/png_header.h"

namespace testing_support::cave_world {

namespace {

using Rule = GameServerPeer::Rule;
namespace cave_cmd = endless_cave_commands;
namespace tpl = award_templates;

// Doubles each single quote, which is how SQL escapes it inside a text literal, then wraps the
// whole in quotes: it's becomes 'it''s'. An empty string becomes '' and so still counts as a
// value.
std::string CaveQuoted(const std::string& v) {
    std::string out = "'";
    for (char c : v) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// Values go in by position without column names, so their number and order must match the table's
// columns. The comma test relies on the quoting: even an empty first value leaves two quote
// characters in joined, so the second value still gets its separator.
std::string CaveInsert(const std::string& table, const std::vector<std::string>& values) {
    std::string joined;
    for (const std::string& v : values) joined += (joined.empty() ? "" : ", ") + CaveQuoted(v);
    return "INSERT INTO " + table + " VALUES (" + joined + ");";
}

// The looks of the cave's units: item id, sort, mark, picture.
struct Look {
    const char* id;
    // Together with the id this picks one look of a unit. 7000011, for example, has sorts 1, 2 and
    // 3 with the marks box, box-open and box-ready, all over the same picture.
    const char* sort;
    const char* mark;
    const char* picture;
};
const std::vector<Look>& Looks() {
    static const std::vector<Look> looks = {
        {"7000001", "1", "ladder", "cave/ladder"},          {"7000002", "1", "entrance", "cave/entrance"},
        {"7000002", "2", "entrance-sealed", "cave/entrance"}, {"7000007", "1", "number", "cave/number"},
        {"7000010", "1", "mine", "cave/mine"},              {"7000010", "2", "mine-off", "cave/mine"},
        {"7000011", "1", "box", "cave/box"},                {"7000011", "2", "box-open", "cave/box"},
        {"7000011", "3", "box-ready", "cave/box"},          {"7000013", "1", "book", "cave/book"},
        {"7000100", "1", "rock", "cave/rock"},              {"i6001", "1", "battle", "cave/battle"}};
    return looks;
}

// Every dig tile of the floor in the floor's order.
const std::vector<int>& DigTiles() {
    // With tiles numbered from 0 row by row on a map five wide, these are the inner three columns
    // of the inner three rows: 12 is row 2, column 2. The rocks in the map file and the tile list
    // in the replies both come from this list, so they cannot drift apart.
    static const std::vector<int> tiles = {16, 17, 18, 11, 12, 13, 6, 7, 8};
    return tiles;
}

// A record with nothing done on the map, made afresh for each reply. Progress in the cave travels
// in the state block and its tile list, not here.
eng::Json MapRecord(int mapId) {
    return {{"id", std::to_string(mapId)}, {"toggles", eng::Json::array()}, {"tiles", ""},
            {"records", eng::Json::array()}, {"player", eng::Json::object()}, {"awardRecords", ""},
            {"findCatNum", 0},               {"findMuseumNum", 0}};
}

// A resource change that leaves the player `total` gold.
eng::Json Gold(const std::string& pid, int total) {
    // r_num is the new total and not the gain, so a handler that answers twice with the same
    // figure does not pay twice.
    eng::Json row = {{"player_id", pid}, {"r_type", 5}, {"r_id", 2}, {"r_num", total}, {"r_num_max", 0}, {"s_param", ""}};
    eng::Json rows = eng::Json::array();
    rows.push_back(std::move(row));
    eng::Json change = eng::Json::object();
    change["t_player_resource"] = std::move(rows);
    return change;
}

}  // namespace

// The statements must run in order, on a database that already holds the tables altered or
// inserted into without a CREATE here. It must also hold the battle LocalServices::kNpcBattleId:
// the copy of that row is renamed through last_insert_rowid(), which points at the copy only if
// one was inserted.
std::string Sql() {
    std::string sql;
    // The world's floor and item tables hold what the footer reads; the cave reads more of them.
    sql += "ALTER TABLE t_endless_cave_floor_config ADD COLUMN mapAvailableTiles TEXT;"
           "ALTER TABLE t_endless_cave_floor_config ADD COLUMN randomRuleId TEXT;"
           "ALTER TABLE t_map_item_info ADD COLUMN mark TEXT;"
           "ALTER TABLE t_map_item_info ADD COLUMN path TEXT;";
    // The campsite covers floors 0 to 0 on map 190, and the first floor covers 1 to 1 on map 191.
    // The last two values fill the columns added just above, so those must exist first. 'r1' is
    // the key of the tile rule inserted further down.
    sql += "INSERT INTO t_endless_cave_floor_config VALUES ('1', '0', '0', '190', '', '');"
           "INSERT INTO t_endless_cave_floor_config VALUES ('2', '1', '1', '191', " +
           CaveQuoted(kFloorTiles) + ", 'r1');";
    // Columns are named here because the table may have others, which then keep their defaults.
    for (const Look& look : Looks())
        sql += "INSERT INTO t_map_item_info (id, sortId, mapId, mark, path) VALUES (" + CaveQuoted(look.id) + ", " +
               CaveQuoted(look.sort) + ", '', " + CaveQuoted(look.mark) + ", " + CaveQuoted(look.picture) + ");";
    sql += "CREATE TABLE t_endless_battle_difficulty (id TEXT, floorNum TEXT, commonDealAwardBonus TEXT, "
           "bossDealAwardBonus TEXT, commonDealCostRes TEXT, bossDealCostRes TEXT, commonBattleAward TEXT, "
           "bossBattleAward TEXT, commonLevelBonus TEXT, commonCardStar TEXT, commonEquipRarity TEXT, "
           "bossLevelBonus TEXT, bossCardStar TEXT, bossEquipRarity TEXT);" +
           CaveInsert("t_endless_battle_difficulty",
                      {"1", "1", "0.1", "0.1", "5,2,5", "5,2,5", "5,2,7", "5,2,7", "1", "1", "0", "1", "1", "0"});
    sql += "CREATE TABLE t_endless_boss (id TEXT, floorNum TEXT, bossId TEXT, isLoop TEXT);" +
           CaveInsert("t_endless_boss", {"1", "1", "", "0"});
    // 70101 also appears in the content pool of rule r1 and as the staticId of the resource tile
    // in Run::Tiles; change all of them together.
    sql += "CREATE TABLE t_endless_cave_res (id TEXT, rarity TEXT, award TEXT);" +
           CaveInsert("t_endless_cave_res", {"70101", "1", "5,2,10"});
    // head1 is the file name of the portrait that WriteFiles puts under TalkerHead, and
    // kChoiceBattle is the staticId the battle tile carries in the replies.
    sql += "CREATE TABLE t_endless_cave_choice_battle (id TEXT, battleId TEXT, talkerHead TEXT, talkerName TEXT, "
           "talkContent TEXT, dealOptionContent TEXT, battleOptionContent TEXT, commonDealAward TEXT, "
           "bossDealAward TEXT);" +
           CaveInsert("t_endless_cave_choice_battle",
                      {kChoiceBattle, kBattleId, "head1", "守卫", "来战", "交易", "战斗", "5,2,5", "5,2,5"});
    sql += "CREATE TABLE t_endless_cave_tile_rule (id TEXT, contentPool TEXT);" +
           CaveInsert("t_endless_cave_tile_rule", {"r1", "70101"});
    // The choice battle's adventure battle, shown on the tile by its item.
    // It is the beginners' NPC battle under the cave's id: the same monster,
    // fought on the floor map's battlefield.
    sql += "INSERT INTO t_adv_battle_info SELECT * FROM t_adv_battle_info WHERE id = " +
           CaveQuoted(LocalServices::kNpcBattleId) + ";UPDATE t_adv_battle_info SET id = " + CaveQuoted(kBattleId) +
           ", itemId = 'i6001' WHERE rowid = last_insert_rowid();";
    // The award 5,2,100 has the type 5 and id 2 of the row that Gold makes. Its 100 on top of the
    // box's total of 110 gives the 210 that ClaimBook answers.
    sql += "CREATE TABLE t_endless_award_book (id TEXT, floorNum TEXT, award TEXT, showBig TEXT);" +
           CaveInsert("t_endless_award_book", {"1", "1", "5,2,100", "0"});
    // Both maps carry the group key 'cave' of the row inserted last. Their file paths must equal
    // the ones WriteFiles passes to the map builders.
    sql += "INSERT INTO t_adv_map_info VALUES ('190', 'cave', 'cave/map190', '', '', '营地', '1', '1');"
           "INSERT INTO t_adv_map_info VALUES ('191', 'cave', 'cave/map191', '', '', '第一层', '1', '1');"
           "INSERT INTO t_adv_map_group VALUES ('cave', '无尽洞窟', '', '');";
    sql += "INSERT INTO t_config VALUES ('EndlessResurgenceCost', '5,1,50');"
           "INSERT INTO t_config VALUES ('EndLessReviveFreeCount', '1');"
           "INSERT INTO t_config VALUES ('EndlessCaveMissileTargetNum', '3');";
    // The map host asks each unit's item whether it is a pickup: none of the cave's.
    sql += "CREATE TABLE t_map_pickup_item (id TEXT, itemId TEXT);";
    // The texts the cave's screens show.
    for (const auto& [key, text] : std::vector<std::pair<const char*, const char*>>{
             {"150", "无尽洞窟"}, {"151", "第{0}层"}, {"152", "营地"}, {"153", "·"}, {"154", "剩余{0}/{1}"},
             {"155", "战斗胜利"}, {"161", "先击败首领"}, {"165", "尚未挖开"}, {"166", "宝箱奖励"},
             {"167", "获得宝箱奖励"}, {"168", "通往下一层的入口已打开"}, {"170", "进入下一层？"}, {"142", "领取成功"},
             {"171", "进入无尽洞窟？"}})
        sql += CaveInsert("t_language_common", {key, text});
    // The params column holds the scene controller's own command, so the forward keeps naming the
    // right view if that command changes.
    sql += "CREATE TABLE t_resourece_forward (id TEXT, forward_type TEXT, params TEXT, forward_title TEXT, "
           "forward_desc TEXT, unlock_condition TEXT);" +
           CaveInsert("t_resourece_forward", {"8", "FunctionView", EndlessCaveSceneCtrl::Command, "无尽洞窟", "", ""});
    return sql;
}

void WriteFiles(const std::filesystem::path& folder) {
    cave_campsite::WriteScene(folder);
    // The choice battle's talk, with its talker's portrait.
    WriteChoiceTemplates(folder);
    // The name must follow the talkerHead value in the choice battle's row.
    tpl::WriteFile(folder / "BuildOut/Textures/TalkerHead/head1.png", png_square());
    // The award book the campsite's book opens, and the floor award page of its tips.
    cave_testing::WriteAwardBookTemplates(folder);
    cave_testing::WriteFloorAwardTemplates(folder);
    // The units' pictures, each an image so the numbers and pits have one to work on.
    for (const char* picture : {"ladder", "entrance", "number", "mine", "book", "rock", "battle"})
        tpl::WriteTemplate(folder, std::string("BuildOut/Maps/Sprites/cave/") + picture + ".prefab",
                           tpl::Node(picture, {tpl::Rect(64, 64), tpl::Type("Image")}));
    // The pits a dug tile shows.
    for (const char* pit : {EndlessCaveSceneCtrl::kMinePit, EndlessCaveSceneCtrl::kStonePit})
        tpl::WriteTemplate(folder, std::string("BuildOut/Maps/Sprites/") + pit + ".prefab",
                           tpl::Node("pit", {tpl::Rect(64, 64), tpl::Type("Image")}));
    // Kept out of the loop above because the box alone has a text child.
    tpl::WriteTemplate(folder, "BuildOut/Maps/Sprites/cave/box.prefab",
                       tpl::Node("box", {tpl::Rect(64, 64), tpl::Type("Image")}, {tpl::Label("Text_tips")}));
    for (const auto& [path, name] : std::vector<std::pair<std::string, const char*>>{
             {EndlessCaveSceneCtrl::kDigEffect, "dig"},
             {EndlessCaveSceneCtrl::kMineEffect, "blast"},
             {EndlessCaveSceneCtrl::kDeathEffect, "death"},
             {EndlessCaveSceneCtrl::kEntranceOpenEffect, "dongkou"}})
        tpl::WriteTemplate(folder, path, tpl::Node(name, {tpl::Rect(10, 10)}));
    tpl::WriteFile(folder / "BuildOut/SpriteAtlas/EndlessCave.spriteatlas", R"({"any_name": true})");
    // The award dialog's sound, a clip asset over its clip data.
    const std::string sound = "BuildOut/Sounds/UI/ui_awardcommon";
    // The .wav holds a small JSON object with a length, not sound data. The asset written next
    // names it through its clip path, so both are built from the same string.
    tpl::WriteFile(folder / (sound + ".wav"), eng::Json{{"length", 1}}.dump());
    tpl::WriteFile(folder / (sound + ".asset"),
                   eng::Json{{"type", "TAudioClip"}, {"clip", "Assets/ResourcesHot/" + sound + ".wav"}, {"groupTag", "UI"}}
                       .dump());
    // The campsite: 24 × 24 tiles, so the campsite tile the client puts the
    // army on exists; the ladder, the entrance and the book beside it.
    MapFileBuilder camp(std::to_string(kCampsiteMap), 24, 24);
    // Reply reports this same tile as the player's location while the floor is 0, so the map and
    // the server agree on where the army stands.
    camp.Spawner(kCampsiteTile);
    camp.Bare("7000001", kCampLadderTile);
    camp.Bare("7000002", kCampEntranceTile);
    camp.Bare(EndlessCaveSceneCtrl::kBookItem, kBookTile);
    camp.Write(folder, "cave/map190");
    // The first floor: 5 × 5 tiles, the dig tiles the 3 × 3 block in the middle.
    MapFileBuilder floor(std::to_string(kFloorMap), 5, 5);
    // Also the location Reply gives on the floor, which keeps the army off the dig tiles' list
    // only as long as the constant is not one of them.
    floor.Spawner(kFloorArmyTile);
    // A rock lies on every dig tile, and its id is the clumpId that Run::Tiles sends for the same
    // tiles.
    for (int tile : DigTiles()) floor.Bare("7000100", tile);
    floor.Bare("7000001", kFloorLadderTile);
    floor.Bare("7000002", kFloorEntranceTile);
    floor.Bare("7000011", kBoxTile);
    floor.Write(folder, "cave/map191");
}

Run::Run(std::string localPid) : local(std::move(localPid)) {}

// Builds the tile list from the current state and takes no lock itself; the handlers that reach it
// through Reply already hold the mutex. The campsite has nothing to dig, so floor 0 gives an empty
// array.
eng::Json Run::Tiles() const {
    eng::Json tiles = eng::Json::array();
    if (floor == 0) return tiles;
    for (int id : DigTiles()) {
        const bool isDug = dug.count(id) > 0;
        // A dig tile that matches none of the special ids below stays type 0 with a null staticId.
        int type = 0;
        eng::Json staticId = nullptr;
        if (id == kMineTile) type = 4;
        if (id == kResourceTile) {
            type = 1;
            staticId = "70101";
        }
        if (id == kBattleTile) {
            type = 3;
            staticId = kChoiceBattle;
        }
        // A dug choice battle stands until it is won.
        const bool visible = !isDug || (type == 3 && !battleWon);
        // An untouched tile is visible and not excavated. A dug plain tile turns invisible at
        // once, while the dug battle tile is sent as visible and excavated until battleWon is set,
        // and then as invisible.
        tiles.push_back({{"type", type},           {"tileId", id},          {"staticId", staticId},
                         {"isVisible", visible},   {"isExcavated", isDug},  {"isDisabled", false},
                         {"clumpId", "7000100"}});
    }
    return tiles;
}

// Gives the whole state each time instead of a difference, so one reply is enough to rebuild the
// view. Call it with the mutex held and after the state has been changed, or the answer shows the
// old state.
eng::Json Run::Reply() const {
    const eng::Json block = {{cave_cmd::kMaxFloorNum, deepest},  {cave_cmd::kCurFloorNum, floor},
                             {cave_cmd::kIsPlayerDead, false},   {cave_cmd::kIsNpcTipsFinished, true},
                             {cave_cmd::kBoxIsOpen, boxOpen},    {cave_cmd::kBossIsKilled, false},
                             {cave_cmd::kBossIsVisible, false},  {cave_cmd::kReviveCount, 0},
                             {cave_cmd::kClumpAwardList, eng::Json::array()},
                             {cave_cmd::kClumpTiles, Tiles()}};
    const int mapId = floor == 0 ? kCampsiteMap : kFloorMap;
    return {{cave_cmd::kPlayerEndlessCaveData, block},
            {cave_cmd::kMap, MapRecord(mapId)},
            {cave_cmd::kPlayerInfo,
             {{"playerId", local},
              {"locationTileId", floor == 0 ? kCampsiteTile : kFloorArmyTile},
              {"RoleId", "r1"},
              {"isTeamLeader", "false"},
              {"isInTeam", "false"},
              {"isInBattle", "false"}}},
            // A day from now, in server seconds; the view counts down to it.
            {cave_cmd::kNextResetTime, static_cast<int64_t>(std::time(nullptr)) + 86400}};
}

Rule Run::Floor(const eng::Json& data) {
    std::lock_guard lock(m);
    // A plain request only reads the state. Going back to the campsite forgets the digs and the
    // box, but leaves deepest and bookReceived alone, so the award book still knows that floor 1
    // was reached.
    if (data.is_object() && data.value(cave_cmd::kBackToCampsite, false)) {
        floor = 0;
        dug.clear();
        boxOpen = false;
    }
    return Rule(Rule::Kind::Now, "", Reply());
}

Rule Run::NextFloor(const eng::Json& data) {
    (void)data;
    std::lock_guard lock(m);
    // The check comes before any change, so a refused step leaves the run as it was.
    if (floor >= 1) throw std::runtime_error("the cave has one floor");
    floor = 1;
    // Never lowers the record: after a return to the campsite and a second descent it stays 1.
    deepest = std::max(deepest, floor);
    dug.clear();
    boxOpen = false;
    return Rule(Rule::Kind::Now, "", Reply());
}

Rule Run::Dig(const eng::Json& data) {
    std::lock_guard lock(m);
    // Digging needs a floor and an array of ids; anything else throws before a tile is marked.
    if (floor == 0 || !data.is_object() || !data.contains(cave_cmd::kTileIdList) ||
        !data[cave_cmd::kTileIdList].is_array())
        throw std::runtime_error("no tiles to dig");
    // Entries that are not integers are skipped, and repeats change nothing, as Tiles asks only
    // whether an id is present. An id outside DigTiles is stored but never shows in a reply.
    for (const eng::Json& id : data[cave_cmd::kTileIdList])
        if (id.is_number_integer()) dug.insert(id.get<int>());
    return Rule(Rule::Kind::Now, "", Reply());
}

Rule Run::Box(const eng::Json& data) {
    (void)data;
    std::lock_guard lock(m);
    if (floor == 0) throw std::runtime_error("no box on the campsite");
    // Set before Reply is built, so the same answer that carries the gold also shows the box as
    // open.
    boxOpen = true;
    eng::Json reply = Reply();
    // A fixed total, so opening the box again answers 110 once more and not 220.
    reply[cave_cmd::kAddRes] = Gold(local, 110);
    return Rule(Rule::Kind::Now, "", reply);
}

Rule Run::Book(const eng::Json& data) {
    (void)data;
    std::lock_guard lock(m);
    // The record is keyed by "1", the id of the single award book row. In a fresh run deepest is 0
    // and the boss counts as not killed; after the first descent it counts as killed, even from
    // the campsite.
    return Rule(Rule::Kind::Now, "",
                eng::Json{{cave_cmd::kRecordDic,
                           {{"1", {{cave_cmd::kIsBossKilled, deepest >= 1}, {cave_cmd::kIsReceived, bookReceived}}}}}});
}

Rule Run::ClaimBook(const eng::Json& data) {
    std::lock_guard lock(m);
    // The floor id must be the number 1; a missing id reads as null and the text "1" does not
    // match. An early or wrong claim is a normal reply with the condition flag, not an exception,
    // and leaves bookReceived unchanged.
    if (!data.is_object() || data.value(cave_cmd::kFloorId, eng::Json()) != eng::Json(1) || deepest < 1)
        return Rule(Rule::Kind::Now, "", eng::Json{{cave_cmd::kConditionNotMet, true}});
    bookReceived = true;
    eng::Json reply = eng::Json::object();
    // Every entry's record, as the book's read gives them.
    reply[cave_cmd::kAwardRecord] = {{"1", {{cave_cmd::kIsBossKilled, true}, {cave_cmd::kIsReceived, true}}}};
    // The total is fixed and fits a run that took the box's gold first: 110 plus the book's 100.
    reply[cave_cmd::kAddRes] = Gold(local, 210);
    return Rule(Rule::Kind::Now, "", reply);
}

// Passes the given settlement on untouched for every battle, and only watches for the one that
// clears the cave's battle tile.
Rule Run::Settle(const eng::Json& data, const eng::Json& answer) {
    std::lock_guard lock(m);
    const eng::Json params = data.is_object() ? data.value("battleParams", eng::Json::object()) : eng::Json::object();
    // The flag needs a victory, the cave mark and the right tile all at once. The tile id arrives
    // as text, hence the to_string; a missing one reads as an empty string and matches nothing. A
    // defeat leaves the tile standing for another try.
    if (params.is_object() && params.value("isInEndlessCave", false) && data.value("isVictory", false) &&
        params.value("tileId", std::string()) == std::to_string(kBattleTile))
        battleWon = true;
    return Rule(Rule::Kind::Now, "", answer);
}

void Serve(GameServerPeer& game, const eng::Json& enterAnswer, const eng::Json& others, const eng::Json& settlement) {
    // enterAnswer must hold roleData.player_id as a string, since it becomes the player in Reply
    // and in the gold rows. Each handler below captures the shared pointer by value, so the Run
    // lives as long as any of them does, after Serve has returned.
    auto run = std::make_shared<Run>(enterAnswer["roleData"]["player_id"].get<std::string>());
    game.reply(cave_cmd::kGetPlayerEndlessCaveData, [run](const eng::Json& d) { return run->Floor(d); });
    game.reply(EndlessCaveSceneCtrl::kEnterNextFloor, [run](const eng::Json& d) { return run->NextFloor(d); });
    game.reply(cave_cmd::kDigCommonTile, [run](const eng::Json& d) { return run->Dig(d); });
    game.reply(EndlessCaveSceneCtrl::kGetBoxAward, [run](const eng::Json& d) { return run->Box(d); });
    game.reply(cave_cmd::kGetAwardReceivedRecord, [run](const eng::Json& d) { return run->Book(d); });
    game.reply(cave_cmd::kReceiveFloorAward, [run](const eng::Json& d) { return run->ClaimBook(d); });
    // The settlement is copied into the handler, so the caller's object need not outlive this
    // call.
    game.reply(LocalServices::kSettlementCmd, [run, settlement](const eng::Json& d) { return run->Settle(d, settlement); });
    // Nobody else is in the cave; the other maps keep their players.
    game.reply(MultiPlayerSyncManager::kOthersCommand, [others](const eng::Json& d) {
        // A request without a mapId, or one that is not an object, falls through to the answer for
        // the other maps.
        const std::string map = d.is_object() ? d.value("mapId", std::string()) : std::string();
        if (map == std::to_string(kCampsiteMap) || map == std::to_string(kFloorMap))
            return Rule(Rule::Kind::Now, "", eng::Json{{"dataList", eng::Json::array()}});
        return Rule(Rule::Kind::Now, "", others);
    });
}

}  // namespace testing_support::cave_world
