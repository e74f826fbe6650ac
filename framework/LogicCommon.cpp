#include "framework/LogicCommon.h"

#include "framework/FrameworkHooks.h"
#include "framework/GameObjectHelper.h"

void LogicCommon::AddUIEvent(eng::SceneObject& target, eng::EventTriggerType type,
                             std::function<void(eng::PointerEventData&)> callback) {
    auto& trigger = GameObjectHelper::AcquireComponent<eng::EventTrigger>(target);
    auto entry = std::make_shared<eng::EventTriggerEntry>();
    entry->event_id = type;
    entry->callback.add_listener([callback = std::move(callback)](eng::PointerEventData& data) {
        if (callback) callback(data);
    });
    trigger.triggers.push_back(std::move(entry));
}

void LogicCommon::RefreshVersion(eng::Text& TextVersion) {
    auto& hook = FrameworkHooks::inst().versionText;
    std::string text = hook();  // unset, it logs and the text stays
    if (hook.IsSet()) TextVersion.text = std::move(text);
}
