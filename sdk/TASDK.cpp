/*
 * Puts a guard around the analytics SDK: operations need an earlier Init, and most run inside
 * TASDKCall, which turns a std::exception into an error line. Event also filters its properties
 * and checks names before it tracks. The init flag, the player flag and the provider of dynamic
 * properties live in ProcessState, so they are shared through the process state and not held here.
 * Before Init the operations send nothing.
 */
#include "sdk/TASDK.h"

#include <exception>
#include <functional>
#include <memory>

#include <fmt/format.h>

#include "app/state/ClientSettings.h"
#include "app/state/ProcessState.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "framework/ZRUtilPlatform.h"
#include "sdk/OutsideServices.h"

namespace {

outside::Analytics& Sdk() { return outside::Outside().analytics; }

// An SDK call that throws is logged and goes no further.
bool TASDKCall(const char* operation, const std::function<void()>& call) {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        eng::log::error(fmt::format("TASDK {} exception: {}", operation, e.what()));
        return false;
    }
}

// The guarded operations: nothing in the editor, an error before Init.
bool TASDKReady(bool editorReturns) {
    // The editor test comes first, so those calls return silently there even before Init. Callers
    // that pass false work in the editor too, but still need Init.
    if (editorReturns && ZRUtilPlatform::IsEditor()) return false;
    if (ProcessState::current().tasdkInited) return true;
    eng::log::error(TASDK::kNotInited);
    return false;
}

std::string TASDKLocalZone() {
    const int minutes = eng::wall_clock::zone_offset_minutes();
    // The sign is removed before dividing, since / and % would give negative parts. An offset of
    // -330 becomes 330, then 5 and 30, giving "UTC-05:30"; 480 gives "UTC+08:00".
    const int abs = minutes < 0 ? -minutes : minutes;
    return fmt::format("UTC{}{:02}:{:02}", minutes < 0 ? '-' : '+', abs / 60, abs % 60);
}

}  // namespace

void TASDK::Init() {
    ProcessState& ps = ProcessState::current();
    if (ps.tasdkInited) {
        eng::log::error("TASDK已初始化，忽略");
        return;
    }
    // Set before the SDK is called and not taken back if that call throws, so a second Init is
    // ignored either way.
    ps.tasdkInited = true;
    const bool editor = ZRUtilPlatform::IsEditor();
    const ClientSettings& s = ClientSettings::current();
    outside::Analytics::Config config;
    config.appId = editor ? kEditorAppId : s.sdk.analyticsAppId;
    config.serverUrl = s.sdk.analyticsServerUrl;
    config.timeZone = TASDKLocalZone();
    config.enableLog = true;
    // The settings are handed over, never logged: the line only says they are set.
    eng::log::info(fmt::format("TASDK init, appId:{}, enableLog:{}, mode:{}, timeZone:{}, networkType:{}, sdkServerUrl:{}",
                               editor ? kEditorAppId : "***", config.enableLog ? "True" : "False", config.mode,
                               config.timeZone, config.networkType, config.serverUrl.empty() ? "" : "***"));
    // One guard covers all three steps: if the SDK's Init throws, no provider is created and
    // automatic tracking is not enabled.
    TASDKCall("Init", [&] {
        Sdk().Init(config);
        ps.tADynamicSuperProperties = std::make_shared<TADynamicSuperProperties>();
        Sdk().EnableAutoTrack({std::begin(outside::Analytics::kAutoEvents), std::end(outside::Analytics::kAutoEvents)});
    });
    // Reading the ids has its own guard, so a failure here does not undo the set-up above.
    TASDKCall("Init", [] {
        eng::log::info("TASDK - current disctinct ID is:" + Sdk().GetDistinctId());
        eng::log::info("TASDK - the device ID is:" + Sdk().GetDeviceId());
    });
}

void TASDK::SetPlayerId(const std::string& pid) {
    if (!TASDKReady(false)) return;
    TASDKCall("SetPlayerId", [&] {
        Sdk().Login(pid);
        // Set after Login, so the flag becomes true only if Login did not throw.
        ProcessState::current().tasdkInitPid = true;
    });
}

void TASDK::ClearPlayerId() {
    if (!TASDKReady(false)) return;
    TASDKCall("ClearPlayerId", [] {
        // Cleared before Logout, so the flag is false even if Logout throws.
        ProcessState::current().tasdkInitPid = false;
        Sdk().Logout();
    });
}

