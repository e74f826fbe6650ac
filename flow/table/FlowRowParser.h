#pragma once
// The strict reader of flow table rows. Every error is an eng::FormatError
// whose text names the file, the line, the cell and what was expected.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "flow/table/FlowRow.h"

// One builder as rows write it: its name and its arguments in order. Keyed
// builders write each argument after its keyword, joined by ", "
// (`Submit title T513(10), cost "5,3,10"`); the others join them by spaces.
struct FlowBuilderSignature {
    FlowBuilder builder;
    const char* name;
    bool keyed;
    std::vector<std::pair<const char*, FlowArgKind>> args;
};

// The 22 builders, one entry each.
const std::vector<FlowBuilderSignature>& FlowBuilderSignatures();
const FlowBuilderSignature& FlowBuilderSignatureOf(FlowBuilder builder);

// The view classes a Forward may name.
const std::vector<std::string>& FlowForwardViews();

// One line of `file`, numbered `line`.
FlowRow ParseFlowRow(std::string_view text, const std::string& file, int line);

// The rows of several files in turn. Lines starting with "#" and blank lines
// are skipped. A key's rows run # 1..k, and a key may not come back after
// another key, in this file or an earlier one.
class FlowRowReader {
public:
    void Read(std::string_view text, const std::string& file);
    const std::vector<FlowRow>& rows() const { return rows_; }

private:
    std::vector<FlowRow> rows_;
    std::map<std::string, std::pair<std::string, int>> firstRow_;
};
