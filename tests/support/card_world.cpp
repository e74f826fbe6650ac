/*
 * Builds the SQL for the card tables from a JSON fixture, and answers the card commands of the
 * game server from one in-memory player state. The constructor fills that state from the enter
 * answer and reads the level costs from the same fixture the SQL comes from, so both agree. Serve
 * binds each command to a method, which checks the request, then reads or changes the cards, decks
 * and gold under one mutex. A refused request gets an error message with an empty object and
 * leaves the state as it was.
 */
#include "tests/support/card_world.h"

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "tests/support/local_services.h"
#include "tests/support/tree_paths.h"

namespace testing_support::card_world {

namespace {

using Rule = GameServerPeer::Rule;

// Reads the file anew on each call. Parsing runs with exceptions off, so broken JSON gives a
// discarded value, which is no array and ends in the same throw as a wrong top-level type.
eng::Json CardFixture() {
    const auto file = std::filesystem::path(ZR_ENTER_GAME_FIXTURE).parent_path() / "card_screens.json";
    eng::Json tables = eng::Json::parse(svc::read_file(file), nullptr, false);
    if (!tables.is_array()) throw std::runtime_error("the card screens fixture is no JSON list");
    return tables;
}

// Doubles each single quote, so that O'Neil becomes 'O''Neil' and can't end the SQL literal early.
std::string Quoted(const std::string& v) {
    std::string out = "'";
    for (char c : v) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

Rule Answer(eng::Json data) { return Rule(Rule::Kind::Now, "", std::move(data)); }
Rule Refused(std::string errmsg) { return Rule(Rule::Kind::Now, std::move(errmsg), eng::Json::object()); }

// A key of the request, or none.
const eng::Json* Key(const eng::Json& data, const char* key) {
    // The pointer leads into the request itself, so it is good only while that object lives. A key
    // that holds null still counts as present.
    return data.is_object() && data.contains(key) ? &data[key] : nullptr;
}

// Takes 12 and "12" alike. Text that doesn't start with a number makes std::stoi throw, and the
// methods here let that pass to their caller.
int ToInt(const eng::Json& v) {
    if (v.is_number()) return v.get<int>();
    if (v.is_string()) return std::stoi(v.get<std::string>());
    throw std::invalid_argument("no number");
}

// "5,1,500" (one triple): the count of gold in it, 0 for another resource.
int GoldOf(const std::string& cost) {
    std::vector<std::string> parts;
    std::stringstream in(cost);
    for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
    int gold = 0;
    // Steps triple by triple and adds up the gold: "5,1,500,5,1,20" gives 520. An incomplete
    // triple at the end is skipped, and an empty text gives 0.
    for (size_t i = 0; i + 2 < parts.size(); i += 3)
        if (std::stoi(parts[i]) == kGoldType && std::stoi(parts[i + 1]) == kGoldId) gold += std::stoi(parts[i + 2]);
    return gold;
}

}  // namespace

// Statements keep the order of the fixture, so an entry that creates a table must stand before
// those that append to it or update it. Each cell must be a JSON string, even for numbers, or get
// throws.
std::string TablesSql(const eng::Json& tables) {
    std::string sql;
    for (const eng::Json& t : tables) {
        const std::string name = t.at("name").get<std::string>();
        // An update entry has no columns or rows, so it must leave the loop before they are read.
        // Both "set" and "where" need at least one column to form a whole statement.
        if (t.contains("set")) {
            std::string set, where;
            for (const auto& [column, value] : t.at("set").items())
                set += (set.empty() ? "" : ", ") + column + " = " + Quoted(value.get<std::string>());
            for (const auto& [column, value] : t.at("where").items())
                where += (where.empty() ? "" : " AND ") + column + " = " + Quoted(value.get<std::string>());
            sql += "UPDATE " + name + " SET " + set + " WHERE " + where + ";";
            continue;
        }
        std::string names;
        for (const auto& c : t.at("columns")) names += (names.empty() ? "" : ", ") + c.get<std::string>();
        // "append" wins over "replace": the table is then neither dropped nor created. With
        // neither flag, the CREATE fails when run if the table already exists.
        if (!t.value("append", false)) {
            if (t.value("replace", false)) sql += "DROP TABLE IF EXISTS " + name + ";";
            std::string columns;
            for (const auto& c : t.at("columns")) columns += (columns.empty() ? "" : ", ") + c.get<std::string>() + " TEXT";
            sql += "CREATE TABLE " + name + " (" + columns + ");";
        }
        // Named columns: a table another writer widened takes the rows too.
        for (const auto& row : t.at("rows")) {
            std::string values;
            for (const auto& v : row) values += (values.empty() ? "" : ", ") + Quoted(v.get<std::string>());
            sql += "INSERT INTO " + name + " (" + names + ") VALUES (" + values + ");";
        }
    }
    return sql;
}

std::string Sql() { return TablesSql(CardFixture()); }

PlayerState::PlayerState(const eng::Json& enterAnswer) {
    pid_ = enterAnswer["roleData"]["player_id"].get<std::string>();
    for (const eng::Json& card : enterAnswer["myCards"]) cards_[card["pcid"].get<std::string>()] = card;
    // The groups and their corps lie in two objects under the same number, written as text. They
    // are joined here into the shape SaveDeck stores, with an empty list for a group that has no
    // corps.
    const eng::Json& groups = enterAnswer["myGroups"];
    for (const auto& [num, group] : groups["dicCardGroups"].items())
        decks_[std::stoi(num)] = {{"cardGroup", group}, {"corpList", groups["dicCorpList"].value(num, eng::Json::array())}};
    // Without a gold row the player starts with 0.
    for (const eng::Json& r : enterAnswer["clientData"]["t_player_resource"])
        if (r.value("r_type", 0) == kGoldType && r.value("r_id", 0) == kGoldId) gold_ = r.value("r_num", 0);
    // A row "3", "5,1,500" sets levelCost_[3] to 500, the price of going from level 3 to 4. A cost
    // in another resource is stored as 0, so LevelUp still finds the row.
    for (const eng::Json& t : CardFixture()) {
        if (t.value("name", "") != "t_hero_grow") continue;
        for (const eng::Json& row : t.at("rows"))
            levelCost_[std::stoi(row[0].get<std::string>())] = GoldOf(row[1].get<std::string>());
    }
}

Rule PlayerState::SaveDeck(const eng::Json& data) {
    for (const char* key : {"cardgroup_name", "cardgroup_num", "is_current", "groupType", "corps_data"})
        if (!Key(data, key)) return Refused(std::string("NO_KEY ") + key);
    std::lock_guard<std::mutex> lock(m_);
    // The corps are collected apart from decks_, so an unknown card in a later row refuses the
    // save with the old deck intact.
    eng::Json corps = eng::Json::array();
    for (const eng::Json& row : data["corps_data"]) {
        const std::string pcid = row.value("pcid", "");
        if (!cards_.count(pcid)) return Refused("NO_CARD " + pcid);
        corps.push_back({{"pcid", pcid},
                         {"pos", row.value("pos", 0)},
                         {"formation", row.value("formation", -1)},
                         {"scheme", row.value("scheme", 1)},
                         {"pawn_num", row.value("pawn_num", 0)}});
    }
    const int num = ToInt(data["cardgroup_num"]);
    const bool current = ToInt(data["is_current"]) != 0;
    eng::Json group = {{"cardgroup_num", num},
                       {"cardgroup_name", data["cardgroup_name"]},
                       {"is_current", current ? "1" : "0"},
                       {"type", ToInt(data["groupType"])},
                       {"fighting", data.value("fighting", 0)}};
    // Replaces the whole deck under this number, or adds it if the number is new.
    decks_[num] = {{"cardGroup", group}, {"corpList", corps}};
    return Answer(decks_[num]);
}

Rule PlayerState::HeroGrow(const eng::Json&) {
    std::lock_guard<std::mutex> lock(m_);
    eng::Json config = eng::Json::object();
    // Only the levels come from the fixture; the experience is computed, 300 for level 3.
    for (const auto& [level, cost] : levelCost_)
        config[std::to_string(level)] = {{"hero_level", level}, {"next_exp", 100 * level}};
    return Answer({{"config", config}, {"addGradeConfig", eng::Json::object()}, {"addRarityConfig", eng::Json::object()}});
}

Rule PlayerState::LevelUp(const eng::Json& data) {
    const eng::Json* pcid = Key(data, "pcid");
    const eng::Json* level = Key(data, "level");
    if (!pcid || !pcid->is_string()) return Refused("NO_KEY pcid");
    if (!level) return Refused("NO_KEY level");
    std::lock_guard<std::mutex> lock(m_);
    auto card = cards_.find(pcid->get<std::string>());
    if (card == cards_.end()) return Refused("NO_CARD " + pcid->get<std::string>());
    const int target = ToInt(*level);
    // A card without a level counts as level 0, and then needs a cost row for 0.
    const int from = card->second.value("card_level", 0);
    if (target <= from) return Refused("BAD_LEVEL " + std::to_string(target));
    int cost = 0;
    // Going from 3 to 5 adds the rows of 3 and 4; the target's own row isn't needed. A gap in the
    // rows refuses the whole step.
    for (int l = from; l < target; ++l) {
        auto row = levelCost_.find(l);
        if (row == levelCost_.end()) return Refused("NO_GROW_ROW " + std::to_string(l));
        cost += row->second;
    }
    // All refusals come before this point, so gold and level change together or not at all. Gold
    // equal to the cost is enough and leaves 0.
    if (gold_ < cost) return Refused("NO_RES");
    gold_ -= cost;
    card->second["card_level"] = target;
    // The client reads an answer's resource rows at its top ("t_player_resource",
    // the amounts now held) and the level-up's change from "subRes"
    // ("type,id,count" entries taken).
    eng::Json rows = eng::Json::array();
    rows.push_back({{"player_id", pid_}, {"r_type", kGoldType}, {"r_id", kGoldId}, {"r_num", gold_}, {"r_num_max", 0},
                    {"s_param", ""}});
    const std::string taken = std::to_string(kGoldType) + "," + std::to_string(kGoldId) + "," + std::to_string(cost);
    return Answer({{"subRes", {{"subResource", {{"common", {taken}}}}}}, {"t_player_resource", rows}});
}

Rule PlayerState::Cards(const eng::Json& data) {
    const eng::Json* pcids = Key(data, "pcids");
    if (!pcids || !pcids->is_array()) return Refused("NO_KEY pcids");
    std::lock_guard<std::mutex> lock(m_);
    eng::Json list = eng::Json::array();
    for (const eng::Json& p : *pcids) {
        // A pcid sent as a number is looked up by its text, 1001 as "1001".
        const std::string pcid = p.is_string() ? p.get<std::string>() : p.dump();
        auto card = cards_.find(pcid);
        // One unknown card refuses the whole request. Otherwise the list follows the request's
        // order, repeats included.
        if (card == cards_.end()) return Refused("NO_CARD " + pcid);
        list.push_back(card->second);
    }
    return Answer({{"dataList", list}});
}

// Checks only that the key is there and stores nothing, so it takes no lock.
Rule PlayerState::TotalFighting(const eng::Json& data) {
    if (!Key(data, "totalFighting")) return Refused("NO_KEY totalFighting");
    return Answer(eng::Json::object());
}

// A card with a pcid already held is replaced whole, its level included.
void PlayerState::AddCard(const eng::Json& card) {
    std::lock_guard<std::mutex> lock(m_);
    cards_[card.at("pcid").get<std::string>()] = card;
}

int PlayerState::Gold() const {
    std::lock_guard<std::mutex> lock(m_);
    return gold_;
}

// Gives a null value for an unknown pcid, and otherwise a copy that later level-ups don't change.
eng::Json PlayerState::Card(const std::string& pcid) const {
    std::lock_guard<std::mutex> lock(m_);
    auto card = cards_.find(pcid);
    return card == cards_.end() ? eng::Json() : card->second;
}

eng::Json PlayerState::Deck(int num) const {
    std::lock_guard<std::mutex> lock(m_);
    auto deck = decks_.find(num);
    return deck == decks_.end() ? eng::Json() : deck->second;
}

void Serve(GameServerPeer& game, const std::shared_ptr<PlayerState>& state) {
    using Method = Rule (PlayerState::*)(const eng::Json&);
    // A new command needs its entry here, with a method of this same signature.
    const std::pair<const char*, Method> answers[] = {{kSaveDeckCmd, &PlayerState::SaveDeck},
                                                      {kHeroGrowCmd, &PlayerState::HeroGrow},
                                                      {kLevelUpCmd, &PlayerState::LevelUp},
                                                      {kCardsCmd, &PlayerState::Cards},
                                                      {kTotalFightingCmd, &PlayerState::TotalFighting}};
    // Each handler holds its own shared pointer, so the state outlives the caller's copy for as
    // long as a handler exists.
    for (const auto& [cmd, method] : answers)
        game.reply(cmd, GameServerPeer::Handler([state, method](const eng::Json& data) { return ((*state).*method)(data); }));
}

}  // namespace testing_support::card_world
