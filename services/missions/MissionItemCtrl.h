#pragma once
// A labelled toggle row made from the mission item template; the rows under
// one parent share its toggle group (the territory screen's tabs).
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

class MissionItemCtrl : public HotBehaviour {
    ZR_CLASS(MissionItemCtrl, HotBehaviour, "MissionItemCtrl")

public:
    static constexpr const char* kTemplate = "BuildOut/ScenePrefabs/Mission/MissionItem";
    static constexpr const char* kNoGroup = "LanterTagBtn父对象未设置togglegroup";
    using ClickCallBack = std::function<void(const std::string&)>;

    // Set on the template.
    eng::Ref<eng::Text> Title;
    eng::Ref<eng::Image> NormalImg;
    eng::Ref<eng::Image> PressedImg;
    eng::Ref<eng::SceneObject> RedPoint;
    eng::Ref<eng::Toggle> ItemToggle;

    // A row under `parentTrans`; none when the template or its script is missing.
    static std::shared_ptr<MissionItemCtrl> Create(eng::Transform* parentTrans);
    // `redPointInfo` is accepted and not used. Without a toggle group on the
    // parent the label is set and the toggle stays unconnected (warned).
    void Init(const std::string& type, const std::string& name, ClickCallBack clickCallBack,
              const std::string& redPointInfo = "");

private:
    void OnToggle(bool on);

    std::string _type;
    ClickCallBack _callBack;
};

// Two empty classes of the mission area that nothing uses yet.
class TaskSceneCtrl : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(TaskSceneCtrl, HotBehaviour, "TaskSceneCtrl")
};
class TaskSceneItem : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(TaskSceneItem, HotBehaviour, "TaskSceneItem")
};
