// The condition table beside the rows: its strict reader, its own figures,
// and the rows' variable tests rendered in its notation, equal to it line by
// line; then what the tests mean on live variables, the chapter chains they
// form, the variables they share, the flows a unit offers, and the shipped
// value list that every name of the rows must be in.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <tuple>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/flow/table/flow_table_fixture.h"
#include "tests/flow/table/variable_conditions.h"

namespace {

using namespace flow_table_testing;
using Strings = std::vector<std::string>;

// Parsed once, on first use. The tests keep pointers and references into this one table, which
// stay valid because it is static and const.
const ConditionTable& ConditionFileTable() {
    static const ConditionTable table = ParseConditionTable(Lines("variable_conditions.txt"));
    return table;
}

std::string ConditionEntryName(const ConditionEntry& e) { return ConditionFlowName(e.key, e.sort, e.position); }

// ---- the rows in the table's notation ----

struct ConditionRenderedRows {
    std::map<std::string, Strings> lines;                 // variable -> entries, ordered as the table orders them
    std::map<std::string, std::set<std::string>> guards;  // variable -> flows of other lines that read it
    std::map<std::string, Strings> always;                // looked-up variable -> keys, in table order
    // Rows that do not fit the notation are collected here instead of thrown, so one run reports
    // them all.
    Strings errors;
};

// Walks the steps depth first, entering groups, so the variable and value pairs come out in step
// order. A set-value step must carry the name as argument 0 and the number as argument 1; at()
// throws otherwise.
void ConditionRowWrites(const std::vector<FlowRowItem>& items, std::vector<std::pair<std::string, int32_t>>& out) {
    for (const FlowRowItem& item : items) {
        if (item.group) ConditionRowWrites(item.items, out);
        else if (item.step.builder == FlowBuilder::SetValue)
            out.emplace_back(item.step.args.at(0).text, item.step.args.at(1).number);
    }
}

// Counts the flows per key and sort, turns each row with a variable test into an entry, picks the
// line it belongs to, and finally sorts every line. Always-true rows go into their own map, and
// rows with neither kind of test are left out.
ConditionRenderedRows ConditionRenderRows(const std::vector<FlowRow>& rows) {
    ConditionRenderedRows out;
    // Needed in full before the main loop, because whether a row's name carries a position depends
    // on later rows of the same key too.
    std::map<std::string, std::map<std::string, int>> sorts;  // key -> sort -> flows
    for (const FlowRow& row : rows)
        if (row.look.config) ++sorts[row.key][row.look.sort];
    // The table orders a line by the tested value of its variable; at one
    // value "=" comes first, then ">=", "<", "<=" and ">" (a ">N" entry thus
    // sits before "=N+1"), and otherwise in row order.
    struct Placed {
        // Tested value first, then the rank of the comparison.
        std::pair<int32_t, int> order;
        size_t at;
        std::string text;
    };
    std::map<std::string, std::vector<Placed>> placed;
    for (size_t at = 0; at < rows.size(); ++at) {
        const FlowRow& row = rows[at];
        const std::string where = row.key + "#" + std::to_string(row.index);
        if (row.when.test == FlowWhen::Test::Always) {
            // No sorting here: the keys stay in row order, and the comparison with the file checks
            // that order.
            out.always[row.when.lookedUp].push_back(row.key);
            continue;
        }
        if (row.when.test != FlowWhen::Test::Variables) continue;
        ConditionEntry entry;
        entry.key = row.key;
        entry.sort = row.look.config ? row.look.sort : "1";
        // The position is written only when key and sort do not single out the flow. Two rows of
        // one key with sort 2 would both read "/2", so each gets its "#p"; a lone one gets 0,
        // which prints nothing. A row without a config has no sort to go by and always shows its
        // position.
        entry.position = !row.look.config || sorts[row.key][row.look.sort] > 1 ? row.index : 0;
        const FlowExpr* expr = &row.when.expr;
        // A test that is one bracket around everything is unwrapped, so that the joiner inside it,
        // not the outer one, decides between "&" and "|". Only one level is removed; a bracket
        // found among the terms below is an error.
        if (expr->terms.size() == 1 && expr->terms[0].sub) expr = expr->terms[0].sub.get();
        entry.any = expr->any;
        std::vector<std::pair<std::string, int32_t>> writes;
        ConditionRowWrites(row.steps, writes);
        // The first variable of the test is only the default. If the row writes a variable, the
        // entry belongs on that variable's line, whatever order the test names them in.
        std::string lineVariable = row.when.variables.at(0);
        std::set<std::string> written;
        for (const auto& [name, value] : writes) written.insert(name);
        // Recorded without leaving the row: the line is then the alphabetically first written
        // name, since the set is ordered.
        if (written.size() > 1) out.errors.push_back(where + " writes more than one variable");
        if (!written.empty()) lineVariable = *written.begin();
        // Branches that write the same value count once, in order of first appearance: 5, 30, 5
        // becomes "5|30".
        for (const auto& [name, value] : writes)
            if (std::find(entry.writes.begin(), entry.writes.end(), value) == entry.writes.end())
                entry.writes.push_back(value);
        // Terms on variables other than the line's, held back so that they can be appended after
        // the line's own.
        std::vector<ConditionTerm> others;
        for (const FlowExpr::Term& term : expr->terms) {
            if (term.sub) {
                out.errors.push_back(where + " nests a bracket the table cannot write");
                continue;
            }
            ConditionTerm t{row.when.variables.at(static_cast<size_t>(term.slot)), term.op, term.value};
            (t.variable == lineVariable ? entry.terms : others).push_back(t);
        }
        // Happens when a row writes one variable but tests only others. The notation has to begin
        // with a comparison of the line's variable, and the sort key below is taken from that
        // first term.
        if (entry.terms.empty()) {
            out.errors.push_back(where + " does not test " + lineVariable);
            continue;
        }
        static const std::map<FlowCompare, int> kRank = {
            {FlowCompare::Eq, 0}, {FlowCompare::Ge, 1}, {FlowCompare::Lt, 2}, {FlowCompare::Le, 3}, {FlowCompare::Gt, 4}};
        // Taken from the line's first own term, before the others are appended. ">=5&<15" sorts as
        // (5, 1), and ">49" as (49, 4), which puts it ahead of "=50" at (50, 0).
        const std::pair<int32_t, int> order{entry.terms.front().value, kRank.at(entry.terms.front().op)};
        // Own terms lead because the reader accepts an unnamed comparison first and nothing else;
        // a test of "a" then the line's variable therefore prints with the two exchanged.
        entry.terms.insert(entry.terms.end(), others.begin(), others.end());
        // Every other variable tested by the flow lists it as a guard on its own line. A set keeps
        // a flow that compares one variable twice from appearing twice.
        for (const ConditionTerm& t : others) out.guards[t.variable].insert(ConditionEntryName(entry));
        placed[lineVariable].push_back({order, at, PrintConditionEntry(lineVariable, entry)});
    }
    for (auto& [variable, entries] : placed) {
        // Stability matters: entries with equal value and comparison must keep their row order, as
        // the table does.
        std::stable_sort(entries.begin(), entries.end(), [](const Placed& a, const Placed& b) { return a.order < b.order; });
        for (const Placed& p : entries) out.lines[variable].push_back(p.text);
    }
    return out;
}

// ---- the reader ----

TEST(ConditionTableReader, ReadsEveryFormAndPrintsItBack) {
    // The arrow and the digit after it are separate literals because a hex escape swallows every
    // hex digit that follows; written together, the 5 would become part of the last byte.
    const ConditionTable table = ParseConditionTable(
        {"taohua1_2_2: =0&taohua1_2=10 1104021/2 \xE2\x86\x92" "5 \xC2\xB7 >=5&<15 1104021/3 \xC2\xB7 "
         "=0|robot1_3=0 3196003 \xC2\xB7 =30 2195401#1 \xE2\x86\x92" "5|30 \xC2\xB7 =5 (empty)/2 "
         "\xC2\xB7 also in the guards of 3191003/2, 1191001",
         "other193_11: \xE2\x80\x94 \xC2\xB7 also in the guards of 1107020", "always Tesing: 4103405, 3405001"});
    ASSERT_EQ(table.lines.size(), 2u);
    const auto& entries = table.lines[0].entries;
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0], (ConditionEntry{{{"taohua1_2_2", FlowCompare::Eq, 0}, {"taohua1_2", FlowCompare::Eq, 10}},
                                          false, "1104021", "2", 0, {5}}));
    // The second comparison has no name in the text, so it must come back with the line's variable
    // filled in.
    EXPECT_EQ(entries[1].terms, (std::vector<ConditionTerm>{{"taohua1_2_2", FlowCompare::Ge, 5}, {"taohua1_2_2", FlowCompare::Lt, 15}}));
    EXPECT_TRUE(entries[2].any);
    EXPECT_EQ(entries[3].position, 1);
    EXPECT_EQ(entries[3].writes, (std::vector<int32_t>{5, 30}));
    EXPECT_EQ(entries[4].key, "");
    EXPECT_EQ(entries[4].sort, "2");
    EXPECT_EQ(table.lines[0].guards, (Strings{"3191003/2", "1191001"}));
    EXPECT_TRUE(table.lines[1].entries.empty());
    EXPECT_EQ(table.lines[1].guards, Strings{"1107020"});
    EXPECT_EQ(table.always, (std::vector<std::pair<std::string, Strings>>{{"Tesing", {"4103405", "3405001"}}}));
    const Strings printed = {"=0&taohua1_2=10 1104021/2 \xE2\x86\x92" "5", ">=5&<15 1104021/3", "=0|robot1_3=0 3196003",
                             "=30 2195401#1 \xE2\x86\x92" "5|30", "=5 (empty)/2"};
    // The entries hold no trace of their source text, so equal output shows that nothing needed
    // for printing was lost in reading.
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(PrintConditionEntry("taohua1_2_2", entries[i]), printed[i]);
}

