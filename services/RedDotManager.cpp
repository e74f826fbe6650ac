/*
 * Provides the shared badge nodes and the work of those that do more than hold a flag. The NanMan
 * node runs a daily timer that re-arms itself, the HuangLing node takes its flag from a server
 * reply, and the player head's ancestors are computed from three leaves. Asynchronous callbacks
 * fetch their node again through RedDotManager instead of capturing it, because an engine reset
 * may have replaced it meanwhile.
 */
#include "services/RedDotManager.h"

#include <exception>

#include "data/ZRSqlite.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/CallRecord.h"
#include "framework/ZRTimer.h"
#include "framework/ZRUtilTime.h"
#include "net/RpcClient.h"

RedDotNode& RedDotManager::bountyList() {
    // The local Tag is a different type in each accessor, which keeps the many nodes of type
    // RedDotNode apart. Without it they would all name the same instance.
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}

NanManNode& RedDotManager::nanman() {
    struct Tag;
    return eng::reset_static<NanManNode, Tag>();
}

void NanManNode::CloseNanManRedDot() {
    auto* rpc = RpcClient::inst();
    if (!rpc) return;
    // The content of the answer is not read. Success only marks the node for the next badge query,
    // so the flag itself stays as it is here.
    rpc->Rpc(
        kCloseCmd, eng::Json::object(), [](const eng::Json&) { RedDotManager::nanman().Check(); },
        [](const std::string& error) { eng::log::error(error); });
}

// Works on the local clock of the zone. With now 0, zone 8 and a reset 18000 seconds into the day,
// local is 28800, today's reset has passed, the target becomes 104400 and the result is 75600. A
// result lies between 1 and 86400.
std::optional<int64_t> NanManNode::SecondsToNextReset(int64_t now, int zoneHours, const std::string& resetTime) {
    constexpr int64_t kDay = 86400;
    int64_t resetOfDay = 0;
    try {
        resetOfDay = ZRUtilTime::TimeTotimestamp(resetTime);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // The last accepted second is 86399; a full 86400 already belongs to the next day.
    if (resetOfDay < 0 || resetOfDay >= kDay) return std::nullopt;
    const int64_t local = now + int64_t{zoneHours} * 3600;
    // The double remainder rounds down for negative times too: local -3600 gives 82800 seconds
    // into the day and a day start of -86400, where a plain remainder would give 0.
    const int64_t dayStart = local - ((local % kDay) + kDay) % kDay;
    int64_t target = dayStart + resetOfDay;
    // With equality included, a timer firing exactly at the reset waits a whole day instead of
    // getting a delay of 0 and firing again at once.
    if (local >= target) target += kDay;
    return target - local;
}

void NanManNode::OnInit() {
    // Dropping the old timer first means repeated calls never leave two running, and each early
    // return below leaves HasResetTimer false.
    ZRTimer::Cancel(timer);
    timer = nullptr;
    const std::string* cell = nullptr;
    // Declared outside the try block because cell points into this row and is still read after it.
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
        // The delay is worked out anew from the server time rather than fixed at one day, so drift
        // does not add up and a changed zone offset is followed.
        node.OnInit();
    });
}

RedDotNode& RedDotManager::expedtion() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}

RedDotNode& RedDotManager::arena() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}

RedDotNode& RedDotManager::worldBoss() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}

RedDotNode& RedDotManager::mainCityScale() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}

RedDotNode& RedDotManager::handbook() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}

RedDotNode& RedDotManager::postView() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}

RedDotNode& RedDotManager::museumUpgrade() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}

// Defines plain nodes in the same form as the accessors written out above, each with its own Tag.
#define ZR_FOOTER_NODE(name)          \
    RedDotNode& RedDotManager::name() { \
        struct Tag;                     \
        return eng::reset_static<RedDotNode, Tag>(); \
    }
ZR_FOOTER_NODE(expandFunction)
ZR_FOOTER_NODE(mailBox)
ZR_FOOTER_NODE(friend_)
ZR_FOOTER_NODE(domain)
ZR_FOOTER_NODE(fold)
ZR_FOOTER_NODE(maincity)
ZR_FOOTER_NODE(teamNotice)
ZR_FOOTER_NODE(missionNode)
#undef ZR_FOOTER_NODE

RedDotNode& RedDotManager::teamedit() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}

CardGroupEmptyNode& RedDotManager::cardGroupEmpty() {
    struct Tag;
    return eng::reset_static<CardGroupEmptyNode, Tag>();
}

ChoukaNode& RedDotManager::chouka() {
    struct Tag;
    return eng::reset_static<ChoukaNode, Tag>();
}

RedDotNode& RedDotManager::playerHead() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}
RedDotNode& RedDotManager::changeModel() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}
RedDotNode& RedDotManager::playerRole() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}
RedDotNode& RedDotManager::playerPet() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}
RedDotNode& RedDotManager::playerFrame() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}

// Call this after changing a leaf, as the leaves do not update their ancestors themselves. With
// only the pet leaf lit, both ancestors light up; they go dark once all three leaves are dark.
// Listeners of playerHead run before changeModel is updated.
void RedDotManager::CheckPlayerHeadNode() {
    const bool lit = playerRole().flag() || playerPet().flag() || playerFrame().flag();
    playerHead().flag(lit);
    changeModel().flag(lit);
}

void RedDotManager::Startup() {
    zr_calls::Note("RedDotManager.Startup");
    // Arms the daily reset timer; a second Startup replaces it.
    nanman().OnInit();
}

void RedDotManager::CheckAll() { zr_calls::Note("RedDotManager.CheckAll"); }

void ChoukaNode::Startup(const eng::Json& netRst) { zr_calls::Note("ChoukaNode.Startup", netRst); }

void RedDotManager::Clear() { zr_calls::Note("RedDotManager.Clear"); }
void RedDotManager::RefreshMessengerBadge() { zr_calls::Note("RedDotManager.RefreshMessengerBadge"); }

HuangLingNode& RedDotManager::huangLing() { return eng::reset_static<HuangLingNode>(); }

// Neither argument is used, since the reply alone decides the flag. Without a connection, or after
// an error, the badge keeps its last value.
void HuangLingNode::UpdateValue(bool, int) {
    auto* rpc = RpcClient::inst();
    if (!rpc) return;
    rpc->RpcWait(
        kCmd, eng::Json::object(),
        [](const eng::Json& reply) {
            // Checked step by step so that a reply of another shape is logged and leaves the flag
            // alone.
            if (!reply.is_object() || !reply.contains("reddot") || !reply["reddot"].is_boolean()) {
                eng::log::error(std::string(kCmd) + ": no boolean reddot in the reply");
                return;
            }
            RedDotManager::huangLing().flag(reply["reddot"].get<bool>());
        },
        [](const std::string& error) { eng::log::error(error); });
}
