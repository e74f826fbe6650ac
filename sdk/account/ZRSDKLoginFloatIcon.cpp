/*
 * Runs the floating account icon, the account window it opens and that window's list of other
 * games. One shared slot holds the current icon, the newest window and the icon's last fade, so
 * code that needs one of them looks it up and copes with null. The icon is placed by screen
 * pixels, converted to world space on the way in, and its position is stored as text in the
 * preferences. A tap opens the window, which fills its texts from the last login result and starts
 * account flows; their callbacks look the window up again before they touch it.
 */
#include "sdk/account/ZRSDKLoginFloatIcon.h"

#include <algorithm>
#include <exception>

#include "engine/asset.h"
#include "engine/assets/store.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect.h"
#include "framework/OutsideLink.h"
#include "framework/ZRUtils.h"
#include "sdk/account/ZRSDK.h"
#include "sdk/account/ZRSDKLoginAlertService.h"
#include "sdk/account/ZRSDKLoginOnlineChecker.h"
#include "sdk/account/ZRSDKPrefabs.h"
#include "sdk/account/ZRSDKTextLanguage.h"
#include "sdk/account/ZRSDKUIHelper.h"
#include "sdk/account/ZRSDKUIManager.h"
#include "ui/alerts/AlertManager.h"

namespace {

// The fade is kept beside the two references so that an immediate alpha change can stop a tween
// begun by an earlier call.
struct FloatSlots {
    eng::Ref<ZRSDKLoginFloatIcon> icon;
    eng::Ref<ZRSDKLoginFloatWindow> window;
    std::shared_ptr<eng::tween::ValueTween<eng::Color>> colorTweener;
};
FloatSlots& floatSlots() { return eng::reset_static<FloatSlots>(); }

// Null when there is no icon, no content object or no image on it. The window relies on this: it
// calls SetAlpha without knowing whether an icon exists.
eng::Image* FloatIconImage() {
    ZRSDKLoginFloatIcon* icon = ZRSDKLoginFloatIcon::inst();
    eng::SceneObject* content = icon ? icon->goContent.get() : nullptr;
    return content ? content->get<eng::Image>() : nullptr;
}

// The icon's place in screen pixels (its overlay canvas's world is centred
// on the screen), z its own.
eng::Vec3 FloatScreenPos(const eng::SceneObject& content) {
    const eng::Vec2 s = eng::ui::screen_point_of(content);
    return {s.x, s.y, content.transform().position().z};
}

// The result starts as the object's present world position, so without a LayoutRect x and y stay
// where they are and only z changes.
eng::Vec3 FloatWorldAt(const eng::SceneObject& content, eng::Vec3 screen) {
    eng::Vec3 world = content.transform().position();
    if (const eng::LayoutRect* r = eng::LayoutRect::of(content))
        eng::ui::screen_point_to_world_point_in_rectangle(*r, {screen.x, screen.y}, nullptr, world);
    // Depth bypasses the conversion and comes straight from the caller: 0 during a drag, the
    // stored z when a saved position is restored.
    world.z = screen.z;
    return world;
}

void FloatPlaceAt(eng::SceneObject& content, eng::Vec3 screen) {
    content.transform().set_position(FloatWorldAt(content, screen));
}

// Returns a copy, so a handler can still use the fields after it has destroyed the window. Before
// a login a default-constructed result is returned, which spares the callers a null check.
LoginResultData FloatLoginRst() {
    const auto& rst = ZRSDK::lastLoginRst();
    return rst ? *rst : LoginResultData{};
}

// A flow's error on the window's tips line, when there is one.
ZRCallBackString TipsOnError() {
    // An empty error means success and leaves the tips line as it was. The window is looked up
    // when the result arrives, because it may have been closed or replaced while the flow ran.
    return [](const std::string& err) {
        if (err.empty()) return;
        if (ZRSDKLoginFloatWindow* w = ZRSDKLoginFloatWindow::inst()) w->AlertTips(err);
    };
}

}  // namespace

// ---------------------------------------------------------------- the icon

