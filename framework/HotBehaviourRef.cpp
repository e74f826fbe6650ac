/*
 * Creates one script from a class name through the script domain and calls its operations by name
 * when the engine sends notices. Creation is attempted once per host, by awake, a script getter or
 * AddHotBehaviour, whichever comes first, and ends by handing the host to the script's "__Init".
 * Engine notices go through InvokeHotMethod, which drops them until that has succeeded. Stored
 * button clicks take another path: a function registered at program start finds the host and
 * invokes the script's method by reflection.
 */
#include "framework/HotBehaviourRef.h"

#include "engine/log.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "framework/ZRHotAppDomain.h"

// Holds a name only while AddHotBehaviour is adding a component, so that awake, if it runs inside
// that add, can learn its class before the field is assigned.
std::optional<std::string> HotBehaviourRef::_lastHotBehaviourName;

namespace {
const std::vector<const eng::rt::TypeInfo*>& zeroTypes() {
    static const std::vector<const eng::rt::TypeInfo*> t;
    return t;
}
const std::vector<const eng::rt::TypeInfo*>& boolTypes() {
    static const std::vector<const eng::rt::TypeInfo*> t{&eng::rt::type_of<bool>()};
    return t;
}
const std::vector<const eng::rt::TypeInfo*>& InitTypes() {
    static const std::vector<const eng::rt::TypeInfo*> t{&eng::rt::type_of<HotBehaviourRef*>()};
    return t;
}
const eng::rt::Args& noArgs() {
    static const eng::rt::Args a;
    return a;
}
}  // namespace

HotBehaviourRef::HotBehaviourRef(const HotBehaviourRef& other)
    : eng::Behaviour(other),
      hotBehaviourName(other.hotBehaviourName),
      _referencesObject(other._referencesObject),
      _referencesCommon(other._referencesCommon) {}

void HotBehaviourRef::remap(const CloneMap& map) {
    // The keys come from the table itself, so Find has an entry for each. The text table holds no
    // object references and needs no remapping.
    for (const auto& key : _referencesObject.Keys()) {
        auto* v = _referencesObject.Find(key);
        *v = map.remap(*v);
    }
}

// Merges instead of replacing: keys that `table` lacks keep their present entries.
void HotBehaviourRef::SetReferencesObject(const StringUnityObjectDictionary& table) {
    for (const auto& [k, v] : table) _referencesObject.Set(k, v);
}

void HotBehaviourRef::SetReferencesCommon(const StringStringDictionary& table) {
    for (const auto& [k, v] : table) _referencesCommon.Set(k, v);
}

void HotBehaviourRef::SetReference(const std::string& field, eng::Object* obj) {
    _referencesObject.Set(field, eng::Ref<eng::Object>(obj));
}

void HotBehaviourRef::SetReference(const std::string& field, const std::string& str) { _referencesCommon.Set(field, str); }

eng::Object* HotBehaviourRef::GetRefUnityObject(const std::string& key, bool& isContainsKey) const {
    auto* v = _referencesObject.Find(key);
    // Separates a missing key from a key whose object is empty: both return null, but only the
    // second sets the flag to true.
    isContainsKey = v != nullptr;
    return v ? v->get() : nullptr;
}

std::string HotBehaviourRef::GetRefCommon(const std::string& key, bool& isContainsKey) const {
    auto* v = _referencesCommon.Find(key);
    isContainsKey = v != nullptr;
    return v ? *v : std::string();
}

// ------------------------------------------------------------------ creation

std::shared_ptr<eng::rt::Reflected> HotBehaviourRef::hotBehaviourDomainObj() {
    if (!_inited) InitHotBehaviour();
    return _hotBehaviourDomainObj;
}

std::shared_ptr<HotBehaviour> HotBehaviourRef::hotBehaviourHotObj() {
    // Tests the attempt, not its success: after a failed creation the getter returns null and does
    // not try again.
    if (!_inited) InitHotBehaviour();
    ZRHotAppDomainBase* d = ZRHotAppDomain::inst();
    if (!_hotBehaviourDomainObj || !d) return std::dynamic_pointer_cast<HotBehaviour>(_hotBehaviourDomainObj);
    return std::dynamic_pointer_cast<HotBehaviour>(d->GetHotObject(_hotBehaviourDomainObj));
}

