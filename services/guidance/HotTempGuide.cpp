/*
 * Holds a table from step type to controller maker and builds the controller for the entry at the
 * back of the step stack. A maker registered later for the same type takes the earlier one's
 * place.
 */
#include "services/guidance/HotTempGuide.h"

#include <map>
#include <string>
#include <utility>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui/rect.h"
#include "ui/core/UIRoot.h"

namespace {
using GuideMakers = std::map<HighLightContentType, HotTempGuide::Maker>;
GuideMakers& Makers() {
    struct Tag;
    return eng::reset_static<GuideMakers, Tag>();
}
}  // namespace

void HotTempGuide::Register(HighLightContentType type, Maker maker) { Makers()[type] = std::move(maker); }

std::shared_ptr<GuidanceBaseCtrl> HotTempGuide::TempCreateComponent(
    const std::vector<std::shared_ptr<GuidanceConfigData>>& stack, std::function<void(int)> onFinished) {
    if (stack.empty() || !stack.back()) return nullptr;
    const std::shared_ptr<GuidanceConfigData>& top = stack.back();
    auto it = Makers().find(top->HighlightContentType());
    // A type not in the table, an empty maker and a maker that returns null all end as null here.
    // The scene object is created after this check, so a failed step leaves nothing behind.
    std::shared_ptr<GuidanceBaseCtrl> ctrl = it != Makers().end() && it->second ? it->second() : nullptr;
    if (!ctrl) {
        eng::log::error("没有类型为" + std::to_string(static_cast<int32_t>(top->HighlightContentType())) +
                        "的引导配置");
        return nullptr;
    }
    eng::Ref<eng::SceneObject> go = eng::SceneObject::create(GuidanceBaseCtrl::kObjectName, UIRootCtrl::DefaultPanel());
    go->add<eng::LayoutRect>();
    ctrl->Init(*go, top, std::move(onFinished));
    return ctrl;
}
