/*
 * Listens for one kind of pointer event and passes it to a callback or to a script operation found
 * by name. The Create overloads fill in a new forwarder and then call Init, which hooks it to the
 * object's EventTrigger; a forwarder made another way is hooked from start. Events and DoTrigger
 * both end in OnTrigger, which picks the receiver. Forwarders on one object also share a mark kept
 * under the object's id: a Drag forwarder sets and clears it, and click forwarders stay silent
 * while it is there.
 */
#include "framework/HotBehaviourTrigger.h"

#include <map>

#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/HotHelper.h"
#include "framework/ZRUtils.h"

namespace {

// Scene objects whose clicks are suppressed while they are dragged (by id:
// ids are never reused, so a destroyed object's entry matches nothing).
std::map<eng::InstanceId, bool>& _dicTargetTriggerDisable() {
    struct Tag;
    return eng::reset_static<std::map<eng::InstanceId, bool>, Tag>();
}

const std::vector<const eng::rt::TypeInfo*>& zeroParamTypes() {
    static const std::vector<const eng::rt::TypeInfo*> t;
    return t;
}
const std::vector<const eng::rt::TypeInfo*>& oneParamTypes() {
    static const std::vector<const eng::rt::TypeInfo*> t{&eng::rt::type_of<eng::PointerEventData>()};
    return t;
}

bool forwarded(eng::EventTriggerType kind) {
    using K = eng::EventTriggerType;
    switch (kind) {
        case K::PointerDown:
        case K::PointerUp:
        case K::PointerClick:
        case K::Drag:
        case K::BeginDrag:
        case K::EndDrag: return true;
        default: return false;
    }
}

}  // namespace

// _inited and _trigger keep their defaults on purpose. With a copied _inited, Init would return at
// once and the copy would never hook its own listeners.
HotBehaviourTrigger::HotBehaviourTrigger(const HotBehaviourTrigger& other)
    : eng::Behaviour(other),
      triggerType(other.triggerType),
      triggerTarget(other.triggerTarget),
      triggerFunc(other.triggerFunc),
      canTrigger(other.canTrigger) {}

void HotBehaviourTrigger::remap(const CloneMap& map) { triggerTarget = map.remap(triggerTarget); }

HotBehaviourTrigger& HotBehaviourTrigger::Create(eng::SceneObject& anchorGo, eng::SceneObject* triggerTarget,
                                                 eng::EventTriggerType triggerType, const std::string& triggerFunc) {
    auto& t = anchorGo.add<HotBehaviourTrigger>();
    t.triggerTarget = triggerTarget;
    t.triggerType = triggerType;
    t.triggerFunc = triggerFunc;
    // Init reads triggerType, so the fields must be set first. The later call from start finds
    // _inited set and does nothing.
    t.Init();
    return t;
}

HotBehaviourTrigger& HotBehaviourTrigger::Create(eng::SceneObject& anchorGo, eng::EventTriggerType triggerType,
                                                 std::function<void(eng::PointerEventData*)> triggerAction) {
    auto& t = anchorGo.add<HotBehaviourTrigger>();
    t.triggerType = triggerType;
    t.triggerAction = std::move(triggerAction);
    t.Init();
    return t;
}

HotBehaviourTrigger& HotBehaviourTrigger::Create(eng::SceneObject& anchorGo, eng::EventTriggerType triggerType,
                                                 std::function<void()> triggerActionNoParam) {
    auto& t = anchorGo.add<HotBehaviourTrigger>();
    t.triggerType = triggerType;
    t.triggerActionNoParam = std::move(triggerActionNoParam);
    t.Init();
    return t;
}

eng::EventTriggerEntry* HotBehaviourTrigger::GetTriggerEntry(eng::EventTriggerType kind) {
    eng::EventTrigger* trigger = _trigger.get();
    if (!trigger) return nullptr;
    for (auto& e : trigger->triggers)
        if (e->event_id == kind) return e.get();
    return nullptr;
}

eng::EventTriggerEntry& HotBehaviourTrigger::AddEntry(eng::EventTriggerType kind) {
    auto entry = std::make_shared<eng::EventTriggerEntry>();
    entry->event_id = kind;
    // The list shares ownership of the entry, so the returned reference stays valid when the
    // vector grows.
    _trigger->triggers.push_back(entry);
    return *entry;
}