TEST(ConditionTableReader, ALineItCannotReadFailsAndIsNamed) {
    // Each pair is a faulty line and a fragment its message must contain. The fragment shows where
    // reading stopped: with two spaces before the key, the first is consumed as expected and the
    // second is met where a digit should be; a separator without its last space does not match at
    // all and counts as text after the end.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"main1_6 =0 1105001", "expected \": \""},
        {"main1_6: 0 1105001", "expected a comparison"},
        {"main1_6: =0  1105001", "expected a seven-digit key"},
        {"main1_6: =0 110500", "expected a seven-digit key"},
        {"main1_6: =0&main1_6=5 1105001", "written without its name"},
        {"main1_6: =0&a=1|b=2 1105001", "mixed"},
        {"main1_6: =0&a=1&b=2&c=3 1105001", "more than three"},
        {"main1_6: =0 1105001/1", "sort 1 is not written"},
        {"main1_6: =0 1105001#0", "count from 1"},
        {"main1_6: =0 1105001 5", "end of the line"},
        {"main1_6: =99999999999 1105001", "out of range"},
        {"main1_6: =-1 1105001", "expected digits"},
        {"main1_6: =0 1105001 \xC2\xB7", "end of the line"},
        {"main1_6: =0 1105001, 1105002", "end of the line"},
        {"main1_6: \xE2\x80\x94", "neither flows nor guards"},
        {"always main1_1: (empty)", "the empty key"},
        {"always main1_1 4195002", "expected \": \""},
    };
    for (const auto& [text, why] : cases) {
        SCOPED_TRACE(text);
        try {
            ParseConditionTable({"main1_5: =0 1104001", text});
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("line 2: "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
        }
    }
    // The order of the two kinds of line is part of the notation, though each line alone is valid.
    EXPECT_THROW(ParseConditionTable({"always main: 4112001", "main1_5: =0 1104001"}), std::runtime_error)
        << "the always-true flows close the table";
}