void ZRSDKLoginFloatIcon::RegisterMembers(eng::rt::ClassBuilder<ZRSDKLoginFloatIcon>& c) {
    // The text is the name reflection knows the handler by. It is separate from the C++ name, so
    // renaming the method alone leaves the lookup name unchanged.
    c.method("OnClickThis", &ZRSDKLoginFloatIcon::OnClickThis);
}

ZRSDKLoginFloatIcon* ZRSDKLoginFloatIcon::inst() { return floatSlots().icon.get(); }

// A later call reuses the kept icon but runs Init again, so the icon goes back to its stored
// position, spins and restarts its idle fade. If the template yields no icon component, the slot
// stays empty and the next call tries again.
void ZRSDKLoginFloatIcon::Show() {
    if (!inst()) {
        eng::Ref<eng::SceneObject> go = ZRSDKInstantiate(kTemplate, nullptr);
        auto* icon = go ? go->get<ZRSDKLoginFloatIcon>() : nullptr;
        if (!icon) return;
        eng::keep_across_loads(*go);
        floatSlots().icon = eng::Ref<ZRSDKLoginFloatIcon>(icon);
    }
    inst()->owner().set_active(true);
    inst()->Init();
}

// The icon is deactivated, not destroyed, so inst() still finds it and Show can bring it back
// without a new instance.
void ZRSDKLoginFloatIcon::Hide() {
    if (ZRSDKLoginFloatIcon* icon = inst()) icon->owner().set_active(false);
}

// The text is stored unclamped, and the clamp is applied on use, against the screen size of that
// moment. A position the player has dropped the icon at still takes precedence at the next Init,
// because kPosKey is read first.
void ZRSDKLoginFloatIcon::SetDefaultPosistion(eng::Vec3 originPos) {
    eng::Prefs::set_text(kOriginPosKey, ZRUtils::Vector3ToString(originPos));
    eng::Prefs::save();
    ZRSDKLoginFloatIcon* icon = inst();
    if (eng::SceneObject* content = icon ? icon->goContent.get() : nullptr)
        FloatPlaceAt(*content, ClampPos(originPos));
}

// On a screen 1000 pixels wide an x of -20 becomes 0 and 1200 becomes 1000; both edges are
// themselves allowed.
eng::Vec3 ZRSDKLoginFloatIcon::ClampPos(eng::Vec3 pos) {
    return {std::clamp(pos.x, 0.f, eng::Screen::width()), std::clamp(pos.y, 0.f, eng::Screen::height()), pos.z};
}

// A parse exception ends here, so a damaged preference cannot break Init. The zero returned then
// puts the icon at the screen's origin.
eng::Vec3 ZRSDKLoginFloatIcon::ReadPos(const std::string& text) {
    try {
        return ZRUtils::StringToVector3(text);
    } catch (const std::exception&) {
        eng::log::warning(std::string("ZRSDK: the float icon's stored position is no position: ") + text);
        return {};
    }
}

void ZRSDKLoginFloatIcon::Init() {
    eng::SceneObject* content = goContent.get();
    if (!content) return;
    std::string text = eng::Prefs::get_text(kPosKey);
    // Precedence is the player's last drop, then the game's default, then the place the template
    // gave the object. Empty text counts as not stored.
    if (text.empty()) text = eng::Prefs::get_text(kOriginPosKey);
    const eng::Vec3 pos = text.empty() ? FloatScreenPos(*content) : ReadPos(text);
    FloatPlaceAt(*content, ClampPos(pos));

    // The flag keeps a repeated Show from stacking a second punch on a running one. It is cleared
    // after both stages, the 1 s punch and the 0.3 s turn back to zero rotation, which removes
    // whatever angle the punch left. The callbacks test their references because the icon may be
    // destroyed while a tween runs.
    if (!_isInRotateAnim) {
        _isInRotateAnim = true;
        eng::Ref<ZRSDKLoginFloatIcon> self(this);
        eng::Ref<eng::Transform> spun(&content->transform());
        eng::tween::punch_rotation(content->transform(), {0, 180, 0}, 1, 1, 1)->on_complete([self, spun] {
            eng::Transform* t = spun.get();
            if (!t) return;
            eng::tween::rotate_local(*t, {0, 0, 0}, 0.3f)->on_complete([self] {
                if (ZRSDKLoginFloatIcon* icon = self.get()) icon->_isInRotateAnim = false;
            });
        });
    }
    // The order matters: the immediate call stops an older fade and makes the icon opaque, so the
    // 5 s fade that follows starts from full alpha.
    SetAlpha(false, true);
    SetAlpha(true, false, kIdleFadeSeconds);
}

