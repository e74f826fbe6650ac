/*
 * Implements the toasts and the three waiting overlays. A toast is a new object per message that
 * pushes the older ones up and destroys itself after fading. The overlays are made once and kept,
 * and count their users by id: each show call adds a fresh id, the matching hide call removes it,
 * and the overlay goes away when none is left. They differ in when that happens: the wait box
 * closes inside the hide call, the loading mask at its next update, and the network overlay one
 * frame later.
 */
#include "ui/alerts/AlertWidgets.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/tween/shortcuts.h"
#include "framework/ZRUtils.h"
#include "ui/alerts/AlertManager.h"
#include "ui/anim/UIUtilities.h"

namespace {
// The Refs do not keep a destroyed widget usable: the getters below test them and make a new
// widget when one has gone.
struct AlertStatics {
    std::vector<eng::Ref<AlertBoxMini>> toasts;
    eng::Ref<AlertLoading> loading;
    eng::Ref<AlertWaitBox> waitBox;
    eng::Ref<AlertWaitLoading> waitLoading;
};
AlertStatics& widgetStatics() { return eng::reset_static<AlertStatics>(); }

// The widget of that type on a new alert; none (with an error) when the
// template lacks it.
template <class C>
C* make_alert(const char* name) {
    eng::Ref<eng::SceneObject> go = AlertManager::JudgeInstantiate(name);
    if (!go) return nullptr;
    C* c = go->get<C>();
    if (!c) {
        eng::log::error(std::string(AlertManager::kTemplateFolder) + name + " lacks its alert component");
        // Without this the useless copy would stay on the canvas above the views. The null
        // component is then returned.
        eng::destroy_now(*go);
    }
    return c;
}

void stretch(eng::SceneObject& o) {
    if (auto* r = eng::LayoutRect::of(o)) r->stretch_over_parent();
}
}  // namespace

// ---------------------------------------------------------------- toasts

AlertBoxMini* AlertBoxMini::GetInstanceInactive() {
    auto* t = make_alert<AlertBoxMini>("AlertBoxMini");
    if (t) widgetStatics().toasts.emplace_back(t);
    return t;
}

// A snapshot without the toasts already destroyed. The pointers are for immediate use and should
// not be kept across frames.
std::vector<AlertBoxMini*> AlertBoxMini::Instances() {
    std::vector<AlertBoxMini*> out;
    for (auto& r : widgetStatics().toasts)
        if (AlertBoxMini* t = r.get()) out.push_back(t);
    return out;
}

void AlertBoxMini::Forget() {
    auto& list = widgetStatics().toasts;
    // Drops this toast and sweeps out entries whose toast is already gone, so the list does not
    // keep growing with dead ones.
    list.erase(std::remove_if(list.begin(), list.end(), [this](const eng::Ref<AlertBoxMini>& r) { return !r || r.get() == this; }),
               list.end());
}

void AlertBoxMini::Show(const std::string& msg, eng::Color bgColor, eng::Color lbColor) {
    if (Bg) Bg->color = bgColor;
    if (labelText) labelText->color = lbColor;
    Show(msg);
}

void AlertBoxMini::Show(const std::string& msg) {
    owner().set_active(true);
    if (labelText) labelText->text = ZRUtils::Text(*labelText, msg);
    // Only the others move, so the new toast appears at the template's position with the older
    // ones above it.
    for (AlertBoxMini* other : Instances())
        if (other != this) other->MoveUp();
    transform().set_local_scale({1, 0.5f, 1});
    eng::tween::scale_y(transform(), 1, 0.5f);
    // The fade ends later, when the toast may already have been destroyed another way, so the
    // callback holds a Ref and checks it.
    eng::Ref<eng::SceneObject> self(&owner());
    ZRAnimFade::ShowFadeOut(
        owner(),
        [self] {
            if (self) eng::destroy(*self.get());
        },
        2.5f, eng::tween::Ease::InBack);
    transform().set_as_last_sibling();
}

void AlertBoxMini::MoveUp() {
    // A push while the last slide runs goes on from that slide's end.
    eng::Vec3 from = _move && _move->active() ? _moveEnd : transform().local_position();
    if (_move) _move->kill(false);
    _moveEnd = from + eng::Vec3{0, kPushUp, 0};
    _move = eng::tween::move_local(transform(), _moveEnd, 0.5f);
    eng::Ref<eng::SceneObject> self(&owner());
    ZRAnimFade::ShowFadeOut(
        owner(),
        [self] {
            if (self) eng::destroy(*self.get());
        },
        0.5f);
}