// ---- the table's own figures ----

TEST(ConditionTableFile, HasTheFiguresOfTheWholeTable) {
    const ConditionTable& table = ConditionFileTable();
    // Counts entries by shape: a single comparison goes under its operator, a joined test under
    // its number of terms and its joiner, such as "2 and" for ">=5&<15".
    std::map<std::string, int> forms;
    int le = 0, ge = 0, leJoined = 0, geJoined = 0, tests = 0;
    int32_t low = INT32_MAX, high = INT32_MIN;
    std::set<std::string> tested, written, keys, lineNames;
    std::set<std::tuple<std::string, std::string, int>> flows;
    for (const ConditionLine& line : table.lines) {
        EXPECT_TRUE(lineNames.insert(line.variable).second) << line.variable << " has two lines";
        // Written values always belong to the line's variable, so one writing entry is enough to
        // call the variable written.
        if (std::any_of(line.entries.begin(), line.entries.end(), [](const ConditionEntry& e) { return !e.writes.empty(); }))
            written.insert(line.variable);
        for (const ConditionEntry& e : line.entries) {
            ++tests;
            const std::string form = e.terms.size() == 1 ? FlowCompareText(e.terms[0].op)
                                                         : std::to_string(e.terms.size()) + (e.any ? " or" : " and");
            ++forms[form];
            for (const ConditionTerm& t : e.terms) {
                tested.insert(t.variable);
                low = std::min(low, t.value);
                high = std::max(high, t.value);
                // The comparisons count as 0 or 1. The joined counts repeat them only for entries
                // with several terms, so equal totals later mean that no such comparison stands
                // alone.
                le += t.op == FlowCompare::Le;
                ge += t.op == FlowCompare::Ge;
                leJoined += t.op == FlowCompare::Le && e.terms.size() > 1;
                geJoined += t.op == FlowCompare::Ge && e.terms.size() > 1;
            }
            keys.insert(e.key);
            // Key, sort and position together identify a flow, so the same triple on two lines
            // means one flow was recorded twice.
            EXPECT_TRUE(flows.emplace(e.key, e.sort, e.position).second) << "line " << line.line << ": " << ConditionEntryName(e) << " twice";
        }
    }
    EXPECT_EQ(tests, 523);
    // The six shapes add up to the total: 413 + 42 + 12 + 51 + 3 + 2 = 523.
    EXPECT_EQ(forms, (std::map<std::string, int>{{"=", 413}, {"<", 42}, {">", 12}, {"2 and", 51}, {"3 and", 3}, {"2 or", 2}}));
    EXPECT_EQ(le, 6);
    EXPECT_EQ(ge, 2);
    EXPECT_EQ(leJoined, le) << "<= only inside joined tests";
    EXPECT_EQ(geJoined, ge) << ">= only inside joined tests";
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 313090);
    EXPECT_EQ(tested.size(), 57u);
    EXPECT_EQ(written.size(), 50u);
    // This holds in both directions: a variable named only inside another line's test still needs
    // a line of its own, and a line must not stand for a variable that nothing tests.
    EXPECT_EQ(lineNames, tested) << "one line per tested variable";
    std::set<std::string> never;
    std::set_difference(tested.begin(), tested.end(), written.begin(), written.end(), std::inserter(never, never.end()));
    // The 57 tested variables less the 50 written ones: these seven are read by the flows, but no
    // entry of the table sets them.
    EXPECT_EQ(never, (std::set<std::string>{"main1_2", "main1_3", "main1_4", "other193_11", "other194_11", "other195_13",
                                            "other1_yunyou"}));
    EXPECT_EQ(keys.size(), 412u);
    size_t always = 0;
    for (const auto& [variable, list] : table.always)
        for (const std::string& key : list) {
            ++always;
            // Entered into the same set as the tested flows, as sort 1 without a position, so a
            // key cannot be recorded both as always true and with a plain variable test.
            EXPECT_TRUE(flows.emplace(key, "1", 0).second) << key << " twice";
        }
    EXPECT_EQ(always, 43u);
}