// Only the alpha of the target differs from the current colour, so a tint on the image survives.
// The duration is ignored when the change is immediate.
void ZRSDKLoginFloatIcon::SetAlpha(bool needAlpha, bool isImediately, float duration) {
    eng::Image* image = FloatIconImage();
    if (!image) return;
    eng::Color target = image->color;
    target.a = needAlpha ? kFadedAlpha : 1;
    auto& running = floatSlots().colorTweener;
    if (isImediately) {
        // Without the kill, a fade still in progress would overwrite the colour set on the next
        // line.
        if (running && running->active() && !running->is_complete()) running->kill();
        image->color = target;
        return;
    }
    // Stored so that the next immediate call, such as the first drag step, can find this fade and
    // stop it.
    running = eng::tween::color(*image, target, duration);
}

void ZRSDKLoginFloatIcon::OnClickThis() { ZRSDKLoginFloatWindow::Show(); }

bool ZRSDKLoginFloatIcon::handles(eng::EventTriggerType kind) const {
    using K = eng::EventTriggerType;
    return kind == K::BeginDrag || kind == K::Drag || kind == K::EndDrag;
}

void ZRSDKLoginFloatIcon::on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData& data) {
    if (kind == eng::EventTriggerType::Drag) OnDrag(data);
    if (kind == eng::EventTriggerType::EndDrag) OnEndDrag();
}

// The position is not clamped while dragging, so the icon follows the pointer even past the edge;
// OnEndDrag brings it back. Setting full alpha at each step also cancels the fade left from an
// earlier drop.
void ZRSDKLoginFloatIcon::OnDrag(const eng::PointerEventData& data) {
    eng::SceneObject* content = goContent.get();
    if (!content) return;
    FloatPlaceAt(*content, {data.position.x, data.position.y, 0});
    SetAlpha(false, true);
}

// An icon dropped at x = -40 glides to x = 0 over 0.5 s, then fades over 2 s, both tweens starting
// together.
void ZRSDKLoginFloatIcon::OnEndDrag() {
    eng::SceneObject* content = goContent.get();
    if (!content) return;
    const eng::Vec3 pos = ClampPos(FloatScreenPos(*content));
    eng::tween::move(content->transform(), FloatWorldAt(*content, pos), kDropMoveSeconds);
    // The clamped target is saved, not the object's current place, which the tween has yet to
    // reach.
    eng::Prefs::set_text(kPosKey, ZRUtils::Vector3ToString(pos));
    eng::Prefs::save();
    SetAlpha(true, false, kDropFadeSeconds);
}

// The comparison matters when another icon already holds the slot: destroying this one must not
// clear that reference.
void ZRSDKLoginFloatIcon::on_destroy() {
    if (floatSlots().icon.get() == this) floatSlots().icon = {};
}

// ---------------------------------------------------------------- the window

void ZRSDKLoginFloatWindow::RegisterMembers(eng::rt::ClassBuilder<ZRSDKLoginFloatWindow>& c) {
    c.method("OnClickClose", &ZRSDKLoginFloatWindow::OnClickClose);
    c.method("OnClickLogout", &ZRSDKLoginFloatWindow::OnClickLogout);
    c.method("OnClickDeleteUser", &ZRSDKLoginFloatWindow::OnClickDeleteUser);
    c.method("OnClickBind", &ZRSDKLoginFloatWindow::OnClickBind);
    c.method("OnClickServiceInfo", &ZRSDKLoginFloatWindow::OnClickServiceInfo);
    c.method("OnClickPrivicy", &ZRSDKLoginFloatWindow::OnClickPrivicy);
    c.method("OnClickBugReport", &ZRSDKLoginFloatWindow::OnClickBugReport);
    c.method("OnClickModifyPassword", &ZRSDKLoginFloatWindow::OnClickModifyPassword);
    c.method("OnClickForgetPassword", &ZRSDKLoginFloatWindow::OnClickForgetPassword);
}

