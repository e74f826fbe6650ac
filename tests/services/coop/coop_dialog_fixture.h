/*
 * Builds the common ground for dialog tests: JSON makers for server records, configuration rows
 * that agree with them, and a fixture that loads both into a running UI. The same ids run through
 * all of it, so a battle in a reply finds its row and an exploit value finds its grade. A test
 * puts further tables into extraTables before the fixture's SetUp, since the database is opened
 * there once. It then scripts the peer's replies, sets the manager's activity and opens a dialog.
 */
#pragma once
// The map activity's dialogs against the real game server: the UI root with
// the activity, award and mask templates, language texts "T" + id, the local
// player "me" and the activity's grade and rank award rows (plus `extraTables`).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/ZRSqlite.h"
#include "engine/platform.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "framework/HotBehaviour.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "player/PlayerModule.h"
#include "player/ResourceModule.h"
#include "player/Player.h"
#include "player/PlayerModel.h"
#include "modes/TerritoryHelper.h"
#include "modes/adventure/AdvActivityBattleData.h"
#include "player/ResourceData.h"
#include "services/coop/ActivityData.h"
#include "services/coop/ActivityExploitGradeDialogCtrl.h"
#include "services/coop/ActivityInfoDialogCtrl.h"
#include "services/coop/ActivityManager.h"
#include "services/coop/ActivityRankDialogCtrl.h"
#include "services/coop/ActivityTimeManager.h"
#include "services/team/TeamManager.h"
#include "tests/net/rpc_fixture.h"
#include "tests/support/award_templates.h"
#include "tests/support/config_db.h"
#include "tests/support/coop_templates.h"
#include "tests/support/flow_templates.h"
#include "tests/support/ui_root.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/AlertWidgets.h"

