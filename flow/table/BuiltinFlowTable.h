#pragma once
// The built-in flow table: the rows of the data files embedded in the client
// (flow/table/data/*.inc, in registration order), parsed once per process,
// and one factory per row registered with the flow manager under its key.
#include <string_view>
#include <vector>

#include "flow/core/FlowManager.h"
#include "flow/table/FlowRow.h"

struct BuiltinFlowFile {
    std::string_view name;
    std::string_view text;
};

// The embedded files, in registration order.
const std::vector<BuiltinFlowFile>& BuiltinFlowFiles();

// Every row of every file in file and line order. Parsed at the first call
// (the rows are immutable, so an engine reset reads nothing again); a broken
// row throws the parser's FormatError naming its file and line.
const std::vector<FlowRow>& BuiltinFlowRows();

// One factory per row, under the row's key, in file and line order. Runs no
// factory and reads no configuration, text, dialogue or variable.
void RegisterBuiltinFlowTable(const FlowManager::CreatorSink& add);
