/*
 * Embeds the flow data files as string literals, parses them into rows on first use and registers
 * one factory for each row. RegisterBuiltinFlowTable takes the rows from BuiltinFlowRows, which
 * runs one reader over BuiltinFlowFiles in list order; a flow is built only when its factory is
 * called. The factories hold addresses of rows, so the row vector must never be resized or freed.
 */
#include "flow/table/BuiltinFlowTable.h"

#include "flow/table/FlowFactory.h"
#include "flow/table/FlowRowParser.h"

namespace {

// Each file is one raw string: its first line opens it, its last closes it.
constexpr std::string_view k00EmptyKey =
#include "data/00_empty_key.inc"
    ;
constexpr std::string_view k10DomainBuildings =
#include "data/10_domain_buildings.inc"
    ;
constexpr std::string_view k20SideChains =
#include "data/20_side_chains.inc"
    ;
constexpr std::string_view k30SideEventsMap104 =
#include "data/30_side_events_map104.inc"
    ;
constexpr std::string_view k40Chapters105To110 =
#include "data/40_chapters_105_110.inc"
    ;
constexpr std::string_view k50Chapters201To206 =
#include "data/50_chapters_201_206.inc"
    ;
constexpr std::string_view k60Chapters207To211And111 =
#include "data/60_chapters_207_211_111.inc"
    ;
constexpr std::string_view k70Chapters112To123 =
#include "data/70_chapters_112_123.inc"
    ;

}  // namespace

const std::vector<BuiltinFlowFile>& BuiltinFlowFiles() {
    static const std::vector<BuiltinFlowFile> files = {
        {"00_empty_key.inc", k00EmptyKey},
        {"10_domain_buildings.inc", k10DomainBuildings},
        {"20_side_chains.inc", k20SideChains},
        {"30_side_events_map104.inc", k30SideEventsMap104},
        {"40_chapters_105_110.inc", k40Chapters105To110},
        {"50_chapters_201_206.inc", k50Chapters201To206},
        {"60_chapters_207_211_111.inc", k60Chapters207To211And111},
        {"70_chapters_112_123.inc", k70Chapters112To123},
    };
    return files;
}

const std::vector<FlowRow>& BuiltinFlowRows() {
    // Never destroyed: the factories point into the rows, and an engine reset
    // at process exit registers them again after static destructors have run.
    static const std::vector<FlowRow>* rows = [] {
        FlowRowReader reader;
        // One reader takes all the files, so the rows gather in list order. Should it throw, the
        // static stays unset and the next call parses again from the first file.
        for (const BuiltinFlowFile& file : BuiltinFlowFiles()) reader.Read(file.text, std::string(file.name));
        return new std::vector<FlowRow>(reader.rows());
    }();
    return *rows;
}

void RegisterBuiltinFlowTable(const FlowManager::CreatorSink& add) {
    for (const FlowRow& row : BuiltinFlowRows()) {
        // The lambda copies this pointer and not the row, since it may run long after the loop.
        const FlowRow* held = &row;
        add(row.key, [held] { return make_flow(*held); });
    }
}
