#pragma once
// What the generated bindings share: the script or component of a named
// child or descendant.
#include <string>

#include "engine/scene.h"
#include "framework/HotBehaviour.h"
#include "framework/HotGameObjectExt.h"

namespace bindings {
// The T script of the child `name` of `go`; none for a missing child or script.
template <class T>
Hot<T> ChildScript(eng::SceneObject& go, const char* name) {
    eng::Transform* t = go.transform().find(name);
    return t ? Hot<T>(HotGameObjectExt::GetHotComponent<T>(t->owner())) : Hot<T>();
}

// The first object named `name` below `go`, depth first; null when none.
inline eng::SceneObject* Descendant(eng::SceneObject& go, const std::string& name) {
    for (int i = 0; i < go.transform().child_count(); ++i) {
        eng::SceneObject& child = go.transform().child(i).owner();
        if (child.name() == name) return &child;
        if (eng::SceneObject* below = Descendant(child, name)) return below;
    }
    return nullptr;
}

// The T component of that object; none when either is missing.
template <class T>
eng::Ref<T> DescendantComponent(eng::SceneObject& go, const std::string& name) {
    eng::SceneObject* o = Descendant(go, name);
    T* c = o ? o->get<T>() : nullptr;
    return c ? eng::Ref<T>(*c) : eng::Ref<T>();
}
}  // namespace bindings
