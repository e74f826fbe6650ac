// The side events, the side chains and the chapter of map 104 as a state
// machine: the live flows of the teleport network and of the side chains for
// each value of their variables, the chapter and the errands walked item by
// item, and runs along decision scripts through the groups of the payments,
// the hand-ins, the lottery and the choices of map 110.
#include <algorithm>
#include <set>
#include <tuple>

#include "tests/flow/table/flow_table_fixture.h"

namespace {

using namespace flow_table_testing;
using testing_support::FlowTableWalker;
using testing_support::FlowWalk;
using testing_support::FlowWalkScript;
using Strings = std::vector<std::string>;

// Google Test builds a new fixture object for each test, so each test starts with its own walker.
// Several tests rely on that: they assert that a chain's variable reads 0 before anything has set
// it.
class FlowTableWalkTest : public FlowTableTest {
protected:
    void SetUp() override {
        // The base set-up runs first, then the label texts are replaced, then InstallTexts is
        // called, and the walker is built last. Keep a new label above the InstallTexts call.
        FlowTableTest::SetUp();
        // The payments' success labels read as the titles they follow, as
        // the shipped texts must for the groups to meet.
        texts["626"] = "T625_是";
        texts["636"] = "T635_是";
        // This label carries the placeholder {0} in the middle, so the suffix follows the closing
        // bracket, unlike the other labels, which are a plain title plus suffix.
        texts["642"] = "T641({0})_是";
        // Each pair is (label, title), with the title one below the label. The pair 596, 595 gives
        // texts["596"] = "T595_是".
        for (const auto& [label, title] : std::vector<std::pair<int, int>>{{596, 595}, {600, 599}, {603, 602}, {606, 605}, {609, 608}})
            texts[std::to_string(label)] = "T" + std::to_string(title) + "_是";
        InstallTexts();
        walker = std::make_unique<FlowTableWalker>();
    }
    // Sets each (variable, value), the others staying as they are.
    void Set(const std::vector<std::pair<std::string, int32_t>>& values) {
        // The pairs are applied in list order, so a name listed twice ends at its later value.
        for (const auto& [name, value] : values) walker->Set(name, value);
    }
    // Gives the live row in the form the expected tables use, for example "4195001#3" for key
    // 4195001 with row 3 live. A null from Live becomes "none", so a closed flow can be compared
    // like any other result.
    std::string LiveOf(const std::string& key) {
        const FlowRow* row = walker->Live(key);
        return row ? key + "#" + std::to_string(row->index) : "none";
    }
    std::unique_ptr<FlowTableWalker> walker;
};

// Tries each gate one below, at and one above its final value. For main1_2 that is 59 for the
// alert, 60 for the teleport and 61 for nothing live, which shows the gate tests for equality and
// not for "at least". Gate 4195001 has a second open value, 55, checked together with 56.
TEST_F(FlowTableWalkTest, TheTeleportNetworkOpensEachGateAtExactlyItsFinalValue) {
    struct Case {
        std::string key, variable;
        int32_t value;
        std::string live;   // "none" when no flow is live
        std::string first;  // the live flow's first step
    };
    const std::vector<Case> cases = {
        {"4195001", "main1_1", 49, "4195001#3", "ShowAlert T644"},
        {"4195001", "main1_1", 50, "4195001#1", "ShowDialog 1950803"},
        {"4195001", "main1_1", 51, "none", ""},
        {"4195001", "main1_1", 55, "4195001#2", "Teleport 101 10_2"},
        {"4195001", "main1_1", 56, "none", ""},
        {"4101002", "main1_2", 59, "4101002#2", "ShowAlert T645"},
        {"4101002", "main1_2", 60, "4101002#1", "Teleport 102 8_1"},
        {"4101002", "main1_2", 61, "none", ""},
        {"4102002", "main1_3", 84, "4102002#2", "ShowAlert T646"},
        {"4102002", "main1_3", 85, "4102002#1", "Teleport 103 10_2"},
        {"4102002", "main1_3", 86, "none", ""},
        {"4103002", "main1_4", 99, "4103002#2", "ShowAlert T647"},
        {"4103002", "main1_4", 100, "4103002#1", "Teleport 104 7_54"},
        {"4103002", "main1_4", 101, "none", ""},
        {"4104002", "main1_5", 44, "4104002#2", "ShowAlert T649"},
        {"4104002", "main1_5", 45, "4104002#1", "Teleport 105 2_23"},
        {"4104002", "main1_5", 46, "none", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " at " + c.variable + " " + std::to_string(c.value));
        walker->Set(c.variable, c.value);
        // This has to be an ASSERT: the line below dereferences Live, which is null when no flow
        // is live. Stopping here on a mismatch keeps that from being reached with a null row.
        ASSERT_EQ(LiveOf(c.key), c.live);
        if (c.live != "none") {
            EXPECT_EQ(walker->Run(*walker->Live(c.key)).steps.at(0), c.first);
        }
    }

    // The always-open points, whatever their looked-up variable holds.
    const std::vector<std::pair<std::string, std::string>> open = {
        {"4195002", "Teleport 400 19_1"}, {"4400001", "Teleport 195 11_1"}, {"4101001", "Teleport 195 10_26"},
        {"4102001", "Teleport 101 12_27"}, {"4103001", "Teleport 102 6_26"}, {"4104001", "Teleport 103 2_21"},
        {"4103405", "Teleport 405 8_6"},   {"4405195", "Teleport 104 7_15"}};
    // The values mix unset-like ones (0 and -1), the opening values of two gates (45 for main1_5,
    // 100 for main1_4) and a large one. Each is written to all the listed variables at once, so
    // the check does not need to know which variable a point looks up.
    for (int32_t value : {0, -1, 45, 100, 313100}) {
        for (const char* v : {"main1_1", "main1_2", "main1_3", "main1_4", "Tesing"}) walker->Set(v, value);
        for (const auto& [key, teleport] : open) {
            SCOPED_TRACE(key + " at " + std::to_string(value));
            ASSERT_EQ(LiveOf(key), key + "#1");
            const FlowWalk walk = walker->Run(*walker->Live(key));
            // The whole list is compared, so the teleport must be the single step. A teleport
            // counts as a step and not as an effect, which is why the effects are empty below.
            EXPECT_EQ(walk.steps, Strings{teleport});
            EXPECT_TRUE(walk.completed);
            EXPECT_TRUE(walk.effects.empty());
        }
    }
}

// Compares the complete list of live flows at each value, so a flow that wrongly stays open fails
// as surely as one that is missing. The expected lists follow the order of keys.
TEST_F(FlowTableWalkTest, TheChainOfHero1_4OpensTheListedFlowsAtEachValue) {
    const Strings keys = {"1107031", "1107032", "3107033", "1107034", "1107035",
                          "1107036", "1107037", "3107038", "1107039"};
    struct Row {
        int32_t value;
        std::string moves;  // the flow that moves the chain on; empty at the end
        Strings live;
    };
    // The flow that moves the chain is named by key without its row. Item 1107037 moves it twice,
    // with row 1 at value 10 and row 2 at 15, while 1107039 is open at 15 but does not move the
    // chain here.
    const std::vector<Row> table = {
        {0, "1107031", {"1107031#1", "3107033#1", "1107034#1", "1107035#1", "1107036#1", "3107038#1"}},
        {5, "1107034", {"1107031#2", "3107033#1", "1107034#2", "1107035#2", "3107038#1"}},
        {10, "1107037", {"1107031#2", "3107033#1", "1107034#3", "1107035#2", "1107037#1", "3107038#1"}},
        {15, "1107037", {"1107031#2", "3107033#1", "1107034#3", "1107035#2", "1107037#2", "3107038#1", "1107039#1"}},
        {20, "1107032", {"1107031#3", "1107032#1", "3107033#1", "1107034#3", "1107035#2"}},
        {25, "", {"1107031#3", "3107033#1", "1107034#3", "1107035#2"}},
    };
    // Walked from 0: each value's moving flow leads to the next row's value.
    for (const Row& row : table) {
        SCOPED_TRACE("hero1_4 " + std::to_string(row.value));
        // The loop never sets the variable itself. From the second row on, this is the value the
        // previous row's Advance left behind, so a flow that sets the wrong number stops the test
        // here. After 1107031 runs at 0, for instance, the variable must read 5.
        ASSERT_EQ(walker->Get("hero1_4"), row.value);
        EXPECT_EQ(walker->LiveFlows(keys), row.live);
        if (row.moves.empty()) break;
        const FlowWalk walk = walker->Advance(row.moves);
        ASSERT_TRUE(walk.completed);
        // Guards the index below: size() is unsigned, so size() - 2 on a shorter list would wrap
        // to a huge number.
        ASSERT_GE(walk.steps.size(), 2u);
        EXPECT_EQ(walk.steps[walk.steps.size() - 2], "MissionNext hero1_4") << "just before the set, which is last";
        // rfind with position 0 can match only at the start, so this is a prefix test. The number
        // after the name is left out because the next row checks it as its own value.
        EXPECT_EQ(walk.steps.back().rfind("SetValue hero1_4 ", 0), 0u);
        // The reward of this flow must come before its mission step and its set, hence index 0 of
        // the effects.
        if (row.moves == "1107032") {
            EXPECT_EQ(walk.effects.at(0), "Reward \"1,33,1\"");
        }
    }
}

// Two items take turns on other107_11, then two others continue on other110_11. The chain is
// closed until other193_11 is set, and closes again after its last row.
TEST_F(FlowTableWalkTest, TheMissionChainOfOther193_1TakesTurnsBetweenItsItems) {
    const Strings keys = {"1107020", "1107021", "1110020", "1110021", "1107011"};
    // 1107011 stands apart: open from the start until its own run.
    EXPECT_EQ(walker->LiveFlows(keys), Strings{"1107011#1"});
    const FlowWalk battle = walker->Advance("1107011");
    EXPECT_EQ(battle.effects, (Strings{"Reward \"1,32,1\"", "MissionNext other193_1", "SetValue wujiang1_5 11010"}));
    EXPECT_EQ(walker->LiveFlows(keys), Strings{});

    // This value opens the chain: no listed flow was live just before, and the first row of the
    // table expects 1107020#1 right after it.
    walker->Set("other193_11", 11010);
    struct Row {
        Strings live;
        std::string moves;
        std::string variable;
        int32_t after;
    };
    // Each row gives the live flows before the visit, the item visited, and the variable and value
    // that the visit must leave. In the last row two flows are live, and it is 1110021 that moves
    // other110_11 on from 11010 to 11020.
    const std::vector<Row> table = {
        {{"1107020#1"}, "1107020", "other107_11", 11010},
        {{"1107021#1"}, "1107021", "other107_11", 11020},
        {{"1107020#2"}, "1107020", "other107_11", 11030},
        {{"1107021#2"}, "1107021", "other107_11", 11040},
        {{"1110020#1"}, "1110020", "other110_11", 11010},
        {{"1110020#2", "1110021#1"}, "1110021", "other110_11", 11020},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.moves + " to " + std::to_string(row.after));
        EXPECT_EQ(walker->LiveFlows(keys), row.live);
        const FlowWalk walk = walker->Advance(row.moves);
        ASSERT_TRUE(walk.completed);
        // The next line reads the second to last effect, so at least two must exist before the
        // subtraction.
        ASSERT_GE(walk.effects.size(), 2u);
        EXPECT_EQ(walk.effects[walk.effects.size() - 2], "MissionNext other193_1");
        EXPECT_EQ(walker->Get(row.variable), row.after);
    }
    EXPECT_EQ(walker->LiveFlows(keys), Strings{});

