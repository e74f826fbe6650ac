/*
 * Carries a script from binding to its host, through enrolment in the per-frame lists, to
 * routines, delayed calls and messages addressed by operation name. Binding must come first: it
 * sets the host and the per-frame flags that enabling and disabling read, and starting a routine
 * without a live host throws. Routines started by name and delayed calls find their operation
 * through reflection and keep their handles by name in a side table, where the stop and cancel
 * calls look them up.
 */
#include "framework/HotBehaviour.h"

#include <unordered_map>

#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/HotBehaviourRef.h"
#include "framework/HotBehaviourUpdater.h"
#include "framework/HotHelper.h"
#include "framework/HotReferenceBinder.h"

int64_t HotBehaviour::frameCount = 0;
float HotBehaviour::deltaTime = 0;

namespace {
// Set by the language layer at each client start; cleared at an engine reset so
// a later world without that client's text table never reaches it.
std::function<std::string(const std::string&)>& language_lookup() {
    // The local type serves as a key of its own, keeping this slot apart from other reset statics
    // of the same function type.
    struct Tag;
    return eng::reset_static<std::function<std::string(const std::string&)>, Tag>();
}
}  // namespace

void HotBehaviour::RegisterMembers(eng::rt::ClassBuilder<HotBehaviour>& c) {
    c.method("__Init", &HotBehaviour::__Init);
    c.method("__HotOnEnable", &HotBehaviour::__HotOnEnable);
    c.method("__HotOnDisable", &HotBehaviour::__HotOnDisable);
    c.method("__InitComponents", &HotBehaviour::__InitComponents);
    c.method("__InitVariables", &HotBehaviour::__InitVariables);
    c.method("__CoroutineInvoke", &HotBehaviour::__CoroutineInvoke);
    c.method("__CoroutineInvokeRepeating", &HotBehaviour::__CoroutineInvokeRepeating);
    c.method("StopAllCoroutines", &HotBehaviour::StopAllCoroutines);
    // CancelInvoke is overloaded, so each cast picks the version to register; the bare name would
    // be ambiguous.
    c.method("CancelInvoke", static_cast<void (HotBehaviour::*)()>(&HotBehaviour::CancelInvoke));
    c.method("CancelInvoke", static_cast<void (HotBehaviour::*)(const std::string&)>(&HotBehaviour::CancelInvoke));
    c.method("SendMessage", &HotBehaviour::SendMessage);
    c.method("Invoke", &HotBehaviour::Invoke);
    c.method("InvokeRepeating", &HotBehaviour::InvokeRepeating);
    c.field("__canUpdate", &HotBehaviour::__canUpdate);
    c.field("__canLateUpdate", &HotBehaviour::__canLateUpdate);
    c.field("__canFixedUpdate", &HotBehaviour::__canFixedUpdate);
}

// Each script's rare state, owned by the script (its destructor drops it).
struct HotBehaviour::RareTable : std::unordered_map<const HotBehaviour*, std::unique_ptr<Rare>> {};

// Made once and never destroyed: scripts may still be freed during static
// destruction.
HotBehaviour::RareTable& HotBehaviour::rareTable() {
    static auto* t = new RareTable();
    return *t;
}

HotBehaviour::~HotBehaviour() {
    // A script without list entries skips Forget, except while the updater walks its passes, when
    // it is called regardless.
    if (_enrolled || HotBehaviourUpdater::walkingPasses) HotBehaviourUpdater::Forget(this);
    if (_hasRare) {
        // Taken out first: routine handles released here may reach this script.
        auto node = rareTable().extract(this);
        // `node` still owns the state here and frees it at the closing brace, so code reached from
        // that release gets null from rareIfAny.
        _hasRare = false;
    }
}

// Creates the state on first need. The reference stays valid while other scripts enter the table.
HotBehaviour::Rare& HotBehaviour::rare() {
    if (Rare* r = rareIfAny()) return *r;
    auto& slot = rareTable()[this];
    slot = std::make_unique<Rare>();
    _hasRare = true;
    return *slot;
}

HotBehaviour::Rare* HotBehaviour::rareIfAny() const {
    // The flag spares scripts without rare state the hash lookup.
    if (!_hasRare) return nullptr;
    auto it = rareTable().find(this);
    return it == rareTable().end() ? nullptr : it->second.get();
}

// ------------------------------------------------------------------ binding

void HotBehaviour::__Init(HotBehaviourRef* host) {
    // The host goes in first because Bind receives only the script and has to reach the host
    // through it.
    __InitComponents(host);
    __InitVariables();
}