// ---------------------------------------------------------------- loading mask

AlertLoading* AlertLoading::Instance() {
    auto& s = widgetStatics();
    if (AlertLoading* l = s.loading.get()) return l;
    auto* l = make_alert<AlertLoading>("AlertLoading");
    if (!l) return nullptr;
    // The content is the widget's own object, so hiding the content deactivates the whole widget.
    l->content = eng::Ref<eng::SceneObject>(&l->owner());
    s.loading = eng::Ref<AlertLoading>(l);
    return l;
}

std::string AlertLoading::Show() {
    std::string id = ZRUtils::UUID();
    eng::log::info("call ShowLoading, uuid:" + id);
    _dicWaitUUID.push_back(id);
    eng::SceneObject* c = content.get();
    // A mask that is already up only gains another id; its place and icon are left alone.
    if (!c || c->active_self()) return id;
    c->set_active(true);
    c->transform().set_as_last_sibling();
    stretch(*c);
    if (waitIcon) waitIcon->set_active(false);
    return id;
}

// Removes the id but does not hide anything itself; update() does that once the list is empty. A
// request that ends just as another starts therefore does not make the mask flicker. An unknown or
// empty id removes nothing.
void AlertLoading::Hide(const std::string& uuid) {
    eng::log::info("call HideLoading, uuid:" + uuid);
    if (!uuid.empty()) {
        auto it = std::find(_dicWaitUUID.begin(), _dicWaitUUID.end(), uuid);
        if (it != _dicWaitUUID.end()) _dicWaitUUID.erase(it);
    }
    if (!_dicWaitUUID.empty()) {
        std::string text = "HideLoading：持有的剩余UUID:";
        for (auto& id : _dicWaitUUID) text += "\n" + id;
        eng::log::info(text);
    } else {
        eng::log::info("HideLoading: 持有的剩余UUID数量为0，实际销毁！");
    }
}

// Forgets the open ids as well; if they stayed, update() would bring the mask back.
void AlertLoading::HideForce() {
    eng::log::info("call HideLoadingForce");
    _dicWaitUUID.clear();
    if (content) content->set_active(false);
}

void AlertLoading::update() {
    if (content) content->set_active(!_dicWaitUUID.empty());
}

void AlertLoading::fixed_update() {
    if (waitIcon) RotateLocalZ(waitIcon->transform(), -8);
}

// ---------------------------------------------------------------- wait box

AlertWaitBox* AlertWaitBox::GetInstance() {
    auto& s = widgetStatics();
    if (AlertWaitBox* b = s.waitBox.get()) return b;
    auto* b = make_alert<AlertWaitBox>("AlertWaitBox");
    if (!b) return nullptr;
    eng::log::info("实例化AlertBox");
    // Starts hidden because HideWaitBox also comes through here and must not make an empty box
    // appear.
    b->owner().set_active(false);
    s.waitBox = eng::Ref<AlertWaitBox>(b);
    return b;
}

std::string AlertWaitBox::ShowWaitBoxWithText(const std::string& text) {
    std::string id = ZRUtils::UUID();
    eng::log::info("call ShowWaitBoxWithText, uuid:" + id + ", text:" + text);
    _queueWaitUUID.emplace_back(id, text);
    eng::log::info("call showWaitBoxCommon");
    transform().set_as_last_sibling();
    owner().set_active(true);
    if (tipsWaitText) tipsWaitText->text = text;
    if (showWithTextFrame) showWithTextFrame->set_active(true);
    return id;
}

void AlertWaitBox::RealHide() {
    eng::log::info("waitbox call realHide");
    owner().set_active(false);
}

