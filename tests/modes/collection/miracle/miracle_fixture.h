#pragma once
// What the miracle building tests share: building "1" with three levels and
// its guard map "192", the guard reward rows of levels 1 and 2, the tips, the
// heroes 5001 and 5002 and the guard candidates 5003 to 5006, the language
// fixture ("T<n>") and the game server.
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "framework/HotBehaviour.h"
#include "framework/Modules.h"
#include "modes/collection/miracle/BuildingModule.h"
#include "modes/collection/miracle/MiracleBuildingModule.h"
#include "player/BuffModule.h"
#include "player/ResourceData.h"
#include "player/ResourceModule.h"
#include "player/ResourceSystem.h"
#include "tests/cards/hero_fixture.h"
#include "tests/net/rpc_fixture.h"
#include "tests/support/arena_templates.h"
#include "tests/support/award_templates.h"
#include "tests/support/config_db.h"
#include "tests/support/resource_changes.h"
#include "tests/support/ui_fixture.h"
#include "ui/alerts/AlertWidgets.h"

namespace miracle_testing {

using testing_support::ConfigTable;

// Square s pays pray value s * 100 at level 1; at level 2 square 5 pays 550.
inline std::vector<std::string> RewardRow(int level) {
    std::vector<std::string> row{"1", std::to_string(level)};
    for (int s = 0; s < 26; ++s) {
        const int count = level == 2 && s == 5 ? 550 : s * 100;
        row.push_back("1;1;x;5,21," + std::to_string(count) + ";5,22,1");
    }
    row.push_back("5;5,1,100;20");
    return row;
}

inline std::vector<ConfigTable> MiracleTables() {
    std::vector<std::string> rewardColumns{"buildId", "level"};
    for (int s = 0; s < 26; ++s) rewardColumns.push_back("grid" + std::to_string(s));
    rewardColumns.push_back("charge");
    std::vector<std::string> guardColumns{"buildId", "mapId"};
    std::vector<std::string> guardRow{"1", "192"};
    for (int n = 1; n <= 6; ++n) {
        guardColumns.push_back("co" + std::to_string(n));
        guardRow.push_back("1,1;5,1,10;1;0");
    }
    return {
        {"t_mira_building_info",
         {"id", "name", "unlock_level", "buffs", "icon", "desc", "maxlevel", "freeCount"},
         {{"1", "奇迹", "1;2;3", "11;12,13;14", "icon1", "d1", "3", "3;4;5"},
          {"1", "second", "1", "11", "icon2", "d2", "9", "9"},
          {"2", "other", "1", "11", "icon3", "d3", "2", "1;1"}}},
        {"t_mira_building_upgrade_cost",
         {"buildId", "level", "cost"},
         {{"1", "1", "5,1,100"}, {"1", "2", "5,1,200,5,2,7"}, {"1", "1", "5,1,999"}, {"2", "1", "5,1,1"}}},
        {"t_mira_building_guard", guardColumns, {guardRow}},
        {"t_mira_building_guard_reward", rewardColumns, {RewardRow(1), RewardRow(2)}},
        {"t_get_a_tip", {"id", "tip"}, {{"40", "tip40"}, {"41", "tip41"}, {"42", "tip42"}, {"43", "tip43"}}},
        // Phases 1 to 4 of building 1; the row "bad" has no number as its time.
        // Phase 1 talks from every dialogue id; the others have no lines (u3 has no rows).
        {"t_adv_mira_info",
         {"id", "buildingId", "name", "path", "state", "decs", "time", "resources", "talk_head", "content",
          "start_dialogId", "end_dialogId", "up_dialogId", "doing_dialogId"},
         {{"a1", "1", "ruin", "Build/p1", "1", "*d1", "16", "5,1,10", "head1", "m1", "s1", "e1", "u1", "g1"},
          {"bad", "1", "x", "Build/px", "2", "", "soon", "", "", "", "", "", "", ""},
          {"a2", "1", "walls", "Build/p2", "2", "d2", "20", "5,1,20", "", "", "", "", "", ""},
          {"a3", "1", "roof", "Build/p3", "3", "d3", "30", "5,1,30,5,2,5", "", "", "", "", "u3", ""},
          {"a4", "1", "done", "Build/p4", "4", "d4", "0", "", "", "", "", "", "", ""}}},
        {"t_dialogue_pool",
         {"id", "sort_id", "talker_name", "talk_content"},
         {{"s1", "1", "老人", "start"}, {"e1", "1", "老人", "end"}, {"u1", "1", "老人", "up"}, {"g1", "1", "老人", "doing"}}},
        {"t_language_map", {"id", "desc"}, {{"931", "接受"}, {"932", "拒绝"}, {"933", "老人"}, {"m1", "修城"}}},
    };
}

// The props the bonus lines show: 11 grows with the level.
inline ConfigTable PlayerProps() {
    return {"t_player_prop",
            {"id", "desc", "type", "params"},
            {{"11", "grow{0}", "1", "12345"}, {"12", "p12", "1", ""}, {"13", "p13", "1", ""}, {"14", "p14", "1", ""}}};
}

// A guard data map of building "1"; `level` and the counters as texts when
// `asText`.
inline eng::Json GuardMap(int level, eng::Json coArr = {5001, 0, -1, -1, -1, -1}, int freeCount = 3,
                          int chargeCount = 5, bool asText = false) {
    auto value = [&](int v) { return asText ? eng::Json(std::to_string(v)) : eng::Json(v); };
    return {{"playerData",
             {{"coArr", std::move(coArr)},
              {"buildId", "1"},
              {"playerId", "me"},
              {"lastGetTime", value(7)},
              {"level", value(level)},
              {"freeCount", value(freeCount)},
              {"chargeCount", value(chargeCount)},
              {"treeValue", value(40)}}},
            {"refreshTime", value(86400)}};
}

// The bound templates `rels` from the binding skeletons, every node with a
// rectangle.
inline void WriteSkeletons(const std::filesystem::path& store, const std::vector<std::string>& rels) {
    for (const std::string& rel : rels) {
        std::ifstream in(std::filesystem::path(ZR_BINDING_SKELETONS) / rel, std::ios::binary);
        testing_support::award_templates::Json file = testing_support::award_templates::Json::parse(in);
        testing_support::arena_templates::Furnish(file["root"], {});
        testing_support::award_templates::WriteTemplate(store, rel, file["root"]);
    }
}

// The construction module, loaded and entered.
inline std::shared_ptr<BuildingModule> LoadBuildingModule() {
    auto buildings = testing_support::LoadModule<BuildingModule>();
    buildings->OnEnter();
    return buildings;
}

class MiracleTest : public net_testing::RpcTest {
protected:
    std::shared_ptr<MiracleBuildingModule> module;

