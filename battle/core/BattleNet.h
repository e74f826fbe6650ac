#pragma once
// The battle's command layer: every decision a shared battle would have to
// agree on (speed, formation swap, retreat, attack target, skill issue, status
// changes) is a command with a parameter list, executed at once through the
// same receive path a command of another participant would take. Nothing is
// sent to anyone: the relay queue is never filled. It also keeps the battle's
// server time, which is the local millisecond counter plus a fixed offset
// (no ping ever measures one), read only by replays.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BattlePlayer.h"
#include "battle/units/ArmyBaseController.h"
#include "engine/json.h"
#include "engine/math.h"
#include "framework/HotBehaviour.h"

class SkillInfo;

namespace BattleLogic {

class ArmyBaseModel;

enum class SyncCommand : int {
    ChangeBattleSpeed = 1,
    SwapCorpsFormation = 2,
    Retreat = 3,
    ChangeAtkTarget = 10,
    IssueSkill = 11,
    AddStatus = 21,
    RemoveStatus = 22,
    ChangeAttributeByStatus = 23,
};

enum class SyncType : int { SendToAll = 1, SendToOtherAndRunLocal = 2 };

// The name of a command as logs show it; the number for an undefined one.
std::string SyncCommandName(SyncCommand cmd);

// A command's parameters: texts, ints, or objects passed as they are (a
// status, a shared TargetLists).
using NetParams = std::vector<std::any>;

class BattleNet : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(BattleNet, HotBehaviour, "BattleLogic.BattleNet")

public:
    static constexpr int intervalBatchSend = 150;
    static constexpr const char* kBridgeCommand = "battle.logic_bridge.on_sendToBridge";

    // The running command layer; none outside a battle.
    static std::shared_ptr<BattleNet> Inst();

    void Awake();
    void OnDestroy();
    void Update() override;

    void Init(bool isVideo) { _isVideo = isVideo; }
    void InitServerTime(int64_t serverTime) { _serverTime = serverTime; }
    // Before InitServerTime: logs an error and reads 0.
    int64_t ServerTime() const;
    // The battle clock paused the battle: ends a running ping (none runs).
    void OnBattlePause();

    // Main player only.
    void RequestChangeBattleSpeed(int battleSpeed);
    void RequestSwapCorpsFormation(const std::string& sTargetFormIndex, const std::string& sCurrentFormIndex);
    void RequestRetreat();
    // Main player only; skipped when the target already is the unit's target.
    void RequestChangeAttackTarget(const ArmyBaseModel& army, const std::shared_ptr<ArmyServiceLocator>& target);
    // Caster, skill and targets must all be given.
    void RequestIssueSkill(const std::shared_ptr<ArmyBaseModel>& casterModel, const std::shared_ptr<SkillInfo>& skillModel,
                           const std::shared_ptr<TargetLists>& targetLists, eng::Vec3 SummonPos);

    // Whether the command ran: false when it was dropped (battle completed,
    // a replay playing, the connection lost).
    bool SendToOtherAndRunLocal(SyncCommand cmd, const NetParams& paras);
    bool SendToBridge(SyncCommand cmd, SyncType syncType, const NetParams& msgs);
    void OnReceive(const std::string& pid, BattleTeam agentTeam, SyncCommand cmd, SyncType syncType,
                   const NetParams& msgs, bool isLocal);

    // Hears every command as it is received and about to run (the local run
    // included), in order, with its parameters: what a record of the battle's
    // decisions reads. One listener; an empty one removes it.
    using CommandListener = std::function<void(SyncCommand, const NetParams&)>;
    static void SetCommandListener(CommandListener listener);

    // The most whole seconds one ChangeAttributeByStatus may carry (an hour).
    static constexpr int kMaxStatusTickCount = 3600;

    // Unchanged for the local team; x and z negated for the other side.
    static eng::Vec3 TransformVector3ByTeam(eng::Vec3 position, BattleTeam agentTeam);

private:
    void ProcessReceiveCmd(bool isLocal, SyncCommand cmd, BattleTeam agentTeam, const NetParams& msgs,
                           const std::string& pid);
    void OnChangeAtkTarget(const NetParams& msgs);
    void OnIssueSkill(BattleTeam agentTeam, const NetParams& msgs);
    void OnAddStatus(const NetParams& msgs);
    void OnRemoveStatus(const NetParams& msgs);
    void OnChangeAttributeByStatus(const NetParams& msgs);
    void RelayStep();

    bool _disconnected = false;
    int _minPingDelay = -1;
    int _minPingTick = -1;
    int64_t _minPingServerTime = -1;
    bool _isPing = false;
    int64_t _serverTime = 0;
    int64_t _lastRunTime = 0;
    int64_t _localRunTime = 0;
    std::vector<eng::Json> _lstRequests;
    bool _isVideo = false;
};

}  // namespace BattleLogic
