#pragma once
// One territory of the territory map. Least form until the territory screens
// are built: the territory's ids, its flag and the click; the open-state tip
// of a locked territory is only noted.
#include <cstdint>

#include "modes/TerritoryHelper.h"

class TerritoryItemCtrl {
public:
    // The adventure map of the training ground (train point "1001").
    static constexpr int32_t kTrainingGroundMapId = 1001;
    static constexpr const char* kTrainPointId = "1001";

    int32_t id = 0;
    int32_t advMapId = 0;
    TerritoryFlag Flag = TerritoryFlag::None;

    // The training ground, whatever its flag: its pending unlock's tips while
    // the "NanMan" function button is locked, else its level list. Any other
    // territory: Own or Open enter its map, None toasts 1121, Lock asks why.
    void OnClick() const;
};
