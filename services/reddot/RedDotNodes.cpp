#include "services/reddot/RedDotNodes.h"

#include <exception>
#include <optional>

#include "data/HangUpConfig.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/ZRTimer.h"
#include "framework/ZRUtilTime.h"
#include "net/RpcClient.h"
#include "services/reddot/RedDotHooks.h"
#include "services/reddot/RedDotManager.h"

namespace {

bool RedDotButtonUnlocked(const char* button) {
    return RedDotHooks::inst().functionUnlocked(UnlockContentType::FunctionButton, button);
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


bool BountyListNode::OnCheck() {
    OnInit();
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

void ResourceCheckedRedDotNode::OnInit() {
    if (auto* updates = RedDotHooks::inst().resourceUpdateEvent())
        *updates += ENG_METHOD(static_cast<RedDotNode*>(this), RedDotNode::Check);
}

void ResourceCheckedRedDotNode::OnDispose() {
    if (auto* updates = RedDotHooks::inst().resourceUpdateEvent())
        *updates -= ENG_METHOD(static_cast<RedDotNode*>(this), RedDotNode::Check);
}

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

void DailyResetRedDotNode::ArmDailyReset(const ResetSource& source) {
    ZRTimer::Cancel(timer);
    timer = nullptr;
    const std::string table = source.table;
    const std::string* cell = nullptr;
    ZRSqliteRowPtr row;
    try {
        row = ZRSqlite::inst().CacheQueryOne(source.table, source.keyColumn, source.keyValue);
        cell = row ? row->Find(source.column) : nullptr;
    } catch (const std::exception& e) {
        eng::log::warning(table + " cannot be read: " + eng::exception_text(e));
        return;
    }
    if (!cell) {
        eng::log::warning(table + " has no " + source.what + " for " + source.keyValue);
        return;
    }
    const std::string resetTime = *cell;
    auto* rpc = RpcClient::inst();
    const auto delay = NanManNode::SecondsToNextReset(rpc ? rpc->ServerTime() : 0, rpc ? rpc->TimeZoneOffset() : 0,
                                                      resetTime);
    if (!delay) {
        eng::log::error(table + " " + source.keyValue + ": no " + source.what + " in \"" + resetTime + "\"");
        return;
    }
    // Reached again by its key when it fires: a client reset makes new nodes,
    // and after a logout the node is not registered.
    const std::string key = Key();
    timer = ZRTimer::Delay(static_cast<float>(*delay + source.extraSeconds), [key] {
        auto* node = dynamic_cast<DailyResetRedDotNode*>(RedDotManager::Find(key));
        if (!node) return;
        node->Check();
        node->OnInit();
    });
}

void NanManNode::OnInit() { ArmDailyReset({kResetTable, "id", kTrainPointId, "sweepNumResetTime", "sweep reset time", 0}); }

namespace {

// The expedition nodes are re-tested 2 s after the expedition's reset.
constexpr DailyResetRedDotNode::ResetSource kExpeditionReset{ExpeditionNode::kResetTable, "key", "resetTime", "value",
                                                             "reset time", 2};

}  // namespace

void ExpeditionNode::OnInit() { ArmDailyReset(kExpeditionReset); }
void ExpeditionMercenaryCardNode::OnInit() { ArmDailyReset(kExpeditionReset); }

// A locked function's badge is off before the parents aggregate, so the
// post never shows what none of its children does.
void NanManNode::UpdateValue(bool flag, int count) { RedDotNode::UpdateValue(flag && OnCheck(), count); }

void ExpeditionNode::UpdateValue(bool flag, int count) { RedDotNode::UpdateValue(flag && OnCheck(), count); }

// ---- the bounty board

namespace {

// The bounty board's reset-time request out: a check meanwhile sends no second one.
bool& RedDotBountyAsking() { return eng::reset_static<bool, struct RedDotBountyAskingTag>(); }

}  // namespace

void BountyListNode::OnInit() {
    ZRTimer::Cancel(timer);
    ZRTimer::Cancel(missionTimer);
    timer = nullptr;
    missionTimer = nullptr;
    auto* rpc = RpcClient::inst();
    if (!rpc || RedDotBountyAsking()) return;
    RedDotBountyAsking() = true;
    // A background check: no wait box, so it never holds the screen.
    rpc->Rpc(
        kResetCmd, eng::Json::object(),
        [](const eng::Json& answer) {
            RedDotBountyAsking() = false;
            // After a logout the answer belongs to no node.
            if (auto* node = dynamic_cast<BountyListNode*>(RedDotManager::Find(KEY))) node->OnResetTime(answer);
        },
        [](const std::string& error) {
            RedDotBountyAsking() = false;
            eng::log::error(error);
        });
}

void BountyListNode::OnResetTime(const eng::Json& answer) {
    auto* rpc = RpcClient::inst();
    const int64_t now = rpc ? rpc->ServerTime() : 0;
    auto checkLater = [](int64_t seconds) {
        return ZRTimer::Delay(static_cast<float>(seconds), [] {
            if (RedDotNode* node = RedDotManager::Find(KEY)) node->Check();
        });
    };
    auto integer = [&answer](const char* key) -> std::optional<int64_t> {
        if (!answer.is_object() || !answer.contains(key) || !answer[key].is_number_integer()) return std::nullopt;
        return answer[key].get<int64_t>();
    };
    if (const auto latest = integer("latestMissionTime")) missionTimer = checkLater(*latest - now);
    const auto reset = integer("resetTime");
    if (!reset) {
        eng::log::warning(std::string(kResetCmd) + ": no integer resetTime in the answer");
        return;
    }
    timer = checkLater(*reset - now + 2);
}

// ---- the miracle building

namespace {

// A badge whose flag is the boolean `key` of its own request (waiting, or in
// the background), taken through the base rule so its parent hears it. `done`
// runs on the answer or the error.
void RedDotFlagFromServer(RedDotNode& (*node)(), const char* cmd, const char* key, int count,
                          void (*done)() = nullptr, bool wait = true) {
    auto* rpc = RpcClient::inst();
    if (!rpc) {
        if (done) done();
        return;
    }
    (rpc->*(wait ? &RpcClient::RpcWait : &RpcClient::Rpc))(
        cmd, eng::Json::object(),
        [node, cmd, key, count, done](const eng::Json& reply) {
            if (done) done();
            if (!reply.is_object() || !reply.contains(key) || !reply[key].is_boolean()) {
                eng::log::error(std::string(cmd) + ": no boolean " + key + " in the reply");
                return;
            }
            node().RedDotNode::UpdateValue(reply[key].get<bool>(), count);
        },
        [done](const std::string& error) {
            if (done) done();
            eng::log::error(error);
        });
}

// The messenger's request out: the 5 s loop sends no second one meanwhile.
bool& RedDotParloAsking() { return eng::reset_static<bool, struct RedDotParloAskingTag>(); }

}  // namespace

void HuangLingNode::UpdateValue(bool, int count) {
    RedDotFlagFromServer([]() -> RedDotNode& { return RedDotManager::huangLing(); }, kCmd, "reddot", count);
}

// ---- the messenger

void DomainParloNode::UpdateValue(bool, int) {
    if (RedDotParloAsking()) return;
    RedDotParloAsking() = true;
    // In the background: the 5 s loop must never hold the screen with a wait box.
    RedDotFlagFromServer([]() -> RedDotNode& { return RedDotManager::domainParlo(); }, kCmd, "resp", 0,
                         [] { RedDotParloAsking() = false; }, false);
}

// ---- the empty-deck badge

namespace {

// The unlocked deck slots; an unreadable count (logged) is 0, so a badge
// start-up never breaks the enter-game hand-out.
int RedDotGridUnlockCount() {
    try {
        return RedDotHooks::inst().teamEditGridUnlockNum();
    } catch (const std::exception& e) {
        eng::log::error("CardGroupEmpty: no slot count: " + eng::exception_text(e));
        return 0;
    }
}

}  // namespace

void CardGroupEmptyNode::OnInit() {
    auto& hooks = RedDotHooks::inst();
    currentGridUnlockCount = RedDotGridUnlockCount();
    hooks.listenFunctionUnlocks(ENG_METHOD(this, CardGroupEmptyNode::OnFunctionUnlockChanged), true);
}

void CardGroupEmptyNode::OnDispose() {
    currentGridUnlockCount = 0;
    RedDotHooks::inst().listenFunctionUnlocks(ENG_METHOD(this, CardGroupEmptyNode::OnFunctionUnlockChanged), false);
}

void CardGroupEmptyNode::OnFunctionUnlockChanged() {
    functionUnlockChanged = true;
    Check();
}

void CardGroupEmptyNode::OnSaveCurrentGroup() {
    // Decks are read at enter-game before the tree starts; that is no save.
    if (RedDotManager::Find(KEY) != this) return;
    currentGroupChanged = true;
    Check();
}

bool CardGroupEmptyNode::OnCheck() {
    bool result = false;
    if (functionUnlockChanged) {
        const int unlocked = RedDotGridUnlockCount();
        if (unlocked > currentGridUnlockCount) {
            currentGridUnlockCount = unlocked;
            functionUnlockChanged = false;
            result = true;
        }
    }
    if (currentGroupChanged) {
        currentGroupChanged = false;
        return true;
    }
    return result;
}

void CardGroupEmptyNode::UpdateValue(bool, int count) {
    RedDotNode::UpdateValue(!RedDotHooks::inst().currentDeckFull(), count);
}

// ---- the museum

void MuseumRedNode::UpdateValue(bool flag, int count) {
    auto& hooks = RedDotHooks::inst();
    if (!hooks.functionUnlocked(UnlockContentType::MainCityBuilding, "18,1")) {
        RedDotNode::UpdateValue(false, 0);
        return;
    }
    RedDotNode::UpdateValue(hooks.museumImprovable() || flag, count);
}

// ---- the domains' free collection

void DomainFreeHookNode::OnInit() {
    auto& hooks = RedDotHooks::inst();
    hooks.listenFunctionUnlocks(ENG_METHOD(static_cast<RedDotNode*>(this), RedDotNode::Check), true);
    hooks.listenDomainReward(ENG_METHOD(static_cast<RedDotNode*>(this), RedDotNode::Check), true);
}

void DomainFreeHookNode::OnDispose() {
    auto& hooks = RedDotHooks::inst();
    hooks.listenFunctionUnlocks(ENG_METHOD(static_cast<RedDotNode*>(this), RedDotNode::Check), false);
    hooks.listenDomainReward(ENG_METHOD(static_cast<RedDotNode*>(this), RedDotNode::Check), false);
}

int DomainFreeHookNode::FreeCount() {
    constexpr size_t kFreeRow = 4;
    try {
        const std::string cell = HangUpConfigValue(kFreeRow);
        if (!cell.empty()) return eng::cs::parse_int32(cell);
        eng::log::error("t_hangUp_config has no free collection row");
    } catch (const std::exception& e) {
        eng::log::error("t_hangUp_config: " + eng::exception_text(e));
    }
    return 0;
}

void DomainFreeHookNode::UpdateValue(bool flag, int count) {
    const auto reward = RedDotHooks::inst().domainReward();
    auto* rpc = RpcClient::inst();
    const int64_t now = rpc ? rpc->ServerTime() : 0;
    int used = 0;
    if (reward && reward->force_refresh_time >= now) used = reward->forceCount;
    if (used < FreeCount()) flag = flag || (reward && reward->start_time != 0);
    RedDotNode::UpdateValue(flag, count);
}