    // The battle of 1107020 flow 2 lost: nothing moves.
    walker->Set("other107_11", 11020);
    // The script answers the walk's battles in order, here with one defeat. WinBattle fails the
    // walk on a defeat, so the steps after it, and with them the effects, are not reached. Where a
    // test gives no battle script, the battle counts as won.
    const FlowWalk lost = walker->Advance("1107020", {.battles = {false}});
    EXPECT_FALSE(lost.completed);
    EXPECT_EQ(lost.failedAt, "WinBattle 11002");
    EXPECT_TRUE(lost.effects.empty());
    EXPECT_EQ(walker->Get("other107_11"), 11020);
}

// Follows 1102016 and 1102017 up to the payment gate, through the three outcomes at that gate, and
// on to 1102015, which opens once the payment has moved other102_12 to 11020.
TEST_F(FlowTableWalkTest, TheChainOfOther102_1WithItsPaymentGateAndTheLottery) {
    const Strings keys = {"1102016", "1102017", "1102015"};
    EXPECT_EQ(walker->LiveFlows(keys), Strings{});
    walker->Set("other195_13", 11020);
    EXPECT_EQ(walker->LiveFlows(keys), Strings{"1102016#1"});
    walker->Advance("1102016");
    EXPECT_EQ(walker->LiveFlows(keys), (Strings{"1102016#2", "1102017#1"}));
    walker->Advance("1102017");
    // The gate cases below depend on this value, so the test stops here if the two visits have not
    // produced it.
    ASSERT_EQ(walker->Get("other102_12"), 11010);

    // The gate value selects the row of 1102017: row 2 at 0 and at 11069, row 3 at exactly 11070,
    // and no row at 11071. Item 1102016 stays at row 2 throughout, which shows it does not depend
    // on the gate.
    for (const auto& [gate, live] : std::vector<std::pair<int32_t, Strings>>{
             {0, {"1102016#2", "1102017#2"}},
             {11069, {"1102016#2", "1102017#2"}},
             {11070, {"1102016#2", "1102017#3"}},
             {11071, {"1102016#2"}}}) {
        SCOPED_TRACE("other194_11 " + std::to_string(gate));
        walker->Set("other194_11", gate);
        EXPECT_EQ(walker->LiveFlows(keys), live);
    }

    // Below the gate every visit advances the mission once more and sets nothing.
    walker->Set("other194_11", 11069);
    // Two visits in a row show that the row repeats: it sets no variable, so the same row is still
    // live after each visit.
    for (int visit = 0; visit < 2; ++visit) {
        const FlowWalk walk = walker->Advance("1102017");
        EXPECT_TRUE(walk.completed);
        EXPECT_EQ(walk.steps, (Strings{"ShowDialog 1021020", "MissionNext other102_1"}));
        EXPECT_EQ(walk.effects, Strings{"MissionNext other102_1"});
        EXPECT_EQ(LiveOf("1102017"), "1102017#2");
    }

    // At the gate: leaving, refusing, then paying.
    walker->Set("other194_11", 11070);
    const FlowWalk left = walker->Advance("1102017", {.options = {"T619"}});
    EXPECT_FALSE(left.completed);
    // The first step is compared with itself. That leaves its text unchecked but still requires
    // exactly two steps, with Break directly after the first.
    EXPECT_EQ(left.steps, (Strings{left.steps.at(0), "Break"})) << "straight to the top-level group T619";
    EXPECT_TRUE(left.effects.empty()) << "no MissionNext";
    // Option T618 leads to the hand-in, and the script refuses it. The walk must stop at the
    // Submit step with other102_12 unchanged, so the same row is offered again afterwards.
    const FlowWalk refused = walker->Advance("1102017", {.options = {"T618"}, .submits = {false}});
    EXPECT_EQ(refused.failedAt, "Submit title T625, cost \"5,2,2000,5,3,100,11,24,1\"");
    EXPECT_EQ(walker->Get("other102_12"), 11010);
    EXPECT_EQ(LiveOf("1102017"), "1102017#3");
    // With no answer scripted for the hand-in, the walker takes it as accepted.
    const FlowWalk paid = walker->Advance("1102017", {.options = {"T618"}});
    ASSERT_TRUE(paid.completed);
    // The first two steps, the choice and the hand-in, are skipped, and the rest must match in
    // full. In this flow the set comes before the mission step, the reverse of the hero1_4 chain.
    EXPECT_EQ(Strings(paid.steps.begin() + 2, paid.steps.end()),
              (Strings{"ShowDialog 1021021", "SetValue other102_12 11020", "MissionNext other102_1"}));
    EXPECT_EQ(walker->Get("other102_12"), 11020);
    EXPECT_EQ(walker->LiveFlows(keys), (Strings{"1102016#2", "1102017#4", "1102015#1"}));

    // The lottery: one reward per paid draw, no variable, still open.
    for (int drawn : {8, 2, 16}) {
        SCOPED_TRACE("case " + std::to_string(drawn));
        // The scripted case number stands in for the random draw, so each reward group can be
        // reached on purpose. Case 8 gives "10,75,10", case 2 gives "10,73,50" and case 16 gives
        // "5,1,500".
        const FlowWalk walk = walker->Advance("1102015", {.options = {"T630"}, .cases = {drawn}});
        ASSERT_TRUE(walk.completed);
        const char* reward = drawn == 8 ? "Reward \"10,75,10\"" : drawn == 2 ? "Reward \"10,73,50\"" : "Reward \"5,1,500\"";
        EXPECT_EQ(walk.effects, Strings{reward});
        EXPECT_EQ(LiveOf("1102015"), "1102015#1");
    }
    // The other three options must all end at Break with no reward, so T630 is the one option
    // tried here that reaches a draw.
    for (const char* option : {"T631", "T632", "T633"}) {
        SCOPED_TRACE(option);
        const FlowWalk walk = walker->Advance("1102015", {.options = {option}});
        EXPECT_EQ(walk.failedAt, "Break");
        EXPECT_TRUE(walk.effects.empty());
    }
}