void HotBehaviour::__InitComponents(HotBehaviourRef* host) {
    // Entries of the update lists carry the host they were made with.
    if (_enrolled && hotRef.get() != host) HotBehaviourUpdater::Forget(this);
    hotRef = host;
    gameObject = host ? &host->owner() : nullptr;
    transform = host ? &host->transform() : nullptr;
    // The mask was worked out when the class was registered. A class overriding Update and
    // FixedUpdate has 1 | 4 = 5, which sets _hasUpdate and _hasFixedUpdate and leaves
    // _hasLateUpdate false.
    uint32_t o = GetClass().overrides;
    _hasUpdate = o & kUpdate;
    _hasLateUpdate = o & kLateUpdate;
    _hasFixedUpdate = o & kFixedUpdate;
}

void HotBehaviour::__InitVariables() { HotReferenceBinder::Bind(*this); }

void HotBehaviour::__HotOnEnable() {
    // The script must already be held by a shared_ptr, otherwise this throws std::bad_weak_ptr.
    auto self = shared_from_this();
    if (_hasUpdate) HotBehaviourUpdater::ChangeList(HotUpdateType::Update, true, self);
    if (_hasLateUpdate) HotBehaviourUpdater::ChangeList(HotUpdateType::LateUpdate, true, self);
    if (_hasFixedUpdate) HotBehaviourUpdater::ChangeList(HotUpdateType::FixedUpdate, true, self);
}

void HotBehaviour::__HotOnDisable() {
    auto self = shared_from_this();
    if (_hasUpdate) HotBehaviourUpdater::ChangeList(HotUpdateType::Update, false, self);
    if (_hasLateUpdate) HotBehaviourUpdater::ChangeList(HotUpdateType::LateUpdate, false, self);
    if (_hasFixedUpdate) HotBehaviourUpdater::ChangeList(HotUpdateType::FixedUpdate, false, self);
}

// Climbs from the script's own class and stops short of HotBehaviour, so the most derived
// declaration wins and names registered by the base itself, such as Invoke, are not found.
const eng::rt::MethodInfo* HotBehaviour::GetOverrideMethod(const std::string& name) const {
    for (const eng::rt::TypeInfo* t = &GetClass(); t && t != &HotBehaviour::StaticClass(); t = t->base)
        if (auto* m = eng::rt::own_method(*t, name)) return m;
    return nullptr;
}

HotBehaviourRef& HotBehaviour::RequireBound() const {
    HotBehaviourRef* host = hotRef.get();
    if (!host) {
        // A nonzero generation tells a host that was bound and is now gone from one that was never
        // set.
        if (hotRef.generation()) throw eng::MissingReferenceError("the host of this script has been destroyed");
        throw eng::NullReferenceError("Object reference not set to an instance of an object");
    }
    return *host;
}

// ------------------------------------------------------------------ routines

eng::RoutineHandle HotBehaviour::StartCoroutine(eng::Routine routine) {
    // An empty routine is turned away before the host is checked, so it does not throw on an
    // unbound script.
    if (!routine.valid()) return {};
    return RequireBound().start_routine(std::move(routine));
}

void HotBehaviour::StopCoroutine(const eng::RoutineHandle& handle) {
    if (!handle.valid()) return;
    RequireBound().stop_routine(handle);
}

void HotBehaviour::StopAllCoroutines() { RequireBound().stop_all_routines(); }

eng::RoutineHandle HotBehaviour::StartCoroutine(const std::string& name, const eng::rt::Args* objs) {
    size_t count = objs ? objs->size() : 0;
    const eng::rt::TypeInfo& cls = GetClass();
    // The match is by name and argument count, not by argument types. The second lookup runs only
    // if the first finds nothing, and a static match is called without an object.
    const eng::rt::MethodInfo* m = eng::rt::find_method_by_count(cls, name, count, false);
    if (!m) m = eng::rt::find_method_by_count(cls, name, count, true);
    if (!m) {
        eng::log::error("没有找到协程：" + name + ", type: " + cls.full_name);
        return {};
    }
    auto& dic = rare().dicCoroutines;
    if (!dic) dic.emplace();
    // Taken before the call and used after it. This holds even if the operation starts other named
    // routines, because map nodes do not move and StopCoroutine(name) empties the list but keeps
    // the entry; erasing entries there would leave this reference dangling.
    auto& record = (*dic)[name];
    eng::rt::Any result = HotHelper::InvokeWithFixedILBug(m->is_static ? nullptr : this, m, objs);
    std::shared_ptr<eng::Routine> routine = result.routine();  // another object is a cast error
    // The operation has already been called at this point, so for one that gives no routine its
    // effects remain and only the error and an empty handle follow.
    if (m->result == &eng::rt::routine_type() && routine) {
        auto handle = StartCoroutine(std::move(*routine));
        record.push_back(handle);
        return handle;
    }
    eng::log::error("使用StartCoroutine执行了非协程方法：" + name + ", type: " + cls.full_name);
    return {};
}

void HotBehaviour::StopCoroutine(const std::string& name) {
    // Uses rareIfAny so that stopping a name never started does not create state.
    Rare* r = rareIfAny();
    if (!r || !r->dicCoroutines) return;
    auto& dic = *r->dicCoroutines;
    auto it = dic.find(name);
    if (it == dic.end()) return;
    for (auto& h : it->second) StopCoroutine(h);
    it->second.clear();
}

