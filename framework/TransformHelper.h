#pragma once
// Finding, walking, resetting, clearing and adding children.
#include <functional>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "engine/scene.h"
#include "framework/ZRUtils.h"

class TransformHelper {
public:
    TransformHelper() = delete;

    // The direct look-up of a name or "a/b" path first, then the same from each
    // child in order, recursively; null when none.
    static eng::Transform* FindChildRecursive(eng::Transform& transform, std::string_view name);
    // Depth first, children in order, a child before its own descendants: the
    // first descendant whose name contains `name`.
    static eng::Transform* FindChildContainsNameRecursive(eng::Transform& transform, std::string_view name);
    // Depth first: each child, then that child's children.
    static void IterateChildRecursive(eng::Transform& transform, const std::function<void(eng::Transform&)>& callback);

    static void NormalizeLocal(eng::Transform& transform);
    static void Normalize(eng::Transform& transform, bool identifyLocalScale = true);
    // Destroys every child's object: at once when immediate, else at the end of the frame.
    static void DestroyAllChildren(eng::Transform& transform, bool immediate = false);

    // Parents go under transform, zero local position, local scale (1, 1, 0)
    // (the z scale 0 is the client's own convention for scene objects), zero
    // world rotation; then the sibling index (unless -1) and the name (unless
    // empty). Returns T on go, added when missing.
    template <class T>
    static T* AddChildWithGameObject(eng::Transform& transform, eng::SceneObject& go, int siblingIndex = -1,
                                     const std::string& goName = "") {
        PlaceChild(transform, go, siblingIndex, goName);
        return &ZRUtils::RequireComponent<T>(go);
    }
    // A copy of the template placed the same way; a null template logs
    // "预置不能为null！" and gives null.
    template <class T>
    static T* AddChildWithPrefab(eng::Transform& transform, const eng::SceneObject* prefab, int siblingIndex = -1,
                                 const std::string& goName = "") {
        eng::SceneObject* copy = InstantiateTemplate(prefab);
        if (!copy) return nullptr;
        return AddChildWithGameObject<T>(transform, *copy, siblingIndex, goName);
    }

private:
    static void PlaceChild(eng::Transform& transform, eng::SceneObject& go, int siblingIndex, const std::string& goName);
    static eng::SceneObject* InstantiateTemplate(const eng::SceneObject* prefab);
};