TEST_F(FlowTableWalkTest, TheChainOfOther104_1LeadsToTheEndlessCave) {
    const Strings keys = {"1104016", "1104015", "1104014", "4104003"};
    struct Row {
        int32_t value;
        Strings live;
    };
    // Values 0 and 11010 share row 1 of 4104003, so the first hand-over changes 1104016 alone. At
    // 11020 item 1104016 closes, 1104015 and 1104014 open, and 4104003 moves to row 2.
    const std::vector<Row> table = {{0, {"1104016#1", "4104003#1"}},
                                    {11010, {"1104016#2", "4104003#1"}},
                                    {11020, {"1104015#1", "1104014#1", "4104003#2"}},
                                    {11030, {"1104015#2", "1104014#1", "4104003#3"}}};
    for (const Row& row : table) {
        SCOPED_TRACE(row.value);
        // As the loop sets nothing, this reads what the previous branch's Advance left. Each
        // branch except the last must therefore move the variable to the next row's value.
        ASSERT_EQ(walker->Get("other104_11"), row.value);
        EXPECT_EQ(walker->LiveFlows(keys), row.live);
        if (row.value == 0) {
            EXPECT_EQ(walker->Advance("1104016").effects, (Strings{"MissionNext other104_1", "SetValue other104_11 11010"}));
        } else if (row.value == 11010) {
            // The declining option T639 is tried first and must end at Break. T638 then moves the
            // chain, which shows that the decline left the row live.
            EXPECT_EQ(walker->Run(*walker->Live("1104016"), {.options = {"T639"}}).failedAt, "Break");
            EXPECT_EQ(walker->Advance("1104016", {.options = {"T638"}}).effects,
                      (Strings{"SetValue other104_11 11020", "MissionNext other104_1"}));
        } else if (row.value == 11020) {
            EXPECT_EQ(walker->Run(*walker->Live("4104003")).steps, Strings{"ShowDialog 1042005"});
            const FlowWalk walk = walker->Advance("1104015");
            EXPECT_EQ(walk.steps, (Strings{"ShowDialog 1042004", "Reward \"5,17,50\"", "UnlockFunction 48",
                                           "SetValue other104_11 11030"}));
        } else {
            EXPECT_EQ(walker->Run(*walker->Live("4104003")).steps,
                      Strings{"Forward EndlessCaveSceneCtrl {showPlayerAnim: true}"});
        }
    }
}

