#pragma once
// The tutorial. So far the enter-game part: the player's tutorial record is
// recorded; the guidance subsystem runs the tutorial.
#include "engine/json.h"

class GuidanceSystemManager {
public:
    static GuidanceSystemManager& Instance();
    void InitGuidanceRecord(const eng::Json& netData);
};
