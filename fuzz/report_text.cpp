// The flat text form of a battle report read back: a text either gives no
// report or a whole one, and what it gives writes a text that reads back to
// the same report.
#include "battle/setup/ReportItemData.h"
#include "fuzz/fuzz_support.h"

namespace {
ReportItemData SeedReport(int players) {
    ReportItemData r;
    r.viewPlayerId = "p1";
    r.battleId = "b9";
    r.httpUrl = "http://v";
    r.mode = 3;
    for (int i = 0; i < players; ++i)
        r.playerDatas.push_back({"p" + std::to_string(i + 1), "r" + std::to_string(i + 1), i, "甲", "11", "5", 3});
    r.expendTime = 125;
    r.finishDate = "2024-05-01";
    return r;
}
}  // namespace

void zr_fuzz::init() { quiet_engine(); }

void zr_fuzz::seeds(Seeds& out) {
    out.add("none", std::string_view(SeedReport(0).Serialize()));
    out.add("one", std::string_view(SeedReport(1).Serialize()));
    out.add("two", std::string_view(SeedReport(2).Serialize()));
    out.add("short", std::string_view("a`b`c`3``125"));
    out.add("number", std::string_view("a`b`c`x``125`d"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(zr_fuzz::text(data, size));
    const auto report = ReportItemData::DeSerialize(text);
    if (!report) return 0;
    const auto again = ReportItemData::DeSerialize(report->Serialize());
    if (!again) zr_fuzz::fail("a report read from text does not read back from its own text");
    if (!(*again == *report)) zr_fuzz::fail("a report changes when written and read again");
    return 0;
}
