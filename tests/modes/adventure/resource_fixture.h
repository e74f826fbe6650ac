#pragma once
// The resource points, the domain screens and the hang-up screens against a
// local game server: the city-level fixture (UI root, award widgets, the
// catalogue rows "res2" (5,2) and "res3" (5,3), language texts "L" + id) with
// the resource point rows, the battle module and the player "p-1".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleModule.h"
#include "modes/ResourcePointManager.h"
#include "player/ResourceData.h"
#include "player/Player.h"
#include "player/PlayerModel.h"
#include "tests/modes/main_city_scale_fixture.h"

namespace modes_testing {

class ResourceFixture : public MainCityScaleFixture {
protected:
    using Cells = testing_support::Cells;

    // One row of t_adv_res_info.
    static Cells Point(const std::string& id, const std::string& level, const std::string& map, const std::string& res,
                       const std::string& addition, const std::string& award = "", const std::string& interval = "",
                       const std::string& conditions = "", const std::string& uncertain = "") {
        return {{"id", id},
                {"itemId", "item-" + id},
                {"level", level},
                {"level_limit", "5"},
                {"levelup", "1"},
                {"map", map},
                {"levelup_conditions", conditions},
                {"certainAwardRes", award},
                {"uncertainAwardRes", uncertain},
                {"tips", "tip-" + id},
                {"interval", interval},
                {"dropInterval", ""},
                {"dropResImg", ""},
                {"res", res},
                {"addition", addition}};
    }
    static std::vector<Cells> PointRows() {
        return {
            // Halo points.
            Point("h1", "1", "101;102", "5,1;5,12", "0.1,0.2"),
            Point("h2", "1", "0", "5,7", "0.5"),
            Point("h3", "1", "0", "5,9", "0.1"),
            Point("h3", "2", "0", "5,9", "0.1"),
            // Yield points: 7 every 60 s, 10 every 45 s, one without an interval,
            // and a halo of 10% on (5,2).
            Point("y1", "1", "0", "", "", "5,2,7", "60"),
            Point("y2", "1", "0", "", "", "5,2,10", "45", "", "6,1001,1"),
            Point("y0", "1", "0", "", "", "5,2,10", ""),
            Point("yh", "1", "0", "5,2", "0.1"),
            // A point of two levels: level 1 needs battle 5001 and a cost.
            Point("lv", "1", "0", "", "", "5,3,1", "60", "battle=5001;res=5,2,100,5,3,50;"),
            Point("lv", "2", "0", "", "", "5,3,2", "60"),
            // Its battle has no row.
            Point("lb", "1", "0", "", "", "", "", "battle=4004"),
            Point("lb", "2", "0", "", "", "", ""),
        };
    }

    void SetUp() override {
        extraTables.push_back(testing_support::ConfigTable::FromCells("t_adv_res_info", PointRows()));
        extraTables.push_back(testing_support::ConfigTable::FromCells(
            "t_adv_battle_info", {{{"id", "5001"}, {"name", "Wolves"}}}));
        extraTables.push_back(testing_support::ConfigTable::FromCells(
            "t_map_item_info", {{{"id", "item-y1"}, {"sortId", "1"}, {"mapId", "101"}}}));
        for (auto& t : MoreTables()) extraTables.push_back(std::move(t));
        MainCityScaleFixture::SetUp();
        HotBehaviour::SetLanguageLookup([](const std::string& key) -> std::string {
            for (const char* one : {"772", "126", "128", "122"})
                if (key == one) return "L" + key + "[{0}]";
            if (key == "123") return "base:{0};star:{1};rarity:{2};herostar:{3};other:{4};buff:{5}";
            return "L" + key;
        });
        battles = std::make_shared<BattleModule>();
        Modules::Add(BattleModule::Command, battles);
        PlayerModel me;
        me.PlayerID = "p-1";
        me.Level = 6;
        Player::InitLocalPlayer(me);
        log->clear();
    }
    virtual std::vector<testing_support::ConfigTable> MoreTables() { return {}; }

    static ResourcePointManager& Manager() { return ResourcePointManager::Instance(); }
    // The player's amount of a common resource.
    void Own(int id, int64_t count) {
        Modules::ResourceModule()->ProcessDefaultRespond(
            {{"t_player_resource",
              {{{"player_id", "p-1"}, {"r_type", 5}, {"r_id", id}, {"r_num", count}, {"r_num_max", 0}, {"s_param", ""}}}}});
    }
    // The resource records of the player "p-1": a catalogue leaf of (5, id),
    // the amount held and its count, and a spend of (5, id) as a reply's
    // resource change.
    static eng::Json Static(int id) {
        return {{"r_type", "5"}, {"r_id", id}, {"name", "res" + std::to_string(id)}, {"desc", "d"}, {"img", "big;small"},
                {"params", ""}, {"forward", ""}, {"rarity", 1}};
    }
    static PlayerResManager& Pool() { return UtilResManagerFrame::inst()->pool(); }
    static void Hold(int id, int64_t count) { Pool().CreateResourceData("p-1", {{"r_num", count}}, Static(id), false); }
    static int64_t Count(int id) {
        auto held = Pool().GetResourceData("p-1", "5", std::to_string(id));
        return held ? held->num() : 0;
    }
    static eng::Json Spend(int id, int64_t count) {
        return {{"subResource", {{"common", {"5," + std::to_string(id) + "," + std::to_string(count)}}}}};
    }
    // Waits for the answers of every request sent so far.
    void Settle() {
        EXPECT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0; }));
        frame(0.0f);
    }
    // Occupies the point through the server's occupy request.
    void Occupy(const std::string& id, int64_t start = 100) {
        peer.reply(ResourcePointManager::kOccupyCmd,
                   Rule(Rule::Kind::Now, "", eng::Json{{"success", true}, {"points", {{{"start_time", start}}}}}));
        Manager().OnOccupyPoint(id, {});
        Settle();
    }

    std::shared_ptr<BattleModule> battles;
};

}  // namespace modes_testing
