#include "app/login/LogonManagerCtrl.h"

#include "framework/CallRecord.h"
#include "engine/runtime.h"

namespace {
Hot<LogonManagerCtrl>& live() {
    struct Tag;
    return eng::reset_static<Hot<LogonManagerCtrl>, Tag>();
}
}  // namespace

void LogonManagerCtrl::RegisterMembers(eng::rt::ClassBuilder<LogonManagerCtrl>& c) {
    c.field("AreaCtrlAnchor", &LogonManagerCtrl::AreaCtrlAnchor);
}

std::shared_ptr<LogonManagerCtrl> LogonManagerCtrl::inst() {
    std::shared_ptr<LogonManagerCtrl> ctrl = live().lock();
    return IsNone(ctrl) ? nullptr : ctrl;
}

void LogonManagerCtrl::Awake() {
    live() = Hot<LogonManagerCtrl>(std::static_pointer_cast<LogonManagerCtrl>(shared_from_this()));
}

void LogonManagerCtrl::OnDestroy() {
    if (live().lock().get() == this) live() = Hot<LogonManagerCtrl>();
}

void LogonManagerCtrl::HideAll() { zr_calls::Note("LogonManagerCtrl.HideAll"); }

void LogonManagerCtrl::RefreshUserByCookie() { zr_calls::Note("LogonQuickCtrl.RefreshUserByCookie"); }
