/*
 * Turns an event stored on an animation clip into a call by name on the scripts of a target
 * object. CreateClipEvent joins the operation's name and three texts with '#', and the engine
 * later delivers that text to receive_animation_event, which hands it to OnTriggerAnimEvent to be
 * split and called. The target is not part of the text: it sits in the forwarder, so its events go
 * to whatever target was set last.
 */
#include "framework/HotBehaviourAnimEvent.h"

#include <algorithm>

#include "engine/log.h"
#include "framework/HotHelper.h"
#include "framework/ZRUtils.h"

namespace {

const std::vector<const eng::rt::TypeInfo*>& zeroParamTypes() {
    static const std::vector<const eng::rt::TypeInfo*> t;
    return t;
}
const std::vector<const eng::rt::TypeInfo*>& threeParamTypes() {
    static const std::vector<const eng::rt::TypeInfo*> t(3, &eng::rt::type_of<std::string>());
    return t;
}

}  // namespace

void HotBehaviourAnimEvent::awake() {
    if (triggerTarget.is_none()) triggerTarget = &owner();
}

bool HotBehaviourAnimEvent::receive_animation_event(const eng::AnimationEvent& ev) {
    if (ev.function_name != EVENT_FUNC) return false;
    OnTriggerAnimEvent(ev.string_parameter);
    return true;
}

void HotBehaviourAnimEvent::CreateClipEvent(eng::Animator& animator, eng::AnimationClip& clip, const std::string& eventId,
                                            const std::string& eventParam, const std::string& extraParam,
                                            float eventTime, const std::string& eventFunc, eng::SceneObject* eventTarget) {
    auto& forwarder = ZRUtils::RequireComponent<HotBehaviourAnimEvent>(animator.owner());
    forwarder.triggerTarget = eventTarget;
    std::string text = eventFunc + "#" + eventId + "#" + eventParam + "#" + extraParam;
    // Only the text is compared, so a second request that differs just in its time keeps the event
    // already there.
    for (auto& ev : clip.events())
        if (ev.string_parameter == text) return;
    eng::AnimationEvent ev;
    ev.function_name = EVENT_FUNC;
    ev.string_parameter = std::move(text);
    ev.time = std::min(eventTime, clip.length);
    clip.add_event(std::move(ev));
}

void HotBehaviourAnimEvent::OnTriggerAnimEvent(const std::string& stringParam) {
    eng::SceneObject* target = triggerTarget.get();
    if (!target) return;
    // "Play#7#a#b" calls Play with "7", "a" and "b". Parts after the fourth are ignored, so a '#'
    // inside one text shifts the ones behind it.
    std::vector<std::string> parts = HotHelper::Split(stringParam, '#');
    const std::string func = parts[0];
    const std::vector<const eng::rt::TypeInfo*>* paramTypes = nullptr;
    eng::rt::Args args;
    if (parts.size() == 1) {
        paramTypes = &zeroParamTypes();
    } else if (parts.size() >= 4) {
        paramTypes = &threeParamTypes();
        args = {eng::rt::Any(parts[1]), eng::rt::Any(parts[2]), eng::rt::Any(parts[3])};
    } else {
        // Only the forms the forwarder writes itself are served.
        eng::log::error("animation event text needs one part or at least four parts separated by '#': " + stringParam,
                        target);
        return;
    }
    // The handle and the copied name spare the error line below from using the raw pointer after
    // the call.
    eng::Ref<eng::SceneObject> targetRef(target);
    const std::string targetName = target->name();
    if (!HotHelper::CallOnFirstScript(*target, func, {{paramTypes, std::move(args)}}, target))
        eng::log::error("没有在目标对象(" + targetName + ")上找到此方法：" + func +
                            "，期望参数个数：" + std::to_string(paramTypes->size()),
                        targetRef.get());
}
