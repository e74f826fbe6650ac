/*
 * Keeps roll notices in one deque whose front is the next to show, and rotates or drops that front
 * as its text is taken. getData asks for the list and OnRollNoticeList replaces the contents with
 * it, while OnMonitorOnceTimeMsg slips in a single pushed notice; both read records through
 * RollNoticeData::Parse. UPdateRollDataTime has to run before the list reply arrives, because the
 * version it stores picks the entry. Replies and pushes hold the script weakly, so a waiting one
 * does not keep it alive.
 */
#include "services/notice/AnnounceSystem.h"

#include <utility>

#include "data/CommonModule.h"
#include "data/ZRClientLanguage.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "framework/ZRJson.h"
#include "net/RpcClient.h"
#include "ui/alerts/AlertManager.h"

void AnnounceSystem::RegisterMembers(eng::rt::ClassBuilder<AnnounceSystem>& c) {
    c.method("OnEnable", &AnnounceSystem::OnEnable);
    c.method("OnDisable", &AnnounceSystem::OnDisable);
}

namespace {

std::weak_ptr<AnnounceSystem>& AnnounceSlot() {
    struct Tag;
    return eng::reset_static<std::weak_ptr<AnnounceSystem>, Tag>();
}

// An integer field, `fallback` when absent or null; none when it does not read.
std::optional<int64_t> AnnounceInt(const eng::Json& map, const char* key, int64_t fallback) {
    // Three outcomes: a missing or null field takes the fallback, an integer or its text is read,
    // and anything else, such as 1.5, true or text that does not parse, gives none, so that Parse
    // rejects the record.
    auto it = map.find(key);
    if (it == map.end() || it->is_null()) return fallback;
    try {
        if (it->is_number_integer()) return it->get<int64_t>();
        if (it->is_string()) return eng::cs::parse_int64(it->get<std::string>());
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace

std::optional<AnnounceSystem::RollNoticeData> AnnounceSystem::RollNoticeData::Parse(const eng::Json& map) {
    if (!map.is_object()) return std::nullopt;
    const auto type = AnnounceInt(map, "type", 1);
    const auto began = AnnounceInt(map, "beganTime", 0);
    const auto end = AnnounceInt(map, "endTime", 0);
    if (!type || !began || !end) return std::nullopt;
    RollNoticeData d;
    // A type outside the enum, say 7, is kept as it is and lands in GetNextNotice's default case,
    // shown one time like Once.
    d.NoticeType = static_cast<RollNoticeType>(*type);
    d.beganTime = *began;
    d.endTime = *end;
    if (auto it = map.find("content"); it != map.end()) {
        if (it->is_object()) {
            // A map without the client's language shows nothing; the notice stays queued.
            const std::string lang = ZRClientLanguage::Code(ZRClientLanguage::CurrentLanguage());
            if (auto text = it->find(lang); text != it->end() && !text->is_null()) d.NoticeContent = ZRJson::ToText(*text);
        } else if (!it->is_null()) {
            d.NoticeContent = ZRJson::ToText(*it);
        }
    }
    return d;
}

std::shared_ptr<AnnounceSystem> AnnounceSystem::Existing() {
    auto self = AnnounceSlot().lock();
    return self && !IsNone(self) ? self : nullptr;
}

std::shared_ptr<AnnounceSystem> AnnounceSystem::Instance() {
    if (auto self = Existing()) return self;
    auto go = eng::SceneObject::create("AnnounceSystem");
    eng::keep_across_loads(*go);
    auto self = HotGameObjectExt::AddHotComponent<AnnounceSystem>(*go);
    AnnounceSlot() = self;
    return self;
}

void AnnounceSystem::OnEnable() {
    // The handler holds the script weakly: a push after `clear` does nothing.
    std::weak_ptr<AnnounceSystem> weak = std::static_pointer_cast<AnnounceSystem>(shared_from_this());
    RpcClient::inst()->On(notice_commands::kOnceTimeMsg, [weak](const eng::Json& data) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnMonitorOnceTimeMsg(data);
    });
}

void AnnounceSystem::OnDisable() {
    if (auto* rpc = RpcClient::inst()) rpc->RemoveOn(notice_commands::kOnceTimeMsg);
}

void AnnounceSystem::OnMonitorOnceTimeMsg(const eng::Json& data) {
    auto record = RollNoticeData::Parse(data);
    if (!record) {
        eng::log::error(std::string("AnnounceSystem: a pushed notice that does not read: ") + data.dump());
        return;
    }
    // A push goes behind the front, so an Always notice repeating there keeps its place and its
    // count. With A, B queued, pushes X then Y give A, Y, X, B. begin() + 1 needs an element,
    // hence the separate empty case.
    if (_noticeDataLink.empty())
        _noticeDataLink.push_back(std::move(*record));
    else
        _noticeDataLink.insert(_noticeDataLink.begin() + 1, std::move(*record));
}

std::string AnnounceSystem::GetNextNotice() {
    if (_noticeDataLink.empty()) return {};
    // A copy, so the pops below leave it whole; the text is taken out first because head may be
    // moved away.
    RollNoticeData head = _noticeDataLink.front();
    std::string text = head.NoticeContent;
    switch (head.NoticeType) {
        case RollNoticeType::Always: {
            const int64_t now = RpcClient::inst() ? RpcClient::inst()->ServerTime() : 0;
            // Inside the window, both ends excluded, the notice stays at the front for
            // MaxUrgencyRunningTimes showings. With 10, showings 1 to 10 raise the counter; the
            // 11th resets it and moves the notice to the back. Outside the window it takes one
            // turn per round, like Repeat.
            if (head.beganTime < now && now < head.endTime && urgencyRunningTimes < MaxUrgencyRunningTimes) {
                ++urgencyRunningTimes;
                return text;
            }
            urgencyRunningTimes = 0;
            _noticeDataLink.pop_front();
            _noticeDataLink.push_back(std::move(head));
            return text;
        }
        case RollNoticeType::Repeat:
            _noticeDataLink.pop_front();
            _noticeDataLink.push_back(std::move(head));
            return text;
        default:
            _noticeDataLink.pop_front();
            return text;
    }
}

void AnnounceSystem::UPdateRollDataTime(int64_t bugVersion, int64_t staticVersion) {
    _RollDataBugVersion = bugVersion;
    _StaticRollDataVersion = staticVersion;
}

void AnnounceSystem::getData() {
    std::weak_ptr<AnnounceSystem> weak = std::static_pointer_cast<AnnounceSystem>(shared_from_this());
    RpcClient::inst()->Rpc(
        notice_commands::kRollNoticeList, eng::Json(),
        [weak](const eng::Json& reply) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnRollNoticeList(reply);
        },
        [](const std::string& error) { AlertManager::ShowMini(error); });
}

void AnnounceSystem::OnRollNoticeList(const eng::Json& reply) {
    // A null reply keeps the present queue; any other reply empties it first, even when it then
    // holds no list for the version.
    if (reply.is_null()) return;
    _noticeDataLink.clear();
    if (!reply.is_object()) return;
    // The key is the version as decimal text: version 12 reads the entry "12". It is the version
    // held now, not the one at the time of the request.
    auto it = reply.find(std::to_string(_RollDataBugVersion));
    if (it == reply.end() || !it->is_array()) return;
    for (const eng::Json& element : *it) {
        auto record = RollNoticeData::Parse(element);
        if (!record) {
            eng::log::error(std::string("AnnounceSystem: a listed notice that does not read: ") + element.dump());
            continue;
        }
        _noticeDataLink.push_back(std::move(*record));
    }
}

void AnnounceSystem::getNoticeRollStaticMsg() {
    std::optional<std::string> text;
    try {
        text = Modules::CommonModule()->GetValueByKey("roll_notice_speed");
    } catch (...) {
        eng::log::error("AnnounceSystem: no configuration for roll_notice_speed: " + eng::current_exception_text());
    }
    // GetValueByKey has logged a missing row; the speed stays.
    if (!text) return;
    // Text that is no number throws before the assignment, so RollSpeed keeps its value.
    try {
        RollSpeed = eng::cs::parse_float(*text);
    } catch (...) {
        eng::log::error("AnnounceSystem: roll_notice_speed is no number: " + *text);
    }
}

void AnnounceSystem::clear() {
    _noticeDataLink.clear();
    // Destroying the object may take this script with it, so only the static slot is touched
    // afterwards.
    if (gameObject) eng::destroy_now(*gameObject);
    AnnounceSlot().reset();
}
