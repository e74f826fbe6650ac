#pragma once
// The museum against a local game server: the resource fixture (the player
// "p-1", the resource records, toasts) with the museum's info and cost tables
// and a few bonus definitions, the buff and museum modules loaded.
//
// Items: area "a1" holds 101 (rarity 2), 102 (rarity 3) and 103 (rarity 4),
// up to level 3 (103 to level 2); 201 has rarity 5, 301 an area without cost rows, 501 is
// alone in "a5"; a row of 401 has a rarity "x" and a second row of 101 comes
// after the first. Animals 1, 2 and 3 of area "a1", up to level 3.
#include <string>
#include <vector>

#include "modes/collection/museum/MuseumModule.h"
#include "player/BuffModule.h"
#include "player/ResourceData.h"
#include "player/ResourceModule.h"
#include "tests/modes/adventure/resource_fixture.h"

namespace museum_testing {

// An area tab of the museum dialog: its own toggle, caption, mark and badge.
inline constexpr const char* kMuseumAreaTemplate = R"({"format":"zr.template/1","root":{"id":"root","name":"MuseumSelectArea","components":[
    {"type":"LayoutRect","size_delta":[100,100]},{"type":"Image"},{"type":"Toggle"},
    {"type":"HotBehaviourRef","hotBehaviourName":"MuseumSelectAreaCtrl",
     "_referencesObject":{"name":{"ref":"name"},"selectImage":{"ref":"mark"},"toggle":{"ref":"root"},"RedPoint":{"ref":"red"}}}],
  "children":[{"id":"name","name":"Name","components":[{"type":"LayoutRect"},{"type":"Text"}]},
              {"id":"mark","name":"Select","components":[{"type":"LayoutRect"},{"type":"Image"}]},
              {"id":"red","name":"RedPoint","components":[{"type":"LayoutRect"}]}]}})";

using testing_support::ConfigTable;

class MuseumTest : public modes_testing::ResourceFixture {
protected:
    static ConfigTable ItemTable() {
        return {"t_museum_item_info",
                {"id", "name", "icon", "rarity", "static_props", "unlock_level", "growthrare_props", "desc", "maxlevel",
                 "activation_cost", "area_id", "tileId", "dialogue", "unlock_name", "unlock_source"},
                {{"101", "鼎", "ding", "2", "11;12", "2;3", "10", "d101", "3", "5,2,100", "a1", "31", "dlg1", "?鼎", "s1"},
                 {"102", "钟", "zhong", "3", "", "", "", "", "3", "5,3,50", "a1", "32", "", "", ""},
                 {"103", "尊", "zun", "4", "", "", "", "", "2", "", "a1", "33", "", "", ""},
                 {"401", "坏", "bad", "x", "", "", "", "", "3", "", "a1", "34", "", "", ""},
                 {"101", "又一个", "again", "2", "", "", "", "", "9", "", "a9", "35", "", "", ""},
                 {"201", "罕", "rare", "5", "", "", "", "", "3", "", "a2", "36", "", "", ""},
                 {"301", "无", "none", "2", "", "", "", "", "3", "", "a3", "37", "", "", ""},
                 {"501", "独", "one", "2", "", "", "", "", "3", "", "a5", "38", "", "", ""}}};
    }
    static ConfigTable AnimalTable() {
        return {"t_museum_animal_info",
                {"id", "area_id", "childhood_name", "adult_name", "rarity", "static_props", "unlock_level",
                 "growthrare_props", "desc", "maxlevel", "activation_cost", "dialogue", "dynasty_name", "pos",
                 "childhood_prefab", "adult_prefab", "Animal_Frames"},
                {{"1", "a1", "小熊", "熊猫", "2", "11;12", "2;3", "10", "", "3", "5,2,500", "d1", "汉", "120.5,-40", "c1",
                  "a1", "Panda"},
                 {"2", "a1", "小鹿", "鹿", "2", "", "", "10", "", "3", "5,2,500", "", "", "", "", "", ""},
                 {"3", "a1", "小鹤", "鹤", "2", "", "", "13;14", "", "3", "5,3,1", "", "", "", "", "", ""}}};
    }
    static std::vector<ConfigTable> CostTables() {
        const std::vector<std::string> columns{"area_id", "level", "2", "3", "4"};
        return {{"t_museum_item_upgrade_cost",
                 columns,
                 {{"a1", "1", "5,2,10", "5,2,20", "5,2,30"},
                  {"a1", "2", "5,2,11", "5,2,21", ""},
                  {"a2", "1", "5,2,1", "5,2,1", "5,2,1"}}},
                {"t_museum_animal_upgrade_cost", columns, {{"a1", "1", "5,2,40", "", ""}, {"a1", "2", "5,2,41", "", ""}}}};
    }
    static ConfigTable PropTable() {
        return {"t_player_prop",
                {"id", "desc", "type", "params"},
                {{"10", "攻击+{0}", "3", "1;1.5;0.5"},
                 {"11", "加成{0}", "4", "2;0.05"},
                 {"12", "产量{0}", "7", "3;0.1;0.05"},
                 {"13", "领地{0}", "6", "4;2;1"},
                 {"14", "朝代{0}", "5", "1;2;3;0.5"},
                 {"15", "其他{0}", "1", "1;5"},
                 {"16", "坏{0}", "3", "12;x;3"},
                 {"17", "{0}", "3", "1;0;0.1"}}};
    }
    std::vector<ConfigTable> MoreTables() override {
        std::vector<ConfigTable> tables{ItemTable(), AnimalTable(), PropTable()};
        for (auto& t : CostTables()) tables.push_back(std::move(t));
        return tables;
    }
    void SetUp() override {
        ResourceFixture::SetUp();
        // The resource module of the city fixture holds the player's rows.
        testing_support::LoadModule<BuffModule>();
        museum = testing_support::LoadModule<MuseumModule>();
        log->clear();
    }
    void TearDown() override {
        EXPECT_TRUE(OpenMasks().empty()) << "no loading mask is left open";
        ResourceFixture::TearDown();
    }

    static eng::Json Record(const std::string& id, int level, const std::string& area = "a1") {
        return {{"id", id}, {"area_id", area}, {"level", level}};
    }
    static std::shared_ptr<const config_t_player_prop> Prop(const std::string& id) {
        return Modules::BuffModule()->cache_t_player_prop()->Get(id);
    }
    static uint64_t Lookups() { return ZRSqlite::inst().cacheLookups; }

    std::shared_ptr<MuseumModule> museum;
};

}  // namespace museum_testing