// ---- the two sources agree ----

class ConditionTableTest : public FlowTableTest {
protected:
    void SetUp() override {
        FlowTableTest::SetUp();
        walker = std::make_unique<testing_support::FlowTableWalker>();
    }
    // Looks an entry up by its printed name, such as "1104021/3" or "2195401#1". A name that is
    // not in the table throws, which fails the test at once instead of handing back something
    // empty.
    const ConditionEntry& Entry(const std::string& name) const {
        for (const ConditionLine& line : ConditionFileTable().lines)
            for (const ConditionEntry& e : line.entries)
                if (ConditionEntryName(e) == name) return e;
        throw std::out_of_range("no entry " + name);
    }
    const ConditionLine& LineOf(const std::string& variable) const {
        for (const ConditionLine& line : ConditionFileTable().lines)
            if (line.variable == variable) return line;
        throw std::out_of_range("no line " + variable);
    }
    // Goes from a table entry back to its row. A written position is matched against the row's
    // index and settles it; without one, key and sort must do, and the first match is taken. That
    // is unambiguous as long as the table writes a position wherever a sort repeats.
    static const FlowRow& RowOf(const ConditionEntry& e) {
        for (const FlowRow& row : BuiltinFlowRows())
            if (row.key == e.key && (e.position ? row.index == e.position : row.look.config && row.look.sort == e.sort))
                return row;
        throw std::out_of_range("no row of " + ConditionEntryName(e));
    }
    // The built flow's variable test alone, as a unit's check runs it.
    bool Tests(const ConditionEntry& e) {
        // Only the first CustomCondition of the flow is run, so its other conditions have no
        // influence on the result. The check gets no unit, as the variable test does not depend on
        // one.
        for (const auto& condition : walker->Built(RowOf(e))->conditions)
            if (dynamic_cast<const CustomCondition*>(condition.get())) return condition->Check(nullptr);
        throw std::runtime_error(ConditionEntryName(e) + " has no variable test");
    }
    // A copy of all names and values, not of the pointers, so comparing two of them reveals a
    // changed value as well as an added variable.
    static std::vector<std::pair<std::string, int32_t>> Values() {
        std::vector<std::pair<std::string, int32_t>> out;
        for (const auto& v : FlowManager::variables()) out.emplace_back(v->name, v->value);
        return out;
    }
    // Reaches through the condition's stored function to the variables it tests. The function must
    // hold a FlowRowTest, since target() returns null for any other type. The result is the very
    // object the flow reads, which lets callers compare identity and not just value; it is null if
    // the flow does not test that name.
    static std::shared_ptr<Variable> Held(const Flow& flow, const std::string& name) {
        for (const auto& condition : flow.conditions)
            if (auto* custom = dynamic_cast<const CustomCondition*>(condition.get()))
                for (const auto& v : custom->check.target<FlowRowTest>()->test->variables())
                    if (v->name == name) return v;
        return nullptr;
    }
    std::unique_ptr<testing_support::FlowTableWalker> walker;
};

