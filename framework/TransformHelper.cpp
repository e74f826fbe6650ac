/*
 * Searches and walks child trees by recursion, and resets, clears or fills a transform's children.
 * The two AddChild templates in the header run through the private helpers here:
 * InstantiateTemplate makes the copy, then PlaceChild attaches it before the component is fetched.
 */
#include "framework/TransformHelper.h"

#include <vector>

namespace {
const eng::Vec3 _zero3{};
const eng::Vec3 _one3 = eng::Vec3::one();
const eng::Quat _quatIdentity = eng::Quat::identity();
}  // namespace

eng::Transform* TransformHelper::FindChildRecursive(eng::Transform& transform, std::string_view name) {
    // Tried at every level before descending, so a direct child wins over a deeper match in an
    // earlier branch.
    if (eng::Transform* hit = transform.find(name)) return hit;
    for (int i = 0; i < transform.child_count(); ++i)
        if (eng::Transform* hit = FindChildRecursive(transform.child(i), name)) return hit;
    return nullptr;
}

eng::Transform* TransformHelper::FindChildContainsNameRecursive(eng::Transform& transform, std::string_view name) {
    for (int i = 0; i < transform.child_count(); ++i) {
        eng::Transform& child = transform.child(i);
        // Just descendants are tested, not the transform the search started from.
        if (child.owner().name().find(name) != std::string::npos) return &child;
        if (eng::Transform* hit = FindChildContainsNameRecursive(child, name)) return hit;
    }
    return nullptr;
}

void TransformHelper::IterateChildRecursive(eng::Transform& transform,
                                            const std::function<void(eng::Transform&)>& callback) {
    for (int i = 0; i < transform.child_count(); ++i) {
        eng::Transform& child = transform.child(i);
        // Runs before the descent, so children the callback adds to this child are visited too. It
        // must not destroy the child, which is still used on the next line.
        callback(child);
        IterateChildRecursive(child, callback);
    }
}

void TransformHelper::NormalizeLocal(eng::Transform& transform) {
    transform.set_local_position(_zero3);
    transform.set_local_scale(_one3);
    transform.set_local_rotation(_quatIdentity);
}

// Position and rotation are set in world space, so under a moved parent the local values need not
// be zero. Passing false keeps the current scale.
void TransformHelper::Normalize(eng::Transform& transform, bool identifyLocalScale) {
    transform.set_position(_zero3);
    transform.set_rotation(_quatIdentity);
    if (identifyLocalScale) transform.set_local_scale(_one3);
}

void TransformHelper::DestroyAllChildren(eng::Transform& transform, bool immediate) {
    // Collected first because immediate destruction may change the child list while it is being
    // indexed. The handles read as none if destroying one object has already taken another with
    // it.
    std::vector<eng::Ref<eng::SceneObject>> children;
    for (int i = 0; i < transform.child_count(); ++i) children.emplace_back(&transform.child(i).owner());
    for (auto& c : children) {
        eng::SceneObject* o = c.get();
        if (!o) continue;
        if (immediate) eng::destroy_now(*o);
        else eng::destroy(*o);
    }
}

void TransformHelper::PlaceChild(eng::Transform& transform, eng::SceneObject& go, int siblingIndex,
                                 const std::string& goName) {
    eng::Transform& t = go.transform();
    // Parent first: the local position and scale below are meant relative to the new parent.
    t.set_parent(&transform);
    t.set_local_position(_zero3);
    t.set_local_scale({1, 1, 0});
    t.set_rotation(_quatIdentity);
    if (siblingIndex != -1) t.set_sibling_index(siblingIndex);
    if (!goName.empty()) go.set_name(goName);
}

eng::SceneObject* TransformHelper::InstantiateTemplate(const eng::SceneObject* prefab) {
    if (eng::is_none(prefab)) {
        eng::log::error("预置不能为null！");
        return nullptr;
    }
    return eng::instantiate(*prefab).get();
}
