/*
 * Makes one register_class call for each login class, from the platforms through the area screens
 * to the guest binding dialog. LogonBase goes in ahead of GuestTriggerFunc, which derives from it;
 * a new login class gets its own line here.
 */
#include "app/login/LoginClasses.h"

#include "app/login/AreaCtrl.h"
#include "app/login/GuestBindDialog.h"
#include "app/login/GuestTriggerFunc.h"
#include "app/login/LogonBase.h"
#include "app/login/LogonManagerCtrl.h"
#include "app/login/LogonPlatforms.h"

void RegisterLoginClasses() {
    eng::rt::register_class<LogonBase>();
    eng::rt::register_class<LogonTarnik>();
    eng::rt::register_class<LogonOversea>();
    eng::rt::register_class<LogonZRSDK>();
    eng::rt::register_class<LogonManagerCtrl>();
    eng::rt::register_class<AreaCtrl>();
    eng::rt::register_class<AreaAlertCtrl>();
    eng::rt::register_class<AreaItemInfoCtrl>();
    eng::rt::register_class<AreaItemBtnCtrl>();
    eng::rt::register_class<GuestTriggerFunc>();
    eng::rt::register_class<GuestBindDialog>();
}