// ------------------------------------------------------------------ delayed calls

void HotBehaviour::CallNoArgs(const std::string& funcName) {
    const eng::rt::TypeInfo& cls = GetClass();
    const eng::rt::MethodInfo* m = eng::rt::find_method_by_count(cls, funcName, 0, false);
    if (!m) m = eng::rt::find_method_by_count(cls, funcName, 0, true);
    if (!m) {
        eng::log::error("没有找到方法：" + funcName);
        return;
    }
    HotHelper::InvokeWithFixedILBug(m->is_static ? nullptr : this, m, nullptr);
}

// Takes the name by value because the coroutine outlives the call that made it; a reference could
// dangle by the time the wait ends.
eng::Routine HotBehaviour::__CoroutineInvoke(std::string funcName, float time) {
    co_await eng::wait_seconds(time);
    CallNoArgs(funcName);
}

eng::Routine HotBehaviour::__CoroutineInvokeRepeating(std::string funcName, float time, float repeatRate) {
    co_await eng::wait_seconds(time);
    // The loop has no exit condition and runs until the routine is stopped. With time 2 and
    // repeatRate 0.5 the calls come at about 2, 2.5 and 3 seconds.
    for (;;) {
        CallNoArgs(funcName);
        co_await eng::wait_seconds(repeatRate);
    }
}

void HotBehaviour::Invoke(const std::string& funcName, float time) {
    auto& dic = rare().dicInvokeCoroutines;
    if (!dic) dic.emplace();
    // Started before the map entry is looked up, so no reference into the map is held across the
    // start, and a throw for an unbound script records no handle.
    auto handle = StartCoroutine(__CoroutineInvoke(funcName, time));
    (*dic)[funcName].push_back(handle);
}

void HotBehaviour::InvokeRepeating(const std::string& funcName, float time, float repeatRate) {
    auto& dic = rare().dicInvokeCoroutines;
    if (!dic) dic.emplace();
    auto handle = StartCoroutine(__CoroutineInvokeRepeating(funcName, time, repeatRate));
    (*dic)[funcName].push_back(handle);
}

void HotBehaviour::CancelInvoke(const std::string& funcName) {
    Rare* r = rareIfAny();
    if (!r || !r->dicInvokeCoroutines) return;
    auto& dic = *r->dicInvokeCoroutines;
    auto it = dic.find(funcName);
    if (it == dic.end()) return;
    for (auto& h : it->second) StopCoroutine(h);
    it->second.clear();
}

// Stops delayed and repeating calls only; routines started by name are recorded in dicCoroutines
// and keep running.
void HotBehaviour::CancelInvoke() {
    Rare* r = rareIfAny();
    if (!r || !r->dicInvokeCoroutines) return;
    auto& dic = *r->dicInvokeCoroutines;
    for (auto& [name, handles] : dic) {
        for (auto& h : handles) StopCoroutine(h);
        handles.clear();
    }
    dic.clear();
}

// ------------------------------------------------------------------ messages

void HotBehaviour::SendMessage(const std::string& funcName) {
    RequireBound();
    auto hosts = gameObject->get_all<HotBehaviourRef>();
    // A called operation may destroy hosts or change the components, so the loop walks its own
    // copy of checked references and skips a host that is gone by its turn.
    std::vector<eng::Ref<HotBehaviourRef>> refs(hosts.begin(), hosts.end());
    for (auto& r : refs) {
        HotBehaviourRef* host = r.get();
        if (!host) continue;
        auto script = host->hotBehaviourHotObj();
        if (!script) continue;
        const eng::rt::MethodInfo* m = script->GetOverrideMethod(funcName);
        // Scripts without a matching instance operation that takes no parameters are passed over
        // without an error.
        if (!m || m->is_static || !m->params.empty()) continue;
        m->invoke(script.get(), {});
    }
}

// ------------------------------------------------------------------ statics

std::string HotBehaviour::LANG(int key) {
    std::string k = std::to_string(key);
    auto& fn = language_lookup();
    // Without an installed lookup the key itself is the text: LANG(1203) gives "1203".
    return fn ? fn(k) : k;
}

void HotBehaviour::SetLanguageLookup(std::function<std::string(const std::string&)> lookup) {
    language_lookup() = std::move(lookup);
}

// A destroyed scene object counts only against null: two different scripts whose objects are both
// gone still compare unequal, and one script equals itself.
bool HotBehaviour::Equals(const HotBehaviour* a, const HotBehaviour* b) {
    auto gone = [](const HotBehaviour* h) { return h->gameObject.is_none(); };
    if (!a && !b) return true;
    if (!a) return gone(b);
    if (!b) return gone(a);
    return a == b;
}