void AlertWaitBox::HideWaitBox(const std::string& uuid) {
    eng::log::info("call HideWaitBox, uuid:" + uuid);
    // An empty id comes from a show that failed, so it must not close a box held by others.
    if (uuid.empty()) return;
    std::erase_if(_queueWaitUUID, [&](const AlertWaitData& d) { return d.uuid == uuid; });
    if (_queueWaitUUID.empty()) {
        RealHide();
        return;
    }
    std::string text = "仍然存在的UUID:";
    for (auto& d : _queueWaitUUID) text += d.uuid + ":" + d.showText + ";";
    eng::log::info(text);
    // Falls back to the newest entry still open. With A "Loading" and then B "Saving", hiding B
    // brings back "Loading", while hiding A first leaves "Saving" on screen.
    if (tipsWaitText) tipsWaitText->text = _queueWaitUUID.back().showText;
}

void AlertWaitBox::HideLoadingForce() {
    eng::log::info("waitbox call HideLoadingForce");
    _queueWaitUUID.clear();
    RealHide();
}

void AlertWaitBox::fixed_update() {
    if (rotateTipsIcon) RotateLocalZ(rotateTipsIcon->transform(), _rotateSpeed);
}

// ---------------------------------------------------------------- network wait overlay

AlertWaitLoading* AlertWaitLoading::Instance() {
    auto& s = widgetStatics();
    if (AlertWaitLoading* w = s.waitLoading.get()) return w;
    auto* w = make_alert<AlertWaitLoading>("AlertWaitLoading");
    if (!w) return nullptr;
    w->content = eng::Ref<eng::SceneObject>(&w->owner());
    s.waitLoading = eng::Ref<AlertWaitLoading>(w);
    return w;
}

// Activates the content at once, but the icon waits for update(). Any close pending from an
// earlier Hide is cancelled, since this new id needs the overlay.
std::string AlertWaitLoading::Show() {
    if (content) content->set_active(true);
    std::string id = ZRUtils::UUID();
    _tick = ZRUtils::Tick();
    _dicUUIDToTick.emplace_back(id, _tick);
    StopDelayedClose();
    eng::log::info("call AlertWaitLoading, uuid:" + id);
    return id;
}

void AlertWaitLoading::StopDelayedClose() {
    if (_closingPending) stop_routine(_closing);
    _closingPending = false;
    _closing = {};
}

void AlertWaitLoading::HideParts() {
    if (content) content->set_active(false);
    if (waitIcon) waitIcon->set_active(false);
}

void AlertWaitLoading::Hide(const std::string& uuid) {
    eng::log::info("call HideWaitLoading, uuid:" + uuid);
    if (!uuid.empty())
        std::erase_if(_dicUUIDToTick, [&](const std::pair<std::string, int>& p) { return p.first == uuid; });
    // Restarts the pending close, so several hides within one frame leave a single routine
    // running.
    StopDelayedClose();
    if (content && content->active_self()) {
        _closingPending = true;
        _closing = start_routine(DelayedClose());
    }
}

// Waits a frame before looking at the ids. If A is hidden and B shown in the same frame, B's Show
// stops this routine and the overlay stays up without a gap.
eng::Routine AlertWaitLoading::DelayedClose() {
    co_await eng::next_frame();
    // Cleared on resuming, so a later StopDelayedClose does not try to stop a routine that has
    // already run.
    _closingPending = false;
    if (_dicUUIDToTick.empty()) {
        eng::log::info("HideWaitLoading: 持有的剩余UUID数量为0，实际销毁！");
        HideParts();
    } else {
        std::string text = "HideWaitLoading：持有的剩余UUID:";
        for (auto& [id, tick] : _dicUUIDToTick) text += "\n" + id;
        eng::log::info(text);
    }
}

void AlertWaitLoading::HideForce() {
    eng::log::info("call HideWaitLoadingForce");
    StopDelayedClose();
    HideParts();
    _dicUUIDToTick.clear();
    _tick = 0;
}

void AlertWaitLoading::update() {
    eng::SceneObject* icon = waitIcon.get();
    if (icon) RotateLocalZ(icon->transform(), -8);
    // The delay counts from the latest Show: with shows at ticks 100 and 130 the icon appears at
    // 130 + _overTime, so short waits show no icon. Once active, it fails this test, so raising
    // and stretching happen once per showing; HideParts turns it off again for the next one.
    if (icon && !icon->active_self() && ZRUtils::Tick() - _tick >= _overTime) {
        icon->set_active(true);
        if (content) {
            content->transform().set_as_last_sibling();
            stretch(*content);
        }
    }
}
