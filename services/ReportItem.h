#pragma once
// A battle report item of the social screens: its report (the battle and the
// address of its replay record) and the replay button. Least form; the social
// screens build the report list around it.
#include "battle/setup/ReportItemData.h"

class ReportItem {
public:
    ReportItemData data;

    // The report's replay button.
    void OnClickVideo();
};
