#pragma once
// Forwards pointer events of the UI kit (down, up, click, drag, begin and end
// of a drag) from its scene object to a script operation chosen by name on a
// target object, or to a callback. A drag forwarder suppresses the clicks of
// its object from the start of a drag until one frame after its end.
#include <functional>
#include <string>
#include <vector>

#include "engine/reflect.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/ui_events.h"

class HotBehaviourTrigger final : public eng::Behaviour {
public:
    HotBehaviourTrigger() = default;
    // A copy (instantiate) keeps the kind, target, operation and switch; it sets
    // itself up again before its first frame. Callbacks stay behind.
    HotBehaviourTrigger(const HotBehaviourTrigger& other);
    ENG_CLONEABLE(HotBehaviourTrigger)
    void remap(const CloneMap& map) override;

    eng::EventTriggerType triggerType = eng::EventTriggerType::PointerClick;
    eng::Ref<eng::SceneObject> triggerTarget;
    std::string triggerFunc;
    // Receivers instead of a script operation; the event data is null for DoTrigger.
    std::function<void(eng::PointerEventData*)> triggerAction;
    std::function<void()> triggerActionNoParam;
    bool canTrigger = true;

    // A new forwarder on `anchorGo` calling `triggerFunc` on the scripts of
    // `triggerTarget`, set up at once.
    static HotBehaviourTrigger& Create(eng::SceneObject& anchorGo, eng::SceneObject* triggerTarget,
                                       eng::EventTriggerType triggerType, const std::string& triggerFunc);
    static HotBehaviourTrigger& Create(eng::SceneObject& anchorGo, eng::EventTriggerType triggerType,
                                       std::function<void(eng::PointerEventData*)> triggerAction);
    static HotBehaviourTrigger& Create(eng::SceneObject& anchorGo, eng::EventTriggerType triggerType,
                                       std::function<void()> triggerActionNoParam);

    // Forwards as if the event had happened, without event data.
    void DoTrigger();
    // Removes every entry of the object's event trigger, destroys it, then this
    // forwarder, at once.
    void DestroySelf();
    static void ClearAll(eng::SceneObject& go);

    // The first operation named `funcName` with exactly `paramTypes`, declared
    // by `type` or, failing that, the nearest base; instance operations only.
    static const eng::rt::MethodInfo* GetMethod(const std::string& funcName, const eng::rt::TypeInfo& type,
                                                const std::vector<const eng::rt::TypeInfo*>& paramTypes);

    // Whether clicks on `go` are suppressed by a drag in progress.
    static bool IsClickSuppressed(const eng::SceneObject& go);

protected:
    void start() override { Init(); }

private:
    void Init();
    void OnTrigger(eng::PointerEventData* data);
    eng::EventTriggerEntry* GetTriggerEntry(eng::EventTriggerType kind);
    eng::EventTriggerEntry& AddEntry(eng::EventTriggerType kind);
    eng::Routine delayEnableClick();

    eng::Ref<eng::EventTrigger> _trigger;
    bool _inited = false;
};
