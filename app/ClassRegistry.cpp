#include "app/ClassRegistry.h"

#include "app/LoadingClient.h"
#include "framework/FrameworkClasses.h"
#include "tilemap/MapControllerHelper.h"

void RegisterAllClasses() {
    RegisterFrameworkClasses();
    eng::rt::register_class<LoadingClient>();
    eng::rt::register_class<MapControllerHelper>();
}
