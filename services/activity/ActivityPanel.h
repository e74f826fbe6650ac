#pragma once
// What every activity-lobby panel shares: it is a dialog of the older kind
// placed as the last child of the lobby's content area, and it tells the
// lobby through `hideDotAction` when its last receivable award was taken. It
// never touches the lobby itself. The helpers below are the panels' common
// reading of server dates, answers and award texts.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/scene.h"
#include "framework/BattleEvent.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "player/AwardData.h"
#include "player/ResourceData.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/core/UIRoot.h"

class ActivityLobbyPanel : public HotBaseDialog {
    ZR_CLASS(ActivityLobbyPanel, HotBaseDialog, "ActivityLobbyPanel")

public:
    // Raised with false once the panel's last receivable award was taken.
    BattleLogic::Event<bool> hideDotAction;

    static constexpr int kAwardTitle = 10;

    // The panel's template as the last child of `parent` (the UI root's
    // default panel when none), zero offsets, zero position, unit scale; its
    // controller, or none (logged) when the template or its script is missing.
    template <class T>
    static std::shared_ptr<T> Place(eng::Transform* parent, const char* path) {
        if (!parent) parent = UIRootCtrl::DefaultPanel();
        eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(parent, path, -1, "", true);
        auto panel = go ? HotGameObjectExt::GetHotComponent<T>(*go) : nullptr;
        if (!panel) LogNoPanel(path);
        return panel;
    }

    // A server wall time ("yyyy-MM-dd HH:mm:ss" in the server's zone) as Unix
    // seconds; none, logged, for a text of another shape.
    static std::optional<int64_t> ServerUnix(const std::string& wallTime);
    // The same instant as the device's wall time in `pattern`; "" for a text
    // of another shape.
    static std::string DeviceText(const std::string& wallTime, const std::string& pattern);
    // "MM-dd HH:mm" of a server wall time in the device's zone; "" for a text of another shape.
    static std::string ShortDeviceText(const std::string& wallTime);

    // Answer fields: a missing key or a null gives the default.
    static std::string TextOf(const eng::Json& map, const char* key);
    static bool FlagOf(const eng::Json& map, const char* key);
    static int32_t IntOf(const eng::Json& map, const char* key, int32_t fallback = 0);
    // The maps of an answer's list; a value that is not a list is logged and gives none.
    static std::vector<const eng::Json*> MapsOf(const eng::Json& data, const char* key, const char* cmd);

    // The awards of a configuration award text; none for a malformed text.
    static AwardList AwardsOf(const std::string& text);
    // A toast of 1.7 s.
    static void Toast(const std::string& text);
    // The award dialog (language text 10) of the "addResource" part of the answer's "addres".
    static void ShowGained(const eng::Json& reply);

protected:
    // Puts the object `offset` away from where it rests and tweens it back.
    static void SlideIn(const eng::Ref<eng::SceneObject>& go, eng::Vec3 offset, float seconds);
    template <class T>
    std::weak_ptr<T> WeakAs() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

private:
    static void LogNoPanel(const char* path);
};
