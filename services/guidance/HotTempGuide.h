#pragma once
// The step controller factory: a table from step type to a controller maker.
// A type without a maker (one outside the enumeration, or one whose
// controller is not built) gives none, logged; the manager then ends the
// module rather than hold the blocker with nothing on screen.
#include <functional>
#include <memory>
#include <vector>

#include "services/guidance/GuidanceBaseCtrl.h"
#include "services/guidance/GuidanceConfigData.h"

class HotTempGuide {
public:
    using Maker = std::function<std::shared_ptr<GuidanceBaseCtrl>()>;

    // The maker of one step type, replacing an earlier one.
    static void Register(HighLightContentType type, Maker maker);
    // The controller of the stack's top step, initialised on a new
    // "GuidanceCtrlGo" under the UI root panel; none for an empty stack or a
    // type without a maker ("没有类型为" + the type + "的引导配置").
    static std::shared_ptr<GuidanceBaseCtrl> TempCreateComponent(
        const std::vector<std::shared_ptr<GuidanceConfigData>>& stack, std::function<void(int)> onFinished);
};
