/*
 * Builds a small configuration database and the modules that condition checks draw on, so a test
 * can set up a game state and ask for an answer. SetUp first runs the base fixture, then opens the
 * database, then creates the modules, then enters the game at level 12. After that, tests change
 * the state through the helpers, which feed response-shaped JSON to the player and resource
 * modules, and read the outcome through Answers. The condition rows, the museum costs and the gold
 * helper share their ids, so they must be changed together.
 */
#pragma once
// The flow runner's map and server (flow_runner_fixture.h) with the modules the
// conditions and rules ask: the player at a level, the condition table, the
// museum, the battles passed, the domains and the function unlocks.
#include <string>
#include <vector>

#include "battle/BattleModule.h"
#include "flow/ConditionModule.h"
#include "modes/collection/miracle/BuildingModule.h"
#include "modes/modules/DomainModule.h"
#include "modes/collection/museum/MuseumModule.h"
#include "player/PlayerModule.h"
#include "player/ResourceModule.h"
#include "tests/flow/flow_runner_fixture.h"
#include "tests/support/battle/battle_rows.h"
#include "tests/support/domain_tables.h"

namespace flow_testing {

class FlowConditionsTest : public FlowRunnerTest {
protected:
    // Rows of t_condition: id, rule, param, desc.
    static std::vector<std::vector<std::string>> ConditionRows() {
        // The numbered rows 10001 to 10004 ask for levels 1 to 4 under rule 1, which gives game
        // entry a ladder of levels to collect. Rows of rule 4 hold an item and a level: "7,2"
        // means item 7 at level 2, and -1 stands for any item. Three rows are broken on purpose:
        // c_rule3, c_no_param and c_bad_param.
        return {{"c_level12", "1", "12", "十二级"},
                {"c_battle", "2", "10098", "打过10098"},
                {"c_rule3", "3", "", "不存在的规则"},
                {"c_item_any3", "4", "-1,3", "任一风物三级"},
                {"c_item7_2", "4", "7,2", "风物7二级"},
                {"c_can_activate7", "6", "7", "可激活风物7"},
                {"c_can_activate8", "6", "8", "可激活风物8"},
                {"c_activated7", "7", "7", "风物7已激活"},
                {"c_miracle", "10", "", "奇观建成"},
                {"c_no_param", "1", "", "缺参数"},
                {"c_bad_param", "1", "十二", "非数字"},
                {"10001", "1", "1", ""},
                {"10002", "1", "2", ""},
                {"10003", "1", "3", ""},
                {"10004", "1", "4", ""}};
    }
    void SetUp() override {
        FlowRunnerTest::SetUp();
        testing_support::OpenConfigDb(
            device_root / "conditions.db",
            testing_support::WithDomainTables({testing_support::ConfigTable{"t_adv_map_info",
                                          {"id", "GroupId", "mapPath", "catNum", "museumNum"},
                                          {{"1001", "g1", "test/map1001", "", ""}}},
             testing_support::ConfigTable{"t_language_map", {"id", "desc"}, {{"501", "向东走"}, {"502", "向西走"}}},
             testing_support::ConfigTable{"t_condition", {"id", "rule", "param", "desc"}, ConditionRows()},
             testing_support::ConfigTable{"t_museum_item_info",
                                          {"id", "activation_cost", "area_id", "dialogue"},
                                          {{"7", "1,2,100", "a1", ""}, {"8", "1,2,100", "a1", ""}}},
             testing_support::ConfigTable::FromCells(
                 "t_adv_battle_info",
                 {testing_support::BattleInfoRow("10098", "m1", "1",
                                                 {{"name", "山贼"}, {"battleMode", "2;8"}, {"battleTalkHead", "head_bandit"}}),
                  testing_support::BattleInfoRow("10099", "m1", "1", {{"name", "守卫"}, {"battleMode", "2"}})}),
             testing_support::ConfigTable::FromCells("t_adv_battle_monster", {testing_support::BattleMonsterRow("m1")})}));
        // Assigned again after the database is opened, so the tests work on a map module loaded
        // with these tables.
        module = testing_support::LoadModule<TilemapModule>();
        // Only the player's data and stores: their configuration tables play no part here.
        player = Unloaded<PlayerModule>();
        player->OnEnter();
        resources = Unloaded<ResourceModule>();
        museum = testing_support::LoadModule<MuseumModule>();
        battles = testing_support::LoadModule<BattleModule>();
        domains = testing_support::LoadModule<DomainModule>();
        testing_support::LoadModule<BuildingModule>();
        conditions = testing_support::LoadModule<ConditionModule>();
        // The level goes in before OnEnter, because game entry works out the reached level rows
        // from it.
        SetLevel(12);
        conditions->OnEnter();
        // Whatever loading and entry logged is dropped, so a test that counts errors sees its own.
        log->clear();
    }
    template <class T>
    static std::shared_ptr<T> Unloaded() {
        // The static cast is unchecked: it relies on Add handing back the same object that was
        // just made.
        return std::static_pointer_cast<T>(Modules::Add(T::Command, std::make_shared<T>()));
    }
    void SetLevel(int level) { player->ProcessDefaultRespond({{"t_player", {{"player_level", level}, {"today_online_time", 0}}}}); }
    void SetGold(int count) {
        // Type 1 and id 2 match the start of the museum cost "1,2,100", so count is what gets
        // compared with 100.
        resources->ProcessDefaultRespond(
            {{"t_player_resource", {{{"player_id", "p-1"}, {"r_type", 1}, {"r_id", 2}, {"r_num", count}, {"r_num_max", 0}, {"s_param", ""}}}}});
    }
    // The answers of the row, in order (a rule that asks the server gives none yet).
    std::vector<bool> Answers(const std::string& id) {
        // Every answer is kept, not just the last, so a rule that answers twice gives two entries
        // and fails a comparison with a single one.
        std::vector<bool> out;
        conditions->CheckById([&out](bool ok) { out.push_back(ok); }, id);
        return out;
    }

    std::shared_ptr<PlayerModule> player;
    std::shared_ptr<ResourceModule> resources;
    std::shared_ptr<MuseumModule> museum;
    std::shared_ptr<BattleModule> battles;
    std::shared_ptr<DomainModule> domains;
    std::shared_ptr<ConditionModule> conditions;
};

}  // namespace flow_testing
