#pragma once
// A battle report as the replay uses it: the battle and the download address
// of its replay record. The social screens' report items hold one.
#include <string>

struct ReportItemData {
    std::string battleId;
    std::string httpUrl;
};