TEST_F(FlowTableWalkTest, TheItemOfMap104AndTheBattlePointOfMap195) {
    // Leads 1104010 through its three rows. Value 0 gives row 1, and 5 gives row 2, whose run sets
    // Iron1_1 to 5. With that set, row 3 is live at 5 as well as at 10 and 35, so the item cannot
    // be taken twice.
    walker->Set("taohua1_2_3", 0);
    EXPECT_EQ(LiveOf("1104010"), "1104010#1");
    walker->Set("taohua1_2_3", 5);
    EXPECT_EQ(LiveOf("1104010"), "1104010#2");
    EXPECT_EQ(walker->Advance("1104010").effects,
              (Strings{"Reward \"11,4,1\"", "MissionNext taohua1_2", "SetValue Iron1_1 5"}));
    for (int32_t value : {5, 10, 35}) {
        walker->Set("taohua1_2_3", value);
        EXPECT_EQ(LiveOf("1104010"), "1104010#3") << "taohua1_2_3 " << value;
    }
    EXPECT_EQ(walker->Run(*walker->Live("1104010")).steps, Strings{"ShowDialog 5104009"});

    walker->Set("main1_5", 14);
    EXPECT_EQ(LiveOf("1195998"), "1195998#1");
    EXPECT_EQ(walker->Run(*walker->Live("1195998")).steps, Strings{"ShowAlert T648"});
    walker->Set("main1_5", 15);
    // The battle is fought three times, with a defeat in the middle, to show that neither result
    // closes the row.
    for (bool won : {true, false, true}) {
        SCOPED_TRACE(won ? "won" : "lost");
        ASSERT_EQ(LiveOf("1195998"), "1195998#2");
        const FlowWalk walk = walker->Advance("1195998", {.battles = {won}});
        EXPECT_TRUE(walk.completed) << "a defeat does not fail it";
        EXPECT_EQ(walk.steps, Strings{"EnterBattle 10098"});
        EXPECT_TRUE(walk.effects.empty());
        // EnterBattle branches on the result instead of failing as WinBattle does, so the walk
        // completes either way. The group the flow ended in is what tells a win from a defeat.
        EXPECT_EQ(walker->Built(walker->Row("1195998", 2))->group, won ? "10098_胜利" : "10098_失败");
    }
    EXPECT_EQ(LiveOf("1195998"), "1195998#2");
}

