#pragma once
// The binding runtime of the UI templates. A binding's field table says, per
// field, the child path below the template root and what the field takes from
// that child; `Bind` walks the table in binding order with one find-by-path and
// one lookup per field. The three variants' creation steps are below.
//
// Paths are "a/b/c" below the root (exact names, letter case included; the
// root's own name is never part of one); the empty path is the root itself.
// A missing child stops the binding with an error naming the path; fields
// bound before it keep their values. A child without the field's component
// leaves the field empty.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim_events.h"
#include "engine/scene.h"
#include "framework/HotGameObjectExt.h"

namespace UIWrapper {

// The path of a field taken from the template root itself.
inline constexpr const char* kRoot = "";

template <class W>
struct Field {
    std::string name;
    std::string path;
    // Null for a declared field that is not bound: it stays empty.
    std::function<void(W&, eng::Transform& child)> take;
};

template <class W>
struct Fields {
    Fields(std::vector<Field<W>> declared, std::vector<int> bindingOrder = {})
        : fields(std::move(declared)), order(std::move(bindingOrder)) {}
    // In declaration order.
    std::vector<Field<W>> fields;
    // Indices into `fields` in the order they are bound; empty: as declared.
    std::vector<int> order;
};

namespace detail {
// A new instance of the template at `path`: under `parent` by the UI utilities
// (a missing template is logged by path), or at the top level by the
// bindings' factory.
eng::Ref<eng::SceneObject> InstantiateUnder(eng::Transform* parent, const std::string& path);
eng::Ref<eng::SceneObject> InstantiateTop(const std::string& path);
[[noreturn]] void MissingChild(std::string_view binding, std::string_view field, std::string_view path);
// The first animator on an active object at or below `child`, depth first.
eng::Animator* FirstAnimatorAtOrBelow(eng::Transform& child);
}  // namespace detail

// The child's scene object.
template <class W>
Field<W> GameObjectAt(eng::Ref<eng::SceneObject> W::*f, std::string name, std::string path) {
    return {std::move(name), std::move(path), [f](W& w, eng::Transform& t) { w.*f = eng::Ref<eng::SceneObject>(&t.owner()); }};
}

// The child's transform.
template <class W>
Field<W> TransformAt(eng::Ref<eng::Transform> W::*f, std::string name, std::string path) {
    return {std::move(name), std::move(path), [f](W& w, eng::Transform& t) { w.*f = eng::Ref<eng::Transform>(&t); }};
}

// An engine component of the child (the first of the field's type).
template <class W, class C>
Field<W> ComponentAt(eng::Ref<C> W::*f, std::string name, std::string path) {
    return {std::move(name), std::move(path), [f](W& w, eng::Transform& t) {
                C* c = t.owner().template get<C>();
                w.*f = c ? eng::Ref<C>(c) : eng::Ref<C>();
            }};
}

// A script of the child: the first whose class is the field's class or derives from it.
template <class W, class S>
Field<W> ScriptAt(Hot<S> W::*f, std::string name, std::string path) {
    return {std::move(name), std::move(path),
            [f](W& w, eng::Transform& t) { w.*f = Hot<S>(HotGameObjectExt::GetHotComponent<S>(t.owner())); }};
}

// A script of a class this build does not have yet, found by its full class
// name; while no class of that name is registered the field stays empty.
template <class W>
Field<W> ScriptNamedAt(Hot<HotBehaviour> W::*f, std::string name, std::string path, std::string className) {
    return {std::move(name), std::move(path), [f, cls = std::move(className)](W& w, eng::Transform& t) {
                w.*f = Hot<HotBehaviour>(HotGameObjectExt::GetHotComponent(t.owner(), cls));
            }};
}

// The first animator on an active object at the child or below it.
template <class W>
Field<W> FirstAnimatorAt(eng::Ref<eng::Animator> W::*f, std::string name, std::string path) {
    return {std::move(name), std::move(path), [f](W& w, eng::Transform& t) {
                eng::Animator* a = detail::FirstAnimatorAtOrBelow(t);
                w.*f = a ? eng::Ref<eng::Animator>(a) : eng::Ref<eng::Animator>();
            }};
}

// A declared field the binding leaves empty.
template <class W>
Field<W> NotBound(std::string name) {
    return {std::move(name), {}, nullptr};
}

// Binds every field of `table` below `root`, in binding order.
template <class W>
void Bind(W& w, eng::Transform& root, const Fields<W>& table, std::string_view binding) {
    auto bindOne = [&](const Field<W>& field) {
        if (!field.take) return;
        eng::Transform* child = root.find(field.path);
        if (!child) detail::MissingChild(binding, field.name, field.path);
        field.take(w, *child);
    };
    if (table.order.empty())
        for (const auto& field : table.fields) bindOne(field);
    else
        for (int i : table.order) bindOne(table.fields.at(static_cast<size_t>(i)));
}

namespace detail {
template <class W>
struct PlainOps {
    static std::shared_ptr<W> BindValue(eng::SceneObject& root) {
        auto w = std::make_shared<W>();
        if constexpr (requires { w->gameObject; }) w->gameObject = eng::Ref<eng::SceneObject>(&root);
        Bind(*w, root.transform(), W::BindingFields(), W::kClassName);
        return w;
    }
    static std::shared_ptr<W> CreateWrapper(eng::Transform* parent) {
        eng::Ref<eng::SceneObject> go = detail::InstantiateUnder(parent, W::PATH);
        return BindValue(*go);
    }
};
}  // namespace detail

// Plain binding: a plain object holding the root, made by `BindValue` over an
// existing root or by `CreateWrapper` under a parent (none: the top level).
// W declares PATH, kClassName, its fields and `BindingFields()`. A binding
// that keeps only its fields derives `PlainBinding<W, false>`.
template <class W, bool KeepsRoot = true>
struct PlainBinding : detail::PlainOps<W> {
    eng::Ref<eng::SceneObject> gameObject;
};
template <class W>
struct PlainBinding<W, false> : detail::PlainOps<W> {};

namespace detail {
// A new instance of W's template at the top level and a script of W on its
// root: the one it carries when `reuse` finds one, else a new one.
template <class W>
std::shared_ptr<W> ScriptOnNewRoot(bool reuse) {
    eng::Ref<eng::SceneObject> go = detail::InstantiateTop(W::PATH);
    if (reuse) {
        auto found = HotGameObjectExt::GetHotComponent<W>(*go);
        if (found && !IsNone(found)) return found;
    }
    return HotGameObjectExt::AddHotComponent<W>(*go);
}
}  // namespace detail

// Component binding: the script the template carries (it bound itself when it
// woke), else a new one attached to the root.
template <class W>
std::shared_ptr<W> CreateComponent() {
    return detail::ScriptOnNewRoot<W>(true);
}
// The fields of a script binding, below the object its host sits on.
template <class W>
void BindScript(W& w) {
    eng::Transform* root = w.transform.get();
    if (!root) detail::MissingChild(W::StaticClass().full_name, "transform", kRoot);
    Bind(w, *root, W::BindingFields(), W::StaticClass().full_name);
}

// Panel binding added as a component: always a new script on the new root;
// the caller runs its InitPanel.
template <class W>
std::shared_ptr<W> AddPanel() {
    return detail::ScriptOnNewRoot<W>(false);
}
// Panel binding reused or added: the root's script of the class, else a new one.
template <class W>
std::shared_ptr<W> ReuseOrAddPanel() {
    return detail::ScriptOnNewRoot<W>(true);
}
// Constructed panel binding: a new root the binding keeps without being
// attached to it, so nothing of the framework wakes, updates or disposes it.
template <class W>
void ConstructPanel(W& w) {
    eng::Ref<eng::SceneObject> go = detail::InstantiateTop(W::PATH);
    w.gameObject = go;
    w.transform = eng::Ref<eng::Transform>(&go->transform());
}

}  // namespace UIWrapper
