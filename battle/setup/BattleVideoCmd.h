#pragma once
// The command records of a battle replay: one relayed battle command, one
// battle timer tick, the end of the stream. Times are battle clock
// milliseconds.
#include <cstdint>
#include <string>

enum class BattleVideoRecordType : int { NONE = 0, BRIDGE = 1, TIMER = 2, END_FLAG = 3 };

class BaseBattleCmd {
public:
    BaseBattleCmd(BattleVideoRecordType cmdType, int64_t serverTime) : cmdType(cmdType), serverTime(serverTime) {}
    virtual ~BaseBattleCmd() = default;

    BattleVideoRecordType cmdType;
    int64_t serverTime;
};

class BattleBridgeData : public BaseBattleCmd {
public:
    BattleBridgeData(BattleVideoRecordType cmdType, int64_t serverTime, int32_t cmd, std::string pid, int32_t team,
                     std::string sParams)
        : BaseBattleCmd(cmdType, serverTime), cmd(cmd), pid(std::move(pid)), team(team), sParams(std::move(sParams)) {}

    int32_t cmd;
    std::string pid;
    int32_t team;
    std::string sParams;
};

class BattleEndFlagData : public BaseBattleCmd {
public:
    BattleEndFlagData(BattleVideoRecordType cmdType, int64_t serverTime, bool isNoResult)
        : BaseBattleCmd(cmdType, serverTime), isNoResult(isNoResult) {}

    bool isNoResult;
};