// The copy constructor takes the references as they are, still aimed at the source's objects; this
// step swaps them for their counterparts in the clone. _uuid is not copied, so a clone starts
// without a loading mask.
void ZRSDKLoginFloatWindow::remap(const CloneMap& m) {
    textUserInfo = m.remap(textUserInfo);
    textTips = m.remap(textTips);
    textBtnDelete = m.remap(textBtnDelete);
    rootOtherGames = m.remap(rootOtherGames);
    gridOtherGames = m.remap(gridOtherGames);
    btnsLayout = m.remap(btnsLayout);
}

ZRSDKLoginFloatWindow* ZRSDKLoginFloatWindow::inst() { return floatSlots().window.get(); }

// An open window is not looked for or closed here; the new one simply takes the slot, and
// callbacks that use inst() then address it.
void ZRSDKLoginFloatWindow::Show() {
    eng::Ref<eng::SceneObject> go = ZRSDKInstantiate(kTemplate, nullptr);
    auto* window = go ? go->get<ZRSDKLoginFloatWindow>() : nullptr;
    if (!window) return;
    if (auto* canvas = go->get<eng::Canvas>()) ZRSDKUIHelper::PlaceOverGame(*canvas, ZRSDKUIHelper::SORT_ORDER_USER_CENTER);
    floatSlots().window = eng::Ref<ZRSDKLoginFloatWindow>(window);
    window->Init();
}

void ZRSDKLoginFloatWindow::on_enable() {
    // The test keeps one mask per window: a second request would overwrite the id needed to
    // release the first.
    if (_uuid.empty()) _uuid = AlertManager::ShowLoading();
    ZRSDKLoginFloatIcon::SetAlpha(false, true);
}

// Clearing the id after the release lets on_destroy run afterwards without releasing the same mask
// twice. The icon goes straight to its faded alpha, with no tween.
void ZRSDKLoginFloatWindow::on_disable() {
    if (!_uuid.empty()) AlertManager::HideLoading(_uuid);
    _uuid.clear();
    ZRSDKLoginFloatIcon::SetAlpha(true, true);
}

void ZRSDKLoginFloatWindow::on_destroy() {
    if (!_uuid.empty()) AlertManager::HideLoading(_uuid);
    _uuid.clear();
    if (floatSlots().window.get() == this) floatSlots().window = {};
}

void ZRSDKLoginFloatWindow::Init() {
    const LoginResultData rst = FloatLoginRst();
    std::string tips;
    // The checker counts in seconds and the tip shows minutes, rounded up: 61 s gives (61 + 59) /
    // 60 = 2, and 60 s or 1 s gives 1. With no time left, or for an account that needs no
    // real-name check, the empty text clears the line.
    const int remain = ZRSDKLoginOnlineChecker::GuestRemainTime();
    if (rst.isGuest && remain > 0 && rst.needCheckRealname)
        tips = ZRSDKTextLanguage::GetLang("REALNAME_GUEST_REMAINTIME_TIPS", (remain + 59) / 60);
    AlertTips(tips);
    RefreshUserInfo();
    ShowOtherGames();
}

