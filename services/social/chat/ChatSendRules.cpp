/*
 * Gates a chat send on text, level and time. Limits come from configuration through ConfigInt, and
 * a limit that cannot be read refuses the send instead of waiving the rule. The caller owns the
 * last-send time, which CheckInterval both reads and updates.
 */
#include "services/social/chat/ChatSendRules.h"

#include <exception>
#include <string>

#include "data/CommonModule.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/CompositeFormat.h"
#include "framework/HotBehaviour.h"
#include "framework/Modules.h"
#include "net/RpcClient.h"
#include "player/Player.h"
#include "ui/alerts/AlertManager.h"

std::string ChatSendRules::StripLineBreaks(const std::string& input) {
    std::string out;
    out.reserve(input.size());
    for (char c : input)
        if (c != '\n' && c != '\r') out += c;
    return out;
}

std::optional<std::string> ChatSendRules::CheckContent(const std::string& input) {
    std::string text = StripLineBreaks(input);
    if (text.empty()) {
        AlertManager::ShowMini(HotBehaviour::LANG(chat_texts::kEmptyText));
        return std::nullopt;
    }
    return text;
}

std::optional<int32_t> ChatSendRules::ConfigInt(const char* key) {
    // Lookup and parsing have separate try blocks, so the log tells a failed lookup from a value
    // that is no integer.
    std::optional<std::string> text;
    try {
        text = Modules::CommonModule()->GetValueByKey(key);
    } catch (...) {
        eng::log::error(std::string("ChatSendRules: no configuration for ") + key + ": " +
                        eng::current_exception_text());
        return std::nullopt;
    }
    // GetValueByKey has logged a missing key already.
    if (!text) return std::nullopt;
    try {
        return eng::cs::parse_int32(*text);
    } catch (...) {
        eng::log::error(std::string("ChatSendRules: ") + key + " is no integer: " + *text);
        return std::nullopt;
    }
}

bool ChatSendRules::CheckLevel(Kind kind) {
    const auto limit = ConfigInt(kind == Kind::Public ? kWorldLevelKey : kPrivateLevelKey);
    // The limit itself passes: with 5 configured, level 5 may send and level 4 may not.
    return limit && Player::LocalPlayer().Level() >= *limit;
}

bool ChatSendRules::CheckInterval(Kind kind, int64_t& lastSendTime) {
    return CheckInterval(kind, lastSendTime, RpcClient::inst()->ServerTime());
}

bool ChatSendRules::CheckInterval(Kind kind, int64_t& lastSendTime, int64_t now) {
    const auto interval = ConfigInt(kind == Kind::Public ? kWorldIntervalKey : kPrivateIntervalKey);
    if (!interval) return false;
    // Zero means nothing was sent yet. With interval 10 and last send 100, time 104 is refused
    // with 6 left, while 110 passes.
    if (lastSendTime != 0 && now - lastSendTime < *interval) {
        const int64_t left = lastSendTime + *interval - now;
        AlertManager::ShowMini(CompositeFormat::Format(HotBehaviour::LANG(chat_texts::kWaitSeconds), {std::to_string(left)}));
        return false;
    }
    // The time is taken here, before any send happens, so run this check last; otherwise a later
    // refusal still costs the player the wait.
    lastSendTime = now;
    return true;
}
