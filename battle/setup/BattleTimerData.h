#pragma once
// The battle timer push ("BROADCAST_TIMER"): a list of the server time, the
// all-entered flag (1), the all-began flag (1), the elapsed time and the
// comma-separated ids of inactive players. Stand-in (marked) of the battle
// set-up's record. The push is outside input: an entry that is missing or of
// another kind reads as 0, false or none.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json.h"

class BattleTimerData {
public:
    BattleTimerData(const std::string& cmdType, const eng::Json& data);

    std::string cmdType;
    int64_t serverTime = 0;
    bool isAllEnter = false;
    bool isAllBegin = false;
    int64_t passTime = 0;
    std::vector<std::string> inactivePids;
};
