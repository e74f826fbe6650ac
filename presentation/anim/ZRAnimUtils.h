#pragma once
// Static helpers of the animation runtime: whether a clip fits an animator's
// meshes (every refusal logged as an error, the first mismatch ends the check),
// level-of-detail numbers in object names ("_LOD" and a number, any case, an
// engine clone suffix ignored), component search and mesh-frame allocation.
#include <string>
#include <vector>

#include "engine/scene.h"
#include "presentation/anim/ZRAnimClip.h"

namespace ZRAnimation {

class ZRAnimator;

enum class ZRAnimateSystem { None = 0, Legacy = 1, Generic = 2, Humanoid = 3, ZRAnimator = 4 };

class ZRAnimUtils {
public:
    static constexpr const char* lodAppendix = "_LOD";

    static bool MatchAnimator(const ZRAnimClip& animation, const ZRAnimator& animator);
    static std::string LogAnimationAnimator(const ZRAnimClip& anim, const ZRAnimator& animator);
    // Gives back -1 and false without "_LOD"; false (level 0) when the text after it is not a whole number.
    static bool FindLOD(const std::string& name, int& level);
    static std::string RemoveLODAppendix(const std::string& path);

    // On the object, else its ancestors (nearest first), else its active descendants.
    template <class T>
    static T* FindComponent(const eng::SceneObject* obj) {
        if (!obj) return nullptr;
        if (T* c = obj->get<T>()) return c;
        if (T* c = obj->get_in_parent<T>()) return c;
        return obj->get_in_children<T>();
    }
    // All on the object, then on it and its ancestors, then on it and its descendants.
    template <class T>
    static std::vector<T*> FindComponents(const eng::SceneObject* obj) {
        std::vector<T*> out;
        if (!obj) return out;
        for (T* c : obj->get_all<T>()) out.push_back(c);
        for (const eng::SceneObject* o = obj; o; o = o->parent())
            for (T* c : o->get_all<T>()) out.push_back(c);
        for (T* c : obj->get_all_in_children<T>()) out.push_back(c);
        return out;
    }
    // The engine's stand-in has no legacy animation component and no rigs:
    // its animator counts as a generic one.
    static ZRAnimateSystem FindAnimateSystem(const eng::SceneObject* obj, eng::Component*& component);
    static eng::SceneObject* GetAnimatorObject(eng::SceneObject* obj);
    static std::vector<MeshFramePtr> AllocMeshFrame(int meshCount, int lodCount, bool fromCache);
};

}  // namespace ZRAnimation