TEST_F(FlowTableWalkTest, TheChapterOfMap104OpensOneStoryItemPerValue) {
    Strings story;
    // Builds the nine story keys 1104001 to 1104009. Index n is expected to be live at main1_5 = 5
    // * n, so 1104003 belongs to value 10.
    for (int n = 1; n <= 9; ++n) story.push_back("110400" + std::to_string(n));
    for (int n = 0; n < 9; ++n) {
        const int32_t value = 5 * n;
        SCOPED_TRACE("main1_5 " + std::to_string(value));
        // The value comes from the previous item's run, not from the test, so the nine items have
        // to link up in order for the loop to go on.
        ASSERT_EQ(walker->Get("main1_5"), value);
        ASSERT_EQ(walker->LiveFlows(story), Strings{story[static_cast<size_t>(n)] + "#1"});
        EXPECT_EQ(LiveOf("4104002"), "4104002#2");
        // The battle point changes rows at 15, so for n = 0 to 2 it shows row 1 and from n = 3 on
        // row 2.
        EXPECT_EQ(LiveOf("1195998"), value < 15 ? "1195998#1" : "1195998#2");
        if (n == 0) {
            // A lost battle moves nothing, and the item stays open.
            const FlowWalk lost = walker->Advance(story[0], {.battles = {false}});
            EXPECT_EQ(lost.failedAt, "WinBattle 10401");
            EXPECT_TRUE(lost.effects.empty());
            ASSERT_EQ(walker->Get("main1_5"), 0);
        }
        const FlowWalk walk = walker->Advance(story[static_cast<size_t>(n)]);
        ASSERT_TRUE(walk.completed);
        EXPECT_EQ(walk.effects, (Strings{"MissionNext main", "SetValue main1_5 " + std::to_string(value + 5)}));
        Strings unlocks;
        // Unlocks show up among the steps but not among the effects, which the line above has
        // already pinned to two entries. They are therefore collected from the steps: 50 must come
        // from 1104003 and 32 from 1104009.
        for (const std::string& s : walk.steps)
            if (s.rfind("UnlockFunction ", 0) == 0) unlocks.push_back(s);
        EXPECT_EQ(unlocks, n == 2 ? Strings{"UnlockFunction 50"} : n == 8 ? Strings{"UnlockFunction 32"} : Strings{});
    }
    EXPECT_EQ(walker->Get("main1_5"), 45);
    EXPECT_EQ(walker->LiveFlows(story), Strings{});
    ASSERT_EQ(LiveOf("4104002"), "4104002#1");
    EXPECT_EQ(walker->Run(*walker->Live("4104002")).steps, Strings{"Teleport 105 2_23"});
    walker->Set("main1_5", 46);
    EXPECT_EQ(LiveOf("4104002"), "none");
}

