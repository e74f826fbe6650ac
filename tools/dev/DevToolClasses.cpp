/*
 * Makes the developer tools known to the engine by two routes. Classes that carry their own
 * reflected name go through register_class, while plain engine components go through
 * register_component with the name spelled out. RegisterDevToolClasses is the single entry point,
 * and the classes themselves stay in their own headers. A new tool class needs its line here, on
 * the route that fits its base.
 */
#include "tools/dev/DevToolClasses.h"

#include "engine/assets/template.h"
#include "engine/reflect.h"
#include "tools/dev/DebugOptionDialogCtrl.h"
#include "tools/dev/DevDemos.h"
#include "tools/dev/DevProbes.h"
#include "tools/dev/DevSelfTests.h"
#include "tools/dev/FastBattleDialogCtrl.h"
#include "tools/dev/ZRDebugHierarchy.h"
#include "tools/dev/ZRDebugOptionControl.h"
#include "tools/dev/ZRDebugPanel.h"
#include "tools/dev/ZRSystemInfoPanel.h"
#include "tools/dev/ZRDebugTimeControl.h"
#include "tools/dev/switches/BattleTestDialog.h"
#include "tools/dev/switches/Options.h"

void RegisterDevToolClasses() {
    eng::rt::register_class<Options>();
    eng::rt::register_class<BattleTestDialog>();
    eng::rt::register_class<DebugOptionToggleCtrl>();
    eng::rt::register_class<DebugOptionInputCtrl>();
    eng::rt::register_class<DebugOptionDropDownCtrl>();
    eng::rt::register_class<DebugOptionDialogCtrl>();
    eng::rt::register_class<FastBattleDialogCtrl>();
    eng::rt::register_class<HotTestGetPublicInstanceFields>();
    eng::rt::register_class<HotTestListElement>();
    eng::rt::register_class<HotTestListElementType>();
    eng::rt::register_class<HotTestModifyPublicFields>();
    eng::rt::register_class<TestSort>();
    eng::rt::register_class<ZRSDKDemo>();
    eng::rt::register_class<SqliteDemo>();
    eng::rt::register_class<ZRDebugOptionControl>();
    eng::rt::register_class<ZRDebugTimeControl>();
    eng::rt::register_class<ZRDebugHierarchyControl>();
    eng::rt::register_class<ZRDebugInspectorPanel>();
    eng::rt::register_class<ZRDebugPanel>();
    eng::rt::register_class<ZRSystemInfoPanel>();
    // These four probes derive from HotBehaviour and get their name from ZR_CLASS, so no string is
    // passed.
    eng::rt::register_class<TestFPS>();
    eng::rt::register_class<TestMemory>();
    eng::rt::register_class<TestResourcesLoad>();
    eng::rt::register_class<PoolSpawnTest>();
    // The debug panel's floating controls carry it in their template.
    eng::assets::register_component<ZRDebugDraggable>("ZRDebugDraggable", nullptr);
    // Test scenes carry these.
    eng::assets::register_component<TestPerformanceScene>("TestPerformanceScene", nullptr);
    // TestSkillIndicator, TestAnimation and MagicTextTest derive straight from eng::Behaviour and
    // have no ZR_CLASS, so the string given here is the name they are registered under; it has to
    // change together with whatever refers to it.
    eng::assets::register_component<TestSkillIndicator>("TestSkillIndicator", nullptr);
    eng::assets::register_component<TestAnimation>("TestAnimation", nullptr);
    eng::assets::register_component<MagicTextTest>("MagicTextTest", nullptr);
}