void HotBehaviourRef::InitHotBehaviour() {
    if (_inited) return;
    // Set before anything can fail or call back. If "__Init" asks this host for its script, the
    // getter returns the object made below instead of starting a second creation.
    _inited = true;
    _initSuccess = false;
    if (hotBehaviourName.empty()) throw eng::Exception("Exception", "error HotBehaviourName: " + hotBehaviourName);
    ZRHotAppDomainBase* d = ZRHotAppDomain::inst();
    if (!d) {
        eng::log::error("还没有初始化热更框架，不能创建热更实例！gameObject: " + owner().name(), &owner());
        return;
    }
    _hotBehaviourDomainObj = d->CreateInstance(hotBehaviourName);
    if (!_hotBehaviourDomainObj) throw eng::Exception("Exception", "no HotBehaviourName: " + hotBehaviourName);
    InitHotBehaviourObj();
    // Reached only when "__Init" has returned without an exception, so notices raised while it
    // runs are still dropped.
    _initSuccess = true;
}

void HotBehaviourRef::InitHotBehaviourObj() {
    if (!_inited || !_hotBehaviourDomainObj) return;
    eng::rt::Args args{eng::rt::Any(eng::Ref<HotBehaviourRef>(this))};
    ZRHotAppDomain::inst()->CallMethod(*_hotBehaviourDomainObj, "__Init", &InitTypes(), &args);
}

std::shared_ptr<HotBehaviour> HotBehaviourRef::AddHotBehaviour(eng::SceneObject& go, const std::string& name) {
    // Must be set before the add, because awake reads it there.
    _lastHotBehaviourName = name;
    HotBehaviourRef* host = nullptr;
    try {
        host = &go.add<HotBehaviourRef>();
    } catch (...) {
        // A name left behind would be picked up by the next host that wakes with an empty name.
        _lastHotBehaviourName.reset();
        throw;
    }
    _lastHotBehaviourName.reset();
    eng::Ref<HotBehaviourRef> alive(host);
    if (!alive) return nullptr;
    // Covers a host whose awake has not run yet. If it has, the name is already the same and
    // InitHotBehaviour returns at once.
    host->hotBehaviourName = name;
    host->InitHotBehaviour();
    return host->hotBehaviourHotObj();
}

// ------------------------------------------------------------------ forwarding

namespace {
// A template button's stored click that names an operation of a script (no
// arguments) reaches the script through its host, the call's target or a
// component of the target object. The templates' other form, the host's
// "InvokeHotMethod" with the operation's name as its one argument, reaches
// it the same way.
bool ForwardStoredCallToScript(eng::Object& target, const std::string& called, const std::vector<std::string>& args) {
    const bool byName = called == "InvokeHotMethod" && args.size() == 1;
    if (!args.empty() && !byName) return false;
    const std::string& method = byName ? args.front() : called;
    // The hosts are gathered before any script is touched: asking a host for its script may create
    // it, and that code could change the component list being walked.
    std::vector<HotBehaviourRef*> hosts;
    if (auto* host = dynamic_cast<HotBehaviourRef*>(&target)) hosts.push_back(host);
    else if (auto* so = dynamic_cast<eng::SceneObject*>(&target))
        for (auto& c : so->components())
            if (auto* host = dynamic_cast<HotBehaviourRef*>(c.get()); host && !c->destroyed()) hosts.push_back(host);
    for (HotBehaviourRef* host : hosts) {
        std::shared_ptr<eng::rt::Reflected> script = host->hotBehaviourDomainObj();
        const eng::rt::MethodInfo* m =
            script ? eng::rt::find_method_by_count(script->GetClass(), method, 0, false) : nullptr;
        // A host without a script, or whose script lacks a method of that name without parameters,
        // is passed over; the first match takes the click and later hosts do not see it.
        if (!m) continue;
        m->invoke(script.get(), eng::rt::Args{});
        return true;
    }
    return false;
}
// The comma expression registers the function while static objects are initialised; the constant
// exists only to make that happen.
[[maybe_unused]] const bool kStoredCallsReachScripts = (eng::PersistentCall::set_forwarder(ForwardStoredCallToScript), true);
}  // namespace

