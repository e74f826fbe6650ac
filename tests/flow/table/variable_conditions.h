#pragma once
// The condition table of the built-in flows, kept beside the rows as an
// independent record of every variable test: one line per variable,
//   main1_6: =0 1105001 →5 · =5 1105002 →10 · … · also in the guards of a, b
// and one line per looked-up variable of the always-true flows,
//   always main1_1: 4195002, 4400001, 4101001
// A test names the line's variable implicitly (=0, >=5&<15) and any other
// variable by name (=0&taohua1_1=15); a flow is its key ("(empty)" for the
// empty key), "/s" for a sort other than 1 and "#p" for its position in the
// key's list; "→N|M" are the values its branches write.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "flow/table/FlowRow.h"

namespace flow_table_testing {

struct ConditionTerm {
    std::string variable;
    FlowCompare op = FlowCompare::Eq;
    int32_t value = 0;
    bool operator==(const ConditionTerm&) const = default;
};

struct ConditionEntry {
    std::vector<ConditionTerm> terms;
    bool any = false;  // joined by "|"; by "&" otherwise
    std::string key;   // "" for the empty key
    std::string sort = "1";
    int position = 0;  // 0 when not written
    std::vector<int32_t> writes;
    bool operator==(const ConditionEntry&) const = default;
};

struct ConditionLine {
    std::string variable;
    std::vector<ConditionEntry> entries;
    std::vector<std::string> guards;  // the flow names after "also in the guards of"
    int line = 0;
};

struct ConditionTable {
    std::vector<ConditionLine> lines;
    std::vector<std::pair<std::string, std::vector<std::string>>> always;  // variable, keys
};

// Strict: anything the notation does not allow throws std::runtime_error
// naming the 1-based line and what was expected.
ConditionTable ParseConditionTable(const std::vector<std::string>& lines);

// The notation of one entry and of a flow name, as the table writes them.
std::string PrintConditionEntry(const std::string& lineVariable, const ConditionEntry& entry);
std::string ConditionFlowName(const std::string& key, const std::string& sort, int position);

}  // namespace flow_table_testing
