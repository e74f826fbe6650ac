#include "app/hooks/CaveHooks.h"

#include "flow/FlowHooks.h"
#include "modes/endless_cave/EndlessCaveSceneCtrl.h"
#include "ui/core/UIRoot.h"

void RegisterCaveHooks() {
    // The teleport's parameter, which the cave's view does not read, stays as the flows send it.
    FlowHooks::inst().forwardEndlessCave.Set([] { UIRoot::Forward(EndlessCaveSceneCtrl::Command, true); });
}
