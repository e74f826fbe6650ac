// The chapters of maps 105 to 110, 201 to 211 and 111 to 123 as a state
// machine: each map walked item by item from its entry value to its done
// value with its teleport points, the choice items through every option, the
// value `main` carried from map 111 to its end on map 123, and the rules the
// rows follow (maps 116 to 123 by rule, battle, dialogue and emotion ids)
// re-derived here.
#include <algorithm>
#include <set>

#include "tests/flow/table/flow_table_fixture.h"

namespace {

using namespace flow_table_testing;
using testing_support::FlowTableWalker;
using testing_support::FlowWalk;
using testing_support::FlowWalkScript;
using Strings = std::vector<std::string>;

// One chapter map: its ten story items open at `opens[n - 1]` and set
// `sets[n - 1]`; its teleport points, empty where the map has none.
struct ChapterMap {
    // The variable named here is the one the ten items test and set. `opens` and `sets` run in
    // parallel, and each set value must equal the next open value, since the walk carries the
    // variable from item to item. The keys are seven-digit row keys, while the targets are whole
    // steps as printed, such as "Teleport 106 11_26".
    int map;
    std::string variable;
    std::vector<int32_t> opens, sets;
    std::string in, inTarget, out, outTarget;
    std::string alert = "T658";
};

// The chapter items that fight no battle.
const std::set<std::string> kNoBattleItems = {"1106002", "1110008", "1110010", "1201001"};

// The chapter items that choose: their value is set inside each group, the
// mission step follows the groups.
const std::set<std::string> kChoiceItems = {"1201004", "1202007", "1203003", "1204007",
                                            "1206005", "1208006", "1210010"};

// Pads the item number to three digits for n from 1 to 99: map 105 with n = 2 gives "1105002", map
// 110 with n = 10 gives "1110010". The seven-character length relies on a three-digit map number.
std::string ItemKey(int map, int n) {
    return "1" + std::to_string(map) + (n < 10 ? "00" : "0") + std::to_string(n);
}

// V(c, n) of the story value `main`.
int32_t StoryValue(int chapter, int n) { return 300000 + 1000 * chapter + 10 * n; }

// A map without a way in or out has empty strings here, not null pointers: the tests look at the
// first character (`*t.in`, `*t.out`) to tell whether the point exists.
struct Teleports {
    int map;
    const char *in, *inTarget, *out, *outTarget;
};
// The first series' teleport points and the alerts below the done value.
struct FirstSeriesMap {
    // `lookedUp` names the variable of the map before, one number below the map's own: map 105
    // keeps its chapter in main1_6 and looks up main1_5. The walk shows that its value does not
    // matter to the way in.
    int map;
    const char *in, *inTarget, *out, *outTarget, *alert, *lookedUp;
};
// On maps 108 to 110 the way in ends in 002 instead of 001, so the keys are written out and not
// derived from the map number. Map 110 has no way out and therefore no alert.
const FirstSeriesMap kFirstSeries[] = {
    {105, "4105001", "Teleport 104 28_6", "4105002", "Teleport 106 11_26", "T650", "main1_5"},
    {106, "4106001", "Teleport 105 17_6", "4106002", "Teleport 107 2_21", "T651", "main1_6"},
    {107, "4107001", "Teleport 106 2_4", "4107002", "Teleport 108 2_14", "T652", "main1_7"},
    {108, "4108002", "Teleport 107 10_27", "4108001", "Teleport 109 11_3", "T653", "main1_8"},
    {109, "4109002", "Teleport 108 16_13", "4109001", "Teleport 110 5_3", "T651", "main1_9"},
    {110, "4110002", "Teleport 109 2_16", "", "", "", "main1_10"},
};
// The second series' teleport points.
const Teleports kSecondSeries[] = {
    {201, "", "", "4201001", "Teleport 202 9_4"},
    {202, "4202001", "Teleport 201 1_14", "4202002", "Teleport 203 11_25"},
    {203, "4203001", "Teleport 202 12_26", "4203002", "Teleport 204 6_25"},
    {204, "4204001", "Teleport 203 8_4", "4204002", "Teleport 205 3_23"},
    {205, "4205001", "Teleport 204 8_5", "4205002", "Teleport 206 3_5"},
    {206, "4206001", "Teleport 205 11_4", "4206002", "Teleport 207 12_24"},
    {207, "4207001", "Teleport 206 12_4", "4207002", "Teleport 208 11_26"},
    {208, "4208001", "Teleport 207 2_4", "4208002", "Teleport 209 17_21"},
    {209, "4209001", "Teleport 208 3_24", "4209002", "Teleport 210 1_14"},
    {210, "4210001", "Teleport 209 2_22", "4210002", "Teleport 211 2_15"},
    {211, "4211001", "Teleport 210 16_14", "", ""},
};
// The third series' teleport points: the digits of the two keys swap on
// maps 115 and 118 to 123.
const Teleports kThirdSeries[] = {
    {111, "", "", "4111001", "Teleport 112 3_4"},
    {112, "4112001", "Teleport 111 16_19", "4112002", "Teleport 113 8_2"},
    {113, "4113001", "Teleport 112 11_26", "4113002", "Teleport 114 10_3"},
    {114, "4114001", "Teleport 113 6_26", "4114002", "Teleport 115 11_3"},
    {115, "4115002", "Teleport 114 2_22", "4115001", "Teleport 116 16_6"},
    {116, "4116001", "Teleport 115 2_6", "4116002", "Teleport 117 9_3"},
    {117, "4117001", "Teleport 116 12_27", "4117002", "Teleport 118 10_27"},
    {118, "4118002", "Teleport 117 12_27", "4118001", "Teleport 119 2_15"},
    {119, "4119002", "Teleport 118 2_22", "4119001", "Teleport 120 16_15"},
    {120, "4120002", "Teleport 119 16_14", "4120001", "Teleport 121 3_3"},
    {121, "4121002", "Teleport 120 12_4", "4121001", "Teleport 122 11_4"},
    {122, "4122002", "Teleport 121 3_26", "4122001", "Teleport 123 5_4"},
    {123, "4123002", "Teleport 122 11_26", "", ""},
};

// Shared by the tests below: it holds one walker whose variables are moved along, and
// `WalkChapter` carries the checks that the three series have in common.
class ChapterWalkTest : public FlowTableTest {
protected:
    // The base set-up comes first, so the walker is made once the texts, variable names and config
    // tables are in place. Each test gets a walker of its own.
    void SetUp() override {
        FlowTableTest::SetUp();
        walker = std::make_unique<FlowTableWalker>();
    }
    // Names the live row as key and row index, so one comparison tells both whether a point is
    // open and which of its rows answers: "4105002#1" is the teleport, "4105002#2" the alert,
    // "none" neither.
    std::string LiveOf(const std::string& key) {
        const FlowRow* row = walker->Live(key);
        return row ? key + "#" + std::to_string(row->index) : "none";
    }
    static Strings Items(int map) {
        Strings out;
        for (int n = 1; n <= 10; ++n) out.push_back(ItemKey(map, n));
        return out;
    }
    // The first option a row's choice offers, for a walk that must choose.
    static FlowWalkScript FirstOption(const FlowRow& row, FlowWalkScript script = {}) {
        // Looks at top-level steps and skips groups, since the choice stands beside the groups it
        // leads to. The script comes in by value and is only added to, so a caller's battle
        // results stay in it; a row without a choice gets it back unchanged. As options stand in
        // reverse order of their groups, the first option takes the last group, such as T672 for
        // 1206005.
        for (const FlowRowItem& item : row.steps)
            if (!item.group && item.step.builder == FlowBuilder::Select)
                script.options.push_back(PrintFlowText(item.step.args[3].options.at(0)));
        return script;
    }
    // Walks the map's chapter from its entry value, which the variable holds.
    // At each value only the expected item is live among the map's items, the
    // teleport-out point offers its alert and the teleport-in point leads
    // back; a lost battle moves nothing. `previousOut`, when given, is open
    // at the entry value and closed above it.
    void WalkChapter(const ChapterMap& m, const std::string& previousOut = "") {
        // The caller must have put the variable at the entry value already. The ASSERT checks
        // leave this function alone when they fail, not the calling test, whose loop then goes on
        // to its next map.
        const Strings items = Items(m.map);
        for (size_t i = 0; i < items.size(); ++i) {
            const std::string& key = items[i];
            SCOPED_TRACE(key + " at " + m.variable + " " + std::to_string(m.opens[i]));
            // After the first round this reads what the previous item set, so it also proves that
            // the values chain without a gap.
            ASSERT_EQ(walker->Get(m.variable), m.opens[i]);
            ASSERT_EQ(walker->LiveFlows(items), Strings{key + "#1"});
            if (!m.out.empty()) {
                // Below the done value the second row of the way out answers. It is a range
                // condition, so it has to hold at every entry value from the first item to the
                // last.
                ASSERT_EQ(LiveOf(m.out), m.out + "#2");
                EXPECT_EQ(walker->Run(*walker->Live(m.out)).steps, Strings{"ShowAlert " + m.alert});
            }
            if (!m.in.empty()) {
                ASSERT_EQ(LiveOf(m.in), m.in + "#1");
                EXPECT_EQ(walker->Run(*walker->Live(m.in)).steps, Strings{m.inTarget});
            }
            if (!previousOut.empty()) {
                // Matters where two maps share one variable, as with `main`. At 306100 the way out
                // of map 116 still matches its "equals" row; after the first item of map 117 sets
                // 307010 the value is neither equal to nor below 306100, so no row is live.
                EXPECT_EQ(LiveOf(previousOut), i == 0 ? previousOut + "#1" : "none");
            }
            const FlowRow& row = walker->Row(key, 1);
            // Scripts one lost battle, with an option added for rows that choose, because the walk
            // would otherwise have no answer at the choice that may come before the battle.
            const FlowWalk lost = walker->Run(row, FirstOption(row, {.battles = {false}}));
            if (!lost.failedAt.empty()) {
                // `rfind` with position 0 is a prefix test: the walk has to stop at the battle
                // itself and not at some other step.
                EXPECT_EQ(lost.failedAt.rfind("WinBattle ", 0), 0u) << lost.failedAt;
                EXPECT_EQ(lost.effects, Strings{}) << "nothing collected survives, and no mission step ran yet";
            } else {
                // Checks one direction only, that a row which completes despite the scripted loss
                // is a listed one. That each listed item really has no battle is settled by the
                // last test.
                EXPECT_TRUE(kNoBattleItems.count(key)) << "a chapter item without a battle";
                EXPECT_TRUE(lost.completed);
            }
            // Advancing is what moves the variable on for the next round. The script names no
            // battle result here, and the walk must complete, so battles count as won by default.
            const FlowWalk walk = walker->Advance(key, FirstOption(row));
            ASSERT_TRUE(walk.completed) << walk.failedAt;
            const std::string set = "SetValue " + m.variable + " " + std::to_string(m.sets[i]);
            // The comparison is exact and ordered, so a mission step on the wrong side of the
            // value fails it, as does an extra effect.
            Strings effects = kChoiceItems.count(key) ? Strings{set, "MissionNext main"} : Strings{"MissionNext main", set};
            // Two items hand out a reward ahead of their other effects. It goes in at the front to
            // keep the expected order.
            if (key == "1201001") effects.insert(effects.begin(), "Reward \"20,2,1\"");
            if (key == "1111001") effects.insert(effects.begin(), "Reward \"20,3,1\"");
            EXPECT_EQ(walk.effects, effects);
        }
        ASSERT_EQ(walker->Get(m.variable), m.sets.back());
        // The done value is the entry of no item on this map, so the finished chapter cannot be
        // started again from it.
        EXPECT_EQ(walker->LiveFlows(items), Strings{});
        if (!m.out.empty()) {
            ASSERT_EQ(LiveOf(m.out), m.out + "#1");
            const FlowWalk walk = walker->Run(*walker->Live(m.out));
            // Past the last item the first row of the way out takes over from the alert. It must
            // consist of the teleport alone and leave every value as it was.
            EXPECT_EQ(walk.steps, Strings{m.outTarget});
            EXPECT_TRUE(walk.effects.empty());
        }
        if (!m.in.empty()) {
            EXPECT_EQ(LiveOf(m.in), m.in + "#1");
        }
    }
    // The kind-4 keys of `map` in the table.
    static Strings TeleportKeys(int map) {
        // Compares with the last key taken only, so several rows of one key count once as long as
        // they stand next to each other in the table. The result keeps table order.
        Strings out;
        const std::string prefix = "4" + std::to_string(map);
        for (const FlowRow& row : BuiltinFlowRows())
            if (row.key.rfind(prefix, 0) == 0 && (out.empty() || out.back() != row.key)) out.push_back(row.key);
        return out;
    }
    std::unique_ptr<FlowTableWalker> walker;
};

TEST_F(ChapterWalkTest, TheChaptersOfMaps105To110WalkByFivesFromZeroToFifty) {
    // Map 104's last chapter value opens the way into map 105.
    walker->Set("main1_5", 45);
    ASSERT_EQ(LiveOf("4104002"), "4104002#1");
    EXPECT_EQ(walker->Run(*walker->Live("4104002")).steps, Strings{"Teleport 105 2_23"});
    for (const FirstSeriesMap& t : kFirstSeries) {
        SCOPED_TRACE("map " + std::to_string(t.map));
        // The variable number is the map number less 99: map 105 uses main1_6, map 110 uses
        // main1_11.
        ChapterMap m{t.map, "main1_" + std::to_string(t.map - 99), {}, {}, t.in, t.inTarget, t.out, t.outTarget, t.alert};
        // Gives opens 0, 5, ..., 45 and sets 5, 10, ..., 50, so each item opens at the value the
        // one before it set.
        for (int n = 1; n <= 10; ++n) {
            m.opens.push_back(5 * (n - 1));
            m.sets.push_back(5 * n);
        }
        // A value no item expects opens no story item; the way out still says why not.
        walker->Set(m.variable, 7);
        // 7 lies between the entries 5 and 10: items test for equality, while the alert row covers
        // everything below 50.
        EXPECT_EQ(walker->LiveFlows(Items(t.map)), Strings{});
        if (*t.out) {
            EXPECT_EQ(LiveOf(t.out), std::string(t.out) + "#2");
        }
        // `WalkChapter` asserts the entry value before anything else, so the 7 has to go first.
        walker->Set(m.variable, 0);
        WalkChapter(m);
        // 55 is past the done value of 50. The way out tests "equals 50" and "below 50", so it has
        // no live row here.
        walker->Set(m.variable, 55);
        EXPECT_EQ(walker->LiveFlows(Items(t.map)), Strings{});
        if (*t.out) {
            EXPECT_EQ(LiveOf(t.out), "none");
        }
        // Puts the finished state back, which the link check after this loop needs for the way out
        // of this map.
        walker->Set(m.variable, 50);
        // The values lie below, inside, at and beyond the range of the previous chapter. The same
        // row must be live for each, which shows that the variable is looked up without limiting
        // anything.
        for (int32_t value : {-1, 0, 7, 45, 50, 1000}) {
            walker->Set(t.lookedUp, value);
            EXPECT_EQ(LiveOf(t.in), std::string(t.in) + "#1") << t.lookedUp << " " << value;
        }
        // Restores the previous map's done value after the probing, 45 for map 104 and 50 for the
        // others. Left at 1000 it would close that map's way out and fail the loop below.
        walker->Set(t.lookedUp, t.map == 105 ? 45 : 50);
    }
    // Once every chapter is done the maps still link both ways, back to 104.
    for (const FirstSeriesMap& t : kFirstSeries) {
        EXPECT_EQ(LiveOf(t.in), std::string(t.in) + "#1");
        if (*t.out) {
            EXPECT_EQ(LiveOf(t.out), std::string(t.out) + "#1");
        }
    }
    EXPECT_EQ(TeleportKeys(110), Strings{"4110002"}) << "no way out of map 110";
    // Scans the top-level steps of the whole table, not just these maps, for teleports whose first
    // argument is map 201. The single one belongs to map 202, so the first series has no link into
    // the second.
    for (const FlowRow& row : BuiltinFlowRows())
        for (const FlowRowItem& item : row.steps)
            if (!item.group && item.step.builder == FlowBuilder::Teleport && item.step.args[0].text == "201") {
                EXPECT_EQ(row.key, "4202001") << "the only way into map 201";
            }
    // The items without a battle, and the end of the first dynasty.
    walker->Set("main1_7", 5);
    // The second item opens at 5 and sets 10, hence the value put in above. The full step list is
    // compared, which shows that no battle stands among the steps.
    EXPECT_EQ(walker->Advance("1106002").steps,
              (Strings{"ShowNPCEmotion 1106002 Surprised 2", "ShowDialog 1060201", "MissionNext main", "SetValue main1_7 10"}));
    // Item n opens at 5 * (n - 1), so 35 is the entry of item 8 and 45 below is that of item 10.
    walker->Set("main1_11", 35);
    EXPECT_EQ(walker->Advance("1110008").steps,
              (Strings{"ShowNPCEmotion #self Anger 2", "ShowDialog 1100801", "MissionNext main", "SetValue main1_11 40"}));
    walker->Set("main1_11", 45);
    EXPECT_EQ(walker->Advance("1110010").steps,
              (Strings{"ShowDialog 1101003", "ShowDynastyUnlock", "MissionNext main", "SetValue main1_11 50"}));
    // Item 010 occupies its map and unlocks one function on maps 105 to 108.
    const std::map<int, std::string> unlocks = {{105, "41"}, {106, "29"}, {107, "28"}, {108, "26"}, {109, ""}};
    // Map 110 is left out, as its last item ends in the dynasty unlock checked above. Rows are
    // fetched by index and run directly, because the finished chapters no longer have them live.
    for (const auto& [map, function] : unlocks) {
        Strings tail;
        const Strings steps = walker->Run(walker->Row(ItemKey(map, 10), 1)).steps;
        // Only the end of the row is compared, as the steps before it differ by map. For map 106
        // the last four are ShowOccupyAnim 106, UnlockFunction 29, MissionNext main, SetValue
        // main1_7 50; map 109 unlocks nothing and has three.
        tail.assign(steps.end() - (function.empty() ? 3 : 4), steps.end());
        Strings expected = {"ShowOccupyAnim " + std::to_string(map), "MissionNext main",
                            "SetValue main1_" + std::to_string(map - 99) + " 50"};
        if (!function.empty()) expected.insert(expected.begin() + 1, "UnlockFunction " + function);
        EXPECT_EQ(tail, expected) << map;
    }
}

TEST_F(ChapterWalkTest, TheChaptersOfMaps201To211WalkFromZeroToTheirDoneValue) {
    for (const Teleports& t : kSecondSeries) {
        SCOPED_TRACE("map " + std::to_string(t.map));
        ChapterMap m{t.map, "main2_" + std::to_string(t.map - 200), {}, {}, t.in, t.inTarget, t.out, t.outTarget};
        for (int n = 1; n <= 10; ++n) {
            // Map 201 runs 0, 10, 15, ..., 55: no item opens at 5.
            m.opens.push_back(t.map == 201 ? (n == 1 ? 0 : 5 * n) : 5 * (n - 1));
            // On map 201 the first item jumps from 0 to 10 and the tenth goes from 50 to 55, so
            // its done value is 55 where the other maps of the series end at 50.
            m.sets.push_back(t.map == 201 ? 5 * (n + 1) : 5 * n);
        }
        // 5 is the gap in map 201's values: no item opens, yet the alert row still answers because
        // 5 is below the done value. The variable returns to 0 for the walk.
        if (t.map == 201) {
            walker->Set(m.variable, 5);
            EXPECT_EQ(walker->LiveFlows(Items(201)), Strings{});
            EXPECT_EQ(LiveOf("4201001"), "4201001#2");
            walker->Set(m.variable, 0);
        }
        WalkChapter(m);
        // Above the done value nothing of the map opens but its way back.
        walker->Set(m.variable, m.sets.back() + 5);
        // The value tried is 60 on map 201 and 55 on the others.
        EXPECT_EQ(walker->LiveFlows(Items(t.map)), Strings{});
        if (!m.out.empty()) {
            EXPECT_EQ(LiveOf(m.out), "none");
        }
        walker->Set(m.variable, m.sets.back());
        // The teleport-in point leads back whatever the previous chapter holds.
        if (!m.in.empty()) {
            const std::string previous = t.map == 202 ? "main2_1" : "main2_" + std::to_string(t.map - 201);
            // Holds both done values, 50 and 55, next to values that no chapter ends on, so a
            // hidden equality test on either would show.
            for (int32_t value : {-1, 0, 7, 50, 55, 1000}) {
                walker->Set(previous, value);
                EXPECT_EQ(LiveOf(m.in), m.in + "#1") << previous << " " << value;
            }
            // Map 201 ends at 55 and the rest at 50, so the previous chapter is left finished as
            // its own walk left it.
            walker->Set(previous, t.map == 202 ? 55 : 50);
        }
    }
    EXPECT_EQ(TeleportKeys(201), Strings{"4201001"}) << "no way back on map 201";
    EXPECT_EQ(TeleportKeys(211), Strings{"4211001"}) << "no way out of map 211";
}

TEST_F(ChapterWalkTest, EveryOptionOfAChoiceSetsTheSameValueBeforeTheMissionStep) {
    // `at` is the entry value and `sets` the value after the item, the same for each option. The
    // groups are listed in the order they stand in the row.
    struct Choice {
        std::string key, variable;
        int32_t at, sets;
        std::string battle;
        std::vector<std::pair<std::string, std::string>> groups;  // label, its first line
    };
    const std::vector<Choice> choices = {
        {"1201004", "main2_1", 20, 25, "20104", {{"T656", "2010404"}, {"T657", "2010404"}}},
        {"1202007", "main2_2", 30, 35, "20207", {{"T659", "2020704"}, {"T660", "2020705"}}},
        {"1203003", "main2_3", 10, 15, "20303", {{"T663", "2030304"}, {"T664", "2030305"}}},
        {"1204007", "main2_4", 30, 35, "20407", {{"T667", "2040704"}, {"T668", "2040705"}}},
        {"1206005", "main2_6", 20, 25, "20605", {{"T670", "2060504"}, {"T671", "2060505"}, {"T672", "2060506"}}},
        {"1208006", "main2_8", 25, 30, "20806", {{"T674", "2080604"}, {"T675", "2080605"}}},
        {"1210010", "main2_10", 45, 50, "21010", {{"T676", "2101004"}, {"T677", "2101005"}}},
    };
    for (const Choice& c : choices) {
        walker->Set(c.variable, c.at);
        ASSERT_EQ(LiveOf(c.key), c.key + "#1");
        // The options stand in the reverse order of their groups.
        Strings offered, labels;
        // Collects the group labels and the offered options separately, in row order, so that the
        // two lists can be held against each other.
        for (const FlowRowItem& item : walker->Row(c.key, 1).steps) {
            if (item.group) labels.push_back(PrintFlowText(item.label));
            else if (item.step.builder == FlowBuilder::Select)
                for (const FlowText& o : item.step.args[3].options) offered.push_back(PrintFlowText(o));
        }
        Strings expected;
        for (const auto& g : c.groups) expected.push_back(g.first);
        EXPECT_EQ(labels, expected) << c.key;
        // For 1206005 the groups read T670, T671, T672 and the choice offers T672, T671, T670. An
        // option therefore has to be matched to its group by text, as its position would lead to
        // the wrong one.
        std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(offered, expected) << c.key;
        for (const auto& [label, line] : c.groups) {
            SCOPED_TRACE(c.key + " " + label);
            // The option tried before has moved the variable on, so it returns to the entry value
            // for each one.
            walker->Set(c.variable, c.at);
            const FlowWalk walk = walker->Advance(c.key, {.options = {label}});
            ASSERT_TRUE(walk.completed) << walk.failedAt;
            EXPECT_EQ(walk.effects, (Strings{"SetValue " + c.variable + " " + std::to_string(c.sets), "MissionNext main"}));
            // Counting exactly one battle covers rows that keep a battle in each group as well as
            // rows with a shared one: the chosen path must pass a single battle.
            EXPECT_EQ(std::count(walk.steps.begin(), walk.steps.end(), "WinBattle " + c.battle), 1);
            EXPECT_EQ(std::count(walk.steps.begin(), walk.steps.end(), "ShowDialog " + line), 1) << "its group's line";
            for (const auto& [other, otherLine] : c.groups)
                if (otherLine != line) {
                    EXPECT_EQ(std::count(walk.steps.begin(), walk.steps.end(), "ShowDialog " + otherLine), 0) << other;
                }
            // Among the choice items 1210010 alone occupies its map, and it must do so whichever
            // option is taken.
            EXPECT_EQ(std::count(walk.steps.begin(), walk.steps.end(), "ShowOccupyAnim 210"), c.key == "1210010" ? 1 : 0);
            EXPECT_EQ(walker->Get(c.variable), c.sets);
        }
    }
}

TEST_F(ChapterWalkTest, TheStoryValueRunsFromMap111ToItsEndOnMap123) {
    Strings story;
    // Gathers the 130 items of all thirteen maps, because they share `main`: a value that opens
    // one item must not open an item of another map either.
    for (const Teleports& t : kThirdSeries)
        for (const std::string& key : Items(t.map)) story.push_back(key);
    const Strings opening = {"1111020", "1111021"};

    // Map 111 from main 0: its automatic flow and its marker live together.
    ASSERT_EQ(walker->Get("main"), 0);
    EXPECT_EQ(walker->LiveFlows(opening), (Strings{"1111020#1", "1111021#1"}));
    EXPECT_EQ(walker->Row("1111020", 1).trigger, FlowTrigger::Auto);
    EXPECT_EQ(walker->LiveFlows(story), Strings{});
    // `main` is 0 here, below map 111's done value of 301100, so its way out answers with the
    // alert row.
    EXPECT_EQ(LiveOf("4111001"), "4111001#2");
    const FlowWalk start = walker->Advance("1111020");
    ASSERT_TRUE(start.completed);
    // The opening flow sets the value before the mission step, the other way round from an
    // ordinary chapter item. Its 301001 lies off the grid of `StoryValue`, whose results end in 0,
    // and is the entry of 1111001.
    EXPECT_EQ(start.steps, (Strings{"ShowDialog 3010001", "SetValue main 301001", "MissionNext main"}));
    EXPECT_EQ(start.effects, (Strings{"SetValue main 301001", "MissionNext main"}));
    EXPECT_EQ(walker->LiveFlows(opening), Strings{});

    std::string previousOut;
    for (const Teleports& t : kThirdSeries) {
        SCOPED_TRACE("map " + std::to_string(t.map));
        const int c = t.map - 110;
        ChapterMap m{t.map, "main", {}, {}, t.in, t.inTarget, t.out, t.outTarget};
        for (int n = 1; n <= 10; ++n) {
            // Each item opens at the value of the one before it, across map borders too: on map
            // 112 the first item opens at 301100, the end of map 111, and the second at 302010.
            // Map 111 has no map before it and starts from 301001.
            m.opens.push_back(n > 1 ? StoryValue(c, n - 1) : t.map == 111 ? 301001 : StoryValue(c - 1, 10));
            m.sets.push_back(StoryValue(c, n));
        }
        WalkChapter(m, previousOut);
        // The done value opens the next map's first item, and no other.
        EXPECT_EQ(walker->LiveFlows(story), t.map == 123 ? Strings{} : Strings{ItemKey(t.map + 1, 1) + "#1"});
        // Hands the way out to the next round, whose walk checks that it closes once the story
        // moves on.
        previousOut = m.out;
    }
    // 300000 + 1000 * 13 + 10 * 10, the thirteenth chapter's tenth value.
    ASSERT_EQ(walker->Get("main"), 313100);
    EXPECT_EQ(TeleportKeys(123), Strings{"4123002"}) << "no way out of map 123";
    EXPECT_EQ(TeleportKeys(111), Strings{"4111001"}) << "no way back on map 111";

    // 313100 opens nothing that tests the story value: the chain ends there.
    Strings open;
    // Comparing the pointer picks the row that is live now and not just a key that has one. The
    // ways back are live as well and still must not turn up, since a condition that always holds
    // does not list `main` among its tested variables.
    for (const FlowRow& row : BuiltinFlowRows())
        if (std::count(row.when.variables.begin(), row.when.variables.end(), "main") && walker->Live(row.key) == &row)
            open.push_back(row.key + "#" + std::to_string(row.index));
    EXPECT_EQ(open, Strings{});
    for (const Teleports& t : kThirdSeries)
        if (*t.in) {
            EXPECT_EQ(LiveOf(t.in), std::string(t.in) + "#1") << "the ways back stay open";
        }
}

TEST_F(ChapterWalkTest, TheRuleOfMaps116To123GivesTheirRowsButTheLastItemsOccupation) {
    Strings expected;
    for (const Teleports& t : kThirdSeries) {
        if (t.map < 116) continue;
        const int c = t.map - 110;
        const std::string m = std::to_string(t.map);
        // Rows are expected as the table prints them, per map in this order: the way in, the ten
        // items, then the two rows of the way out. The comparison goes by position, so the order
        // counts as well.
        expected.push_back(std::string(t.in) + " | 1 | cfg 1 | Touch | 1 | always; looks up main | " + t.inTarget);
        for (int n = 1; n <= 10; ++n) {
            const int32_t at = n == 1 ? StoryValue(c - 1, 10) : StoryValue(c, n - 1);
            // For item 1 of map 116 this gives "main = 305100", then WinBattle 11601, MissionNext
            // main and SetValue main 306010. Item 10 additionally occupies the map after its
            // battle.
            expected.push_back(ItemKey(t.map, n) + " | 1 | cfg 1 | Touch | 5 | main = " + std::to_string(at) +
                               " | WinBattle " + std::to_string(100 * t.map + n) + "; " +
                               (n == 10 ? "ShowOccupyAnim " + m + "; " : "") + "MissionNext main; SetValue main " +
                               std::to_string(StoryValue(c, n)));
        }
        if (*t.out) {
            const std::string done = std::to_string(StoryValue(c, 10));
            expected.push_back(std::string(t.out) + " | 1 | cfg 1 | Touch | 1 | main = " + done + " | " + t.outTarget);
            expected.push_back(std::string(t.out) + " | 2 | cfg 2 | Touch | 1 | main < " + done + " | ShowAlert T658");
        }
    }
    // Eight maps with eleven rows each make 88, and seven ways out with two rows each add 14; map
    // 123 has none.
    ASSERT_EQ(expected.size(), 102u);
    Strings rows;
    for (const FlowRow& row : BuiltinFlowRows())
        if (row.file == "70_chapters_112_123.inc" && std::stoi(row.key.substr(1, 3)) >= 116) rows.push_back(PrintFlowRow(row));
    // Equal sizes are required before the loop, which indexes both lists with the same position.
    ASSERT_EQ(rows.size(), expected.size());
    Strings deviations;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] != expected[i]) {
            deviations.push_back(rows[i].substr(0, 7));
            std::string without = expected[i];
            // The text searched for is 20 characters long, separator included. A row that differs
            // in some other way keeps its expectation unchanged and so fails the comparison below.
            const size_t at = without.find("ShowOccupyAnim 123; ");
            if (at != std::string::npos) without.erase(at, 20);
            EXPECT_EQ(rows[i], without);
        }
    // Pins the exception from both sides: a second deviating row fails here, and so does 1123010
    // if it starts to follow the rule.
    EXPECT_EQ(deviations, Strings{"1123010"});
}

