// The variable test of a built flow on live variables: the signed comparisons
// at their edges, joins and brackets, live reads without allocation, and the
// variables it keeps alive.
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flow/core/FlowManager.h"
#include "flow/table/FlowRowParser.h"
#include "flow/table/FlowVariableTest.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/engine_fixture.h"

namespace {

// Puts the condition into an otherwise fixed row and parses that, so the tests use conditions made
// by the real parser. Only the parsed condition is kept.
FlowWhen When(const std::string& cell) {
    return ParseFlowRow("1104001 | 1 | cfg 1 | Touch | 5 | " + cell + " | -", "rows.inc", 1).when;
}

// Creates one variable per name, in the order of when.variables. A missing value makes at() throw;
// surplus values are ignored.
std::vector<std::shared_ptr<Variable>> Vars(const FlowWhen& when, const std::vector<int>& values) {
    std::vector<std::shared_ptr<Variable>> out;
    for (size_t i = 0; i < when.variables.size(); ++i)
        out.push_back(std::make_shared<Variable>(static_cast<int>(i), when.variables[i], values.at(i)));
    return out;
}

TEST(FlowVariableTest, ComparisonsAreSigned32BitAtTheirEdges) {
    struct Case {
        std::string when;
        int value;
        bool holds;
    };
    // Each operator is tried below, at and above its bound. The INT_MIN and INT_MAX rows would
    // give other answers if values were compared as unsigned or a difference overflowed.
    const std::vector<Case> cases = {
        {"v = 10", 9, false},   {"v = 10", 10, true},   {"v = 10", 11, false},
        {"v < 10", 9, true},    {"v < 10", 10, false},  {"v < 10", 11, false},
        {"v > 10", 9, false},   {"v > 10", 10, false},  {"v > 10", 11, true},
        {"v <= 10", 9, true},   {"v <= 10", 10, true},  {"v <= 10", 11, false},
        {"v >= 10", 9, false},  {"v >= 10", 10, true},  {"v >= 10", 11, true},
        // "= 0" is exactly zero: -1 is not "unset".
        {"v = 0", 0, true},     {"v = 0", -1, false},   {"v > 4", -1, false},
        {"v >= 5", -1, false},  {"v < 5", -1, true},    {"v <= 9", -1, true},
        {"v > 313090", INT_MAX, true},                  {"v < 0", INT_MIN, true},
        {"v = -2147483648", INT_MIN, true},             {"v > -2147483648", INT_MIN, false},
        {"v >= -2147483648", INT_MIN, true},            {"v < 2147483647", INT_MAX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when + " at " + std::to_string(c.value));
        const FlowWhen when = When(c.when);
        EXPECT_EQ(FlowVariableTest(when, Vars(when, {c.value}))(), c.holds);
    }
}

TEST(FlowVariableTest, JoinsAndBracketsEvaluateAsWritten) {
    struct Case {
        std::string when;
        std::vector<int> values;  // in first-appearance order
        bool holds;
    };
    // The values follow the order in which names first appear, so {1, 0, 5} means a = 1, b = 0, c
    // = 5. The set {0, 5, 0} shows that brackets count: "(a and b) or c" holds, while "a and (b or
    // c)" would not. A name used twice, such as taohua1_2_2, takes one value.
    const std::vector<Case> cases = {
        {"a = 1 and (b = 0 or c = 0)", {1, 0, 5}, true},
        {"a = 1 and (b = 0 or c = 0)", {1, 5, 0}, true},
        {"a = 1 and (b = 0 or c = 0)", {1, 5, 5}, false},
        {"a = 1 and (b = 0 or c = 0)", {0, 0, 0}, false},
        {"(a = 1 and b = 0) or c = 0", {0, 5, 0}, true},
        {"(a = 1 and b = 0) or c = 0", {1, 5, 5}, false},
        {"(robot1_2 = 0 or robot1_3 = 0)", {5, 5}, false},
        {"(robot1_2 = 0 or robot1_3 = 0)", {5, 0}, true},
        {"taohua1_2_2 >= 5 and taohua1_2_2 < 15", {4}, false},
        {"taohua1_2_2 >= 5 and taohua1_2_2 < 15", {5}, true},
        {"taohua1_2_2 >= 5 and taohua1_2_2 < 15", {14}, true},
        {"taohua1_2_2 >= 5 and taohua1_2_2 < 15", {15}, false},
        {"x = 10 and y <= 4 and z < 5", {10, 4, 4}, true},
        {"x = 10 and y <= 4 and z < 5", {10, 4, 5}, false},
        // No comparison at all: the always-true test.
        {"always; looks up Tesing", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        const FlowWhen when = When(c.when);
        EXPECT_EQ(FlowVariableTest(when, Vars(when, c.values))(), c.holds);
    }
}

TEST(FlowVariableTest, ReadsLiveValuesWithoutAllocatingOrWriting) {
    const FlowWhen when = When("a = 1 and (b = 0 or c = 0)");
    auto vars = Vars(when, {1, 0, 0});
    const FlowVariableTest test(when, vars);
    // Both results start as the opposite of what is expected, so a call that did not store its
    // result would fail the checks.
    bool first = false;
    bool second = true;
    {
        // The counter covers just the two calls and the plain writes between them. The results are
        // checked after the block, which keeps those checks out of the count.
        testing_support::AllocationCounter counter;
        first = test();
        vars[1]->value = 7;
        vars[2]->value = 7;
        second = test();
        EXPECT_EQ(counter.count(), 0u);
    }
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(vars[0]->value, 1);
    EXPECT_EQ(vars[1]->value, 7);
    EXPECT_EQ(vars[2]->value, 7);
}

TEST(FlowVariableTest, NeedsOneVariablePerName) {
    const FlowWhen when = When("a = 1 and b = 0");
    // Two names with one variable must be refused when the test is built. The next case has the
    // right number of variables, but one of them is null.
    EXPECT_THROW(FlowVariableTest(when, Vars(When("a = 1"), {1})), eng::ArgumentError);
    EXPECT_THROW(FlowVariableTest(when, {std::make_shared<Variable>("a"), nullptr}), eng::ArgumentNullError);
}

// Google Test does not allow TEST and TEST_F in one suite, so the case that needs the engine
// fixture has a suite name of its own.
class FlowVariableTestManager : public testing_support::EngineTest {};

TEST_F(FlowVariableTestManager, KeepsTheManagersVariablesAliveAfterAClear) {
    const FlowWhen when = When("main1_6 = 0");
    std::shared_ptr<Variable> held = FlowManager::GetValue("main1_6");
    const FlowVariableTest test(when, {held});
    // The weak pointer watches the variable without owning it. Once held is reset and the manager
    // is cleared, only the flow test can be keeping it alive.
    std::weak_ptr<Variable> watch = held;
    held.reset();
    EXPECT_TRUE(test());

    FlowManager::Clear();
    ASSERT_FALSE(watch.expired());
    EXPECT_TRUE(FlowManager::variables().empty());
    watch.lock()->value = 5;
    EXPECT_FALSE(test());
    // A new request after the clear makes a new variable; the old test keeps its own.
    FlowManager::GetValue("main1_6")->value = 0;
    // The new variable is 0 and would satisfy the condition, so a false result shows that the test
    // still reads the old one, which was set to 5.
    EXPECT_FALSE(test());
    EXPECT_EQ(test.variables().at(0), watch.lock());
}

}  // namespace
