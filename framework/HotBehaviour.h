#pragma once
// Base of the client's scripts. A script is a plain object owned by one host
// component (HotBehaviourRef) on a scene object. The host creates it by class
// name, binds it, and forwards the engine's notifications to it by operation
// name; per-frame work comes from the framework's update lists, and only for
// the per-frame virtuals the class overrides.
//
// Lifecycle hooks are ordinary operations a script class declares, at any
// access level, with these names and signatures:
//   void Awake(); void OnEnable(); void Start(); void OnDisable();
//   void OnDestroy(); void OnApplicationPause(bool); void OnApplicationQuit();
// Registration finds them by itself; list other by-name targets (Invoke,
// SendMessage, routines started by name) in the class's RegisterMembers.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/pool.h"
#include "engine/reflect.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "framework/HotReferenceBinder.h"

class HotBehaviourRef;

class HotBehaviour : public eng::rt::Reflected, public std::enable_shared_from_this<HotBehaviour> {
    ZR_CLASS(HotBehaviour, eng::rt::Reflected, "HotBehaviour")

public:
    enum Overrides : uint32_t { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4 };

    HotBehaviour() = default;
    ~HotBehaviour() override;
    HotBehaviour(const HotBehaviour&) = delete;
    HotBehaviour& operator=(const HotBehaviour&) = delete;

    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}

    // Set by binding; never changed afterwards.
    eng::Ref<HotBehaviourRef> hotRef;
    eng::Ref<eng::SceneObject> gameObject;
    eng::Ref<eng::Transform> transform;

    // Armed flags of the update lists; written only by HotBehaviourUpdater.
    bool __canUpdate = false;
    bool __canLateUpdate = false;
    bool __canFixedUpdate = false;

    bool hasUpdate() const { return _hasUpdate; }
    bool hasLateUpdate() const { return _hasLateUpdate; }
    bool hasFixedUpdate() const { return _hasFixedUpdate; }

    // Binding and the host's enable/disable steps (also reachable by name).
    void __Init(HotBehaviourRef* host);
    void __HotOnEnable();
    void __HotOnDisable();

    // Routines run on the host component.
    eng::RoutineHandle StartCoroutine(eng::Routine routine);
    void StopCoroutine(const eng::RoutineHandle& handle);
    void StopAllCoroutines();
    // Calls the operation `name` with `objs` (none: no arguments) and starts the
    // routine it returns, recording the handle under the name.
    eng::RoutineHandle StartCoroutine(const std::string& name, const eng::rt::Args* objs = nullptr);
    void StopCoroutine(const std::string& name);

    void Invoke(const std::string& funcName, float time);
    void InvokeRepeating(const std::string& funcName, float time, float repeatRate);
    void CancelInvoke(const std::string& funcName);
    void CancelInvoke();

    // Calls `funcName` without arguments on every script of the same scene
    // object whose class declares it below HotBehaviour.
    void SendMessage(const std::string& funcName);

    template <class T>
    T* GetComponent() const {
        RequireBound();
        return gameObject->get<T>();
    }

    static void Destroy(eng::Object& obj, float t = 0) { eng::destroy(obj, t); }
    static void DestroyImmediate(eng::Object& obj) { eng::destroy_now(obj); }

    // The language text of `key`, through the hook the language layer installs.
    static std::string LANG(int key);
    static void SetLanguageLookup(std::function<std::string(const std::string&)> lookup);

    // The script equality: absent, never bound and a destroyed scene object are
    // all equal to none.
    static bool Equals(const HotBehaviour* a, const HotBehaviour* b);

    // Number of update passes so far, and the frame time of the current pass.
    static int64_t frameCount;
    static float deltaTime;

    // The operation the class declares below HotBehaviour under `name`, or null.
    const eng::rt::MethodInfo* GetOverrideMethod(const std::string& name) const;

    // One reference of the host's tables by key, read now by the binding rules.
    // A key neither table holds logs "没有找到引用：" + key and gives empty; a
    // value that is not a T is a cast error.
    template <class T>
    T GetRef(const std::string& key);

