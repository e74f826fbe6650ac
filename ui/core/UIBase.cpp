/*
 * Turns the engine's Awake, Update and OnDestroy into the component's own hooks, running the
 * virtual hook before its matching event each time. A static table keyed by type holds the marked
 * fields; it is filled through Add and read back by Bind, which walks the base chain from the
 * concrete class. The image hook sits in reset-scoped storage instead, so set_icon checks that it
 * is there on each call.
 */
#include "ui/core/UIBase.h"

#include <map>

#include "engine/runtime.h"
#include "engine/ui/widgets.h"
#include "framework/ZRUtils.h"

namespace {
// Registration data, like the class registry itself: it outlives engine resets.
std::map<const eng::rt::TypeInfo*, std::vector<UIParamAttribute::Entry>>& tables() {
    static std::map<const eng::rt::TypeInfo*, std::vector<UIParamAttribute::Entry>> t;
    return t;
}

struct ImageHook {
    std::function<void(eng::SceneObject&, const std::string&)> set;
};
}  // namespace

const std::vector<UIParamAttribute::Entry>& UIParamAttribute::Of(const eng::rt::TypeInfo& type) {
    static const std::vector<Entry> none;
    auto it = tables().find(&type);
    return it == tables().end() ? none : it->second;
}

void UIParamAttribute::Add(const eng::rt::TypeInfo& type, Entry entry) {
    // The first entry under a name wins: marking the same name again on this type leaves the old
    // index and setter in place.
    auto& list = tables()[&type];
    for (auto& e : list)
        if (e.name == entry.name) return;  // a class registers once
    list.push_back(std::move(entry));
}

void UIBase::RegisterMembers(eng::rt::ClassBuilder<UIBase>& c) {
    c.method("Dispose", &UIBase::Dispose);
}

void UIBase::Awake() {
    try {
        OnCreate();
    } catch (...) {
        // The flag is set before the error goes on up, and the onCreate listeners are then neither
        // called nor cleared.
        _createFailed = true;
        throw;
    }
    onCreate.Call();
    onCreate.Clear();
}

void UIBase::Update() {
    OnUpdate(HotBehaviour::deltaTime);
    onUpdate.Call(HotBehaviour::deltaTime);
}

void UIBase::OnDestroy() {
    OnDispose();
    // Per-frame listeners go before onDispose runs, so its listeners already find onUpdate empty.
    onUpdate.Clear();
    onDispose.Call();
    onDispose.Clear();
}

eng::LayoutRect* UIBase::rectTransform() {
    if (!__rectTransform && gameObject) {
        if (auto* r = gameObject->get<eng::LayoutRect>()) __rectTransform = eng::Ref<eng::LayoutRect>(*r);
    }
    return __rectTransform ? __rectTransform.get() : nullptr;
}

eng::SceneObject* UIBase::FindChild(const std::string& name) const {
    if (!transform) return nullptr;
    eng::Transform* t = transform->find(name);
    return t ? &t->owner() : nullptr;
}

void UIBase::SetImageUrlHook(std::function<void(eng::SceneObject&, const std::string&)> hook) {
    eng::reset_static<ImageHook>().set = std::move(hook);
}

void UIBase::set_icon(const std::string& url) {
    eng::SceneObject* icon = FindChild("icon");
    auto& hook = eng::reset_static<ImageHook>().set;
    if (icon && hook) hook(*icon, url);
}

void UIBase::set_title(const std::string& title) {
    if (eng::SceneObject* child = FindChild("title"))
        if (auto* text = child->get<eng::Text>()) text->text = title;
}

void UIBase::set_reddot(bool shown) {
    if (eng::SceneObject* child = FindChild("reddot")) child->set_active(shown);
}

void UIBase::Bind(const eng::rt::Args* objs) {
    ZRUtils::Assert(objs, "不允许传1个null。 如果必须传则传两个null进来，才能被认为是数组。");
    // The class's own marked fields, then the protected ones of its bases.
    for (const eng::rt::TypeInfo* t = &GetClass(); t; t = t->base) {
        bool own = t == &GetClass();
        for (const auto& e : UIParamAttribute::Of(*t)) {
            if (e.access == UIParamAccess::Public) continue;
            if (!own && e.access == UIParamAccess::Private) continue;
            // An index past the list is skipped and the field keeps its value: with two arguments,
            // an entry with index 2 is left alone.
            if (e.index >= 0 && e.index < static_cast<int>(objs->size())) e.set(*this, (*objs)[e.index]);
        }
        // UIBase's own entries have been handled by now; the classes below it are not visited.
        if (t == &UIBase::StaticClass()) break;
    }
    OnBind();
}

void UIBase::Dispose() {
    if (gameObject) eng::destroy(*gameObject);
}
