#pragma once
// The territory map's change-map animation, as a least form until the
// territory screens build it: it notes the move and is done at once.
#include <functional>

#include "framework/CallRecord.h"

class TerritoryAnimationDialogCtrl {
public:
    static void ShowChangeMapAnmi(int fromMapId, int toMapId, const std::function<void()>& finished) {
        zr_calls::Note("TerritoryAnimationDialogCtrl.ShowChangeMapAnmi", eng::Json::array({fromMapId, toMapId}));
        if (finished) finished();
    }
};
