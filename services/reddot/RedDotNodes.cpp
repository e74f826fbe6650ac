#include "services/reddot/RedDotNodes.h"

#include <exception>

#include "data/ZRSqlite.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/CallRecord.h"
#include "framework/ZRTimer.h"
#include "framework/ZRUtilTime.h"
#include "net/RpcClient.h"
#include "services/reddot/RedDotHooks.h"
#include "services/reddot/RedDotManager.h"

namespace {

bool RedDotButtonUnlocked(const char* button) {
    return RedDotHooks::inst().functionUnlocked(UnlockContentType::FunctionButton, button);
}

bool RedDotContentUnlocked(UnlockContentType type) {
    return RedDotHooks::inst().functionUnlocked(type, "");
}

// The seen reports: an empty request; its answer has the node check itself
// again, so the next batch fetches the server's new opinion. The flag stays.
void ReportRedDotSeen(const char* cmd, RedDotNode& node) {
    auto* rpc = RpcClient::inst();
    if (!rpc) return;
    rpc->Rpc(
        cmd, eng::Json::object(), [&node](const eng::Json&) { node.Check(); },
        [](const std::string& error) { eng::log::error(error); });
}

}  // namespace

// ---- unlock gates

bool DomainFreeHookNode::OnCheck() { return RedDotHooks::inst().functionUnlockedById("45"); }

bool DomainParloNode::OnCheck() {
    const RedDotNode* self = RedDotManager::Get(KEY);
    return self && self->flag();
}

bool PawnUpgradeNode::OnCheck() { return RedDotContentUnlocked(UnlockContentType::PawnUpgrade); }
bool CardBreakNode::OnCheck() { return RedDotContentUnlocked(UnlockContentType::HeroBreak); }

bool BountyListNode::OnCheck() {
    return RedDotHooks::inst().functionUnlocked(UnlockContentType::MainCityBuilding, "17,1");
}

bool ExpeditionMercenaryCardNode::OnCheck() { return RedDotButtonUnlocked("Expedition"); }
bool WorldBossNode::OnCheck() { return RedDotButtonUnlocked("WorldBoss"); }
bool ExpeditionNode::OnCheck() { return RedDotButtonUnlocked("Expedition"); }
bool NanManNode::OnCheck() { return RedDotButtonUnlocked("NanMan"); }
bool ArenaNode::OnCheck() { return RedDotButtonUnlocked("Arena"); }
bool ArenaBattleRecordNode::OnCheck() { return RedDotButtonUnlocked("Arena"); }
bool ArenaDailyMissionNode::OnCheck() { return RedDotButtonUnlocked("Arena"); }

// ---- seen reports

void NanManNode::CloseNanManRedDot() { ReportRedDotSeen(kCloseCmd, *this); }
void ArenaBattleRecordNode::CloseRedDot() { ReportRedDotSeen(kCloseCmd, *this); }
void ExpeditionMercenaryCardNode::CloseRedDot() { ReportRedDotSeen(kCloseCmd, *this); }
void ActivityNode::CloseActivityRedDot() { ReportRedDotSeen(kCloseCmd, *this); }

// ---- subscriptions

void HandBookNode::OnInit() {
    if (auto* updates = RedDotHooks::inst().resourceUpdateEvent())
        *updates += ENG_METHOD(static_cast<RedDotNode*>(this), RedDotNode::Check);
}

void HandBookNode::OnDispose() {
    if (auto* updates = RedDotHooks::inst().resourceUpdateEvent())
        *updates -= ENG_METHOD(static_cast<RedDotNode*>(this), RedDotNode::Check);
}

void ChoukaNode::Startup(const eng::Json& netRst) { zr_calls::Note("ChoukaNode.Startup", netRst); }

// ---- the player head

void PlayerPetNode::CheckFatherNode() {
    RedDotManager::playerHead().flag(RedDotManager::playerRole().flag() || flag() ||
                                     RedDotManager::playerFrame().flag());
}

// ---- NanMan's daily reset

std::optional<int64_t> NanManNode::SecondsToNextReset(int64_t now, int zoneHours, const std::string& resetTime) {
    constexpr int64_t kDay = 86400;
    int64_t resetOfDay = 0;
    try {
        resetOfDay = ZRUtilTime::TimeTotimestamp(resetTime);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (resetOfDay < 0 || resetOfDay >= kDay) return std::nullopt;
    const int64_t local = now + int64_t{zoneHours} * 3600;
    const int64_t dayStart = local - ((local % kDay) + kDay) % kDay;
    int64_t target = dayStart + resetOfDay;
    if (local >= target) target += kDay;
    return target - local;
}

void NanManNode::OnInit() {
    ZRTimer::Cancel(timer);
    timer = nullptr;
    const std::string* cell = nullptr;
    ZRSqliteRowPtr row;
    try {
        row = ZRSqlite::inst().CacheQueryOne(kResetTable, "id", kTrainPointId);
        cell = row ? row->Find("sweepNumResetTime") : nullptr;
    } catch (const std::exception& e) {
        eng::log::warning(std::string(kResetTable) + " cannot be read: " + eng::exception_text(e));
        return;
    }
    if (!cell) {
        eng::log::warning(std::string(kResetTable) + " has no sweep reset time for " + kTrainPointId);
        return;
    }
    const std::string resetTime = *cell;
    auto* rpc = RpcClient::inst();
    const auto delay = SecondsToNextReset(rpc ? rpc->ServerTime() : 0, rpc ? rpc->TimeZoneOffset() : 0, resetTime);
    if (!delay) {
        eng::log::error(std::string(kResetTable) + " " + kTrainPointId + ": no sweep reset time in \"" + resetTime + "\"");
        return;
    }
    // The node is reached again when the timer fires: a client reset makes a new one.
    timer = ZRTimer::Delay(static_cast<float>(*delay), [] {
        auto& node = RedDotManager::nanman();
        node.Check();
        node.OnInit();
    });
}

// ---- the miracle building

namespace {

// A badge whose flag is the boolean `key` of its own waiting request.
void RedDotFlagFromServer(RedDotNode& (*node)(), const char* cmd, const char* key) {
    auto* rpc = RpcClient::inst();
    if (!rpc) return;
    rpc->RpcWait(
        cmd, eng::Json::object(),
        [node, cmd, key](const eng::Json& reply) {
            if (!reply.is_object() || !reply.contains(key) || !reply[key].is_boolean()) {
                eng::log::error(std::string(cmd) + ": no boolean " + key + " in the reply");
                return;
            }
            node().flag(reply[key].get<bool>());
        },
        [](const std::string& error) { eng::log::error(error); });
}

}  // namespace

void HuangLingNode::UpdateValue(bool, int) {
    RedDotFlagFromServer([]() -> RedDotNode& { return RedDotManager::huangLing(); }, kCmd, "reddot");
}

// ---- the messenger

void DomainParloNode::UpdateValue(bool, int) {
    RedDotFlagFromServer([]() -> RedDotNode& { return RedDotManager::domainParlo(); }, kCmd, "resp");
}
