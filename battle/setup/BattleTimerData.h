#pragma once
// One battle timer tick: a TIMER record of a replay, or the running battle's
// timer push ("BROADCAST_TIMER"), a list of the server time, the all-entered
// flag (1), the all-began flag (1), the elapsed time and the comma-separated
// ids of inactive players. The push is outside input: an entry that is missing
// or of another kind reads as 0, false or none.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/setup/BattleVideoCmd.h"
#include "engine/json.h"

class BattleTimerData : public BaseBattleCmd {
public:
    BattleTimerData(BattleVideoRecordType cmdType, int64_t serverTime, bool isAllEnterBattle, bool isAllBeginFight,
                    int32_t timeElapsed, const std::string& inactivePids);
    BattleTimerData(BattleVideoRecordType cmdType, const eng::Json& data);

    bool isAllEnterBattle = false;
    bool isAllBeginFight = false;
    int32_t timeElapsed = 0;  // not read by the client
    std::vector<std::string> inActivePids;
};
