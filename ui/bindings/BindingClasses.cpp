/*
 * Registers the three script bindings of Common.h with the engine runtime, then the generated
 * ones; the plain UIWrapper_UIScreenEffect declares no class to register.
 */
#include "ui/bindings/BindingClasses.h"

#include "ui/bindings/Common.h"
#include "ui/bindings/generated/Register.h"

void RegisterBindingClasses() {
    eng::rt::register_class<UIWrapper::UIWrapper_HeadBanner>();
    eng::rt::register_class<UIWrapper::UIWrapper_CommonDialogFrame>();
    eng::rt::register_class<UIWrapper::UIWrapper_UIGrid>();
    RegisterGeneratedBindingClasses();
}