// Every MissionNext of `walk` for `mission`.
int Missions(const FlowWalk& walk, const std::string& mission) {
    // The whole text has to match, so counting taohua1_1 does not also count taohua1_101 or
    // taohua1_2.
    return static_cast<int>(std::count(walk.effects.begin(), walk.effects.end(), "MissionNext " + mission));
}

TEST_F(FlowTableWalkTest, TheOpeningAdvancesItsMissionThreeTimesInEitherOrder) {
    struct Visit {
        std::string key;
        std::string live;
        int missions;  // MissionNext taohua1_1
    };
    // The same two items are visited in both orders, and each order picks different rows. Talking
    // first advances the mission 1 + 1 + 1 times, visiting first 0 + 2 + 1 times, so both come to
    // three.
    const std::vector<std::pair<std::string, std::vector<Visit>>> orders = {
        {"talk first", {{"1104019", "1104019#1", 1}, {"3191009", "3191009#2", 1}, {"1104019", "1104019#4", 1}}},
        {"visit first", {{"3191009", "3191009#1", 0}, {"1104019", "1104019#2", 2}, {"1104019", "1104019#5", 1}}},
    };
    for (const auto& [name, visits] : orders) {
        SCOPED_TRACE(name);
        // The second order would otherwise start from the end values of the first. taohua1_2 is
        // reset too, because the 1191001 visit at the end of each pass sets it to 5.
        for (const char* v : {"taohua1_1", "taohua1_101", "taohua1_2"}) walker->Set(v, 0);
        int missions = 0;
        for (const Visit& visit : visits) {
            ASSERT_EQ(LiveOf(visit.key), visit.live);
            const FlowWalk walk = walker->Advance(visit.key);
            ASSERT_TRUE(walk.completed);
            EXPECT_EQ(Missions(walk, "taohua1_1"), visit.missions) << visit.live;
            missions += Missions(walk, "taohua1_1");
        }
        EXPECT_EQ(missions, 3);
        EXPECT_EQ(walker->Get("taohua1_1"), 15);
        EXPECT_EQ(walker->Get("taohua1_101"), 5);
        EXPECT_EQ(LiveOf("1104019"), "none");
        EXPECT_EQ(LiveOf("3191009"), "3191009#3");
        ASSERT_EQ(LiveOf("1191001"), "1191001#1");
        const FlowWalk giver = walker->Advance("1191001");
        EXPECT_EQ(giver.effects, (Strings{"MissionNext taohua1_1", "MissionNext taohua1_2", "SetValue taohua1_2 5"}))
            << "the fourth step of the opening";
    }
}

