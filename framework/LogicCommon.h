#pragma once
// Two UI helpers: event-trigger entries and the version label.
#include <functional>

#include "engine/assets/widgets.h"
#include "engine/scene.h"
#include "engine/ui_events.h"

class LogicCommon {
public:
    LogicCommon() = delete;

    // One more entry of kind `type` on the object's event trigger (added when
    // missing); existing entries stay.
    static void AddUIEvent(eng::SceneObject& target, eng::EventTriggerType type,
                           std::function<void(eng::PointerEventData&)> callback);
    // Built-in "VERSION" + version.dll + "   r" + library [+ "." + bundle] and
    // the build mark of Debug and ReleaseWithGM builds.
    static void RefreshVersion(eng::Text& TextVersion);
};
