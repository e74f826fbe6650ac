#include "framework/FrameworkClasses.h"

#include "framework/HotBehaviour.h"
#include "framework/HotBehaviourUpdater.h"

void RegisterFrameworkClasses() {
    eng::rt::register_class<HotBehaviour>();
    eng::rt::register_class<HotBehaviourUpdater>();
}