TEST_F(FlowTableWalkTest, TheErrandsAdvanceTheirMissionTwentyOneTimesAndEndAtTheListedValues) {
    // These are the end values the opening leaves in either order, so the errands start where the
    // previous test stops.
    walker->Set("taohua1_1", 15);
    walker->Set("taohua1_101", 5);
    // Each visit: the flow that must be live, and the times it advances taohua1_2.
    const std::vector<std::pair<std::string, int>> visits = {
        {"1191001#1", 1},  {"1104020#2", 1}, {"1196003#1", 0}, {"5196001#2", 1}, {"1104020#4", 1},
        {"1191001#3", 1},  {"1104021#2", 1}, {"1104022#2", 1}, {"3106001#2", 0}, {"3107001#2", 0},
        {"1104022#4", 1},  {"1191001#5", 1}, {"1103015#2", 1}, {"1104010#2", 1}, {"1103015#4", 1},
        {"1191001#7", 1},  {"1102013#2", 1}, {"1102013#3", 1}, {"1102013#4", 1}, {"1191004#2", 1},
        {"1102013#6", 1},  {"1191001#9", 1}, {"1108011#2", 1}, {"1191001#11", 0}, {"1191001#12", 1},
        {"1196001#1", 0},  {"1196002#1", 0}, {"4104004#1", 0}};
    int missions = 0;
    for (const auto& [flow, steps] : visits) {
        SCOPED_TRACE(flow);
        // The keys are seven digits long, so this cuts off the "#row" part whether the row has one
        // digit or two.
        const std::string key = flow.substr(0, 7);
        ASSERT_EQ(LiveOf(key), flow);
        const FlowWalk walk = walker->Advance(key);
        ASSERT_TRUE(walk.completed) << walk.failedAt;
        EXPECT_EQ(Missions(walk, "taohua1_2"), steps);
        missions += Missions(walk, "taohua1_2");
    }
    EXPECT_EQ(missions, 21);
    const std::vector<std::pair<std::string, int32_t>> ends = {
        {"taohua1_1", 15},   {"taohua1_101", 5},  {"taohua1_102", 5},  {"taohua1_2", 35},  {"taohua1_2_1", 10},
        {"taohua1_2_2", 15}, {"taohua1_2_3", 10}, {"taohua1_2_4", 10}, {"taohua1_2_5", 5}, {"robot1_1", 10},
        {"robot1_2", 5},     {"robot1_3", 5},     {"resources1_1", 5}, {"resources1_2", 5}, {"drinks1_1", 5}};
    for (const auto& [name, value] : ends) EXPECT_EQ(walker->Get(name), value) << name;
    EXPECT_EQ(walker->LiveFlows({"1191001", "1191007", "1191008", "3191002", "3191008"}),
              (Strings{"1191001#13", "1191007#1", "1191008#1", "3191002#1", "3191008#1"}));
}

// Fixes the errand at 10 and changes just the two resources. With neither, row 3 is live; with
// both, row 4, the hand-in. With one of the two, no row is live.
TEST_F(FlowTableWalkTest, TheSecondErrandsHandInOpensOnlyWithBothItemsOrNeither) {
    walker->Set("taohua1_2", 10);
    walker->Set("taohua1_2_2", 10);
    for (const auto& [first, second, live] : std::vector<std::tuple<int32_t, int32_t, std::string>>{
             {0, 0, "1104022#3"}, {5, 0, "none"}, {0, 5, "none"}, {5, 5, "1104022#4"}}) {
        walker->Set("resources1_1", first);
        walker->Set("resources1_2", second);
        EXPECT_EQ(LiveOf("1104022"), live) << first << "/" << second;
    }
}

TEST_F(FlowTableWalkTest, AHandInRefusedKeepsItsRowAndOneMadeRunsOnlyTheSuccessGroup) {
    struct HandIn {
        std::string flow;
        std::vector<std::pair<std::string, int32_t>> values;
        std::string variable;
        int32_t before, after;
    };
    // Each case sets up the state a hand-in row needs, then gives the variable it moves with its
    // values before and after. For 1104022#4 both resources are at 5, and taohua1_2_2 must go from
    // 10 to 15.
    const std::vector<HandIn> cases = {
        {"1104020#4", {{"taohua1_2", 5}, {"robot1_1", 10}}, "taohua1_2_1", 5, 10},
        {"1104022#4", {{"taohua1_2", 10}, {"resources1_1", 5}, {"resources1_2", 5}}, "taohua1_2_2", 10, 15},
        {"1103015#4", {{"taohua1_2", 15}, {"Iron1_1", 5}}, "taohua1_2_3", 5, 10},
        {"1102013#6", {{"taohua1_2", 20}, {"drinks1_1", 5}}, "taohua1_2_4", 5, 10},
        {"1108011#2", {{"taohua1_2", 25}}, "taohua1_2_5", 0, 5},
    };
    for (const HandIn& c : cases) {
        SCOPED_TRACE(c.flow);
        const std::string key = c.flow.substr(0, 7);
        Set(c.values);
        walker->Set(c.variable, c.before);
        ASSERT_EQ(LiveOf(key), c.flow);
        // The refusal comes first because it must leave everything as it was. The accepted hand-in
        // below then runs from the same state without setting it up again.
        const FlowWalk refused = walker->Advance(key, {.submits = {false}});
        EXPECT_FALSE(refused.completed);
        EXPECT_EQ(refused.failedAt.rfind("Submit title ", 0), 0u);
        EXPECT_EQ(refused.steps.size(), 2u) << "talk, hand-in";
        EXPECT_TRUE(refused.effects.empty());
        EXPECT_EQ(walker->Get(c.variable), c.before);
        ASSERT_EQ(LiveOf(key), c.flow) << "the same row at the next visit";
        const FlowWalk made = walker->Advance(key);
        ASSERT_TRUE(made.completed) << made.failedAt;
        EXPECT_EQ(std::count(made.steps.begin(), made.steps.end(), "Break"), 0) << "the failure group is skipped";
        // The set must be the last effect, so a reward or mission step added after it would fail
        // here.
        EXPECT_EQ(made.effects.back(), "SetValue " + c.variable + " " + std::to_string(c.after));
        EXPECT_EQ(walker->Get(c.variable), c.after);
    }
}