void HotBehaviourTrigger::Init() {
    if (_inited) return;
    _inited = true;
    _trigger = &ZRUtils::RequireComponent<eng::EventTrigger>(owner());
    // Listeners hold a handle: once this forwarder is gone they do nothing.
    eng::Ref<HotBehaviourTrigger> self(this);
    // Adds an entry of its own even when one of this kind exists, unlike the two drag marks below,
    // which join an existing entry.
    AddEntry(triggerType).callback.add_listener([self](eng::PointerEventData& data) {
        if (HotBehaviourTrigger* t = self.get()) t->OnTrigger(&data);
    });
    if (triggerType != eng::EventTriggerType::Drag) return;
    eng::EventTriggerEntry* begin = GetTriggerEntry(eng::EventTriggerType::BeginDrag);
    if (!begin) begin = &AddEntry(eng::EventTriggerType::BeginDrag);
    begin->callback.add_listener([self](eng::PointerEventData&) {
        // The mark belongs to the scene object, not to this forwarder, so it also silences click
        // forwarders added separately.
        if (HotBehaviourTrigger* t = self.get()) _dicTargetTriggerDisable()[t->owner().instance_id()] = true;
    });
    eng::EventTriggerEntry* end = GetTriggerEntry(eng::EventTriggerType::EndDrag);
    if (!end) end = &AddEntry(eng::EventTriggerType::EndDrag);
    end->callback.add_listener([self](eng::PointerEventData&) {
        if (HotBehaviourTrigger* t = self.get()) t->start_routine(t->delayEnableClick());
    });
}

// A click can arrive in the same frame as the end of the drag, so the mark outlives that frame. If
// the drag ends in frame 10, clicks are still dropped there and pass once this routine has resumed
// in frame 11.
eng::Routine HotBehaviourTrigger::delayEnableClick() {
    co_await eng::next_frame();
    _dicTargetTriggerDisable().erase(owner().instance_id());
}

bool HotBehaviourTrigger::IsClickSuppressed(const eng::SceneObject& go) {
    // Presence of the id is what counts; the stored bool is not read.
    return _dicTargetTriggerDisable().count(go.instance_id()) != 0;
}

void HotBehaviourTrigger::DoTrigger() { OnTrigger(nullptr); }

void HotBehaviourTrigger::OnTrigger(eng::PointerEventData* data) {
    if (!canTrigger) return;
    // An unsupported kind is accepted at setup and reported only when it fires.
    if (!forwarded(triggerType)) {
        eng::log::error("暂未实现此触发类型：" + eng::to_string(triggerType));
        return;
    }
    // This applies to DoTrigger too: a click forwarder called from code stays silent during a
    // drag.
    if (triggerType == eng::EventTriggerType::PointerClick && IsClickSuppressed(owner())) return;
    // Receivers have a fixed order: the callback with data, then the one without, then the script
    // operation. A set callback means triggerTarget is never consulted.
    if (triggerAction) {
        triggerAction(data);
        return;
    }
    if (triggerActionNoParam) {
        triggerActionNoParam();
        return;
    }
    eng::SceneObject* target = triggerTarget.get();
    if (!target) {
        eng::log::warning("没有设置事件响应对象！");
        return;
    }
    // Copied because the target may be gone by the time the error text is built.
    const std::string targetName = target->name();
    const std::string func = triggerFunc;  // a receiver may change the forwarder
    // Offers two signatures, first with the event data and then without arguments, so the script
    // operation may have either.
    std::vector<HotHelper::CallForm> forms{{&oneParamTypes(), {eng::rt::detail::to_any(data)}}, {&zeroParamTypes(), {}}};
    if (!HotHelper::CallOnFirstScript(*target, func, forms))
        eng::log::error("没有在目标对象(" + targetName + ")上找到此方法：" + func + "，应有参数数量：0个或1个");
}

const eng::rt::MethodInfo* HotBehaviourTrigger::GetMethod(const std::string& funcName, const eng::rt::TypeInfo& type,
                                                          const std::vector<const eng::rt::TypeInfo*>& paramTypes) {
    return eng::rt::find_method(type, funcName, &paramTypes, false);
}

void HotBehaviourTrigger::DestroySelf() {
    if (eng::EventTrigger* trigger = _trigger.get()) {
        trigger->triggers.clear();
        eng::destroy_now(*trigger);
    }
    // Has to stay last, since no member may be used once this object is destroyed.
    eng::destroy_now(*this);
}

void HotBehaviourTrigger::ClearAll(eng::SceneObject& go) {
    auto all = go.get_all<HotBehaviourTrigger>();
    // Destroying one forwarder can take others with it, so handles are kept and each is checked
    // again before use. After the first has destroyed the shared EventTrigger, the rest find
    // _trigger empty and remove only themselves.
    std::vector<eng::Ref<HotBehaviourTrigger>> refs(all.begin(), all.end());
    for (auto& r : refs)
        if (HotBehaviourTrigger* t = r.get()) t->DestroySelf();
}
