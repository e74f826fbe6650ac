/*
 * Binds a guest account in two stages: a platform SDK signs the player in and yields a third-party
 * id, then RequestBind sends that id with its logon type to the server. OnBindAnswer reads the
 * result code, and DoBind records a success and runs the two callbacks. Each button puts up a
 * loading mask whose id is handed along the chain, and whichever step ends the chain has to hide
 * it.
 */
#include "app/login/GuestTriggerFunc.h"

#include "app/login/LogonOversea.h"
#include "data/Cookie.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/ui/widgets.h"
#include "net/NetLog.h"
#include "net/RpcClient.h"
#include "sdk/OverseaSDK.h"
#include "sdk/account/ZRSDK.h"
#include "ui/alerts/AlertManager.h"

namespace {

// "rst" as the server writes it, a number or its text; none when it is neither.
std::optional<int64_t> ReadRst(const eng::Json& data) {
    // The key is tested first so that the lookup below runs only on an existing entry. Both 3 and
    // "3" read as 3, while a fraction or other text gives none.
    if (!data.is_object() || !data.contains("rst")) return std::nullopt;
    const eng::Json& v = data["rst"];
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_string()) {
        try {
            return eng::cs::parse_int64(v.get<std::string>());
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}
}  // namespace

void GuestTriggerFunc::RegisterMembers(eng::rt::ClassBuilder<GuestTriggerFunc>& c) {
    c.method("GoogleBtn", &GuestTriggerFunc::GoogleBtn);
    c.method("FBBtn", &GuestTriggerFunc::FBBtn);
    c.method("IOSBtn", &GuestTriggerFunc::IOSBtn);
}

std::weak_ptr<GuestTriggerFunc> GuestTriggerFunc::WeakSelf() {
    return std::static_pointer_cast<GuestTriggerFunc>(shared_from_this());
}

void GuestTriggerFunc::Awake() {
    std::weak_ptr<GuestTriggerFunc> weak = WeakSelf();
    // Buttons are found by child name, and one that is absent is skipped without a message.
    auto wire = [&](const char* child, void (GuestTriggerFunc::*op)()) {
        eng::Transform* t = transform ? transform->find(child) : nullptr;
        eng::Button* button = t ? t->owner().get<eng::Button>() : nullptr;
        if (!button) return;
        button->on_click.add_listener([weak, op] {
            if (auto self = weak.lock(); self && !IsNone(self)) ((*self).*op)();
        });
    };
    wire(kGoogleButton, &GuestTriggerFunc::GoogleBtn);
    wire(kFacebookButton, &GuestTriggerFunc::FBBtn);
    wire(kAppleButton, &GuestTriggerFunc::IOSBtn);
}

void GuestTriggerFunc::SetCallBack(ZRCallBackVoid cb1, ZRCallBackVoid cb2) {
    callBack1 = std::move(cb1);
    callBack2 = std::move(cb2);
}

// Needs no component, so a failed sign-in is still reported and its mask hidden when the dialog
// has closed in the meantime.
void GuestTriggerFunc::SignInFailed(const std::string& loading, const std::string& err) {
    AlertManager::ShowMini(LANG(1218) + ":" + err);
    NetLog::OutsideError(err);
    AlertManager::HideLoading(loading);
}

void GuestTriggerFunc::GoogleBtn() {
    const std::string loading = AlertManager::ShowLoading();
    std::weak_ptr<GuestTriggerFunc> weak = WeakSelf();
    OverseaGoogleSDK::LoginGoogle(
        [weak, loading](const std::string& uid3rd) {
            // If the component is gone there is nobody left to send the binding, so the chain ends
            // here and the mask has to be hidden at once.
            if (auto self = weak.lock()) self->RequestBind(loading, uid3rd, "OVERSEA_GOOGLE");
            else AlertManager::HideLoading(loading);
        },
        [loading](const std::string& err) { SignInFailed(loading, err); });
}

void GuestTriggerFunc::FBBtn() {
    const std::string loading = AlertManager::ShowLoading();
    std::weak_ptr<GuestTriggerFunc> weak = WeakSelf();
    OverseaFacebookSDK::LoginFB(
        [weak, loading](const std::string& uid3rd) {
            if (auto self = weak.lock()) self->RequestBind(loading, uid3rd, "OVERSEA_FB");
            else AlertManager::HideLoading(loading);
        },
        [loading](const std::string& err) { SignInFailed(loading, err); },
        [loading] { AlertManager::HideLoading(loading); });
}

void GuestTriggerFunc::IOSBtn() {
    const std::string loading = AlertManager::ShowLoading();
    std::weak_ptr<GuestTriggerFunc> weak = WeakSelf();
    ZRSDK_Apple::DoLogin([weak, loading](const std::string& err, const std::string& uid3rd) {
        // One callback serves both outcomes: an empty err means success, and only then is uid3rd
        // used.
        if (!err.empty()) {
            AlertManager::ShowMini(LANG(1218));
            AlertManager::HideLoading(loading);
            return;
        }
        if (auto self = weak.lock()) self->RequestBind(loading, uid3rd, "OVERSEA_IOS");
        else AlertManager::HideLoading(loading);
    });
}

void GuestTriggerFunc::RequestBind(const std::string& loading, const std::string& uid3rd,
                                   const std::string& logonType) {
    std::weak_ptr<GuestTriggerFunc> weak = WeakSelf();
    const eng::Json request{{"LogonOversea_uid3rd", uid3rd}, {"LogonOversea_logonType", logonType}};
    RpcClient::inst()->Rpc(
        kBindCmd, request,
        [weak, loading, uid3rd, logonType](const eng::Json& data) {
            // The locked pointer keeps the component alive while the answer is handled, even if a
            // callback hides the dialog. The mask is hidden afterwards whether or not the
            // component still exists.
            if (auto self = weak.lock()) self->OnBindAnswer(data, uid3rd, logonType);
            AlertManager::HideLoading(loading);
        },
        [loading](const std::string& err) {
            AlertManager::ShowMini(LANG(1217) + ":" + err);
            eng::log::error(err);
            AlertManager::HideLoading(loading);
        });
}

void GuestTriggerFunc::OnBindAnswer(const eng::Json& data, const std::string& uid3rd, const std::string& logonType) {
    const std::optional<int64_t> rst = ReadRst(data);
    // An unreadable result code changes nothing and shows no message; the caller still hides the
    // mask.
    if (!rst) return;
    switch (*rst) {
        // Only 0 completes the binding. Codes 1 to 4 each show a message and leave the account as
        // it was, and other codes are ignored.
        case 0: DoBind(uid3rd, logonType); break;
        case 1: AlertManager::ShowMini(LANG(1217)); break;
        case 2: AlertManager::ShowMini(LANG(1230)); break;
        case 3: AlertManager::ShowMini(LANG(1231)); break;
        case 4: AlertManager::ShowMini(LANG(1232)); break;
        default: break;
    }
}

void GuestTriggerFunc::DoBind(const std::string& uid3rd, const std::string& logonType) {
    // The cookies and the bound flag are written before the callbacks run, so a view refreshed by
    // callBack1 already finds the account bound.
    Cookie::SetPublic(LogonOversea::kCookieUid3rd, uid3rd);
    Cookie::SetPublic(LogonOversea::kCookieLogonType, logonType);
    AlertManager::ShowMini(LANG(1216));
    LogonOversea::isBind() = true;
    // Copies: either callback may hide the dialog and with it this component.
    ZRCallBackVoid first = callBack1, second = callBack2;
    // callBack1 goes first because callBack2, as GuestBindDialog sets it, hides the dialog. Either
    // may be empty.
    if (first) first();
    if (second) second();
}