TEST_F(ConditionTableTest, EqualsTheRowsAndTheirBuiltFlowsRenderedInItsNotation) {
    // The loaded rows, and the flows built from them read back into rows.
    std::vector<FlowRow> built;
    // Each row makes the whole round trip of being built, described as text and parsed again, so a
    // variable test that changes while the flow is built shows up as a difference from the table.
    for (const FlowRow& row : BuiltinFlowRows())
        built.push_back(ParseFlowRow(testing_support::describe(*make_flow(row), row.key, row.index), "built", row.line));
    // The cast gives both list elements the same pointer type, without which the list's type could
    // not be deduced.
    for (const auto* rows : {&BuiltinFlowRows(), static_cast<const std::vector<FlowRow>*>(&built)}) {
        SCOPED_TRACE(rows == &built ? "built flows" : "rows");
        const ConditionRenderedRows rendered = ConditionRenderRows(*rows);
        EXPECT_EQ(rendered.errors, Strings{});
        const ConditionTable& table = ConditionFileTable();
        std::set<std::string> fileVariables;
        for (const ConditionLine& line : table.lines) {
            SCOPED_TRACE("line " + std::to_string(line.line) + " " + line.variable);
            fileVariables.insert(line.variable);
            Strings expected;
            for (const ConditionEntry& e : line.entries) expected.push_back(PrintConditionEntry(line.variable, e));
            const auto it = rendered.lines.find(line.variable);
            // A line that has only guards has no rendered entries, so a missing variable counts as
            // an empty list here. The entries are compared in order, which also checks the
            // sorting.
            EXPECT_EQ(it == rendered.lines.end() ? Strings{} : it->second, expected);
            const auto guards = rendered.guards.find(line.variable);
            EXPECT_EQ(guards == rendered.guards.end() ? std::set<std::string>{} : guards->second,
                      std::set<std::string>(line.guards.begin(), line.guards.end()))
                << "as sets: the table lists the guards in no order the rows carry";
        }
        // The loop above goes through the file's lines only; this catches a variable that the rows
        // test but the file does not list.
        for (const auto& [variable, entries] : rendered.lines) EXPECT_TRUE(fileVariables.count(variable)) << variable;
        // The map drops the order of the always lines among themselves, while the order of the
        // keys within each one is still compared.
        std::map<std::string, Strings> always(table.always.begin(), table.always.end());
        EXPECT_EQ(rendered.always, always);
    }
}

// ---- what the tests mean ----

TEST_F(ConditionTableTest, EachFormHoldsOnSigned32BitValuesAndChangesNothing) {
    // The first single comparison of each kind with a positive constant.
    for (FlowCompare op : {FlowCompare::Eq, FlowCompare::Lt, FlowCompare::Gt}) {
        // Taken from the table instead of being fixed here. The positive constant makes room for a
        // value just below it that is not negative.
        const ConditionEntry* form = nullptr;
        for (const ConditionLine& line : ConditionFileTable().lines)
            for (const ConditionEntry& e : line.entries)
                if (!form && e.terms.size() == 1 && e.terms[0].op == op && e.terms[0].value > 0) form = &e;
        ASSERT_TRUE(form);
        const ConditionTerm& t = form->terms[0];
        SCOPED_TRACE(t.variable + " " + PrintConditionEntry(t.variable, *form));
        // Both neighbours of the constant and the ends of the range. For "<5", 4 holds and 5 does
        // not; INT32_MIN must hold as well, which it would not if the values were compared as
        // unsigned.
        for (const int32_t v : {-1, 0, t.value - 1, t.value, t.value + 1, INT32_MIN, INT32_MAX}) {
            walker->Set(t.variable, v);
            const bool expected = op == FlowCompare::Eq ? v == t.value : op == FlowCompare::Lt ? v < t.value : v > t.value;
            // Taken after the variable is set, so any difference afterwards comes from evaluating
            // the test alone.
            const auto before = Values();
            EXPECT_EQ(Tests(*form), expected) << "at " << v;
            EXPECT_EQ(Values(), before) << "evaluating writes nothing";
        }
    }
    struct Case {
        std::string flow;
        std::vector<std::pair<std::string, int32_t>> values;
        bool holds;
    };
    // The first four sit on both edges of ">=5&<15": 4 and 15 fail, 5 and 14 hold. The next four
    // are the full truth table of an "or", false only when both sides fail. The last five take a
    // three-term "and" and break one term at a time, with negative values counting as below the
    // limit.
    const std::vector<Case> cases = {
        {"1104021/3", {{"taohua1_2_2", 4}}, false},
        {"1104021/3", {{"taohua1_2_2", 5}}, true},
        {"1104021/3", {{"taohua1_2_2", 14}}, true},
        {"1104021/3", {{"taohua1_2_2", 15}}, false},
        {"3196003", {{"robot1_2", 0}, {"robot1_3", 0}}, true},
        {"3196003", {{"robot1_2", 0}, {"robot1_3", 5}}, true},
        {"3196003", {{"robot1_2", 5}, {"robot1_3", 0}}, true},
        {"3196003", {{"robot1_2", 5}, {"robot1_3", 5}}, false},
        {"1104022/3", {{"taohua1_2_2", 10}, {"resources1_1", 4}, {"resources1_2", 4}}, true},
        {"1104022/3", {{"taohua1_2_2", 10}, {"resources1_1", INT32_MIN}, {"resources1_2", -1}}, true},
        {"1104022/3", {{"taohua1_2_2", 10}, {"resources1_1", 5}, {"resources1_2", 4}}, false},
        {"1104022/3", {{"taohua1_2_2", 10}, {"resources1_1", 4}, {"resources1_2", 5}}, false},
        {"1104022/3", {{"taohua1_2_2", 9}, {"resources1_1", 0}, {"resources1_2", 0}}, false},
    };
    for (const Case& c : cases) {
        std::string at;
        for (const auto& [name, value] : c.values) {
            // Values stay set from one case to the next, so the cases of one flow all set the same
            // names and none depends on what an earlier one left behind.
            walker->Set(name, value);
            at += " " + name + "=" + std::to_string(value);
        }
        const auto before = Values();
        EXPECT_EQ(Tests(Entry(c.flow)), c.holds) << c.flow << at;
        EXPECT_EQ(Values(), before) << c.flow << at;
    }
}

