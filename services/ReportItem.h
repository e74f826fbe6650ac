#pragma once
// A battle report of the social screens, as the battle replay uses it: the
// battle and the download address of its replay record. Least form; the
// social screens build the report list around it.
#include <string>

struct ReportItemData {
    std::string battleId;
    std::string httpUrl;
};

class ReportItem {
public:
    ReportItemData data;

    // The report's replay button.
    void OnClickVideo();
};
