/*
 * Makes the framework's own script classes known to the reflection registry in one call, with
 * HotBehaviour entered ahead of EventDispatcher, which derives from it.
 */
#include "framework/FrameworkClasses.h"

#include "framework/EventDispatcher.h"
#include "framework/HotBehaviour.h"
#include "framework/HotBehaviourUpdater.h"
#include "framework/ShowOnlyEditor.h"
#include "framework/ZRHotUpdateManager.h"
#include "framework/ZRTimer.h"

void RegisterFrameworkClasses() {
    eng::rt::register_class<HotBehaviour>();
    eng::rt::register_class<HotBehaviourUpdater>();
    eng::rt::register_class<ZRHotUpdateDispatcher>();
    eng::rt::register_class<ZRTimer::ZRTimerManager>();
    eng::rt::register_class<EventDispatcher>();
    eng::rt::register_class<ShowOnlyEditor>();
}
