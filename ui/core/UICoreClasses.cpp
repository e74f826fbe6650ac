#include "ui/core/UICoreClasses.h"

#include "ui/core/UIRoot.h"

void RegisterUiCoreClasses() {
    eng::rt::register_class<UIBase>();
    eng::rt::register_class<UIView>();
    eng::rt::register_class<UIRootCtrl>();
    eng::rt::register_class<UIRoot>();
    eng::rt::register_class<UIScreenEffect>();
    eng::rt::register_class<UIRootScreenPointerEffCtrl>();
}