// Items are appended and none are removed, so this should run once per window, as Init does. The
// section's visibility and the button spacing are set before the early return, since they must
// also be right when the list is hidden.
void ZRSDKLoginFloatWindow::ShowOtherGames() {
    const bool show = ZRSDK::needOtherGames();
    if (eng::SceneObject* section = rootOtherGames.get()) section->set_active(show);
    if (eng::GridLayoutGroup* grid = btnsLayout.get())
        grid->spacing.y = show ? kSpacingWithOtherGames : kSpacingWithoutOtherGames;
    eng::SceneObject* parent = gridOtherGames.get();
    if (!show || !parent) return;
    auto asset = eng::assets::BuiltIn::load(kOtherGamesFile, &eng::rt::type_of<eng::TextAsset>());
    // A failed load and an asset of another type both end as null here.
    auto* file = dynamic_cast<eng::TextAsset*>(asset.get());
    if (!file) {
        eng::log::error(std::string("path:") + kOtherGamesFile + " 加载失败");
        return;
    }
    eng::Json games;
    try {
        games = eng::json::parse(file->text());
    } catch (const std::exception&) {
        // Text that does not parse becomes a null value, which the array test below reports like
        // other content that is no list.
        games = eng::Json();
    }
    if (!games.is_array()) {
        eng::log::error(std::string(kOtherGamesFile) + " is no list");
        return;
    }
    for (const eng::Json& game : games) {
        // The size test comes before the indexing, and the text tests before get, so a malformed
        // entry is logged and skipped while the rest of the list still loads.
        const bool wellFormed = game.is_array() && game.size() == 4 && game[0].is_string() && game[1].is_string() &&
                                game[2].is_string() && game[3].is_string();
        if (!wellFormed) {
            eng::log::error(std::string(kOtherGamesFile) + ": an entry is not four texts");
            continue;
        }
        // The first text is a switch: an entry is shown when it is exactly "1". The other three
        // are name, icon file and address.
        if (game[0].get<std::string>() != "1") continue;
        ZRSDKOtherGameItem::Show(parent->transform(), game[1].get<std::string>(), game[2].get<std::string>(),
                                 game[3].get<std::string>());
    }
}

void ZRSDKLoginFloatWindow::RefreshUserInfo() {
    const LoginResultData rst = FloatLoginRst();
    std::string info = ZRSDKTextLanguage::GetLang("FLOAT_WINDOW_TIPS_USER") + rst.username;
    if (!rst.bindedPhone.empty())
        info += "\n" + ZRSDKTextLanguage::GetLang("FLOAT_WINDOW_TIPS_BINDPHONE") +
                ZRSDKUIManager::GetHidedPhone(rst.bindedPhone);
    if (!rst.bindedEmail.empty())
        info += "\n" + ZRSDKTextLanguage::GetLang("FLOAT_WINDOW_TIPS_BINDEMAIL") + rst.bindedEmail;
    if (eng::Text* t = textUserInfo.get()) t->set_text(info);
    if (eng::Text* t = textBtnDelete.get())
        t->set_text(ZRSDKTextLanguage::GetLang(rst.isDeleting ? "FLOAT_WINDOW_BUTTON_RESTOREDELETE"
                                                              : "FLOAT_WINDOW_BUTTON_DELETEUSER"));
}

void ZRSDKLoginFloatWindow::AlertTips(const std::string& tips) {
    if (eng::Text* t = textTips.get()) t->set_text(tips);
}

void ZRSDKLoginFloatWindow::DestroySelf() {
    // Clearing the slot first makes inst() stop returning this window at once, whenever the engine
    // completes the destruction.
    if (floatSlots().window.get() == this) floatSlots().window = {};
    eng::destroy(owner());
}

void ZRSDKLoginFloatWindow::OnClickClose() { DestroySelf(); }

void ZRSDKLoginFloatWindow::OnClickLogout() {
    DestroySelf();
    ZRSDK::Logout();
}

void ZRSDKLoginFloatWindow::OnClickDeleteUser() {
    const LoginResultData rst = FloatLoginRst();
    // The phone is preferred and the email is the fallback; with neither, deletion is refused
    // below. An account already being deleted takes the restore path first, so it needs no
    // contact.
    const std::string contact = !rst.bindedPhone.empty() ? rst.bindedPhone : rst.bindedEmail;
    if (rst.isDeleting) {
        DestroySelf();
        ZRSDK::AlertRestoreDeletingUser(rst.username);
        return;
    }
    if (contact.empty()) {
        AlertTips(ZRSDKTextLanguage::GetLang("DELETE_USER_FAIL_NOTBIND"));
        return;
    }
    ZRSDKUIHelper::BeginWithDeleteUser(
        ZRSDK::zrsdkUrl(), ZRSDK::appId(), rst.username, contact,
        [](const std::string& err) {
            // A failure goes to a general alert, which shows even if the window has since closed;
            // success needs the window, to update its tips and the delete button's label.
            if (!err.empty()) {
                AlertManager::Show(err);
                return;
            }
            if (ZRSDKLoginFloatWindow* w = inst()) {
                w->AlertTips(ZRSDKTextLanguage::GetLang("DELETE_USER_SUCCESS"));
                w->RefreshUserInfo();
            }
        },
        [] {});
}