    void SetUp() override {
        RpcTest::SetUp();
        UtilResManagerFrame::CreateInstance();
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "T" + key; });
        hero_db::Config config;
        config.heroes = {hero_db::Hero("5001"), hero_db::Hero("5002")};
        // The guard candidates: rarity 3, 2 and 1 of dynasty 1, and rarity 4 of dynasty 2.
        for (const auto& [id, rarity, dynasty] : std::vector<std::tuple<std::string, std::string, std::string>>{
                 {"5003", "3", "1"}, {"5004", "2", "1"}, {"5005", "1", "1"}, {"5006", "4", "2"}})
            config.heroes.push_back(hero_db::WithCells(hero_db::Hero(id), {{"rarity", rarity}, {"dynasty", dynasty}}));
        std::vector<ConfigTable> tables = config.Tables();
        for (auto& t : tables) {
            if (t.name == "t_player_prop") t = PlayerProps();
            // Resource 2's picture names no small sprite.
            if (t.name == "t_resourece_info")
                t.rows = {{"5", "1", "1", "gold", "", "big1;small1", ""}, {"5", "2", "1", "wood", "", "wood", ""},
                          {"5", "21", "1", "pray", "", "p;p21", ""}, {"5", "22", "1", "growth", "", "g;g22", ""}};
        }
        for (auto& t : MiracleTables()) tables.push_back(t);
        for (auto& t : ExtraTables()) tables.push_back(t);
        testing_support::OpenConfigDb(device_root / "config.sqlite", tables);
        testing_support::LoadCommonModule();
        testing_support::LoadModule<ResourceModule>();
        testing_support::LoadModule<CardModule>();
        testing_support::LoadModule<BuffModule>();
        module = testing_support::LoadModule<MiracleBuildingModule>();
        alerts = testing_support::use_alert_canvas();
        Connect();
        log->clear();
    }
    eng::Ref<eng::SceneObject> alerts;
    // Tables a test adds to the configuration.
    virtual std::vector<ConfigTable> ExtraTables() const { return {}; }

    // A toast shows its text in the log.
    bool Toasted(const std::string& text) const { return log->has(eng::LogLevel::Info, text); }
    static bool LoadingOpen(const std::string& id) {
        AlertLoading* mask = AlertLoading::Instance();
        if (!mask) return false;
        for (const auto& open : mask->OpenIds())
            if (open == id) return true;
        return false;
    }

    // Owned hero `cardId` under `pcid`.
    std::shared_ptr<CardHeroModel> Own(const std::string& pcid, int cardId) {
        eng::Json record = hero_db::Record(pcid);
        record["card_id"] = cardId;
        auto hero = std::make_shared<CardHeroModel>(hero_db::Shared(record), std::nullopt);
        Modules::CardModule()->AddCard(hero);
        return hero;
    }
    // The player holds `num` of common resource `id`.
    static void Hold(int id, int num) {
        Modules::ResourceModule()->ProcessDefaultRespond(eng::Json{
            {"t_player_resource",
             {{{"player_id", "me"}, {"r_type", 5}, {"r_id", id}, {"r_num", num}, {"r_num_max", 0}, {"s_param", ""}}}}});
    }
};

}  // namespace miracle_testing
