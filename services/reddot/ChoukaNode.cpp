/*
 * Works out when a card pack's free draw comes due and feeds one badge from all packs. A pack from
 * the enter-game list or from a refresh is stored by its bagId, then its free rule either changes
 * the badge state at once or starts a delay. The packs share _freeCount and _timeChouka, which
 * OnCheck reads, while pending timers are kept per pack. A timer callback finds the node again
 * through the manager's registry, so it does nothing after a logout.
 */
#include <exception>
#include <optional>
#include <string>

#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/CallRecord.h"
#include "framework/ZRTimer.h"
#include "net/RpcClient.h"
#include "services/reddot/RedDotHooks.h"
#include "services/reddot/RedDotManager.h"
#include "services/reddot/RedDotNodes.h"

namespace {

// The text before the first ";" (the whole text without one).
std::string ChoukaFirstPart(const std::string& text) { return text.substr(0, text.find(';')); }

// An integer of a pack's free rule; none (logged) for any other text.
std::optional<int64_t> ChoukaRuleInt(const ChoukaPack& pack, const std::string& text, const char* what) {
    try {
        return eng::cs::parse_int64(text);
    } catch (const std::exception&) {
        eng::log::error("card pack " + pack.bagId + ": " + what + " \"" + text + "\" is no integer; its free draws are not worked out");
        return std::nullopt;
    }
}

// The node a pending timer reaches when it fires: none once it is no longer
// registered (after a logout).
ChoukaNode* RegisteredChouka() { return dynamic_cast<ChoukaNode*>(RedDotManager::Find(ChoukaNode::KEY)); }

}  // namespace

void ChoukaNode::Startup(const eng::Json& netRst) {
    zr_calls::Note("ChoukaNode.Startup", netRst);
    // Any other form of the list, such as null, leaves the node without packs and without timers.
    if (!netRst.is_array()) return;
    for (const eng::Json& item : netRst) {
        ChoukaPack pack;
        try {
            pack = RedDotHooks::inst().choukaPack(item);
        } catch (const std::exception& e) {
            eng::log::error("chouka: a card pack cannot be read (" + eng::exception_text(e) + "): " + item.dump());
            continue;
        }
        // emplace never overwrites, so a repeated bagId is skipped before CalcFreeTimer and cannot
        // replace the first pack's timer.
        if (!_dicChoukaBag.emplace(pack.bagId, pack).second) {
            eng::log::error("chouka: card pack " + pack.bagId + " is given twice; the first is kept");
            continue;
        }
        CalcFreeTimer(pack, pack.lastOnceFreeChouKaTime);
    }
}

void ChoukaNode::RefreshChoukaPack(const ChoukaPack& pack, int64_t lastOnceFreeChouKaTime) {
    // Only a pack that Startup stored can be refreshed; an unknown bagId is not added.
    const auto stored = _dicChoukaBag.find(pack.bagId);
    if (stored == _dicChoukaBag.end()) {
        eng::log::warning(kUnknownPack);
        return;
    }
    stored->second = pack;
    // The draw time comes from the argument here, not from the pack's own lastOnceFreeChouKaTime
    // as in Startup.
    CalcFreeTimer(pack, lastOnceFreeChouKaTime);
}

void ChoukaNode::CalcFreeTimer(const ChoukaPack& pack, int64_t last) {
    // An unreadable type ends the work before any shared state or timer is touched.
    const auto type = ChoukaRuleInt(pack, ChoukaFirstPart(pack.freeTypeStr), "the free type");
    if (!type) return;
    const std::string param = ChoukaFirstPart(pack.freeParamStr);
    auto* rpc = RpcClient::inst();
    const int64_t now = rpc ? rpc->ServerTime() : 0;
    if (*type == 2) {
        const auto hours = ChoukaRuleInt(pack, param, "the hours");
        if (!hours) return;
        // Hours become seconds: a last draw at 1000 with 2 hours is due at 8200. At server time
        // 8000 a 200 s timer starts; at 8201 the gate is open at once. At exactly 8200 the strict
        // test still takes the timer path, with a delay of 0.
        const int64_t due = last + *hours * 3600;
        if (due < now) {
            _timeChouka = true;
        } else {
            _timeChouka = false;
            StartFreeTimer(pack.bagId, due - now, false);
        }
        Check();
    } else if (*type == 1) {
        const size_t comma = param.find(',');
        if (comma == std::string::npos) {
            eng::log::error("card pack " + pack.bagId + ": the free rule \"" + param +
                            "\" is no count and minutes; its free draws are not worked out");
            return;
        }
        const auto count = ChoukaRuleInt(pack, param.substr(0, comma), "the free count");
        // The minutes are read only after a good count, so the single test below covers a failure
        // of either number. A param of "3,10" gives 3 draws with 10 minutes between them.
        const auto minutes = count ? ChoukaRuleInt(pack, param.substr(comma + 1), "the cool-down") : std::nullopt;
        if (!minutes) return;
        _freeCount = static_cast<int>(*count);
        // With today's draws used up, say 3 of 3, no cool-down is started and no check is made.
        if (pack.onceFreeCountToday >= *count) return;
        const int64_t due = last + *minutes * 60;
        if (now < due) {
            StartFreeTimer(pack.bagId, due - now, true);
            return;
        }
        Check();
    } else if (*type == 0) {
        // Type 0 takes the count out of OnCheck's test without running a check itself.
        _freeCount = 0;
    }
}

void ChoukaNode::StartFreeTimer(const std::string& bagId, int64_t seconds, bool checks) {
    // operator[] creates the entry on first use; a later call for the same pack cancels the old
    // delay, so a pack has at most one running.
    auto& pending = _dicFreeTimer[bagId];
    ZRTimer::Cancel(pending);
    // An every-N-hours pack only opens the gate; the badge follows at the
    // next check. A per-day pack checks at the end of its cool-down.
    pending = ZRTimer::Delay(static_cast<float>(seconds), [checks] {
        ChoukaNode* node = RegisteredChouka();
        if (!node) return;
        if (checks) node->Check();
        else node->_timeChouka = true;
    });
}

bool ChoukaNode::HasPack(const std::string& bagId) const { return _dicChoukaBag.count(bagId) != 0; }
// The entry stays after its timer has fired, so this tells that a timer was started since the last
// dispose, not that one is still pending.
bool ChoukaNode::HasFreeTimer(const std::string& bagId) const { return _dicFreeTimer.count(bagId) != 0; }
size_t ChoukaNode::FreeTimerCount() const { return _dicFreeTimer.size(); }

bool ChoukaNode::OnCheck() {
    if (_freeCount != 0 || _timeChouka) {
        flag(true);
        return true;
    }
    flag(false);
    return false;
}

void ChoukaNode::OnDispose() {
    _dicChoukaBag.clear();
    // Cancelled before the map is emptied, because the handles needed for it are lost with the
    // entries.
    for (auto& [bagId, timer] : _dicFreeTimer) ZRTimer::Cancel(timer);
    _dicFreeTimer.clear();
    PushRedDotNode::OnDispose();
}