private:
    void __InitComponents(HotBehaviourRef* host);
    void __InitVariables();
    eng::Routine __CoroutineInvoke(std::string funcName, float time);
    eng::Routine __CoroutineInvokeRepeating(std::string funcName, float time, float repeatRate);
    void CallNoArgs(const std::string& funcName);
    HotBehaviourRef& RequireBound() const;

    friend class HotBehaviourUpdater;
    using RoutineRecord = std::map<std::string, std::vector<eng::RoutineHandle>>;
    // Rarely used state, kept out of the object (in a table by script) so the
    // base stays 56 bytes and a script's own first fields share the first cache
    // line with the ones a pass touches.
    struct Rare {
        std::optional<RoutineRecord> dicCoroutines;
        std::optional<RoutineRecord> dicInvokeCoroutines;
    };
    struct RareTable;
    static RareTable& rareTable();
    Rare& rare();
    Rare* rareIfAny() const;

    bool _hasUpdate : 1 = false;
    bool _hasLateUpdate : 1 = false;
    bool _hasFixedUpdate : 1 = false;
    bool _hasRare : 1 = false;
    uint32_t _enrolled = 0;  // entries in the update lists
};

// Whether a script compares equal to none.
inline bool IsNone(const HotBehaviour* h) { return HotBehaviour::Equals(h, nullptr); }
template <class T>
bool IsNone(const std::shared_ptr<T>& h) {
    return HotBehaviour::Equals(h.get(), nullptr);
}

// A field that points at a script without owning it: the host owns scripts.
template <class T>
class Hot {
public:
    Hot() = default;
    Hot(std::nullptr_t) {}
    Hot(const std::shared_ptr<T>& p) : p_(p) {}
    std::shared_ptr<T> lock() const { return p_.lock(); }
    T* get() const { return p_.lock().get(); }
    T* operator->() const {
        T* p = get();
        if (!p) throw eng::NullReferenceError("Object reference not set to an instance of an object");
        return p;
    }
    friend bool operator==(const Hot& h, std::nullptr_t) { return IsNone(h.p_.lock()); }

private:
    std::weak_ptr<T> p_;
};

// Script handles cross by-name calls and binding as the owning pointer.
template <class T>
struct eng::rt::Codec<Hot<T>> {
    using As = std::shared_ptr<T>;
    static As to(const Hot<T>& h) { return h.lock(); }
    static Hot<T> from(As p) { return Hot<T>(p); }
};

template <class T>
T HotBehaviour::GetRef(const std::string& key) {
    bool found = false;
    eng::rt::Any value = HotReferenceBinder::GetRef(*this, key, eng::rt::type_of<T>(), found);
    if (!found) eng::log::error("没有找到引用：" + key);
    return eng::rt::detail::from_any<T>(value);
}

namespace zr_detail {
template <class M>
struct member_class;
template <class C, class R, class... A>
struct member_class<R (C::*)(A...)> {
    using type = C;
};
template <class C, class R, class... A>
struct member_class<R (C::*)(A...) const> {
    using type = C;
};
}  // namespace zr_detail

#define ZR_DETAIL_AUTO_HOOK(Name)                                                                  \
    if constexpr (requires { &T::Name; }) {                                                        \
        if constexpr (std::is_same_v<typename zr_detail::member_class<decltype(&T::Name)>::type, T>) \
            if (!eng::rt::own_method(t, #Name)) b.method(#Name, &T::Name);                          \
    }

// For every script class: which per-frame virtuals it overrides (its own or an
// intermediate base's override counts), and its lifecycle hooks by name.
template <class T>
    requires(std::is_base_of_v<HotBehaviour, T>)
struct eng::rt::RegistrationExtras<T> {
    static void apply(TypeInfo& t) {
        // Scripts of one class come from that class's pool.
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            t.factory = [] { return std::shared_ptr<Reflected>(eng::make_pooled<T>()); };
        t.overrides = 0;
        if (!std::is_same_v<decltype(&T::Update), void (HotBehaviour::*)()>) t.overrides |= HotBehaviour::kUpdate;
        if (!std::is_same_v<decltype(&T::LateUpdate), void (HotBehaviour::*)()>) t.overrides |= HotBehaviour::kLateUpdate;
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (HotBehaviour::*)()>) t.overrides |= HotBehaviour::kFixedUpdate;
        ClassBuilder<T> b(t);
        ZR_DETAIL_AUTO_HOOK(Awake)
        ZR_DETAIL_AUTO_HOOK(OnEnable)
        ZR_DETAIL_AUTO_HOOK(Start)
        ZR_DETAIL_AUTO_HOOK(OnDisable)
        ZR_DETAIL_AUTO_HOOK(OnDestroy)
        ZR_DETAIL_AUTO_HOOK(OnApplicationPause)
        ZR_DETAIL_AUTO_HOOK(OnApplicationQuit)
    }
};
