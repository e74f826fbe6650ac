#pragma once
// What the lenient bindings share: the script of a named child, none when
// it is missing (a button template may lack any of them).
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
}  // namespace bindings
