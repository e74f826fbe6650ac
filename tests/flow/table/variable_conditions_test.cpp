// The condition table beside the rows: its strict reader, its own figures,
// and the rows' variable tests rendered in its notation, equal to it line by
// line; then what the tests mean on live variables, the chapter chains they
// form, the variables they share, the flows a unit offers, and the shipped
// value list that every name of the rows must be in.
#include <algorithm>
#include <climits>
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

const ConditionTable& FileTable() {
    static const ConditionTable table = ParseConditionTable(Lines("variable_conditions.txt"));
    return table;
}

std::string EntryName(const ConditionEntry& e) { return ConditionFlowName(e.key, e.sort, e.position); }

// ---- the rows in the table's notation ----

struct RenderedRows {
    std::map<std::string, Strings> lines;                 // variable -> entries, ordered as the table orders them
    std::map<std::string, std::set<std::string>> guards;  // variable -> flows of other lines that read it
    std::map<std::string, Strings> always;                // looked-up variable -> keys, in table order
    Strings errors;
};

void CollectRowWrites(const std::vector<FlowRowItem>& items, std::vector<std::pair<std::string, int32_t>>& out) {
    for (const FlowRowItem& item : items) {
        if (item.group) CollectRowWrites(item.items, out);
        else if (item.step.builder == FlowBuilder::SetValue)
            out.emplace_back(item.step.args.at(0).text, item.step.args.at(1).number);
    }
}

RenderedRows RenderRows(const std::vector<FlowRow>& rows) {
    RenderedRows out;
    std::map<std::string, std::map<std::string, int>> sorts;  // key -> sort -> flows
    for (const FlowRow& row : rows)
        if (row.look.config) ++sorts[row.key][row.look.sort];
    // The table orders a line by the tested value of its variable; at one
    // value "=" comes first, then ">=", "<", "<=" and ">" (a ">N" entry thus
    // sits before "=N+1"), and otherwise in row order.
    struct Placed {
        std::pair<int32_t, int> order;
        size_t at;
        std::string text;
    };
    std::map<std::string, std::vector<Placed>> placed;
    for (size_t at = 0; at < rows.size(); ++at) {
        const FlowRow& row = rows[at];
        const std::string where = row.key + "#" + std::to_string(row.index);
        if (row.when.test == FlowWhen::Test::Always) {
            out.always[row.when.lookedUp].push_back(row.key);
            continue;
        }
        if (row.when.test != FlowWhen::Test::Variables) continue;
        ConditionEntry entry;
        entry.key = row.key;
        entry.sort = row.look.config ? row.look.sort : "1";
        entry.position = !row.look.config || sorts[row.key][row.look.sort] > 1 ? row.index : 0;
        const FlowExpr* expr = &row.when.expr;
        if (expr->terms.size() == 1 && expr->terms[0].sub) expr = expr->terms[0].sub.get();
        entry.any = expr->any;
        std::vector<std::pair<std::string, int32_t>> writes;
        CollectRowWrites(row.steps, writes);
        std::string lineVariable = row.when.variables.at(0);
        std::set<std::string> written;
        for (const auto& [name, value] : writes) written.insert(name);
        if (written.size() > 1) out.errors.push_back(where + " writes more than one variable");
        if (!written.empty()) lineVariable = *written.begin();
        for (const auto& [name, value] : writes)
            if (std::find(entry.writes.begin(), entry.writes.end(), value) == entry.writes.end())
                entry.writes.push_back(value);
        std::vector<ConditionTerm> others;
        for (const FlowExpr::Term& term : expr->terms) {
            if (term.sub) {
                out.errors.push_back(where + " nests a bracket the table cannot write");
                continue;
            }
            ConditionTerm t{row.when.variables.at(static_cast<size_t>(term.slot)), term.op, term.value};
            (t.variable == lineVariable ? entry.terms : others).push_back(t);
        }
        if (entry.terms.empty()) {
            out.errors.push_back(where + " does not test " + lineVariable);
            continue;
        }
        static const std::map<FlowCompare, int> kRank = {
            {FlowCompare::Eq, 0}, {FlowCompare::Ge, 1}, {FlowCompare::Lt, 2}, {FlowCompare::Le, 3}, {FlowCompare::Gt, 4}};
        const std::pair<int32_t, int> order{entry.terms.front().value, kRank.at(entry.terms.front().op)};
        entry.terms.insert(entry.terms.end(), others.begin(), others.end());
        for (const ConditionTerm& t : others) out.guards[t.variable].insert(EntryName(entry));
        placed[lineVariable].push_back({order, at, PrintConditionEntry(lineVariable, entry)});
    }
    for (auto& [variable, entries] : placed) {
        std::stable_sort(entries.begin(), entries.end(), [](const Placed& a, const Placed& b) { return a.order < b.order; });
        for (const Placed& p : entries) out.lines[variable].push_back(p.text);
    }
    return out;
}