TEST_F(FlowTableWalkTest, EachTrackOfTheChoiceOnMap110EndsOnceWithItsReward) {
    struct Track {
        Strings options;
        int32_t end;
    };
    // Each track lists one option per visit and the value hero1_1 must end at. After the first
    // choice the variable is 5 for T613 or 30 for T614, so the two branches end in separate
    // ranges: 10 to 25 and 40 to 50.
    const std::vector<Track> tracks = {{{"T613", "T613"}, 10},         {{"T613", "T614", "T613"}, 20},
                                       {{"T613", "T614", "T614"}, 25}, {{"T614", "T614"}, 40},
                                       {{"T614", "T613", "T613"}, 45}, {{"T614", "T613", "T614"}, 50}};
    std::set<int32_t> ends;
    for (const Track& track : tracks) {
        SCOPED_TRACE("to " + std::to_string(track.end));
        // Puts the choice back to its start, since each track leaves the variable at an end value
        // where 1110030 is closed.
        walker->Set("hero1_1", 0);
        int rewards = 0, missions = 0;
        for (size_t i = 0; i < track.options.size(); ++i) {
            const FlowWalk walk = walker->Advance("1110030", {.options = {track.options[i]}});
            ASSERT_TRUE(walk.completed) << walk.failedAt;
            // Rewards and mission steps are added up over all visits of a track. The first visit
            // must already end with the mission step, so a total of one also means that no later
            // visit repeats it.
            rewards += static_cast<int>(std::count(walk.effects.begin(), walk.effects.end(), "Reward \"1,13,1\""));
            missions += Missions(walk, "hero1_1");
            if (i == 0) {
                EXPECT_EQ(walker->Get("hero1_1"), track.options[0] == "T614" ? 30 : 5);
                EXPECT_EQ(walk.effects.back(), "MissionNext hero1_1") << "after either option";
            }
            if (i + 1 == track.options.size()) {
                EXPECT_EQ(std::count(walk.steps.begin(), walk.steps.end(), "ShowDialog 1102099"), 1);
            }
        }
        EXPECT_EQ(walker->Get("hero1_1"), track.end);
        EXPECT_EQ(rewards, 1);
        EXPECT_EQ(missions, 1);
        EXPECT_EQ(LiveOf("1110030"), "none");
        ends.insert(track.end);
    }
    EXPECT_EQ(ends, (std::set<int32_t>{10, 20, 25, 40, 45, 50}));
}

TEST_F(FlowTableWalkTest, TheTravelsOfTheSideChains) {
    struct Case {
        std::string key, variable;
        int32_t value;
        Strings steps;
    };
    // 4104004 sets its variable on the first trip, and from then on teleports to another position
    // on map 191. 4105003 shows an alert at 4 and teleports at both 5 and 10, so unlike the gates
    // of the network it does not close again above its opening value.
    const std::vector<Case> cases = {
        {"4104004", "taohua1_102", 0, {"SetValue taohua1_102 5", "Teleport 191 10_7"}},
        {"4104004", "taohua1_102", 5, {"Teleport 191 7_4"}},
        {"4191001", "taohua1_1", 7, {"Teleport 104 26_8"}},
        {"4105003", "taohua1_2_1", 4, {"ShowAlert T598"}},
        {"4105003", "taohua1_2_1", 5, {"Teleport 196 6_24"}},
        {"4105003", "taohua1_2_1", 10, {"Teleport 196 6_24"}},
        {"4196001", "taohua1_2_1", 3, {"Teleport 105 6_9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " at " + std::to_string(c.value));
        walker->Set(c.variable, c.value);
        const FlowRow* row = walker->Live(c.key);
        // Live returns null for a key with no live flow, so this check has to come before the row
        // is dereferenced.
        ASSERT_TRUE(row);
        EXPECT_EQ(walker->Run(*row).steps, c.steps);
    }
}

}  // namespace
