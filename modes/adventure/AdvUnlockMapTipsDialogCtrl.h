#pragma once
// The map unlock tip, as a least form until the adventure screens build it:
// it notes itself and is done at once.
#include <functional>

#include "framework/CallRecord.h"

class AdvUnlockMapTipsDialogCtrl {
public:
    static void Show(const std::function<void()>& finished) {
        zr_calls::Note("AdvUnlockMapTipsDialogCtrl.Show");
        if (finished) finished();
    }
};
