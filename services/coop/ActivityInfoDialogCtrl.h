#pragma once
// The info dialog of the co-operative map activity. Least form until the map
// activity's dialogs land: the show is noted.
#include "framework/CallRecord.h"

class ActivityInfoDialogCtrl {
public:
    static void Show() { zr_calls::Note("ActivityInfoDialogCtrl.Show"); }
};
