#include "app/ClassRegistry.h"

#include "app/LoadingClient.h"
#include "app/ModuleClasses.h"
#include "data/DataClasses.h"
#include "framework/FrameworkClasses.h"
#include "tilemap/MapControllerHelper.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UICoreClasses.h"
#include "ui/widgets/UIWidgetClasses.h"

// The order is observable: ReflectFactory registers the classes made by key
// (modules, screens, flow steps and conditions, battle events and triggers) in
// this order, and its listings follow it. Enter each family in its listing order.
void RegisterAllClasses() {
    RegisterFrameworkClasses();
    RegisterDataClasses();
    RegisterUiClasses();
    RegisterUiCoreClasses();
    RegisterUiWidgetClasses();
    RegisterModuleClasses();
    eng::rt::register_class<LoadingClient>();
    eng::rt::register_class<MapControllerHelper>();
}
