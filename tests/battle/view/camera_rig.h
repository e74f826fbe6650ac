#pragma once
// A battle camera rig for tests: "CameraRig" holding "Camera3D" with the
// battle camera's script, its clip-event forwarder and the skill effect
// child "ef_camera03"; clip events go the animation-event way.
#include <memory>
#include <string>

#include "battle/view/BCameraComp.h"
#include "engine/anim_events.h"
#include "engine/reflect.h"
#include "framework/HotBehaviourAnimEvent.h"
#include "framework/HotGameObjectExt.h"

namespace battle_view_testing {

struct CameraRig {
    eng::Ref<eng::SceneObject> rig, cameraObj;
    std::shared_ptr<BattleLogic::BCameraComp> camera;

    static CameraRig Make(eng::Transform* parent = nullptr) {
        eng::rt::register_class<BattleLogic::BCameraComp>();
        CameraRig r;
        r.rig = eng::SceneObject::create("CameraRig", parent);
        r.cameraObj = eng::SceneObject::create("Camera3D", &r.rig->transform());
        eng::SceneObject::create("ef_camera03", &r.cameraObj->transform());
        r.cameraObj->add<HotBehaviourAnimEvent>();
        r.camera = HotGameObjectExt::AddHotComponent<BattleLogic::BCameraComp>(*r.cameraObj);
        return r;
    }
    // A clip event of the camera's clips, by the operation's name.
    void ClipEvent(const std::string& op) const {
        eng::AnimationEvent ev;
        ev.function_name = HotBehaviourAnimEvent::EVENT_FUNC;
        ev.string_parameter = op;
        eng::anim::send_event(*cameraObj, ev);
    }
    eng::PerspectiveCamera& lens() const { return *cameraObj->get<eng::PerspectiveCamera>(); }
    eng::Animator& animator() const { return *cameraObj->get<eng::Animator>(); }
};

}  // namespace battle_view_testing