TEST_F(ChapterWalkTest, TheChapterItemsFollowTheBattleDialogueAndEmotionRules) {
    Strings outside, others, noBattle;
    int items = 0;
    for (const FlowRow& row : BuiltinFlowRows()) {
        if (row.key.size() != 7 || row.key[0] != '1') continue;
        const int map = std::stoi(row.key.substr(1, 3));
        const int n = std::stoi(row.key.substr(4));
        // The last three digits must be 1 to 10, which leaves out rows such as the opening flow
        // 1111020.
        if (!((map >= 201 && map <= 211) || (map >= 105 && map <= 123)) || n < 1 || n > 10) continue;
        ++items;
        // A dialogue id belongs to its item if it lies 1 to 99 above the block. Item 2 of map 106
        // has block 1060200 and takes 1060201; from map 111 to 123 the blocks start at 3000000, so
        // item 1 of map 111 has 3010100.
        const int block = map > 200 || map <= 110 ? map * 10000 + n * 100 : 3000000 + (map - 110) * 10000 + n * 100;
        int battles = 0;
        // A `std::function` because the walk calls itself for groups, which a plain lambda cannot
        // do by name. It is built anew for each row, as it refers to that row's block and battle
        // count.
        std::function<void(const std::vector<FlowRowItem>&)> walk = [&](const std::vector<FlowRowItem>& steps) {
            for (const FlowRowItem& item : steps) {
                if (item.group) {
                    walk(item.items);
                    continue;
                }
                const FlowStep& s = item.step;
                if (s.builder == FlowBuilder::WinBattle) {
                    ++battles;
                    // Holds for battles inside groups too: item 4 of map 201 fights battle 20104.
                    EXPECT_EQ(s.args[0].text, std::to_string(100 * map + n)) << row.key;
                }
                if (s.builder == FlowBuilder::ShowDialog) {
                    const int id = std::stoi(s.args[0].text);
                    if (id <= block || id > block + 99) outside.push_back(row.key + " (" + s.args[0].text + ")");
                }
                if (s.builder == FlowBuilder::ShowNPCEmotion) {
                    EXPECT_EQ(s.args[2].real, 2.0f) << row.key;
                    // An emotion is expected on the item itself, written as "#self" or as its own
                    // key. Others are gathered for the list below.
                    if (s.args[0].text != "#self" && s.args[0].text != row.key)
                        others.push_back(row.key + " (" + s.args[0].text + ")");
                }
            }
        };
        walk(row.steps);
        if (battles == 0) noBattle.push_back(row.key);
    }
    // Maps 105 to 123 are 19 and maps 201 to 211 are 11, with ten items each. Rows are counted, so
    // a second row for an item would raise the number.
    EXPECT_EQ(items, 300);
    // The exceptions are listed in table order. Each takes a line from the block of a neighbouring
    // item: 1060603 lies in the block of item 6, while its row is item 5.
    EXPECT_EQ(outside, (Strings{"1106005 (1060603)", "1107004 (1070301)", "1209005 (2090601)", "1115009 (3050801)"}));
    EXPECT_EQ(others, Strings{"1115003 (1115002)"});
    EXPECT_EQ(noBattle, (Strings{"1106002", "1110008", "1110010", "1201001"}));
}

}  // namespace
