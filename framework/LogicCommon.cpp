#include "framework/LogicCommon.h"

#include "app/Startup.h"
#include "data/ZRLanguageBuiltin.h"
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
    static const ZRBuildConfig unread;
    const ZRBuildConfig* config = Startup::buildConfig();
    const ZRBuildConfig& build = config ? *config : unread;
    const ZRVersionConfig& server = Startup::versionConfig();
    std::string text = ZRLanguageBuiltin::GetLoadedString(ZRLanguageBuiltin::version) + build.version + "." +
                       std::to_string(server.loadedDllVersion) + "   r" + std::to_string(server.staticLibVersion);
    if (server.bundleVer != 0) text += "." + std::to_string(server.bundleVer);
    if (build.buildType == ZRBuildType::Debug) text += " 【DEBUG】";
    else if (build.buildType == ZRBuildType::ReleaseWithGM) text += " 【ReleaseWithGM】";
    TextVersion.text = std::move(text);
}