// ---- the reader ----

TEST(ConditionTableReader, ReadsEveryFormAndPrintsItBack) {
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
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(PrintConditionEntry("taohua1_2_2", entries[i]), printed[i]);
}

TEST(ConditionTableReader, ALineItCannotReadFailsAndIsNamed) {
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
    EXPECT_THROW(ParseConditionTable({"always main: 4112001", "main1_5: =0 1104001"}), std::runtime_error)
        << "the always-true flows close the table";
}

// ---- the table's own figures ----

TEST(ConditionTableFile, HasTheFiguresOfTheWholeTable) {
    const ConditionTable& table = FileTable();
    std::map<std::string, int> forms;
    int le = 0, ge = 0, leJoined = 0, geJoined = 0, tests = 0;
    int32_t low = INT32_MAX, high = INT32_MIN;
    std::set<std::string> tested, written, keys, lineNames;
    std::set<std::tuple<std::string, std::string, int>> flows;
    for (const ConditionLine& line : table.lines) {
        EXPECT_TRUE(lineNames.insert(line.variable).second) << line.variable << " has two lines";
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
                le += t.op == FlowCompare::Le;
                ge += t.op == FlowCompare::Ge;
                leJoined += t.op == FlowCompare::Le && e.terms.size() > 1;
                geJoined += t.op == FlowCompare::Ge && e.terms.size() > 1;
            }
            keys.insert(e.key);
            EXPECT_TRUE(flows.emplace(e.key, e.sort, e.position).second) << "line " << line.line << ": " << EntryName(e) << " twice";
        }
    }
    EXPECT_EQ(tests, 523);
    EXPECT_EQ(forms, (std::map<std::string, int>{{"=", 413}, {"<", 42}, {">", 12}, {"2 and", 51}, {"3 and", 3}, {"2 or", 2}}));
    EXPECT_EQ(le, 6);
    EXPECT_EQ(ge, 2);
    EXPECT_EQ(leJoined, le) << "<= only inside joined tests";
    EXPECT_EQ(geJoined, ge) << ">= only inside joined tests";
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 313090);
    EXPECT_EQ(tested.size(), 57u);
    EXPECT_EQ(written.size(), 50u);
    EXPECT_EQ(lineNames, tested) << "one line per tested variable";
    std::set<std::string> never;
    std::set_difference(tested.begin(), tested.end(), written.begin(), written.end(), std::inserter(never, never.end()));
    EXPECT_EQ(never, (std::set<std::string>{"main1_2", "main1_3", "main1_4", "other193_11", "other194_11", "other195_13",
                                            "other1_yunyou"}));
    EXPECT_EQ(keys.size(), 412u);
    size_t always = 0;
    for (const auto& [variable, list] : table.always)
        for (const std::string& key : list) {
            ++always;
            EXPECT_TRUE(flows.emplace(key, "1", 0).second) << key << " twice";
        }
    EXPECT_EQ(always, 43u);
}

// ---- the two sources agree ----

TEST(ConditionTableFile, EqualsTheRowsRenderedInItsNotation) {
    const RenderedRows rendered = RenderRows(BuiltinFlowRows());
    EXPECT_EQ(rendered.errors, Strings{});
    const ConditionTable& table = FileTable();
    std::set<std::string> fileVariables;
    for (const ConditionLine& line : table.lines) {
        SCOPED_TRACE("line " + std::to_string(line.line) + " " + line.variable);
        fileVariables.insert(line.variable);
        Strings expected;
        for (const ConditionEntry& e : line.entries) expected.push_back(PrintConditionEntry(line.variable, e));
        const auto it = rendered.lines.find(line.variable);
        EXPECT_EQ(it == rendered.lines.end() ? Strings{} : it->second, expected);
        const auto guards = rendered.guards.find(line.variable);
        EXPECT_EQ(guards == rendered.guards.end() ? std::set<std::string>{} : guards->second,
                  std::set<std::string>(line.guards.begin(), line.guards.end()))
            << "as sets: the table lists the guards in no order the rows carry";
    }
    for (const auto& [variable, entries] : rendered.lines) EXPECT_TRUE(fileVariables.count(variable)) << variable;
    std::map<std::string, Strings> always(table.always.begin(), table.always.end());
    EXPECT_EQ(rendered.always, always);
}

}  // namespace
