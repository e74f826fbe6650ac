#pragma once
// The built-in flow table for tests: a built flow read back into row
// notation, and the references of the rows that a configuration and a
// variable list lack.
#include <string>
#include <vector>

#include "data/ZRSqlite.h"
#include "flow/core/Flow.h"
#include "flow/core/FlowVariables.h"
#include "flow/table/BuiltinFlowTable.h"

namespace testing_support {

// `flow` as the row `key | index | ...` it was built from, read from its
// members, steps, levels and code-step descriptors. It reads texts back under
// the table fixture's conventions: a language text n shows as "T<n>" (with its
// arguments "T<n>(a,b)"), a configuration look's name as "<key>/<sort>".
std::string describe(const Flow& flow, const std::string& key, int index);

// Each reference of `rows` that `config` and `values` lack, one line each:
// "t_map_item_info <key> <sort>", "t_dialogue_pool <id>",
// "t_adv_battle_info <id>", "t_language_map <text>", "variable <name>".
std::vector<std::string> BuiltinFlowTableCheck(ZRSqlite& config, const GlobalValueConfig& values,
                                               const std::vector<FlowRow>& rows = BuiltinFlowRows());

}  // namespace testing_support
