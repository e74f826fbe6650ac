#pragma once
// The login screen's controller, so far with what the login platform and the
// area choice reach of it: the one live controller, the anchor the area panel
// goes under, and the two calls they make (recorded until the login screen is
// built).
#include <memory>

#include "framework/HotBehaviour.h"

class LogonManagerCtrl : public HotBehaviour {
    ZR_CLASS(LogonManagerCtrl, HotBehaviour, "LogonManagerCtrl")

public:
    // The live controller, or none.
    static std::shared_ptr<LogonManagerCtrl> inst();

    // Where the server-area panel is placed (set on the template).
    eng::Ref<eng::Transform> AreaCtrlAnchor;

    // Hides every login panel.
    void HideAll();
    // The quick-login panel shows the remembered user.
    void RefreshUserByCookie();

private:
    void Awake();
    void OnDestroy();
};
