#include "framework/HotGameObjectExt.h"

#include "framework/HotBehaviourRef.h"
#include "framework/ZRHotAppDomain.h"

namespace {
std::shared_ptr<HotBehaviour> matching_script(HotBehaviourRef& host, const eng::rt::TypeInfo& type) {
    auto script = host.hotBehaviourHotObj();
    if (!script) return nullptr;
    return script->GetClass().derives_from(type) ? script : nullptr;
}

// Hosts of one object, as handles: a lookup may create scripts whose wake-up
// changes the object's components.
std::vector<eng::Ref<HotBehaviourRef>> hosts_of(eng::SceneObject& go) {
    auto raw = go.get_all<HotBehaviourRef>();
    return {raw.begin(), raw.end()};
}

bool collect(eng::SceneObject& go, const eng::rt::TypeInfo& type, bool firstOnly,
             std::vector<std::shared_ptr<HotBehaviour>>& out) {
    for (auto& r : hosts_of(go)) {
        HotBehaviourRef* host = r.get();
        if (!host) continue;
        if (auto s = matching_script(*host, type)) {
            out.push_back(std::move(s));
            if (firstOnly) return true;
        }
    }
    return false;
}
}  // namespace

std::shared_ptr<HotBehaviour> HotGameObjectExt::AddHotComponent(eng::SceneObject& go, const eng::rt::TypeInfo& type) {
    auto script = HotBehaviourRef::AddHotBehaviour(go, type.full_name);
    if (!script) throw eng::Exception("Exception", "add hot component failed: " + type.full_name);
    return script;
}

std::shared_ptr<HotBehaviour> HotGameObjectExt::GetHotComponent(eng::SceneObject& go, const eng::rt::TypeInfo& type) {
    std::vector<std::shared_ptr<HotBehaviour>> out;
    collect(go, type, true, out);
    return out.empty() ? nullptr : out.front();
}

std::shared_ptr<HotBehaviour> HotGameObjectExt::GetHotComponent(eng::SceneObject& go, const std::string& type) {
    ZRHotAppDomainBase* d = ZRHotAppDomain::inst();
    const eng::rt::TypeInfo* t = d ? d->GetType(type) : eng::rt::Registry::get().find(type);
    if (!t) return nullptr;
    return GetHotComponent(go, *t);
}

std::vector<std::shared_ptr<HotBehaviour>> HotGameObjectExt::GetHotComponents(eng::SceneObject& go,
                                                                              const eng::rt::TypeInfo& type) {
    std::vector<std::shared_ptr<HotBehaviour>> out;
    collect(go, type, false, out);
    return out;
}

std::vector<std::shared_ptr<HotBehaviour>> HotGameObjectExt::FindInChildren(eng::SceneObject& go,
                                                                            const eng::rt::TypeInfo& type,
                                                                            bool includeInActive, bool firstOnly) {
    std::vector<eng::Ref<eng::SceneObject>> objects;
    go.walk([&](const eng::SceneObject& o) {
        if (includeInActive || o.active_in_hierarchy()) objects.emplace_back(const_cast<eng::SceneObject*>(&o));
        return true;
    });
    std::vector<std::shared_ptr<HotBehaviour>> out;
    for (auto& r : objects)
        if (eng::SceneObject* o = r.get())
            if (collect(*o, type, firstOnly, out)) break;
    return out;
}

std::vector<std::shared_ptr<HotBehaviour>> HotGameObjectExt::FindInParent(eng::SceneObject& go,
                                                                          const eng::rt::TypeInfo& type,
                                                                          bool includeInActive, bool firstOnly) {
    std::vector<eng::Ref<eng::SceneObject>> objects;
    for (eng::SceneObject* o = &go; o; o = o->parent())
        if (includeInActive || o->active_in_hierarchy()) objects.emplace_back(o);
    std::vector<std::shared_ptr<HotBehaviour>> out;
    for (auto& r : objects)
        if (eng::SceneObject* o = r.get())
            if (collect(*o, type, firstOnly, out)) break;
    return out;
}
