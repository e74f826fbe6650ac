#pragma once
// Forwards animation-clip events to a script operation chosen by name on a
// target object. The clip event calls "OnTriggerAnimEvent" with the text
// "func#id#param#extra": `func` is called with the three texts; a text that is
// only a name calls that operation without arguments.
#include <string>
#include <vector>

#include "engine/anim_events.h"
#include "engine/reflect.h"
#include "engine/scene.h"

class HotBehaviourAnimEvent final : public eng::Behaviour, public eng::AnimationEventReceiver {
public:
    static constexpr const char* EVENT_FUNC = "OnTriggerAnimEvent";

    HotBehaviourAnimEvent() = default;
    HotBehaviourAnimEvent(const HotBehaviourAnimEvent& other) : eng::Behaviour(other), triggerTarget(other.triggerTarget) {}
    ENG_CLONEABLE(HotBehaviourAnimEvent)
    void remap(const CloneMap& map) override { triggerTarget = map.remap(triggerTarget); }

    // Set to the forwarder's own scene object at wake-up when empty.
    eng::Ref<eng::SceneObject> triggerTarget;

    // Adds to `clip` an event at `eventTime` (capped at the clip's length) that
    // calls `eventFunc` on the scripts of `eventTarget` with the three texts,
    // and points the forwarder on the animator's object (added when missing) at
    // `eventTarget`. A clip that already has the same event text is left alone.
    static void CreateClipEvent(eng::Animator& animator, eng::AnimationClip& clip, const std::string& eventId,
                                const std::string& eventParam, const std::string& extraParam, float eventTime,
                                const std::string& eventFunc, eng::SceneObject* eventTarget);

    void OnTriggerAnimEvent(const std::string& stringParam);

    bool receive_animation_event(const eng::AnimationEvent& ev) override;

protected:
    void awake() override;
};
