/*
 * Gives the activity panels tolerant readers for server answers and dates, plus a few shared
 * display steps. Dates pass from server wall time through ServerUnix to Unix seconds, and
 * DeviceText turns those into the device's wall time. The JSON readers return plain defaults
 * instead of throwing on missing or mistyped fields, so callers can use the results directly. The
 * helpers keep no state of their own.
 */
#include "services/activity/ActivityPanel.h"

#include <exception>

#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "framework/ZRUtilTime.h"
#include "net/RpcClient.h"
#include "player/AwardReceiveDialog.h"
#include "player/ResourceData.h"
#include "ui/alerts/AlertManager.h"

void ActivityLobbyPanel::RegisterMembers(eng::rt::ClassBuilder<ActivityLobbyPanel>&) {}

// Kept out of the Place template, so the header does not need the log include.
void ActivityLobbyPanel::LogNoPanel(const char* path) {
    eng::log::error(std::string("activity lobby: no panel from ") + path);
}

std::optional<int64_t> ActivityLobbyPanel::ServerUnix(const std::string& wallTime) {
    if (!ZRUtilTime::TimeManVerify(wallTime)) return std::nullopt;
    RpcClient* rpc = RpcClient::inst();
    // Without a connection the device's own zone stands in for the server's.
    const int zone = rpc ? rpc->TimeZoneOffset() : ZRUtilTime::GetTimeZone();
    try {
        return ZRUtilTime::TimeUnix(zone, wallTime);
    } catch (const eng::Exception& e) {
        // A text can pass the shape check and still fail to convert; that is logged and treated
        // like a missing date.
        eng::log::error("activity date \"" + wallTime + "\": " + e.message());
        return std::nullopt;
    }
}

// Converts between zones by way of Unix seconds: 08:00 on a server eight hours ahead of UTC reads
// 01:00 on a device one hour ahead.
std::string ActivityLobbyPanel::DeviceText(const std::string& wallTime, const std::string& pattern) {
    const std::optional<int64_t> unix = ServerUnix(wallTime);
    return unix ? ZRUtilTime::TimeMan(ZRUtilTime::GetTimeZone(), *unix, pattern) : std::string();
}

std::string ActivityLobbyPanel::ShortDeviceText(const std::string& wallTime) {
    return DeviceText(wallTime, "MM-dd HH:mm");
}

std::string ActivityLobbyPanel::TextOf(const eng::Json& map, const char* key) {
    if (!map.is_object()) return "";
    auto it = map.find(key);
    if (it == map.end() || it->is_null()) return "";
    // Other values come back as their JSON text: 12 gives "12" and true gives "true". Ids and
    // parameters therefore compare equal whether the server sends numbers or strings.
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// Accepts a boolean or the word "true" in any letter case. Numbers do not count, so 1 gives false.
bool ActivityLobbyPanel::FlagOf(const eng::Json& map, const char* key) {
    if (!map.is_object()) return false;
    auto it = map.find(key);
    if (it == map.end() || it->is_null()) return false;
    if (it->is_boolean()) return it->get<bool>();
    if (!it->is_string()) return false;
    std::string text = it->get<std::string>();
    // tolower is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text == "true";
}

int32_t ActivityLobbyPanel::IntOf(const eng::Json& map, const char* key, int32_t fallback) {
    if (!map.is_object()) return fallback;
    auto it = map.find(key);
    if (it == map.end()) return fallback;
    // A null is read as 0 even when the caller passed another fallback; only a missing key gives
    // the fallback silently.
    if (it->is_null()) return 0;
    try {
        if (it->is_number_integer()) {
            const int64_t v = it->get<int64_t>();
            // A number outside the 32-bit range, such as 3000000000, is not cut down: it falls
            // through to the log and the fallback, as do fractions and unreadable strings.
            if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int32_t>(v);
        } else if (it->is_string()) {
            return eng::cs::parse_int32(it->get<std::string>());
        }
    } catch (const std::exception&) {
    }
    eng::log::error(std::string("activity answer: \"") + key + "\" is no 32-bit integer");
    return fallback;
}

// The result points into `data`, so it is valid only while that object lives unchanged. Entries
// that are not maps are left out without a log.
std::vector<const eng::Json*> ActivityLobbyPanel::MapsOf(const eng::Json& data, const char* key, const char* cmd) {
    std::vector<const eng::Json*> out;
    auto it = data.is_object() ? data.find(key) : data.end();
    if (!data.is_object() || it == data.end() || !it->is_array()) {
        eng::log::error(std::string(cmd) + ": \"" + key + "\" is not a list");
        return out;
    }
    for (const eng::Json& m : *it)
        if (m.is_object()) out.push_back(&m);
    return out;
}

AwardList ActivityLobbyPanel::AwardsOf(const std::string& text) {
    if (text.empty()) return {};
    std::optional<AwardList> awards;
    // If parsing fails inside the guarded call, `awards` stays unset and the caller gets an empty
    // list.
    eng::guarded("activity awards", [&] { awards = UtilResManager::PreviewAwardByAwardStr(text); });
    return awards.value_or(AwardList{});
}

void ActivityLobbyPanel::Toast(const std::string& text) { AlertManager::ShowMini(text, 1.7f); }

// The dialog opens even when the reply names no awards; its list is then empty.
void ActivityLobbyPanel::ShowGained(const eng::Json& reply) {
    auto it = reply.is_object() ? reply.find("addres") : reply.end();
    AwardData::List awards =
        reply.is_object() && it != reply.end() ? AwardData::Parse(*it, "addResource") : AwardData::List{};
    AwardReceiveDialog::Show(LANG(kAwardTitle), awards, false);
}

void ActivityLobbyPanel::SlideIn(const eng::Ref<eng::SceneObject>& go, eng::Vec3 offset, float seconds) {
    if (!go) return;
    eng::Transform& t = go->transform();
    // A slide still running ends at its resting place first.
    eng::tween::kill_target(t, true);
    // Read only after the old tween was finished; a position taken in mid-slide would become the
    // new resting place and the object would drift with each call. For example, rest y 20 with
    // offset -600 starts at -580 and ends at 20.
    const eng::Vec3 rest = t.local_position();
    t.set_local_position({rest.x + offset.x, rest.y + offset.y, rest.z + offset.z});
    eng::tween::move_local(t, rest, seconds);
}
