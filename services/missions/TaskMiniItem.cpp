#include "services/missions/TaskMiniItem.h"

#include "framework/HotGameObjectExt.h"
#include "ui/widgets/UILabel.h"

void TaskMiniItem::RegisterMembers(eng::rt::ClassBuilder<TaskMiniItem>& c) {
    (void)c;
    UIParamAttribute::Mark(0, &TaskMiniItem::_mission, "_mission");
}

void TaskMiniItem::OnBind() {
    const auto show = [this](const char* child, const std::string& text) {
        eng::SceneObject* go = FindChild(child);
        if (auto label = go ? HotGameObjectExt::GetHotComponent<UILabel>(*go) : nullptr) label->set_content(text);
    };
    show("title", _mission.title);
    show("desc", _mission.target);
}