void TASDK::Event(const std::string& eventName, const eng::Json& data) {
    if (!TASDKReady(true)) return;
    TASDKCall("Event", [&] {
        if (!data.is_object()) {
            eng::log::error("上传事件失败：属性为空 " + eventName);
            return;
        }
        // Filtered first, so that the checks below see the keys as they would be sent.
        const eng::Json sent = FilterProperties(data);
        // The character check runs first and admits only ASCII, so the byte count compared with
        // the limit is also the character count.
        if (!isAlphanumericUnderline(eventName) || eventName.size() > kMaxNameLength) {
            eng::log::error("上传事件失败：eventname非法 " + eventName);
            return;
        }
        // One bad key drops the whole event, not just that property. The return leaves the lambda
        // before Track is reached.
        for (const auto& [key, value] : sent.items()) {
            if (!isAlphanumericUnderline(key) || key.size() > kMaxNameLength) {
                eng::log::error("上传事件失败：Dic.Key非法 " + key);
                return;
            }
        }
        Sdk().Track(eventName, sent);
    });
}

void TASDK::OnEventStart(const std::string& eventName) {
    if (!TASDKReady(true)) return;
    TASDKCall("OnEventStart", [&] { Sdk().TimeEvent(eventName); });
}

void TASDK::SetAttri(const eng::Json& data) {
    // The one operation that says nothing before Init.
    if (ZRUtilPlatform::IsEditor() || !ProcessState::current().tasdkInited) return;
    // User properties go to the SDK as given, here and in the three methods below; the filter and
    // the key checks apply to Event only.
    TASDKCall("SetAttri", [&] { Sdk().UserSet(data); });
}

void TASDK::OnceAttri(const eng::Json& data) {
    if (!TASDKReady(true)) return;
    TASDKCall("OnceAttri", [&] { Sdk().UserSetOnce(data); });
}

void TASDK::AddAttri(const eng::Json& data) {
    if (!TASDKReady(true)) return;
    TASDKCall("AddAttri", [&] { Sdk().UserAdd(data); });
}

void TASDK::AppendAttri(const eng::Json& data) {
    if (!TASDKReady(true)) return;
    TASDKCall("AppendAttri", [&] { Sdk().UserAppend(data); });
}

void TASDK::SetDynamicSuperPropertiesStatic() {
    if (!TASDKReady(true)) return;
    TASDKCall("SetDynamicSuperPropertiesStatic", [] {
        // The SDK keeps this function and calls it later, so it looks up the provider each time
        // instead of capturing one. The local shared_ptr keeps the provider alive during the call.
        Sdk().SetDynamicSuperProperties([] {
            auto provider = ProcessState::current().tADynamicSuperProperties;
            return provider ? provider->GetDynamicSuperProperties() : eng::Json::object();
        });
    });
}

// Runs outside TASDKCall, so an exception from the provider reaches the caller. The result is
// empty before Init or when no provider was created.
std::optional<eng::Json> TASDK::GetDynamicSuperProperties() {
    if (!TASDKReady(false)) return std::nullopt;
    const auto& provider = ProcessState::current().tADynamicSuperProperties;
    if (!provider) return std::nullopt;
    return provider->GetDynamicSuperProperties();
}

eng::Json TASDK::FilterProperties(const eng::Json& propertiesDic) {
    // Only the key names of this object matter; its values are ignored. If "x" were reserved,
    // {"x":1,"level":2} would come out as {"_x":1,"level":2}.
    const eng::Json reserved = TADynamicSuperProperties().GetDynamicSuperProperties();
    eng::Json out = eng::Json::object();
    for (const auto& [key, value] : propertiesDic.items()) {
        if (reserved.contains(key)) {
            eng::log::error("TASDK:不允许在上报事件时传入该key:" + key);
            out["_" + key] = value;
        } else {
            out[key] = value;
        }
    }
    return out;
}

// The first character must be a letter: "battle_id" passes, while "", "1st" and "_id" fail. The
// explicit ranges do not depend on the locale and reject the bytes of non-ASCII text.
bool TASDK::isAlphanumericUnderline(const std::string& str) {
    if (str.empty()) return false;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!letter(str[0])) return false;
    for (char c : str)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    return true;
}
