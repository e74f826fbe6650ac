/*
 * Shows two notices over the game: a banner that leaves by itself after a while, and a guest-mode
 * notice that holds a loading id until it closes. Each kind has one slot that points to its
 * current instance; the banner is reused while it is in the slot, whereas a new guest notice
 * closes the old one first. Their clicks start the bind and real-name flows in ZRSDKUIHelper, and
 * the guest notice can hand over to the bind banner when it goes. Since those flows answer later,
 * the callbacks carry copies of the values they need.
 */
#include "sdk/account/ZRSDKLoginAlerts.h"

#include <cmath>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/canvas.h"
#include "sdk/account/ZRSDKLoginOnlineChecker.h"
#include "sdk/account/ZRSDKPrefabs.h"
#include "sdk/account/ZRSDKTextLanguage.h"
#include "sdk/account/ZRSDKUIHelper.h"
#include "ui/alerts/AlertManager.h"

namespace {

struct AlertSlots {
    eng::Ref<ZRSDKLoginAlertInfo> info;
    eng::Ref<ZRSDKLoginAlertGuestMode> guestMode;
};
AlertSlots& alertSlots() { return eng::reset_static<AlertSlots>(); }

// A notice that outlives the account scene, above the account canvases.
eng::Ref<eng::SceneObject> MakeNotice(const char* path, int sortingOrder) {
    eng::Ref<eng::SceneObject> go = ZRSDKInstantiate(path, nullptr);
    // The callers test for this empty reference and then show nothing.
    if (!go) return {};
    if (auto* canvas = go->get<eng::Canvas>()) ZRSDKUIHelper::PlaceOverGame(*canvas, sortingOrder);
    eng::keep_across_loads(*go);
    return go;
}

void ShowRealnameError(const std::string& err) {
    // The flow reports success as an empty error, which needs no message.
    if (err.empty()) return;
    eng::log::error(err);
    AlertManager::Show(err);
}

}  // namespace

// ---------------------------------------------------------------- the banner

void ZRSDKLoginAlertInfo::RegisterMembers(eng::rt::ClassBuilder<ZRSDKLoginAlertInfo>& c) {
    c.method("OnClickThis", &ZRSDKLoginAlertInfo::OnClickThis);
}

void ZRSDKLoginAlertInfo::remap(const CloneMap& m) {
    goContent = m.remap(goContent);
    textInfo = m.remap(textInfo);
}

ZRSDKLoginAlertInfo* ZRSDKLoginAlertInfo::inst() { return alertSlots().info.get(); }

void ZRSDKLoginAlertInfo::Show(const std::string& info, ZRCallBackVoid onClick) {
    // Only a new banner slides in. One still in the slot gets the new text and click action in
    // place, and Init restarts its time.
    if (!inst()) {
        eng::Ref<eng::SceneObject> go = MakeNotice(kTemplate, ZRSDKUIHelper::SORT_ORDER_ALERTINFO);
        auto* banner = go ? go->get<ZRSDKLoginAlertInfo>() : nullptr;
        if (!banner) return;
        alertSlots().info = eng::Ref<ZRSDKLoginAlertInfo>(banner);
        if (eng::SceneObject* content = banner->goContent.get()) {
            // The template's own position is the target, and the start lies 100 above it with x
            // and z doubled. With a target of (0, -60, 0) the banner starts at (0, 40, 0) and
            // slides down.
            const eng::Vec3 p = content->transform().local_position();
            content->transform().set_local_position({2 * p.x, p.y + 100, 2 * p.z});
            eng::tween::move_local(content->transform(), p, kMoveSeconds);
        }
    }
    inst()->Init(info, std::move(onClick));
}

void ZRSDKLoginAlertInfo::Init(const std::string& info, ZRCallBackVoid onClick) {
    if (eng::Text* t = textInfo.get()) t->set_text(info);
    _onClick = std::move(onClick);
    // The old countdown has to stop first, or it would take the banner away too early for the new
    // text.
    stop_routine(_tempCor);
    _tempCor = start_routine(Hide());
}

eng::Routine ZRSDKLoginAlertInfo::Hide() {
    co_await eng::wait_seconds(kShowSeconds);
    // The wait is over, so the handle is dropped and no longer stands for a countdown that Init
    // could stop.
    _tempCor = {};
    // A Show from now on makes a new banner.
    if (alertSlots().info.get() == this) alertSlots().info = {};
    const float y = goContent ? goContent->transform().local_position().y : 0;
    // The slide takes time and the banner may be destroyed meanwhile, so its end goes through a
    // reference and checks it instead of using this.
    eng::Ref<eng::SceneObject> root(&owner());
    eng::tween::move_local(owner().transform(), {0, y - 100, 0}, kMoveSeconds)->on_complete([root] {
        if (eng::SceneObject* go = root.get()) eng::destroy(*go);
    });
}

void ZRSDKLoginAlertInfo::OnClickThis() {
    // The copy keeps the action alive while it runs: it may call Show, whose Init replaces
    // _onClick on this same banner.
    const ZRCallBackVoid cb = _onClick;
    if (cb) cb();
}

void ZRSDKLoginAlertInfo::on_destroy() {
    // During its slide out this banner may already have a successor in the slot, which must stay
    // there.
    if (alertSlots().info.get() == this) alertSlots().info = {};
}