void HotBehaviourRef::InvokeHotMethod(const std::string& method, const std::vector<const eng::rt::TypeInfo*>& paramTypes,
                                      const eng::rt::Args& inParams) {
    if (!_initSuccess || !ZRHotAppDomain::Inited()) return;
    try {
        ZRHotAppDomainBase* d = ZRHotAppDomain::inst();
        // The cache is keyed by name alone, so an operation must be requested with the same
        // parameter types each time. A second overload under one name would get the first one's
        // method.
        auto it = _dicMethod.find(method);
        if (it == _dicMethod.end())
            it = _dicMethod.emplace(method, d->GetMethod(*_hotBehaviourDomainObj, method, &paramTypes)).first;
        // A script need not define every operation: a null method is skipped without a message.
        if (it->second) d->CallMethod(*_hotBehaviourDomainObj, it->second, &inParams);
    } catch (...) {
        eng::log::error("error! gameObject: " + owner().name() + ", method: " + method + ", behaviour: " +
                            hotBehaviourName + "， errmsg：" + eng::current_exception_text(),
                        &owner());
    }
}

void HotBehaviourRef::awake() {
    // A name the host already has, such as one carried over by a copy, wins over the pending one.
    if (hotBehaviourName.empty() && _lastHotBehaviourName) hotBehaviourName = *_lastHotBehaviourName;
    // Runs outside InvokeHotMethod's try block, so an empty or unknown class name throws out of
    // awake.
    InitHotBehaviour();
    InvokeHotMethod("Awake", zeroTypes(), noArgs());
}

void HotBehaviourRef::on_enable() {
    // The two calls catch errors separately: if "__HotOnEnable" throws, that is logged and
    // "OnEnable" still runs.
    InvokeHotMethod("__HotOnEnable", zeroTypes(), noArgs());
    InvokeHotMethod("OnEnable", zeroTypes(), noArgs());
}

void HotBehaviourRef::start() { InvokeHotMethod("Start", zeroTypes(), noArgs()); }

void HotBehaviourRef::on_disable() {
    InvokeHotMethod("__HotOnDisable", zeroTypes(), noArgs());
    InvokeHotMethod("OnDisable", zeroTypes(), noArgs());
}

void HotBehaviourRef::on_destroy() { InvokeHotMethod("OnDestroy", zeroTypes(), noArgs()); }

void HotBehaviourRef::on_app_pause(bool paused) {
    eng::rt::Args args{eng::rt::Any(paused)};
    InvokeHotMethod("OnApplicationPause", boolTypes(), args);
}

void HotBehaviourRef::on_app_quit() { InvokeHotMethod("OnApplicationQuit", zeroTypes(), noArgs()); }

namespace {
// The lookup names the collider class itself, while the argument passed with it is a handle to the
// collider.
const std::vector<const eng::rt::TypeInfo*>& colliderTypes() {
    static const std::vector<const eng::rt::TypeInfo*> t{&eng::rt::type_of<eng::Collider2D>()};
    return t;
}
}  // namespace

void HotBehaviourRef::on_trigger_enter_2d(eng::Collider2D& other) {
    eng::rt::Args args{eng::rt::Any(eng::Ref<eng::Collider2D>(&other))};
    InvokeHotMethod("OnTriggerEnter2D", colliderTypes(), args);
}

void HotBehaviourRef::on_trigger_exit_2d(eng::Collider2D& other) {
    eng::rt::Args args{eng::rt::Any(eng::Ref<eng::Collider2D>(&other))};
    InvokeHotMethod("OnTriggerExit2D", colliderTypes(), args);
}