// ---- the chapter chains ----

TEST_F(ConditionTableTest, EachChapterChainWalksFromZeroToItsEnd) {
    // What one chain must look like: the number of flows walked, the names of the first and last,
    // and the value that the last one writes.
    struct Chain {
        std::string variable;
        size_t steps;
        std::string first, last;
        int32_t end;
        std::string exit;  // the exit pair's key at the end value; none for the last map of a series
    };
    std::vector<Chain> chains = {{"main1_5", 9, "1104001", "1104009", 45, "4104002"},
                                 {"main2_1", 10, "1201001", "1201010", 55, "4201001"},
                                 {"main1_11", 10, "1110001", "1110010", 50, ""},
                                 {"main2_11", 10, "1211001", "1211010", 50, ""},
                                 {"main", 131, "1111020", "1123010", 313100, ""}};
    // For 105 this gives main1_6 with 1105001 to 1105010 and exit 4105002; for 109 it gives
    // main1_10 with exit 4109001. The exit ends in 002 up to 107 and in 001 for 108 and 109.
    for (int map = 105; map <= 109; ++map)
        chains.push_back({"main1_" + std::to_string(map - 99), 10, "1" + std::to_string(map) + "001",
                          "1" + std::to_string(map) + "010", 50, "4" + std::to_string(map) + (map < 108 ? "002" : "001")});
    // For 202 this gives main2_2 with 1202001 to 1202010 and exit 4202002, and so on up to
    // main2_10.
    for (int map = 202; map <= 210; ++map)
        chains.push_back({"main2_" + std::to_string(map - 200), 10, "1" + std::to_string(map) + "001",
                          "1" + std::to_string(map) + "010", 50, "4" + std::to_string(map) + "002"});
    // Five written out, five from the first loop and nine from the second.
    ASSERT_EQ(chains.size(), 19u);
    for (const Chain& chain : chains) {
        SCOPED_TRACE(chain.variable);
        // The walk relies on this starting value: nothing sets the variable before the first step.
        EXPECT_EQ(FlowManager::GetValue(chain.variable)->value, 0) << "made by name at 0";
        // Only flows that write can move the chain on. Exits and other readers of the variable
        // would otherwise count as open beside them.
        std::vector<const ConditionEntry*> writers;
        for (const ConditionEntry& e : LineOf(chain.variable).entries)
            if (!e.writes.empty()) writers.push_back(&e);
        Strings walked;
        // One round more than the chain has steps. A correct chain of 10 finds nothing open in the
        // 11th round and breaks; one that runs on or circles back records an 11th step and fails
        // the size check instead of looping forever.
        for (size_t guard = 0; guard <= chain.steps; ++guard) {
            std::vector<const ConditionEntry*> open;
            for (const ConditionEntry* e : writers)
                if (Tests(*e)) open.push_back(e);
            if (open.empty()) break;
            // Exactly one flow may be open at each value: two would make the chain fork.
            ASSERT_EQ(open.size(), 1u) << "at " << walker->Get(chain.variable);
            // Its write, as the server's answer sets it (the rows write what the
            // table says: the cross-check above).
            ASSERT_EQ(open[0]->writes.size(), 1u) << ConditionEntryName(*open[0]);
            walker->Set(chain.variable, open[0]->writes[0]);
            walked.push_back(ConditionEntryName(*open[0]));
        }
        ASSERT_EQ(walked.size(), chain.steps);
        EXPECT_EQ(walked.front(), chain.first);
        EXPECT_EQ(walked.back(), chain.last);
        EXPECT_EQ(walker->Get(chain.variable), chain.end);
        std::string exitAtEnd;
        // Reading the first character is fine even for the empty key, where it is the terminating
        // null and matches nothing. If no exit waits at the end value the name stays empty, which
        // is what the chains without an exit expect.
        for (const ConditionEntry& e : LineOf(chain.variable).entries)
            if (e.key[0] == '4' && e.terms.size() == 1 && e.terms[0].op == FlowCompare::Eq && e.terms[0].value == chain.end)
                exitAtEnd = e.key;
        EXPECT_EQ(exitAtEnd, chain.exit);
    }
}