void ZRSDKLoginAlertInfo::ShowAlertBind(const std::string& zrsdkServerUrl, const std::string& appId,
                                        const std::string& username, bool isGuest) {
    // The bind flow starts only when the banner is clicked. Its finish gives an empty error on
    // success, shown as the text of "BIND_OK_TIPS"; a cancel does nothing.
    Show(ZRSDKTextLanguage::GetLang("TO_BIND_TIPS"), [zrsdkServerUrl, appId, username, isGuest] {
        ZRSDKUIHelper::BeginWithBind(
            zrsdkServerUrl, appId, username, isGuest,
            [](const std::string& err) {
                AlertManager::Show(err.empty() ? ZRSDKTextLanguage::GetLang("BIND_OK_TIPS") : err);
            },
            [] {});
    });
}

void ZRSDKLoginAlertInfo::ShowAlertRealname(const std::string& zrsdkServerUrl, const std::string& appId,
                                            const std::string& username, const std::string& info) {
    Show(info, [zrsdkServerUrl, appId, username] {
        ZRSDKUIHelper::BeginWithCheckRealname(zrsdkServerUrl, appId, username, "", true, ShowRealnameError);
    });
}

// ---------------------------------------------------------------- the guest-mode notice

void ZRSDKLoginAlertGuestMode::RegisterMembers(eng::rt::ClassBuilder<ZRSDKLoginAlertGuestMode>& c) {
    c.method("OnClickClose", &ZRSDKLoginAlertGuestMode::OnClickClose);
    c.method("OnClickCheckRealname", &ZRSDKLoginAlertGuestMode::OnClickCheckRealname);
}

ZRSDKLoginAlertGuestMode* ZRSDKLoginAlertGuestMode::inst() { return alertSlots().guestMode.get(); }

void ZRSDKLoginAlertGuestMode::Show(const std::string& zrsdkServerUrl, const std::string& appId,
                                    const std::string& username, bool isGuest, bool needBind) {
    // Closing the open notice gives back its loading id and frees the slot before the new notice
    // takes it.
    if (ZRSDKLoginAlertGuestMode* open = inst()) open->Close();
    eng::Ref<eng::SceneObject> go = MakeNotice(kTemplate, ZRSDKUIHelper::SORT_ORDER_SERVICE);
    auto* notice = go ? go->get<ZRSDKLoginAlertGuestMode>() : nullptr;
    if (!notice) return;
    alertSlots().guestMode = eng::Ref<ZRSDKLoginAlertGuestMode>(notice);
    notice->Init(zrsdkServerUrl, appId, username, isGuest, needBind);
}

void ZRSDKLoginAlertGuestMode::Init(const std::string& zrsdkServerUrl, const std::string& appId,
                                    const std::string& username, bool isGuest, bool needBind) {
    _zrsdkServerUrl = zrsdkServerUrl;
    _appId = appId;
    _username = username;
    _isGuest = isGuest;
    _needBind = needBind;
    // Seconds are rounded up to whole minutes: 61 gives 120 / 60 = 2, 60 gives 119 / 60 = 1, and a
    // single second still shows as 1, while 0 stays 0.
    const int minutes = (ZRSDKLoginOnlineChecker::GuestRemainTime() + 59) / 60;
    if (eng::Text* t = textTips.get()) t->set_text(ZRSDKTextLanguage::GetLang("REALNAME_GUEST_REMAINTIME_TIPS", minutes));
    // One notice holds at most one loading id, so another Init does not open a second that nobody
    // would hide.
    if (_uuid.empty()) _uuid = AlertManager::ShowLoading();
}

void ZRSDKLoginAlertGuestMode::Close() {
    if (!_uuid.empty()) AlertManager::HideLoading(_uuid);
    // Clearing the id keeps on_destroy from hiding the same loading again once the owner is
    // destroyed.
    _uuid.clear();
    if (alertSlots().guestMode.get() == this) alertSlots().guestMode = {};
    eng::destroy(owner());
}

void ZRSDKLoginAlertGuestMode::on_destroy() {
    // Covers a notice destroyed without Close; otherwise its loading id would stay open. After
    // Close both steps find nothing left to do.
    if (!_uuid.empty()) AlertManager::HideLoading(_uuid);
    _uuid.clear();
    if (alertSlots().guestMode.get() == this) alertSlots().guestMode = {};
}

void ZRSDKLoginAlertGuestMode::OnClickClose() {
    // The bind banner is raised while the notice's fields are still there to read; Close then
    // gives the object up for destruction.
    CheckAlertBind();
    Close();
}

void ZRSDKLoginAlertGuestMode::CheckAlertBind() {
    if (_needBind) ZRSDKLoginAlertInfo::ShowAlertBind(_zrsdkServerUrl, _appId, _username, _isGuest);
}

void ZRSDKLoginAlertGuestMode::OnClickCheckRealname() {
    // Close destroys the owner, so everything used after it is copied first. The callback captures
    // these copies and not this, because it runs when the check is over.
    const std::string url = _zrsdkServerUrl, appId = _appId, username = _username;
    const bool isGuest = _isGuest, needBind = _needBind;
    Close();
    ZRSDKUIHelper::BeginWithCheckRealname(url, appId, username, "", true,
                                          [url, appId, username, isGuest, needBind](const std::string& err) {
                                              // A failed check shows its error and ends here; the
                                              // reminder to bind follows only a successful one,
                                              // and only when the account needs it.
                                              if (!err.empty()) {
                                                  ShowRealnameError(err);
                                                  return;
                                              }
                                              if (needBind)
                                                  ZRSDKLoginAlertInfo::ShowAlertBind(url, appId, username, isGuest);
                                          });
}
