/*
 * Builds an arena fixture from three sides that have to agree: SQL rows, files on disk and game
 * server answers. Sql and WriteFiles share the map id and path, so the row that names the map
 * leads to the file written for it. Serve creates one Ladder and binds its handlers to the arena
 * commands. Those handlers read the same rank table under one mutex, and only Settle changes it,
 * so a won fight shows up in the next info, rank and highest-award answers. Decks and stored
 * powers are derived from the player id alone and do not move with the ranks.
 */
#include "tests/support/arena_world.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "tests/support/adventure_templates.h"
#include "tests/support/arena_templates.h"
#include "tests/support/award_dialog_templates.h"
#include "tests/support/award_templates.h"
#include "tests/support/deck_templates.h"
#include "tests/support/head_templates.h"
#include "tests/support/maincity_templates.h"
#include "tests/support/map_file_builder.h"
#include "tests/support/map_host_templates.h"
#include "tests/support/png_header.h"
#include "tests/support/rank_templates.h"
#include "tests/support/resource_changes.h"
#include "ui/alerts/ClickTips.h"

namespace testing_support::arena_world {

namespace {

using Rule = GameServerPeer::Rule;

// The ladder before a won fight; every player wears the world's card 1001.
const std::vector<std::pair<std::string, int>> kStartLadder = {{"p2", 2}, {"p3", 3}, {"", kLocalRank},
                                                               {"p8", 8}, {"p9", 9}, {"p12", 12}};
// Text form of the card id that the decks and ladder entries carry as the number 1001; the
// t_hero_unlock row uses it too, so all of them have to change together.
constexpr const char* kRole = "1001";

// Makes an SQL text literal by doubling each single quote, so O'Neil becomes 'O''Neil'. An empty
// string becomes '', an empty text and not NULL.
std::string Quoted(const std::string& v) {
    std::string out = "'";
    for (char c : v) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// Names no columns, so the values must match the table's column count and order exactly. Numbers
// go in as quoted text too.
std::string Insert(const std::string& table, const std::vector<std::string>& values) {
    std::string joined;
    for (const std::string& v : values) joined += (joined.empty() ? "" : ", ") + Quoted(v);
    return "INSERT INTO " + table + " VALUES (" + joined + ");";
}

// Unlike Insert, this names the columns of each row, so a row may leave some out and their order
// is free. Column names go in unquoted and must be plain identifiers. An empty list gives an empty
// string.
std::string Rows(const std::string& table, const std::vector<maincity_templates::Row>& rows) {
    std::string sql;
    for (const auto& row : rows) {
        std::string columns, values;
        for (const auto& [column, value] : row) {
            columns += (columns.empty() ? "" : ", ") + column;
            values += (values.empty() ? "" : ", ") + Quoted(value);
        }
        sql += "INSERT INTO " + table + " (" + columns + ") VALUES (" + values + ");";
    }
    return sql;
}

// A deck of `heroes` of the world's card 1001 at the given card and troop
// levels; `fighting` is the stored power, the client computes its own.
struct DeckLevels {
    // Both default to 1, which is what DeckOf uses when no levels are passed.
    int card = 1, pawn = 1;
};
// The card table's formula gives one hero at these levels the power 900.
constexpr DeckLevels kWeakLevels{20, 7};

// Builds the deck answer in three parts that refer to each other: the cards, the group header and
// the placement of each card. With zero heroes both lists are empty arrays but the header is still
// there.
eng::Json DeckOf(const std::string& pid, int num, int heroes, int fighting, DeckLevels levels = {}) {
    eng::Json cards = eng::Json::array(), corps = eng::Json::array();
    for (int i = 0; i < heroes; ++i) {
        // The id joins player, deck number and index, as in p3-d1-0, so cards of different players
        // or decks never share one. The troop data and the placement list below repeat it to point
        // back at the card.
        const std::string pcid = pid + "-d" + std::to_string(num) + "-" + std::to_string(i);
        cards.push_back({{"pcid", pcid},
                         {"card_id", 1001},
                         {"card_level", levels.card},
                         {"card_exp", 0},
                         {"card_star", 1},
                         {"breakNum", 0},
                         {"equip_rarity", 0},
                         {"pawnData",
                          {{"ppid", "pp-" + pcid}, {"card_pcid", pcid}, {"pawn_id", 1}, {"pawn_level", levels.pawn},
                           {"pawn_exp", 0}, {"star_num", 0}, {"class_num", 0}}}});
        // Positions count from 1 while the index counts from 0, so card p3-d1-0 stands at position
        // 1.
        corps.push_back({{"pcid", pcid}, {"pos", i + 1}, {"formation", 1}, {"scheme", 1}, {"pawn_num", 4}});
    }
    return {{"cards", cards},
            {"cardGroup",
             {{"cardgroup_num", num}, {"cardgroup_name", "防守"}, {"is_current", "0"}, {"type", 0}, {"fighting", fighting}}},
            {"corpList", corps}};
}

}  // namespace

// The stored power is kWeakPower whatever levels are passed. With p3, one hero and levels 20 and 7
// the result equals what Ladder::Deck answers for that player.
eng::Json DefenceDeck(const std::string& pid, int num, int heroes, int cardLevel, int pawnLevel) {
    return DeckOf(pid, num, heroes, kWeakPower, {cardLevel, pawnLevel});
}

// Returns one text of statements in which each table created here comes before its own inserts.
// The CREATE TABLE statements have no IF NOT EXISTS, so a second run on the same database fails.
std::string Sql() {
    std::string sql;
    // kMapPath must stay the path WriteFiles writes the map to, and kBattleSceneRow the id of the
    // t_battle_map_config row inserted below.
    sql += Insert("t_adv_map_info", {kMapId, "arena", kMapPath, "", "", kMapName, kBattleSceneRow, kBattleSceneRow});
    sql += Insert("t_adv_map_group", {"arena", kMapName, "", ""});
    sql += Insert("t_battle_map_config", {kBattleSceneRow, "battle_road"});
    sql += "CREATE TABLE t_arena_map_config (id TEXT, mapId TEXT);" + Insert("t_arena_map_config", {"1", kMapId});
    // The rank ranges join without gap or overlap from 1 to 100. The starting ladder touches the
    // last two: the local player at 5 falls in 2-10 and p12 in 11-100.
    sql += "CREATE TABLE t_arena_daily_rank_award (id TEXT, rankNum TEXT, RankBox TEXT, RankImg TEXT, RankBgImg TEXT, "
           "RankInfoImg TEXT, award TEXT);" +
           Insert("t_arena_daily_rank_award", {"1", "1", "b1", "i1", "g1", "f1", "5,2,100"}) +
           Insert("t_arena_daily_rank_award", {"2", "2-10", "b2", "i2", "g2", "f2", "5,2,50"}) +
           Insert("t_arena_daily_rank_award", {"3", "11-100", "b3", "i3", "g3", "f3", "5,2,10"});
    sql += "CREATE TABLE t_arena_highest_rank_award (id TEXT, rankNum TEXT, award TEXT);" +
           Insert("t_arena_highest_rank_award", {"1", "1", "5,1,100"}) +
           Insert("t_arena_highest_rank_award", {"2", "10", "5,1,10"});
    // The total of 5 matches the todayTotalChallengeCount that Ladder::Entry sends; change both
    // together.
    sql += "CREATE TABLE t_arena_config (key TEXT, value TEXT);" +
           Insert("t_arena_config", {"challengeCountLimit", "3"}) +
           Insert("t_arena_config", {"purchaseChallengeCost", "50"}) +
           Insert("t_arena_config", {"totalChallengeCountDefault", "5"}) +
           Insert("t_arena_config", {"dailyMissionResetTime", "5:00"}) +
           Insert("t_arena_config", {"ruleContent", "击败排名更高的对手，即可交换排名"});
    // The leaderboard's and the challenge dialog's power titles: none.
    sql += "CREATE TABLE t_fighting_title (id TEXT, fighting TEXT, title TEXT);";
    // The players' role card as a role with a model.
    sql += Insert("t_hero_unlock", {kRole, "3", "武将", "0", "", "0", "m1", "m1", "h1001"});
    // The arena building of the city, inert unless the city answer lists it.
    sql += Rows("t_main_city_building",
                {maincity_templates::Building(kBuildingType, "1", {{"uiBg", "MainCity/arena"}, {"uiSize", "160,120"}})});
    // Type 15 and sequence 1 are the two parts of kBuilding, 15#1.
    sql += Rows("t_main_city_building_multi",
                {{{"type", kBuildingType}, {"sequence", "1"}, {"uiLocalPosition", "-300,-200"}}});
    return sql;
}

void WriteFiles(const std::filesystem::path& folder) {
    namespace arena = arena_templates;
    arena::WriteArenaTemplates(folder);
    arena::WriteClickableChallengeDialog(folder);
    arena::WriteClosableBestRankDialog(folder);
    arena::WriteFigureTemplates(folder);
    arena::WriteMapViewTemplates(folder);
    arena::WriteObjectTemplates(folder);
    WriteDeckTemplates(folder);
    WriteAwardDialogTemplates(folder);
    rank_templates::WriteRankTemplates(folder);
    award_templates::WriteTemplate(folder, std::string(CommonTip::kTemplate) + ".prefab", head_templates::CommonTip());
    award_templates::WriteFile(folder / "BuildOut/ScenePrefabs/Common/CloudAnimDialog.prefab",
                               award_templates::TemplateText(adventure_templates::CloudAnimDialogTemplate()));
    // m1 is the model that the t_hero_unlock row in Sql gives to role 1001.
    for (const char* model : {"m1", "m2"}) {
        const auto [path, text] = map_host_templates::AvatarTemplate(model);
        award_templates::WriteFile(folder / path, text);
    }
    award_templates::WriteFile(folder / "BuildOut/Textures/MainCity/arena.png", png_square());
    // The capture's planar shadow.
    award_templates::WriteFile(folder / "BuildOut/Materials/PlanarShadowV2.mat", R"({"shader":"Unlit"})");
    // The arena map. A walk ends at the first unit it passes, so what the
    // roads walk to lies on a straight line from the local player's place
    // (3, tile 13): the exit right above it, the leaderboard board right
    // below it, the opponent at 2 beside it. Row 1 holds the six ladder
    // places, row 4 the other boards, rows 8 and 10 the award boxes and the
    // rank plates.
    MapFileBuilder map(kMapId, 12, 10);
    map.Spawner(0);
    // Tiles are numbered ten to a row, so place 3 puts its figure on 13, its award box on 83 and
    // its rank plate on 103. There are six places because the starting ladder has six players;
    // sorted by rank, the local player at 5 comes third, after p2 and p3, which is why tile 13 is
    // the starting place.
    for (int i = 1; i <= 6; ++i) {
        map.Unit(std::to_string(i), 10 + i, FlowTrigger::Target, arena::kFigureRunner);
        map.Unit("box_" + std::to_string(i), 80 + i, FlowTrigger::Target, arena::ObjectRunnerPath("ArenaAwardBoxFlowItem"));
        map.Unit("rank_" + std::to_string(i), 100 + i, FlowTrigger::None, arena::ObjectRunnerPath("ArenaRankNumFlowItem"));
    }
    map.Unit("ArenaExit", 3, FlowTrigger::Target, arena::ObjectRunnerPath("ArenaExitFlowItem"));
    map.Unit("ArenaPortal", 6, FlowTrigger::Click, arena::ObjectRunnerPath("ArenaPortalFlowItem"));
    map.Unit("ArenaRank", 23, FlowTrigger::Target, arena::ObjectRunnerPath("ArenaRankFlowItem"));
    const std::vector<std::pair<std::string, std::string>> boards = {
        {"ArenaMission", "ArenaMissionFlowItem"},        {"ArenaShop", "ArenaShopFlowItem"},
        {"ArenaBattleRecord", "ArenaBattleRecordFlowItem"}, {"ArenaRule", "ArenaRuleFlowItem"},
        {"ArenaRefresh", "ArenaRefreshFlowItem"}};
    // The five boards take tiles 41, 43, 45, 47 and 49, with a free tile between neighbours. A
    // sixth would land on 51, in the next row.
    int tile = 41;
    for (const auto& [tag, runner] : boards) {
        map.Unit(tag, tile, FlowTrigger::Target, arena::ObjectRunnerPath(runner));
        tile += 2;
    }
    // Comes last because the builder has to hold every unit before the map is written.
    map.Write(folder, kMapPath);
}

// Works on its own copy, so the caller's answer keeps its buildings. Any entry already under type
// 15 is replaced by a single building of level 1.
eng::Json CityScene(eng::Json city) {
    city["playerMainCityData"]["buildings"][kBuildingType] = eng::Json::array({{{"level", 1}}});
    return city;
}

// ---------------------------------------------------------------- the ladder

Ladder::Ladder(std::string localPid) : local(std::move(localPid)) {
    // The empty id in the starting ladder stands for the local player. The local id must differ
    // from the listed ones: being p2, say, would overwrite that entry and leave five players.
    for (const auto& [pid, rank] : kStartLadder) ranks[pid.empty() ? local : pid] = rank;
}

// The id must be on the ladder, since ranks.at throws for an unknown one. The powers sent here,
// 900 for p3 and 3000 for the others, repeat those in Deck's answers. Only the local player has a
// tracked best rank; the others report their current one.
eng::Json Ladder::Entry(const std::string& pid) const {
    const int rank = ranks.at(pid);
    const bool me = pid == local;
    return {{"playerInfo",
             {{"player_id", pid},         {"uid", me ? "10001" : "u-" + pid}, {"role_id", kRole},
              {"sex", 1},                 {"frame_id", "0"},                  {"player_nickname", me ? "我" : "对手" + pid},
              {"petId", ""},              {"total_fighting", pid == kWeakOpponent ? kWeakPower : 3000},
              {"total_fighting_update_time", 0}, {"player_level", 10},       {"total_discovery_progress", 0},
              {"isRobot", "false"}}},
            {"rankNum", rank},
            {"defenseCardgroupNum", 1},
            {"attackCardgroupNum", 1},
            {"highestRankNum", me ? best : rank},
            {"todayChallengeUsedCount", 0},
            {"todayTotalChallengeCount", 5},
            {"defenseCardgroupFighting", pid == kWeakOpponent ? kWeakPower : 3000},
            {"showCardId", 1001}};
}

// The map is ordered by id, where p12 comes before p2, so pairs of rank and id are sorted to list
// the best rank first. It takes no lock itself: the callers already hold m, and a std::mutex must
// not be locked twice by one thread.
eng::Json Ladder::Players() const {
    std::vector<std::pair<int, std::string>> order;
    for (const auto& [pid, rank] : ranks) order.emplace_back(rank, pid);
    std::sort(order.begin(), order.end());
    eng::Json players = eng::Json::array();
    for (const auto& [rank, pid] : order) players.push_back(Entry(pid));
    return players;
}

Rule Ladder::Info(const eng::Json& data) {
    (void)data;
    std::lock_guard lock(m);
    const eng::Json mapData = {{"id", kMapId},      {"toggles", eng::Json::array()}, {"tiles", ""},
                               {"records", eng::Json::array()}, {"player", eng::Json::object()},
                               {"awardRecords", ""}, {"findCatNum", 0},              {"findMuseumNum", 0}};
    // BattlePlayers gives the local player the same role id, r1.
    const eng::Json army = {{"playerId", local}, {"RoleId", "r1"},        {"isTeamLeader", "false"},
                            {"isInTeam", "false"}, {"isInBattle", "false"}};
    return Rule(Rule::Kind::Now, "", eng::Json{{"mapData", mapData}, {"advPlayerInfo", army}, {"arenaPlayerInfoArr", Players()}});
}

// A missing pid reads as empty and is refused like an unknown one. The group number only labels
// the deck and its card ids; it does not select different cards. Players other than p3 get two
// heroes at level 1 with a stored power of 3000.
Rule Ladder::Deck(const eng::Json& data) {
    const std::string pid = data.value("pid", "");
    const int num = data.value("groupNum", 1);
    std::lock_guard lock(m);
    if (!ranks.count(pid)) return Rule(Rule::Kind::Now, "NO_SUCH_PLAYER " + pid, eng::Json::object());
    return Rule(Rule::Kind::Now, "",
                pid == kWeakOpponent ? DeckOf(pid, num, 1, kWeakPower, kWeakLevels) : DeckOf(pid, num, 2, 3000));
}

// Beating p3 from rank 5 moves the local player to 3 and p3 to 5, with lastBest 5, best 3 and
// UpRankNum 2. Settling the same win again changes nothing, because p3 now ranks lower. A defeat,
// or a win over a lower-ranked player, answers the unchanged rank with UpRankNum 0. A request
// without battleParams has an empty enemy id and is refused before any change.
Rule Ladder::Settle(const eng::Json& data) {
    const bool won = data.value("isVictory", false);
    const std::string enemy = data.contains("battleParams") ? data["battleParams"].value("enemyID", "") : "";
    std::lock_guard lock(m);
    if (!ranks.count(enemy)) return Rule(Rule::Kind::Now, "NO_SUCH_PLAYER " + enemy, eng::Json::object());
    const int before = ranks.at(local);
    // A win over a better-ranked player swaps the two places.
    if (won && ranks.at(enemy) < before) {
        std::swap(ranks[local], ranks[enemy]);
        // Must run before best is updated, or HighestAward would report the new rank as the
        // previous one too.
        lastBest = best;
        best = std::min(best, ranks.at(local));
    }
    const int after = ranks.at(local);
    return Rule(Rule::Kind::Now, "",
                eng::Json{{"awardRes",
                           {{"awardRank", after},
                            {"UpRankNum", before - after},
                            {"addAward", {{"addResource", eng::Json::object()}}},
                            {"battleFixedAward", {{"addResource", eng::Json::object()}}}}}});
}

// Reads the two best ranks without resetting them, so repeated requests get the same answer.
// Before the first rise both are 5. The award itself is fixed and does not depend on how far the
// player rose.
Rule Ladder::HighestAward(const eng::Json& data) {
    (void)data;
    std::lock_guard lock(m);
    return Rule(Rule::Kind::Now, "",
                eng::Json{{"highestRankUpgradeAward", CommonGain(2, 50)},
                          {"lastHighestRankNum", lastBest},
                          {"newHighestRankNum", best}});
}

// The list and the player's own entry are built under one lock, so a settlement cannot slip in
// between and make them disagree.
Rule Ladder::Rank(const eng::Json& data) {
    (void)data;
    std::lock_guard lock(m);
    return Rule(Rule::Kind::Now, "", eng::Json{{"rank_info", Players()}, {"self_info", Entry(local)}});
}

// Ids are not checked against the ladder: an unknown one still gets an entry, and order and
// repeats follow the request. A missing or non-text player_ids gives an empty list.
Rule Ladder::BattlePlayers(const eng::Json& data) {
    eng::Json list = eng::Json::array();
    std::lock_guard lock(m);
    // The client asks for "enemy,local" in one text.
    std::vector<std::string> pids;
    if (data.contains("player_ids") && data["player_ids"].is_string()) {
        const std::string ids = data["player_ids"].get<std::string>();
        // For "p3,me" the first pass finds the comma at 2 and takes p3; the second finds none, so
        // the end at 5 serves as the comma and me is taken, and start becomes 6, which ends the
        // loop. Empty pieces are skipped, so an empty text yields no ids.
        for (size_t start = 0; start <= ids.size();) {
            const size_t comma = std::min(ids.find(',', start), ids.size());
            if (comma > start) pids.push_back(ids.substr(start, comma - start));
            start = comma + 1;
        }
    }
    for (const std::string& pid : pids)
        list.push_back({{"_id", pid},
                        {"player_nickname", pid == local ? "我" : "对手" + pid},
                        {"player_level", 10},
                        {"role_id", pid == local ? "r1" : kRole}});
    return Rule(Rule::Kind::Now, "", eng::Json{{"dataList", list}});
}

// The enter answer must hold roleData.player_id as text, because it becomes the ladder's local id.
// The city and battle-begin answers are fixed when this runs; the others are worked out per
// request.
void Serve(GameServerPeer& game, const eng::Json& enterAnswer, const eng::Json& city) {
    auto ladder = std::make_shared<Ladder>(enterAnswer["roleData"]["player_id"].get<std::string>());
    game.reply("main.logic_main_city.on_getMainCityScene", Rule(Rule::Kind::Now, "", CityScene(city)));
    // Each handler holds its own shared pointer to the one ladder, which keeps it alive after
    // Serve returns and lets a settlement reach the other answers.
    game.reply(kInfoCmd, [ladder](const eng::Json& d) { return ladder->Info(d); });
    game.reply(kDeckCmd, [ladder](const eng::Json& d) { return ladder->Deck(d); });
    game.reply(kBeginCmd, Rule(Rule::Kind::Now, "", eng::Json::object()));
    game.reply(kSettlementCmd, [ladder](const eng::Json& d) { return ladder->Settle(d); });
    game.reply(kHighestAwardCmd, [ladder](const eng::Json& d) { return ladder->HighestAward(d); });
    game.reply(kRankCmd, [ladder](const eng::Json& d) { return ladder->Rank(d); });
    game.reply("main.logic_player.on_getBattlePlayer", [ladder](const eng::Json& d) { return ladder->BattlePlayers(d); });
}

}  // namespace testing_support::arena_world