TEST_F(ConditionTableTest, AnExitPairLetsThePlayerOnOnlyAtItsValue) {
    size_t pairs = 0;
    for (const ConditionLine& line : ConditionFileTable().lines)
        for (const ConditionEntry& exit : line.entries) {
            // Picks the first half of a pair: a key beginning with 4, sort 1, no position, one "="
            // comparison and nothing written. Everything else on the line is passed over.
            if (exit.key[0] != '4' || exit.sort != "1" || exit.position || exit.terms.size() != 1 ||
                exit.terms[0].op != FlowCompare::Eq || !exit.writes.empty())
                continue;
            const int32_t at = exit.terms[0].value;
            // The other half is the same key with sort 2. Entry throws if it does not exist, so an
            // exit without its partner fails the test. It must test the same variable for being
            // below the exit's value.
            const ConditionEntry& alert = Entry(exit.key + "/2");
            ASSERT_EQ(alert.terms, (std::vector<ConditionTerm>{{line.variable, FlowCompare::Lt, at}})) << exit.key;
            ++pairs;
            // For a pair at 50, the exit alone holds at 50 and the alert alone at 49 and 0, while
            // at 55 neither does: once the value has moved on, both are closed.
            for (const int32_t v : {at, at + 5, at - 1, 0}) {
                walker->Set(line.variable, v);
                EXPECT_EQ(Tests(exit), v == at) << exit.key << " at " << v;
                EXPECT_EQ(Tests(alert), v < at) << exit.key << "/2 at " << v;
            }
        }
    // The filter above skips silently, so the count makes sure that it still finds the pairs.
    EXPECT_EQ(pairs, 31u);
}

// ---- shared variables ----

TEST_F(ConditionTableTest, FlowsOfTwoKeysShareTheirVariablesUntilAClear) {
    const auto errands = FlowManager::CreateFlows("3191009");
    const auto opening = FlowManager::CreateFlows("1104019");
    ASSERT_EQ(errands.size(), 3u);
    ASSERT_EQ(opening.size(), 5u);
    // Every later check goes through this pointer. It also keeps the object alive after the
    // manager has dropped it.
    const auto shared = Held(*errands[0], "taohua1_101");
    ASSERT_TRUE(shared);
    EXPECT_EQ(Held(*opening[1], "taohua1_101"), shared) << "one object for both keys";
    EXPECT_EQ(FlowManager::GetValue("taohua1_101"), shared);

    // The set-value step of 3191009#1 answered with 7, not its constant 5.
    ChangeValueNode* step = nullptr;
    // The step is a plain pointer into the first flow's nodes, so the errands list has to stay
    // alive as long as it is used.
    for (const auto& node : errands[0]->nodes())
        if (auto* change = dynamic_cast<ChangeValueNode*>(node.get())) step = change;
    ASSERT_TRUE(step);
    EXPECT_EQ(step->value, 5);
    EXPECT_EQ(step->index, IndexOf("taohua1_101"));
    // A flow holds when all of its enabled conditions do; disabled ones are not asked. Unlike
    // Tests, this covers the whole flow and not just its variable test.
    auto check = [](const Flow& flow) {
        for (const auto& c : flow.conditions)
            if (c->enable && !c->Check(nullptr)) return false;
        return true;
    };
    EXPECT_TRUE(check(*opening[0])) << "1104019#1 at taohua1_101 0";
    step->CallBack({{"value", 7}}, nullptr);
    EXPECT_EQ(shared->value, 7);
    EXPECT_FALSE(check(*opening[0])) << "the answer is what the other key's test sees";
    EXPECT_FALSE(check(*opening[1])) << "=5 fails at 7";
    EXPECT_FALSE(check(*errands[2])) << "3191009#3 (=5) fails at 7";
    // Back to the value that 3191009#3 waits for, so the checks after the clear start from a test
    // that holds.
    step->CallBack({{"value", 5}}, nullptr);
    EXPECT_TRUE(check(*errands[2]));

    // The manager forgets its variables here, but flows built earlier share ownership of theirs
    // and go on reading the old object with its 5.
    FlowManager::Clear();
    EXPECT_EQ(Held(*errands[2], "taohua1_101"), shared) << "the old test keeps its object";
    EXPECT_EQ(shared->value, 5);
    EXPECT_TRUE(check(*errands[2]));
    // Must come after the clear: only flows created from now on are tied to the new object, which
    // starts again at 0.
    const auto fresh = FlowManager::CreateFlows("3191009");
    ASSERT_EQ(fresh.size(), 3u);
    const auto renewed = Held(*fresh[2], "taohua1_101");
    ASSERT_TRUE(renewed);
    EXPECT_NE(renewed, shared);
    EXPECT_EQ(renewed->value, 0);
    EXPECT_FALSE(check(*fresh[2]));
    // The list names the variable by index, not by name. The fresh object stood at 0 just before,
    // so its 5 can only have come from this list.
    FlowManager::Instance()->Startup(eng::Json::array({{{"index", IndexOf("taohua1_101")}, {"value", 5}}}));
    EXPECT_EQ(renewed->value, 5) << "the next login's list fills the fresh object";
    EXPECT_TRUE(check(*fresh[2]));
    EXPECT_EQ(shared->value, 5);
}

