#pragma once
// One activity button of the HUD bar's strip. So far the button as the bar
// builds it: its texts and its badge object; the activities subsystem draws
// it and opens its activity.
#include <memory>
#include <string>

#include "engine/scene.h"
#include "framework/HotBehaviour.h"

class HomeActivityBtn : public HotBehaviour {
    ZR_CLASS(HomeActivityBtn, HotBehaviour, "HomeActivityBtn")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/RechargeActivity/HomeActivityBtn";

    // The template under `parent`; none when it is missing. `icon` is an atlas
    // sprite name, never a path.
    static std::shared_ptr<HomeActivityBtn> Show(eng::Transform* parent, const std::string& title,
                                                 const std::string& icon, const std::string& actName, bool showDot);

    // Set on the template: the badge.
    eng::Ref<eng::SceneObject> go_rp;

    std::string title, icon, actName;
};