namespace coop_testing {

using Rule = testing_support::GameServerPeer::Rule;

// Used both for the property rows in InfoTables and for the tiles in ServeInfoDialog, so every
// common tile served has its row.
inline constexpr const char* kInfoCommons[] = {"C1", "C2", "C3", "C4", "C5"};

// Damage of 30 out of 90 leaves 60, so a health display has a partial value to show.
inline eng::Json InfoBattle(int tile, const std::string& id, bool beaten = false) {
    return {{"tileId", tile}, {"id", id}, {"is_beaten", beaten ? "True" : "False"}, {"totalHp", 90}, {"totalDamage", 30}};
}
inline eng::Json InfoMap(const std::string& map, std::vector<eng::Json> battles, int round = 1) {
    return {{"activity_id", "act7"}, {"map_id", map}, {"cur_round", round}, {"battle_tiles", battles}};
}
// Begin and end share one value, so the remaining time does not depend on whether a stage counts
// to the begin or to the end.
inline eng::Json InfoActivityRecord(int stage) {
    return {{"activity_id", "act7"}, {"end_time", 2'000'000'000}, {"begin_time", 2'000'000'000},
            {"target_map_id", {"101", "102"}}, {"activity_stage", stage}};
}

// The map rules, battles and map names of maps 101 and 102: battle B0 is the boss.
inline std::vector<testing_support::ConfigTable> InfoTables() {
    // The second column is corps_type, 1 for the boss and 0 for the commons, and it is what tells
    // them apart.
    std::vector<std::vector<std::string>> battles = {{"B0", "1", "3", "act7", "Ogre", "a/ogre/b"}};
    for (const char* id : kInfoCommons) battles.push_back({id, "0", "1", "act7", "Imp", "a/imp/b"});
    return {{ActivityMapData::kRuleTable,
             {"target_map_id", "activity_id", "rule_id", "type", "repeat_round_times", "max_level_limit"},
             {{"101", "act7", "r1", "1", "3", "40"}, {"102", "act7", "r2", "1", "3", "40"}}},
            {AdvActivityBattleBasicProperty::kTable, {"id", "corps_type", "battleType", "activityId", "name", "path"}, battles},
            {ActivityInfoDialogCtrl::kMapTable, {"id", "mapName"}, {{"101", "North"}, {"102", "South"}}}};
}
// The map activity's grade and rank award rows.
inline std::vector<testing_support::ConfigTable> ExploitTables() {
    // Awards are triples of type, id and count: 5,1,7,5,2,1 is 7 ingots and 1 gold. Map 101 has a
    // rising ladder of 100, 300 and 600. Rows 4 and 5 belong to another map or activity and must
    // not show up there. Map 103 has two equal needs and then a lower one, for ladders that do not
    // rise. The rank ranges 1, 2 to 3, 4 to 100 and 101 to 200 join without gaps.
    return {
             {ActivityExploitGradeConfig::kTable,
              {"id", "activityId", "mapId", "grade", "needExploit", "gradeImg", "award"},
              {{"1", "act7", "101", "0", "100", "g100", "5,1,5"},
               {"2", "act7", "101", "1", "300", "g300", "5,1,7,5,2,1"},
               {"3", "act7", "101", "2", "600", "g600", "5,1,9"},
               {"4", "act7", "102", "0", "50", "other-map", "5,1,1"},
               {"5", "act8", "101", "0", "10", "other-activity", "5,1,1"},
               {"6", "act7", "103", "0", "300", "e1", "5,1,1"},
               {"7", "act7", "103", "1", "300", "e2", "5,1,1,5,2,2"},
               {"8", "act7", "103", "2", "100", "e3", "5,1,1,5,2,2,5,3,3"}}},
             {ActivityRankAwardConfig::kTable,
              {"id", "activityId", "mapId", "minRank", "maxRank", "rankImg", "award"},
              {{"1", "act7", "101", "1", "1", "rank1", "5,1,50"},
               {"2", "act7", "101", "2", "3", "rank2", "5,1,30"},
               {"3", "act7", "101", "4", "100", "rank4", "5,1,10,5,2,1"},
               {"4", "act7", "101", "101", "200", "rank101", "5,1,5"}}},
             {"t_resourece_info",
              {"r_type", "r_id", "name", "rarity", "desc", "img"},
              {{"5", "1", "ingot", "1", "", "res_5_1"}, {"5", "2", "gold", "1", "", "res_5_2"},
               {"5", "3", "wood", "1", "", "res_5_3"}}}};
}

// Map 101: the boss first, then five unbeaten commons; 102 empty. The
// player owns 101 and has 300 exploit there, rank 3 with 70.
inline void ServeInfoDialog(testing_support::GameServerPeer& peer, int stage) {
    std::vector<eng::Json> tiles = {InfoBattle(10, "B0")};
    // The commons take tiles 11 to 15, following the boss on tile 10.
    for (int i = 0; i < 5; ++i) tiles.push_back(InfoBattle(11 + i, kInfoCommons[i]));
    peer.reply(activity_commands::kDynamicData,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"activityDynData", InfoActivityRecord(stage)},
                              {"activityBattleTilesInMap", {InfoMap("101", tiles), InfoMap("102", {})}}}));
    peer.reply(TerritoryHelper::kInfoCmd,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"playerTerritoryInfo",
                               {{{"territoryId", 1}, {"flagState", 1}, {"mapId", 101}},
                                {{"territoryId", 2}, {"flagState", 2}, {"mapId", 102}}}}}));
    // The exploit figures and the rank go out as text, so the reading side has to convert them.
    peer.reply(activity_commands::kPlayerAllMapExploit,
               Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {{{"map_id", "101"}, {"exploit", "300"}}}}}));
    peer.reply(activity_commands::kLoclPlayerExploitRankAward,
               Rule(Rule::Kind::Now, "", eng::Json{{"myExploit", "70"}, {"myRankNum", "3"}}));
    // Set by hand as well as served, because the manager asks for nothing from ShowActivityInfo
    // while it holds no activity.
    ActivityManager::Instance().curActivityData = ActivityData::Parse(InfoActivityRecord(stage));
}

// A player record whose uid and nickname are derived from the id, so a test can tell from a label
// which player a row shows.
inline eng::Json ExploitPlayer(const std::string& pid, int level = 3) {
    return {{"player_id", pid},  {"uid", "u-" + pid}, {"role_id", "1001"}, {"sex", 1},
            {"frame_id", 0},     {"player_nickname", "nick-" + pid}, {"petId", ""}, {"total_fighting", 0},
            {"total_fighting_update_time", 0}, {"player_level", level}, {"isRobot", "False"}};
}

