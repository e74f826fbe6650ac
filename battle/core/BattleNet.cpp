/*
 * Turns battle decisions into commands and runs them locally. A Request method checks its input,
 * packs a positional parameter list and passes it through SendToOtherAndRunLocal and SendToBridge
 * to OnReceive; ProcessReceiveCmd then tells the listener and dispatches to the battlefield or to
 * an On handler, which unpacks the list by index. Sender and handler must therefore agree on the
 * order and type of the parameters. Update keeps the server clock and drives the relay queue,
 * which is separate from that path. Awake registers the instance that Inst returns, so it has to
 * run before callers look the layer up.
 */
#include "battle/core/BattleNet.h"

#include <exception>
#include <optional>

#include "app/state/HotAppState.h"
#include "battle/ArmyBaseModel.h"
#include "battle/ai/ZRPathFindMoveCtrl.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/BattleFieldController.h"
#include "battle/status/ArmyStatusBaseModel.h"
#include "battle/units/ArmyManager.h"
#include "cards/SkillInfo.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/LogicUtils.h"
#include "framework/ZRUtils.h"
#include "net/RpcClient.h"

namespace BattleLogic {

namespace {
struct NetSlot {
    std::weak_ptr<BattleNet> inst;
};

// A parameter taken as an integer: an int as it is, a text parsed.
int IntOf(const std::any& v) {
    if (const int* i = std::any_cast<int>(&v)) return *i;
    // Anything that is neither an int nor a text makes this cast throw std::bad_any_cast; for
    // locally sent commands SendToBridge catches and logs it.
    return eng::cs::parse_int32(std::any_cast<const std::string&>(v));
}

// Accepts what IntOf accepts, but answers an empty text for another type instead of throwing.
std::string TextOf(const std::any& v) {
    if (const std::string* s = std::any_cast<std::string>(&v)) return *s;
    if (const int* i = std::any_cast<int>(&v)) return std::to_string(*i);
    return {};
}

const char* Flag(bool b) { return b ? "True" : "False"; }
}  // namespace

std::string SyncCommandName(SyncCommand cmd) {
    switch (cmd) {
        case SyncCommand::ChangeBattleSpeed: return "ChangeBattleSpeed";
        case SyncCommand::SwapCorpsFormation: return "SwapCorpsFormation";
        case SyncCommand::Retreat: return "Retreat";
        case SyncCommand::ChangeAtkTarget: return "ChangeAtkTarget";
        case SyncCommand::IssueSkill: return "IssueSkill";
        case SyncCommand::AddStatus: return "AddStatus";
        case SyncCommand::RemoveStatus: return "RemoveStatus";
        case SyncCommand::ChangeAttributeByStatus: return "ChangeAttributeByStatus";
    }
    return std::to_string(static_cast<int>(cmd));
}

std::shared_ptr<BattleNet> BattleNet::Inst() { return eng::reset_static<NetSlot>().inst.lock(); }

void BattleNet::Awake() {
    eng::reset_static<NetSlot>().inst = std::static_pointer_cast<BattleNet>(shared_from_this());
}

void BattleNet::OnDestroy() {
    auto& slot = eng::reset_static<NetSlot>();
    // A newer layer may have registered itself before this one is destroyed; the slot is cleared
    // only while it still points here, so that the newer one stays reachable.
    if (slot.inst.lock().get() == this) slot.inst.reset();
}

int64_t BattleNet::ServerTime() const {
    if (_serverTime == 0) eng::log::error("ERROR！还未初始化服务器时间，请检查代码调用！");
    return _serverTime;
}

void BattleNet::OnBattlePause() {
    if (!_isPing) return;
    _isPing = false;
    eng::log::warning("正常打印：中断此次ping");
}

void BattleNet::Update() {
    const int64_t tick = ZRUtils::Tick();
    // Zero doubles as the not-initialised mark, so the clock stands still until InitServerTime
    // gives it another value.
    if (_serverTime != 0) {
        // A replay advances from its initial value by frame time, 0.25 s adding 250 ms. A live
        // battle recomputes the clock from the tick on every update, so the value given to
        // InitServerTime only starts it: with both bases at -1 and a tick of 5000, -1 + (5000 -
        // -1) gives 5000.
        if (_isVideo)
            _serverTime += static_cast<int64_t>(eng::Time::delta_time() * 1000);
        else
            // With both bases never measured (-1) this is the local counter.
            _serverTime = _minPingServerTime + (tick - _minPingTick);
    }
    // Stored before RelayStep, which measures its batch interval against this value.
    _localRunTime = tick;
    RelayStep();
}

void BattleNet::RelayStep() {
    // With requests waiting, a batch leaves at most once per intervalBatchSend ms: after one at
    // tick 1000, the next goes at 1150 or later.
    if (_lstRequests.empty() || _localRunTime - _lastRunTime < intervalBatchSend) return;
    _lastRunTime = _localRunTime;
    eng::Json list = eng::Json::array();
    for (auto& request : _lstRequests) list.push_back(std::move(request));
    _lstRequests.clear();
    auto players = BPlayerManager::Inst();
    eng::Json data = eng::Json::array({players->LocalPlayerID(), static_cast<int>(players->LocalTeam()), list});
    if (auto* rpc = RpcClient::inst()) rpc->RpcWithoutBack(kBridgeCommand, data);
}

void BattleNet::RequestChangeBattleSpeed(int battleSpeed) {
    if (!BPlayerManager::Inst()->IsMainPlayer()) return;
    SendToOtherAndRunLocal(SyncCommand::ChangeBattleSpeed, {std::to_string(battleSpeed)});
}

void BattleNet::RequestSwapCorpsFormation(const std::string& sTargetFormIndex, const std::string& sCurrentFormIndex) {
    if (!BPlayerManager::Inst()->IsMainPlayer()) return;
    SendToOtherAndRunLocal(SyncCommand::SwapCorpsFormation, {sTargetFormIndex, sCurrentFormIndex});
}

void BattleNet::RequestRetreat() {
    if (!BPlayerManager::Inst()->IsMainPlayer()) return;
    SendToOtherAndRunLocal(SyncCommand::Retreat, {});
}

void BattleNet::RequestChangeAttackTarget(const ArmyBaseModel& army, const std::shared_ptr<ArmyServiceLocator>& target) {
    if (!BPlayerManager::Inst()->IsMainPlayer()) return;
    if (target && target->model() && army.CheckAttackTarget(target->model()->Bid)) return;
    // No target, or one without a model, travels as an empty text, which OnChangeAtkTarget turns
    // into a null target instead of parsing it.
    const std::string targetBid = target && target->model() ? std::to_string(target->model()->Bid) : std::string();
    SendToOtherAndRunLocal(SyncCommand::ChangeAtkTarget, {army.Bid, targetBid});
}

void BattleNet::RequestIssueSkill(const std::shared_ptr<ArmyBaseModel>& casterModel,
                                  const std::shared_ptr<SkillInfo>& skillModel,
                                  const std::shared_ptr<TargetLists>& targetLists, eng::Vec3 SummonPos) {
    if (!casterModel || !skillModel || !targetLists) {
        eng::log::warning(std::string("ERROR! 参数校验失败：") + Flag(casterModel != nullptr) + ", " +
                          Flag(skillModel != nullptr) + ", " + Flag(targetLists != nullptr));
        return;
    }
    // OnIssueSkill reads this list by position: 0 caster bid, 1 skill type, 2 skill id, 4 targets,
    // 5 caster position, 6 summon position. The level at 3 is not read there. The target lists
    // travel as a shared pointer, so both ends see the same object; the positions travel as text,
    // and a caster without movement sends the zero vector.
    SendToOtherAndRunLocal(SyncCommand::IssueSkill,
                           {casterModel->Bid, static_cast<int>(skillModel->skType), skillModel->ID, skillModel->Lv,
                            targetLists, LogicUtils::Vector3ToString(casterModel->movement ? casterModel->movement->position : eng::Vec3{}),
                            LogicUtils::Vector3ToString(SummonPos)});
}

bool BattleNet::SendToOtherAndRunLocal(SyncCommand cmd, const NetParams& paras) {
    return SendToBridge(cmd, SyncType::SendToOtherAndRunLocal, NetParams(paras));
}

// A sync type other than SendToOtherAndRunLocal is dropped with false as well. An accepted command
// has run by the time this returns, and a std::exception from its handler is logged here without
// reaching the caller; true therefore means accepted, not that the command took effect.
bool BattleNet::SendToBridge(SyncCommand cmd, SyncType syncType, const NetParams& msgs) {
    auto field = BattleFieldController::inst();
    if (field && field->IsBattleCompleted) {
        eng::log::info("提示：战斗结束后还在发送战斗请求，忽略！cmd:" + SyncCommandName(cmd));
        return false;
    }
    if (_isVideo || syncType != SyncType::SendToOtherAndRunLocal || _disconnected) return false;
    try {
        auto players = BPlayerManager::Inst();
        OnReceive(players->LocalPlayerID(), players->LocalTeam(), cmd, syncType, msgs, true);
    } catch (const std::exception& e) {
        eng::log::error(e.what());
    }
    return true;
}

void BattleNet::OnReceive(const std::string& pid, BattleTeam agentTeam, SyncCommand cmd, SyncType syncType,
                          const NetParams& msgs, bool isLocal) {
    (void)syncType;
    ProcessReceiveCmd(isLocal, cmd, agentTeam, msgs, pid);
}

namespace {
// One slot for the whole program, created at first use and independent of any BattleNet instance,
// so a listener outlives the battle until it is replaced or set empty.
BattleNet::CommandListener& CommandListenerSlot() {
    static BattleNet::CommandListener listener;
    return listener;
}
}  // namespace

void BattleNet::SetCommandListener(CommandListener listener) { CommandListenerSlot() = std::move(listener); }

void BattleNet::ProcessReceiveCmd(bool isLocal, SyncCommand cmd, BattleTeam agentTeam, const NetParams& msgs,
                                  const std::string& pid) {
    (void)isLocal;
    (void)pid;
    auto field = BattleFieldController::inst();
    if (field && field->IsBattleCompleted) {
        eng::log::warning("提示：战斗结束后还收到战斗请求，忽略！cmd:" + SyncCommandName(cmd));
        return;
    }
    // Told after the completed check and before the dispatch, so it also hears commands whose
    // handler then finds its unit or skill gone, and it sees the state from before the command.
    if (CommandListenerSlot()) CommandListenerSlot()(cmd, msgs);
    switch (cmd) {
        case SyncCommand::ChangeBattleSpeed:
            // at() throws on a list that is too short. SendToBridge catches that for local
            // commands, while a direct caller of OnReceive gets the exception.
            if (field && field->BUIController()) field->BUIController()->ExecuteSetBattleSpeed(IntOf(msgs.at(0)));
            return;
        case SyncCommand::SwapCorpsFormation:
            if (field && field->FormationComp())
                field->FormationComp()->ExecuteSwapCorpsFormation(IntOf(msgs.at(0)), IntOf(msgs.at(1)));
            return;
        case SyncCommand::Retreat:
            if (field) field->ExecuteRetreat();
            return;
        case SyncCommand::ChangeAtkTarget: OnChangeAtkTarget(msgs); return;
        case SyncCommand::IssueSkill: OnIssueSkill(agentTeam, msgs); return;
        case SyncCommand::AddStatus: OnAddStatus(msgs); return;
        case SyncCommand::RemoveStatus: OnRemoveStatus(msgs); return;
        case SyncCommand::ChangeAttributeByStatus: OnChangeAttributeByStatus(msgs); return;
    }
    eng::log::error("没有定义此战斗命令同步码：" + std::to_string(static_cast<int>(cmd)));
}

void BattleNet::OnChangeAtkTarget(const NetParams& msgs) {
    const int bid = IntOf(msgs.at(0));
    const ArmyRef army = ArmyManager::Inst().GetAliveArmy(bid);
    if (!army) {
        eng::log::warning("同步改变目标列表失败！未查到被同步的目标，可能目标已死亡，bid：" + std::to_string(bid));
        return;
    }
    const std::string targetBid = TextOf(msgs.at(1));
    const ArmyRef target = targetBid.empty() ? nullptr : ArmyManager::Inst().GetAliveArmy(IntOf(msgs.at(1)));
    army->model()->ExecuteSyncChangeAtkTarget(target);
}

void BattleNet::OnIssueSkill(BattleTeam agentTeam, const NetParams& msgs) {
    const int bid = IntOf(msgs.at(0));
    // The dead count too: a caster may die between its request and this.
    const ArmyRef army = ArmyManager::Inst().GetArmy(bid);
    if (!army) {
        eng::log::warning("【可能是因为施法者已经死亡】技能同步失败！收到技能同步消息，但是本机的施法者卡牌为null，bid：" +
                          std::to_string(bid));
        return;
    }
    const int skillId = IntOf(msgs.at(2));
    auto skill = army->skillHandler() ? army->skillHandler()->QuerySkill(IntOf(msgs.at(1)), skillId) : nullptr;
    if (!skill) {
        eng::log::error("同步施法错误！未在单位身上找到目标技能！单位ID:" + std::to_string(bid) +
                        ":技能ID:" + std::to_string(skillId));
        return;
    }
    std::shared_ptr<TargetLists> targets;
    if (const auto* lists = std::any_cast<std::shared_ptr<TargetLists>>(&msgs.at(4))) targets = *lists;
    // Positions are written in the sender's view; for a sender of the other team they are turned
    // into the local one.
    const eng::Vec3 casterPos = TransformVector3ByTeam(LogicUtils::StringToVector3(TextOf(msgs.at(5))), agentTeam);
    const eng::Vec3 summonPos = TransformVector3ByTeam(LogicUtils::StringToVector3(TextOf(msgs.at(6))), agentTeam);
    if (army->controller()) army->controller()->ExcuteSyncIssue(skill, targets, casterPos, summonPos);
}

namespace {
// A whole number parameter: an int as it is, a text only when it parses.
std::optional<int> StrictInt(const NetParams& msgs, size_t i) {
    if (i >= msgs.size()) return std::nullopt;
    if (const int* v = std::any_cast<int>(&msgs[i])) return *v;
    if (const std::string* t = std::any_cast<std::string>(&msgs[i])) return BFUtils::TryParseInt(*t);
    return std::nullopt;
}

// The owner's manager of a status command ([type, bid, ...]); none for a
// command whose type or bid does not parse, logged, or whose owner is gone.
std::shared_ptr<ArmyStatusManager> StatusMgrOf(SyncCommand cmd, const NetParams& msgs, size_t arity) {
    const std::optional<int> type = StrictInt(msgs, 0);
    const std::optional<int> bid = StrictInt(msgs, 1);
    // The arity is the length of the list the caller will index, so a non-null manager also proves
    // that those entries exist.
    if (msgs.size() < arity || !type || !bid) {
        eng::log::warning("状态同步命令参数错误，忽略！cmd:" + SyncCommandName(cmd));
        return nullptr;
    }
    return BFUtils::GetUnitStatusMgr(static_cast<StatusModelType>(*type), std::to_string(*bid));
}
}  // namespace

void BattleNet::OnAddStatus(const NetParams& msgs) {
    auto manager = StatusMgrOf(SyncCommand::AddStatus, msgs, 3);
    std::shared_ptr<ArmyStatus> status;
    // Tested again because StatusMgrOf reports a short list by a null manager and does not stop
    // this method. A missing status is logged even when the owner is gone.
    if (msgs.size() > 2)
        if (const auto* s = std::any_cast<std::shared_ptr<ArmyStatus>>(&msgs[2])) status = *s;
    if (!status) {
        eng::log::warning("ERROR! status == null!");
        return;
    }
    if (!manager) return;
    if (auto app = HotAppState::inst(); app && app->EnableBattleZRLog()) manager->addLogStateChange("添加状态：" + status->GenDebugMsg());
    manager->OnSyncAddStatus(status);
}

void BattleNet::OnRemoveStatus(const NetParams& msgs) {
    if (auto manager = StatusMgrOf(SyncCommand::RemoveStatus, msgs, 3)) manager->OnSyncRemoveStatus(TextOf(msgs[2]));
}

void BattleNet::OnChangeAttributeByStatus(const NetParams& msgs) {
    auto manager = StatusMgrOf(SyncCommand::ChangeAttributeByStatus, msgs, 5);
    if (!manager) return;
    const std::optional<int> globalId = StrictInt(msgs, 2);
    const std::optional<int> count = StrictInt(msgs, 3);
    // Another client's count is trusted only within a sane bound: a huge one
    // would hold the main thread.
    if (!globalId || !count || *count < 1 || *count > kMaxStatusTickCount) {
        eng::log::warning("状态同步命令参数错误，忽略！cmd:" + SyncCommandName(SyncCommand::ChangeAttributeByStatus) +
                          " id:" + TextOf(msgs[2]) + " count:" + TextOf(msgs[3]));
        return;
    }
    const std::string param = TextOf(msgs[4]);
    // Applied once per counted second: a count of 3 makes three calls with the same id and
    // parameter.
    for (int i = 0; i < *count; ++i) manager->OnSyncChangeAttributeById(*globalId, param);
}

// The other side's view is a half turn about the vertical axis: (3, 1, 5) becomes (-3, 1, -5).
// Applying it twice restores the position.
eng::Vec3 BattleNet::TransformVector3ByTeam(eng::Vec3 position, BattleTeam agentTeam) {
    if (agentTeam == BPlayerManager::Inst()->LocalTeam()) return position;
    return {-position.x, position.y, -position.z};
}

}  // namespace BattleLogic
