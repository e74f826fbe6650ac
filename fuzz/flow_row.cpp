// A line of the flow table's row notation: any line is a row or a
// FormatError, never another failure; a row printed reads back to a row that
// prints the same line.
#include "flow/table/BuiltinFlowTable.h"
#include "flow/table/FlowRowParser.h"
#include "fuzz/fuzz_support.h"

void zr_fuzz::init() { quiet_engine(); }

void zr_fuzz::seeds(Seeds& out) {
    // Every row of one file of each kind, and the forms the table leaves out.
    int n = 0;
    for (const BuiltinFlowFile& file : BuiltinFlowFiles()) {
        std::string_view text = file.text;
        int taken = 0;
        while (!text.empty() && taken < 12) {
            const size_t end = text.find('\n');
            const std::string_view line = text.substr(0, end);
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            if (line.empty() || line[0] == '#' || line.find(" | ") == std::string_view::npos) continue;
            out.add("row" + std::to_string(n++), line);
            ++taken;
        }
    }
    out.add("nested", std::string_view("1104001 | 1 | cfg 1 | Touch | 5 | ((a = 1 or b = 2)) and c >= -3 | -"));
    out.add("deep", std::string(40, '(') + "a = 1" + std::string(40, ')'));
    out.add("extras", std::string_view("1104022 | 5 | cfg 3 | None | 0 terrain light | always; looks up T | "
                                       "ShowNPCEmotion #current Silence 2.5; ShowAlert T599(1,2); Forward ShopView "
                                       "{shopId: \"6\", a: false}"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line = zr_fuzz::text(data, size);
    if (line.find('\n') != std::string_view::npos) return 0;  // one line at a time
    FlowRow row;
    try {
        row = ParseFlowRow(line, "fuzz.inc", 1);
    } catch (const eng::FormatError& e) {
        if (e.message().rfind("fuzz.inc:1: ", 0) != 0) zr_fuzz::fail("a refusal that names no file and line: " + e.message());
        return 0;
    }
    const std::string printed = PrintFlowRow(row);
    FlowRow again;
    try {
        again = ParseFlowRow(printed, "fuzz.inc", 1);
    } catch (const eng::FormatError& e) {
        zr_fuzz::fail("a printed row does not read back: " + printed + " (" + e.message() + ")");
    }
    if (PrintFlowRow(again) != printed) zr_fuzz::fail("a printed row reads back to another row: " + printed);
    return 0;
}
