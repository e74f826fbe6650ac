/*
 * Runs the terms window as a small step counter: step 1 shows content1, step 2 shows content2, and
 * going past 2 means both were accepted. Show either answers at once or makes a window, whose
 * buttons reach OnClickOK and OnClickClose by their registered names. Both end in Close, which
 * hands the result to the callback and destroys the window.
 */
#include "sdk/account/ZRSDKLoginAlertService.h"

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "engine/ui/canvas.h"
#include "sdk/account/ZRSDKPrefabs.h"
#include "sdk/account/ZRSDKUIHelper.h"

namespace {
struct ServiceSlot {
    eng::Ref<ZRSDKLoginAlertService> inst;
};
ServiceSlot& serviceSlot() { return eng::reset_static<ServiceSlot>(); }
}  // namespace

void ZRSDKLoginAlertService::RegisterMembers(eng::rt::ClassBuilder<ZRSDKLoginAlertService>& c) {
    c.method("OnClickOK", &ZRSDKLoginAlertService::OnClickOK);
    c.method("OnClickClose", &ZRSDKLoginAlertService::OnClickClose);
}

void ZRSDKLoginAlertService::remap(const CloneMap& m) {
    content1 = m.remap(content1);
    content2 = m.remap(content2);
    scroll1 = m.remap(scroll1);
    scroll2 = m.remap(scroll2);
}

ZRSDKLoginAlertService* ZRSDKLoginAlertService::inst() { return serviceSlot().inst.get(); }

void ZRSDKLoginAlertService::Show(ZRSDKLoginAlertServiceType type, bool forceRead, ZRCallBackBool callback) {
    // Only All honours the stored mark; a single page is shown even after acceptance.
    if (type == ZRSDKLoginAlertServiceType::All && eng::Prefs::get_int(kAcceptedKey, 0) == 1) {
        if (callback) callback(true);
        return;
    }
    eng::Ref<eng::SceneObject> go = ZRSDKInstantiate(kTemplate, nullptr);
    auto* window = go ? go->get<ZRSDKLoginAlertService>() : nullptr;
    if (!window) {
        // No window to answer: the caller must not wait on it.
        if (callback) callback(false);
        return;
    }
    if (auto* canvas = go->get<eng::Canvas>()) ZRSDKUIHelper::PlaceOverGame(*canvas, ZRSDKUIHelper::SORT_ORDER_SERVICE);
    serviceSlot().inst = eng::Ref<ZRSDKLoginAlertService>(window);
    window->Init(type, forceRead, std::move(callback));
}

void ZRSDKLoginAlertService::Init(ZRSDKLoginAlertServiceType type, bool forceRead, ZRCallBackBool callback) {
    _type = type;
    _forceRead = forceRead;
    _callback = std::move(callback);
    // Privacy starts on the second page; All and ServiceInfo start on the first.
    _step = type == ZRSDKLoginAlertServiceType::Privacy ? 2 : 1;
    RefreshText();
}

void ZRSDKLoginAlertService::RefreshText() {
    if (_step != 1 && _step != 2) {
        eng::log::error("error step: " + std::to_string(_step));
        return;
    }
    if (content1) content1->set_active(_step == 1);
    if (content2) content2->set_active(_step == 2);
}

void ZRSDKLoginAlertService::OnClickOK() {
    // A single page is done with one OK and never reaches the code that stores the mark.
    if (_type != ZRSDKLoginAlertServiceType::All) {
        Close(true);
        return;
    }
    // With All, the first OK goes from 1 to 2 and shows the second page; the next makes 3 and
    // falls through to storing the acceptance. Closing before that stores nothing, so the next
    // Show asks from the first page again.
    ++_step;
    if (_step < 3) {
        RefreshText();
        return;
    }
    eng::Prefs::set_int(kAcceptedKey, 1);
    eng::Prefs::save();
    Close(true);
}

void ZRSDKLoginAlertService::OnClickClose() { Close(false); }

void ZRSDKLoginAlertService::Close(bool isOk) {
    // Once: a second click while the window goes calls nobody.
    const ZRCallBackBool cb = std::move(_callback);
    // Moving from the callback need not leave it empty, so it is cleared explicitly.
    _callback = nullptr;
    if (cb) cb(isOk);
    // The callback above may already have opened another window, and that one then holds the slot.
    // Comparing with this keeps it registered.
    if (serviceSlot().inst.get() == this) serviceSlot().inst = {};
    eng::destroy(owner());
}