void ZRSDKLoginFloatWindow::OnClickBind() {
    const LoginResultData rst = FloatLoginRst();
    if (!rst.needBind) {
        AlertTips(ZRSDKTextLanguage::GetLang("BIND_FAIL_NOREPEAT"));
        return;
    }
    ZRSDKUIHelper::BeginWithBind(
        ZRSDK::zrsdkUrl(), ZRSDK::appId(), rst.username, rst.isGuest,
        [](const std::string& err) {
            // The window is fetched again instead of capturing this, which could be destroyed
            // before the flow ends. The user info is refreshed after a failure too.
            ZRSDKLoginFloatWindow* w = inst();
            if (!w) return;
            w->AlertTips(err.empty() ? ZRSDKTextLanguage::GetLang("BIND_OK_TIPS") : err);
            w->RefreshUserInfo();
        },
        [] {});
}

void ZRSDKLoginFloatWindow::OnClickServiceInfo() {
    ZRSDKLoginAlertService::Show(ZRSDKLoginAlertServiceType::ServiceInfo, false, [](bool) {});
}

void ZRSDKLoginFloatWindow::OnClickPrivicy() {
    ZRSDKLoginAlertService::Show(ZRSDKLoginAlertServiceType::Privacy, false, [](bool) {});
}

void ZRSDKLoginFloatWindow::OnClickBugReport() {
    ZRSDKUIHelper::BeginWithReportBug(ZRSDK::zrsdkUrl(), ZRSDK::appId(), FloatLoginRst().username, TipsOnError());
}

void ZRSDKLoginFloatWindow::OnClickModifyPassword() {
    ZRSDKUIHelper::BeginWithModifyPassword(ZRSDK::zrsdkUrl(), ZRSDK::appId(), TipsOnError());
}

void ZRSDKLoginFloatWindow::OnClickForgetPassword() {
    ZRSDKUIHelper::BeginWithForgetPassword(ZRSDK::zrsdkUrl(), ZRSDK::appId(), TipsOnError());
}

// ---------------------------------------------------------------- the other games

void ZRSDKOtherGameItem::RegisterMembers(eng::rt::ClassBuilder<ZRSDKOtherGameItem>& c) {
    c.method("OnClickItem", &ZRSDKOtherGameItem::OnClickItem);
}

void ZRSDKOtherGameItem::remap(const CloneMap& m) {
    textName = m.remap(textName);
    imgIcon = m.remap(imgIcon);
}

// Returns null when the template yields no item component. The local scale is reset so that the
// parent's layout decides the size.
ZRSDKOtherGameItem* ZRSDKOtherGameItem::Show(eng::Transform& parent, const std::string& gameName,
                                             const std::string& iconFile, const std::string& url) {
    eng::Ref<eng::SceneObject> go = ZRSDKInstantiate(kTemplate, &parent);
    auto* item = go ? go->get<ZRSDKOtherGameItem>() : nullptr;
    if (!item) return nullptr;
    go->transform().set_local_scale({1, 1, 1});
    item->Init(gameName, iconFile, url);
    return item;
}

void ZRSDKOtherGameItem::Init(const std::string& gameName, const std::string& iconFile, const std::string& url) {
    if (eng::Text* t = textName.get()) t->set_text(gameName);
    if (eng::Image* img = imgIcon.get()) {
        auto sprite = eng::assets::BuiltIn::load("OtherGames/" + iconFile, &eng::rt::type_of<eng::Sprite>());
        // An icon that is missing or no sprite leaves the image with a null sprite; the name and
        // the address are still set.
        img->sprite = eng::Ref<eng::Sprite>(dynamic_cast<eng::Sprite*>(sprite.get()));
    }
    _url = url;
}

void ZRSDKOtherGameItem::OnClickItem() {
    eng::log::info("打开URL: " + _url);
    OutsideLink::Open(_url);
}