// Base fixture for the dialogs. SetUp fills process-wide state (language lookup, modules, local
// player, database, alert canvas), and TearDown undoes what would reach into the next test.
class CoopDialogTest : public net_testing::RpcTest {
protected:
    void SetUp() override {
        RpcTest::SetUp();
        const auto store = device_root / "Resources";
        ui = testing_support::StartUiRoot(store);
        testing_support::coop_templates::WriteCoopTemplates(store);
        testing_support::WriteAwardTemplates(store);
        testing_support::WriteMaskTemplate(store);
        testing_support::award_templates::WriteFile(store / "BuildOut/Shaders/DefaultGray.shader", R"({"name":"UI/DefaultGray"})");
        // Alerts such as the loading mask get a canvas of their own, apart from the dialogs under
        // the UI root.
        auto alerts = eng::SceneObject::create("AlertCanvas");
        alerts->add<eng::LayoutRect>();
        AlertManager::set_DefaultCanvas(&alerts->add<eng::Canvas>());
        // The lookup echoes the key, so a label shows which text id was asked for without a
        // language table.
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "T" + key; });
        UtilResManager::InitResManager();
        Modules::Add(ResourceModule::Command, std::make_shared<ResourceModule>());
        Modules::Add(PlayerModule::Command, std::make_shared<PlayerModule>());
        PlayerModel me;
        me.PlayerID = "me";
        me.PlayerNickName = "myself";
        me.Level = 12;
        Player::InitLocalPlayer(me);
        std::vector<testing_support::ConfigTable> tables = {
            {ActivityData::kTable, {"id", "name", "stage_img"}, {{"act7", "Siege", "prep;fight;rest"}}}};
        const auto exploit = ExploitTables();
        tables.insert(tables.end(), exploit.begin(), exploit.end());
        // Read only here, so tables added after SetUp has run do not reach the database.
        tables.insert(tables.end(), extraTables.begin(), extraTables.end());
        testing_support::OpenConfigDb(device_root / "activity.db", tables);
        // The zone offset is global; it is saved so that a test may change it and TearDown can put
        // it back.
        saved_zone = eng::wall_clock::zone_offset_minutes();
        Connect();
        // Entries from the setup are dropped, so Toasts counts only what the test itself caused.
        log->clear();
    }
    void TearDown() override {
        // Runs before the cleanup, so a failed test prints its own warnings and errors and not
        // those of the teardown.
        if (HasFailure())
            for (const auto& e : log->entries())
                if (e.level >= eng::LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
        eng::wall_clock::set_zone_offset_minutes(saved_zone);
        // The manager goes while the database and modules still exist, and the step completes its
        // destruction before they are removed.
        ActivityManager::Instance().DestorySelf();
        step();
        ActivityTimeManager::inst().Reset();
        TeamManager::Clear();
        ZRSqlite::inst().Destroy();
        Modules::Clear();
        HotBehaviour::SetLanguageLookup({});
        RpcTest::TearDown();
    }
    // The smallest activity for the exploit and rank dialogs: fighting, with map 101 as its only
    // target and no times.
    static void SetActivity() {
        ActivityManager::Instance().curActivityData =
            ActivityData::Parse({{"activity_id", "act7"}, {"activity_stage", 1}, {"target_map_id", {"101"}}});
    }
    // Counts the Info log entries whose text matches in full, so a toast shown twice gives 2.
    int Toasts(const std::string& text) {
        int n = 0;
        for (const auto& e : log->entries()) n += e.level == eng::LogLevel::Info && e.text == text;
        return n;
    }
    static size_t OpenLoadingMasks() {
        // No mask instance counts as none open, so tests can ask before the first mask has
        // appeared.
        AlertLoading* mask = AlertLoading::Instance();
        return mask ? mask->OpenIds().size() : 0;
    }
    // Collects the T controllers on the direct children, in sibling order. Children without one
    // are skipped, so the result can be shorter than ChildCount, and a missing parent gives an
    // empty list.
    template <class T>
    static std::vector<std::shared_ptr<T>> Children(const eng::Ref<eng::SceneObject>& parent) {
        std::vector<std::shared_ptr<T>> out;
        if (!parent) return out;
        for (int i = 0; i < parent->transform().child_count(); ++i)
            if (auto c = HotGameObjectExt::GetHotComponent<T>(parent->transform().child(i).owner())) out.push_back(c);
        return out;
    }
    // Gives -1 for a missing parent, to keep it apart from a parent with no children.
    static int ChildCount(const eng::Ref<eng::SceneObject>& parent) {
        return parent ? parent->transform().child_count() : -1;
    }
    // Looks at the object's own flag, so a component under a hidden parent still counts as shown.
    static bool Shown(const eng::Component* c) { return c && c->owner().active_self(); }
    // A derived fixture or test fills this before CoopDialogTest::SetUp runs, for instance with
    // InfoTables.
    std::vector<testing_support::ConfigTable> extraTables;
    int saved_zone = 0;
    testing_support::UiRootScene ui;
};

}  // namespace coop_testing
