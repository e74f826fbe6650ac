// Flow conditions and the condition rules on the real modules: the variable,
// level, switch, domain, rule and code conditions with their JSON, and the
// rules of t_condition rows, including rows that cannot be answered.
#include "tests/flow/flow_conditions_fixture.h"

#include "flow/FlowConditions.h"
#include "framework/ReflectFactory.h"

namespace flow_testing {
namespace {

using eng::LogLevel;

// Takes the same path as a condition stored in a flow file: the key picks the class in the
// factory, then Read fills the fields. The result is null when the factory's object is not a
// Condition, so callers that are unsure of the key assert on it first.
std::shared_ptr<Condition> ReadCondition(const eng::Json& j) {
    auto made = std::dynamic_pointer_cast<Condition>(ReflectFactory::Create(j["key"].get<std::string>()));
    if (made) made->Read(j);
    return made;
}

TEST_F(FlowConditionsTest, VariableAndLevelComparisons) {
    struct Case {
        const char* json;
        int variable;  // the value of variable 2
        int level;
        bool passes;
        const char* log;
    };
    // Operation 0 is "at most", 1 is "equal" and 2 is "at least". With value 3 and operation 0, a
    // variable of 3 or 2 passes and 4 fails. A missing operation reads as 0, unlike the 2 of a
    // condition made in code. An unknown one such as 7 fails even on equal values, and its log
    // text has no comparison words. A null log means the text is not checked for that case.
    const Case cases[] = {
        {R"({"key":"全局变量","index":2,"name":"钥匙","value":3,"operation":0})", 3, 1, true, "全局变量[钥匙]小于等于3"},
        {R"({"key":"全局变量","index":2,"name":"钥匙","value":3,"operation":0})", 2, 1, true, nullptr},
        {R"({"key":"全局变量","index":2,"name":"钥匙","value":3,"operation":0})", 4, 1, false, nullptr},
        {R"({"key":"全局变量","index":2,"value":3})", 4, 1, false, "全局变量[]小于等于3"},
        {R"({"key":"全局变量","index":2,"value":3})", 3, 1, true, nullptr},
        {R"({"key":"全局变量","index":2,"value":3,"operation":1})", 3, 1, true, "全局变量[]等于3"},
        {R"({"key":"全局变量","index":2,"value":3,"operation":1})", 4, 1, false, nullptr},
        {R"({"key":"全局变量","index":2,"value":3,"operation":7})", 3, 1, false, "全局变量[]3"},
        {R"({"key":"玩家等级","operation":2,"value":10})", 0, 10, true, "玩家等级大于等于10"},
        {R"({"key":"玩家等级","operation":2,"value":10})", 0, 9, false, nullptr},
        {R"({"key":"玩家等级","value":10})", 0, 11, false, "玩家等级小于等于10"},
        {R"({"key":"玩家等级","operation":"7","value":10})", 0, 10, false, "玩家等级10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.json) + " at " + std::to_string(c.variable) + "/" + std::to_string(c.level));
        // Both inputs are set in every round, so no case depends on what the one before it left
        // behind.
        FlowManager::GetValue(2)->value = c.variable;
        SetLevel(c.level);
        auto condition = ReadCondition(eng::json::parse(c.json));
        ASSERT_TRUE(condition);
        EXPECT_EQ(condition->Check(nullptr), c.passes);
        if (c.log) {
            EXPECT_EQ(condition->log(), c.log);
        }
    }
    // Made in code, both compare with ">=".
    EXPECT_EQ(GlobalVarsCondition().operation, 2);
    EXPECT_EQ(LevelCondition().operation, 2);
}

TEST_F(FlowConditionsTest, ToggleDomainRuleAndCodeConditions) {
    TileUnit unit;
    unit.uid = "u-toggle";
    ToggleCondition a;
    ToggleCondition b;
    b.toggle = ToggleValue::B;
    EXPECT_TRUE(a.Check(&unit)) << "a switch never set is at A";
    EXPECT_FALSE(b.Check(&unit));
    // The switch is stored under the unit's uid, so this one call turns both conditions around.
    module->SetToggle("u-toggle", ToggleValue::B);
    EXPECT_FALSE(a.Check(&unit));
    EXPECT_TRUE(b.Check(&unit));
    EXPECT_EQ(b.log(), "独立开关：B");

    // Domains from the enter-game data: u-ruin is no domain, u-idle one
    // without heroes, u-work one with a hero.
    domains->Init(eng::Json::object(), eng::json::parse(R"([{"type":1,"heroes":"","items":"u-idle"},
                                                            {"type":2,"heroes":"h1;","items":"u-work;u-work2"}])"));
    struct DomainCase {
        const char* uid;
        DomainState passing;
    };
    // The items text is split at semicolons, so u-work and u-work2 belong to the same domain and
    // share its state.
    for (const DomainCase& c : {DomainCase{"u-ruin", DomainState::Ruins}, DomainCase{"u-idle", DomainState::Idle},
                                DomainCase{"u-work", DomainState::Work}, DomainCase{"u-work2", DomainState::Work}}) {
        TileUnit domainUnit;
        domainUnit.uid = c.uid;
        // Each unit is tested against all three states and must pass for exactly one, which also
        // catches a condition that passes too easily.
        for (DomainState state : {DomainState::Ruins, DomainState::Idle, DomainState::Work}) {
            DomainCondition condition;
            condition.state = state;
            EXPECT_EQ(condition.Check(&domainUnit), state == c.passing) << c.uid << " state " << static_cast<int>(state);
        }
    }
    // The same states asked by domain type: 1 has no heroes, 2 has h1, and 3 is not in the data
    // and so counts as ruins.
    EXPECT_EQ(domains->CheckDomain(1), DomainState::Idle);
    EXPECT_EQ(domains->CheckDomain(2), DomainState::Work);
    EXPECT_EQ(domains->CheckDomain(3), DomainState::Ruins);
    // The unit here is u-toggle, which no items list names, so it is in the ruins state.
    EXPECT_TRUE(ReadCondition({{"key", "DomainCondition"}})->Check(&unit)) << "read from a file: tests for Ruins";

    // A rule row: the answer given during the check counts.
    OtherCondition level;
    level.id = "c_level12";
    // SetUp left the player at level 12, which just meets the row's parameter of 12; level 11
    // below just misses it.
    EXPECT_TRUE(level.Check(nullptr));
    EXPECT_EQ(level.log(), "十二级");
    SetLevel(11);
    EXPECT_FALSE(level.Check(nullptr));
    // The miracle building answers only with the server: always false here,
    // even when the server says it is finished.
    peer.reply("main.logic_adv_miracle_building.on_checkMiracleBuildingBuildFinished",
               Rule(Rule::Kind::Now, "", eng::Json{{"isFinished", true}}));
    OtherCondition miracle;
    miracle.id = "c_miracle";
    EXPECT_FALSE(miracle.Check(nullptr));
    std::vector<bool> later;
    // The same row asked directly, with a callback that can wait. The list must still be empty
    // right after the call, which shows why the condition above had nothing to count.
    conditions->CheckById([&](bool ok) { later.push_back(ok); }, "c_miracle");
    EXPECT_TRUE(later.empty());
    ASSERT_TRUE(pump_until([&] { return !later.empty(); })) << "the server answers in a later frame";
    EXPECT_EQ(later, (std::vector<bool>{true}));

    auto custom = ReadCondition({{"key", "CustomCondition"}});
    EXPECT_FALSE(custom->Check(nullptr)) << "no predicate from a file";
}

TEST_F(FlowConditionsTest, TheUnitViewShowsTheFirstFlowWhoseConditionsHold) {
    // The flow for B stands first in the view and needs both the switch and the level; the flow
    // for A needs only the switch. At the start the switch is at A and the level is 12, so the
    // second flow, index 1, is current.
    auto onB = MakeFlow({Probe("b")});
    auto b = std::make_shared<ToggleCondition>();
    b->toggle = ToggleValue::B;
    onB->AddCondition(b);
    auto levelled = std::make_shared<LevelCondition>();
    // Made in code, this compares with "at least", so it holds from level 13 on.
    levelled->value = 13;
    onB->AddCondition(levelled);
    auto onA = MakeFlow({Probe("a")});
    onA->AddCondition(std::make_shared<ToggleCondition>());
    auto view = View({onB, onA});
    EXPECT_EQ(view->current(), RunnerOf(*view, 1));
    module->SetToggle("u-0002", ToggleValue::B);
    view->Refresh();
    EXPECT_EQ(view->current(), nullptr) << "B holds, the level does not";
    SetLevel(13);
    view->Refresh();
    EXPECT_EQ(view->current(), RunnerOf(*view, 0));
    // Level 1 would fail the comparison with 13, so the flow can stay current only if the disabled
    // condition is skipped.
    levelled->enable = false;
    SetLevel(1);
    view->Refresh();
    EXPECT_EQ(view->current(), RunnerOf(*view, 0)) << "a condition not enabled is not asked";
}

TEST_F(FlowConditionsTest, WrittenConditionsReadBackWithTheirFields) {
    // Each map lists the complete output of its kind, because the whole JSON is compared: a field
    // that Write leaves out or adds fails the test. The domain condition, for one, is written
    // without its state.
    const eng::Json maps[] = {
        eng::json::parse(R"({"key":"全局变量","enable":true,"index":4,"name":"钥匙","value":-2,"operation":1})"),
        eng::json::parse(R"({"key":"玩家等级","enable":false,"operation":2,"value":30})"),
        eng::json::parse(R"({"key":"独立开关","enable":true,"toggle":3})"),
        eng::json::parse(R"({"key":"DomainCondition","enable":true})"),
        eng::json::parse(R"({"key":"OtherCondition","enable":true,"id":"c_battle"})"),
        eng::json::parse(R"({"key":"CustomCondition","enable":true})"),
    };
    for (const eng::Json& j : maps) {
        auto first = ReadCondition(j);
        ASSERT_TRUE(first) << j.dump();
        EXPECT_EQ(first->Write(), j);
        // The second pass reads what Write produced, which catches an output format that Read does
        // not take back.
        EXPECT_EQ(ReadCondition(first->Write())->Write(), j);
    }
    // Numbers and booleans stored as texts read as their values.
    auto texts = ReadCondition(eng::json::parse(R"({"key":"全局变量","enable":"True","index":"4","value":"3"})"));
    EXPECT_TRUE(texts->enable);
    EXPECT_EQ(texts->Write()["index"], 4);
}

TEST_F(FlowConditionsTest, RuleRows) {
    // This is the state that the table below is judged against: item 7 activated at level 2,
    // battle 10098 passed, and gold for a cost of 100.
    museum->Init(eng::json::parse(R"({"x":{"area_id":"a1","id":"7","level":2}})"), eng::Json());
    battles->Startup(eng::json::parse(R"([{"battleId":"10098"}])"));
    SetGold(500);
    struct Case {
        const char* id;
        int level;
        std::vector<bool> answers;
    };
    // The level matters only to c_level12. Item 7 at level 2 meets "7,2" but not "-1,3", which
    // asks for some item at level 3.
    const Case cases[] = {
        {"c_level12", 11, {false}},
        {"c_level12", 12, {true}},
        {"c_battle", 12, {true}},
        {"c_item_any3", 12, {false}},
        {"c_item7_2", 12, {true}},
        {"c_can_activate7", 12, {false}},  // activated already, though the gold is there
        {"c_can_activate8", 12, {true}},
        {"c_activated7", 12, {true}},
    };
    for (const Case& c : cases) {
        SetLevel(c.level);
        EXPECT_EQ(Answers(c.id), c.answers) << c.id << " at level " << c.level;
    }
    // Item 9 has level 3, which meets the any-item row that item 7 at level 2 did not.
    museum->Init(eng::json::parse(R"({"y":{"area_id":"a1","id":"9","level":3}})"), eng::Json());
    EXPECT_EQ(Answers("c_item_any3"), (std::vector<bool>{true})) << "answered once";
    // 50 is below the cost of 100, so item 8 can no longer be activated although nothing else
    // about it changed.
    SetGold(50);
    EXPECT_EQ(Answers("c_can_activate8"), (std::vector<bool>{false}));
    // An empty list leaves no battle passed, so the earlier pass of 10098 must not survive a new
    // Startup.
    battles->Startup(eng::Json::array());
    EXPECT_EQ(Answers("c_battle"), (std::vector<bool>{false}));
    EXPECT_EQ(log->count(LogLevel::Error), 0) << "no rule above logged an error";
}

TEST_F(FlowConditionsTest, RowsThatCannotBeAnsweredAnswerFalseWithAnError) {
    struct Case {
        const char* id;
        const char* error;
    };
    // There are three ways to fail: a rule number without a handler, an id without a row, and a
    // parameter that is empty or not a number. The last two cases share one message, which names
    // the rule and not the row.
    const Case cases[] = {
        {"c_rule3", "配置错误,未找到类型为[3]的条件"},
        {"no_such_row", "no_such_row"},
        {"c_no_param", "条件[1]参数错误"},
        {"c_bad_param", "条件[1]参数错误"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the count of one below belongs to this row alone.
        log->clear();
        EXPECT_EQ(Answers(c.id), (std::vector<bool>{false})) << c.id;
        EXPECT_EQ(log->count(LogLevel::Error), 1) << c.id;
        EXPECT_TRUE(log->has(LogLevel::Error, c.error)) << c.id;
    }
}

TEST_F(FlowConditionsTest, GameEntryBuildsTheLevelRowsAlreadyReached) {
    // Level 3 reaches the rows with parameters 1, 2 and 3 but not 10004, which needs 4.
    SetLevel(3);
    conditions->OnEnter();
    EXPECT_EQ(conditions->unlockFuncLevel, (std::vector<int>{10001, 10002, 10003}));
    // A second entry must rebuild the list and not add to it; at level 0 no row is reached, so it
    // ends up empty.
    SetLevel(0);
    conditions->OnEnter();
    EXPECT_TRUE(conditions->unlockFuncLevel.empty());
    // The size and the eight named keys together fix the exact set of handlers. Rule 3 is not
    // among them, which is what makes c_rule3 an error.
    EXPECT_EQ(conditions->functions.size(), 8u);
    for (const char* rule : {"1", "2", "4", "6", "7", "8", "9", "10"}) EXPECT_TRUE(conditions->functions.count(rule)) << rule;
}

}  // namespace
}  // namespace flow_testing