// ---- what a unit offers ----

TEST_F(ConditionTableTest, AUnitOffersItsFirstFlowThatHolds) {
    // Pairs of a main1_1 value and the position of the flow that must be offered: the first flow
    // at 50, the second beyond it at 55, the third below it at 49 and 0.
    const std::vector<std::pair<int32_t, int>> gate = {{50, 1}, {55, 2}, {49, 3}, {0, 3}};
    for (const auto& [value, index] : gate) {
        walker->Set("main1_1", value);
        const FlowRow* live = walker->Live("4195001");
        ASSERT_TRUE(live) << value;
        EXPECT_EQ(live->index, index) << "main1_1 " << value;
    }
    EXPECT_EQ(walker->Row("4195001", 3).steps.at(0).step.builder, FlowBuilder::ShowAlert);

    walker->Set("main", 0);
    // The choice of the first flow is made per key, so two keys that are open at the same value
    // are both offered.
    EXPECT_EQ(walker->LiveFlows({"1111020", "1111021"}), (Strings{"1111020#1", "1111021#1"})) << "two keys at one value";

    // The chosen option decides what is written and, through that, which flow comes next: T613
    // writes 5 and leads to the second flow, T614 writes 30 and leads to the fourth.
    for (const auto& [option, written, next] : std::vector<std::tuple<std::string, int32_t, int>>{{"T613", 5, 2}, {"T614", 30, 4}}) {
        // Reset in every round, since the first option leaves 5 behind and the second has to start
        // from the same state.
        walker->Set("hero1_1", 0);
        const testing_support::FlowWalk walk = walker->Advance("1110030", {.options = {option}});
        ASSERT_TRUE(walk.completed) << walk.failedAt;
        EXPECT_EQ(walker->Get("hero1_1"), written);
        const FlowRow* live = walker->Live("1110030");
        ASSERT_TRUE(live) << option;
        EXPECT_EQ(live->index, next) << option;
    }
}

// ---- the shipped value list ----

TEST_F(ConditionTableTest, EveryNameOfTheRowsIsInTheShippedValueList) {
    // The list the world ships (its globalValueConfig.json is written from
    // these names in this order).
    auto listOf = [](const Strings& names) {
        eng::Json values = eng::Json::array();
        for (const std::string& name : names) values.push_back(eng::Json{{"name", name}});
        GlobalValueConfig config;
        config.Read(eng::Json{{"values", values}});
        return config;
    };
    auto missing = [](const GlobalValueConfig& config) {
        // Keeps only the gaps about variables. Searching backwards from position 0 can match
        // nowhere but at the start, so this is a prefix test; gaps of other kinds are no concern
        // of this test.
        std::set<std::string> out;
        for (const std::string& gap : testing_support::BuiltinFlowTableCheck(ZRSqlite::inst(), config))
            if (gap.rfind("variable ", 0) == 0) out.insert(gap);
        return out;
    };
    const Strings shipped = Lines("variable_names.txt");
    EXPECT_EQ(missing(listOf(shipped)), std::set<std::string>{});
    Strings seeded;
    // Leaving out one name must produce exactly that gap, which shows that the empty result above
    // comes from a check that does notice missing names.
    std::copy_if(shipped.begin(), shipped.end(), std::back_inserter(seeded), [](const std::string& n) { return n != "main1_6"; });
    EXPECT_EQ(missing(listOf(seeded)), std::set<std::string>{"variable main1_6"});

    // With the shipped list loaded, no variable and no set-value step of any row has index -1.
    for (const FlowRow& row : BuiltinFlowRows()) {
        const auto flow = make_flow(row);
        for (const auto& node : flow->nodes())
            if (auto* change = dynamic_cast<const ChangeValueNode*>(node.get())) {
                EXPECT_NE(change->index, -1) << row.key << "#" << row.index;
            }
    }
    // Covers the variables that are only tested, which the loop over the set-value steps does not
    // reach.
    for (const auto& v : FlowManager::variables()) EXPECT_NE(v->index, -1) << v->name;
    // The check above already found every name of the rows in the list, so equal sizes leave no
    // listed name over.
    EXPECT_EQ(FlowManager::variables().size(), shipped.size()) << "every listed name is used by a row";
}

}  // namespace
