/*
 * Decides whether a clip may run on an animator by comparing mesh, vertex and hook counts, reads
 * detail levels out of object names, locates the component that animates an object, and allocates
 * mesh frames. ZRAnimator sends its clips through the count check before it copies them into its
 * dictionary, and its LOD part sorts hook renderers by the level read from their names. The
 * functions keep no state between calls, so they can be called in any order; a refusal comes back
 * as false with the reason logged.
 */
#include "presentation/anim/ZRAnimUtils.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/anim_events.h"
#include "engine/log.h"
#include "presentation/anim/ZRAnimCaches.h"
#include "presentation/anim/ZRAnimator.h"

namespace ZRAnimation {

std::string ZRAnimUtils::LogAnimationAnimator(const ZRAnimClip& anim, const ZRAnimator& animator) {
    // A detached animator has no owner to ask for a name, so the text ends with an empty one.
    return " animation:" + anim.name() + " animator:" + (animator.attached() ? animator.owner().name() : std::string());
}

// A clip with vertices needs exactly one target per mesh and equal vertex counts on each level the
// clip lists; levels the target has beyond those are not compared. A clip with hooks only skips
// both tests and is compared by hook count alone.
bool ZRAnimUtils::MatchAnimator(const ZRAnimClip& animation, const ZRAnimator& animator) {
    const std::string animatorName = animator.attached() ? animator.owner().name() : std::string();
    if (!animator.animTargets) {
        eng::log::error("not bind AnimateTarget, animator:" + animatorName);
        return false;
    }
    const auto& targets = *animator.animTargets;
    const int meshCount = animation.meshCount();
    if (animation.containsVertices() && meshCount != static_cast<int>(targets.size())) {
        eng::log::error("mesh count not equals AnimateTarget count, mesh count:" + std::to_string(meshCount) +
                        " AnimateTarget count:" + std::to_string(targets.size()) +
                        LogAnimationAnimator(animation, animator));
        return false;
    }
    for (int m = 0; m < meshCount; ++m) {
        if (animation.containsVertices()) {
            const auto& counts = animation.meshVertexCount();
            const std::vector<int32_t> none;
            // Without counts for this mesh the empty list is used, so the level loop runs zero
            // times and the mesh passes.
            const auto& lods = counts && static_cast<size_t>(m) < counts->size() ? (*counts)[m].lodVertexCount : none;
            const auto& target = targets[static_cast<size_t>(m)];
            for (size_t l = 0; l < lods.size(); ++l) {
                const eng::Mesh* mesh = nullptr;
                if (l < target.lods.size())
                    if (eng::MeshFilter* f = target.lods[l].meshFilter.get()) mesh = f->shared_mesh.get();
                // A missing level, filter or mesh counts as 0 vertices. A clip with 500 and 200
                // vertices on a target with a single level of 500 passes level 0 and is refused at
                // level 1, 200 against 0.
                const int have = mesh ? mesh->vertex_count() : 0;
                if (lods[l] != have) {
                    eng::log::error("vertex count not same, mesh index:" + std::to_string(m) + " LOD:" +
                                    std::to_string(l) + " animation vertex:" + std::to_string(lods[l]) +
                                    " AnimateTarget vertex:" + std::to_string(have) +
                                    LogAnimationAnimator(animation, animator));
                    return false;
                }
            }
        }
        if (animation.containsHooks()) {
            const auto& hookCount = animation.hookCount();
            const int entry = hookCount && static_cast<size_t>(m) < hookCount->size() ? (*hookCount)[m] : 0;
            // Without vertices the targets need not match the meshes one to one.
            const AnimateTarget* target = static_cast<size_t>(m) < targets.size() ? &targets[static_cast<size_t>(m)] : nullptr;
            // A target without a hook list is treated as having zero hooks, so it fits when the
            // clip also has none for this mesh.
            if (target && target->hooks) {
                if (static_cast<int>(target->hooks->size()) != entry) {
                    eng::log::error("hook point count not same, mesh index:" + std::to_string(m) +
                                    " animation hook count:" + std::to_string(entry) +
                                    "AnimateTarget hook count:" + std::to_string(target->hooks->size()) +
                                    LogAnimationAnimator(animation, animator));
                    return false;
                }
            } else if (entry != 0) {
                eng::log::error("hook point count not same, mesh index:" + std::to_string(m) +
                                " animation hook count:" + std::to_string(entry) + "AnimateTarget hook count:0" +
                                LogAnimationAnimator(animation, animator));
                return false;
            }
        }
    }
    return true;
}

// "Body_lod2(Clone)" is cut to "Body_lod2", found at index 4 of the upper-case copy, and gives
// level 2 from the rest "2".
bool ZRAnimUtils::FindLOD(const std::string& name, int& level) {
    static const std::string kClone = "(Clone)";
    std::string n = name;
    if (n.size() >= kClone.size() && n.compare(n.size() - kClone.size(), kClone.size(), kClone) == 0)
        n.resize(n.size() - kClone.size());
    // The upper-case copy serves the search alone; it has the same length as `n`, so an index
    // found in it is valid in `n` too.
    std::string upper = n;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    // The last occurrence counts: "A_LOD1_LOD2" gives 2.
    size_t at = upper.rfind(lodAppendix);
    if (at == std::string::npos) {
        level = -1;
        return false;
    }
    // A whole decimal integer, as the design's number parse reads it.
    std::string_view rest(n);
    rest.remove_prefix(at + 4);
    // Set before parsing, so each failure below leaves 0 and not the -1 that means no suffix.
    level = 0;
    size_t b = 0, e = rest.size();
    while (b < e && std::isspace(static_cast<unsigned char>(rest[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(rest[e - 1]))) --e;
    std::string_view digits = rest.substr(b, e - b);
    // std::from_chars takes a minus sign but no plus, so one leading plus is removed by hand.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty() || digits.front() == '+') return false;
    int value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Comparing the end pointer refuses trailing text such as "1_low", and the error code refuses
    // numbers too large for an int.
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return false;
    level = value;
    return true;
}

// Cuts from the last "_LOD" to the end, so "Body_LOD1(Clone)" becomes "Body"; a path without it
// comes back whole.
std::string ZRAnimUtils::RemoveLODAppendix(const std::string& path) {
    size_t at = path.rfind(lodAppendix);
    return at == std::string::npos ? path : path.substr(0, at);
}

// An engine animator anywhere in FindComponent's search range wins over a ZRAnimator, even one on
// the object itself. The component handed back may therefore sit on an ancestor or descendant, and
// it is null when the result is None.
ZRAnimateSystem ZRAnimUtils::FindAnimateSystem(const eng::SceneObject* obj, eng::Component*& component) {
    component = nullptr;
    if (!obj) return ZRAnimateSystem::None;
    if (eng::Animator* a = FindComponent<eng::Animator>(obj)) {
        component = a;
        return ZRAnimateSystem::Generic;
    }
    if (ZRAnimator* a = FindComponent<ZRAnimator>(obj)) {
        component = a;
        return ZRAnimateSystem::ZRAnimator;
    }
    return ZRAnimateSystem::None;
}

eng::SceneObject* ZRAnimUtils::GetAnimatorObject(eng::SceneObject* obj) {
    if (!obj) return nullptr;
    eng::Component* c = nullptr;
    for (eng::SceneObject* o = obj; o; o = o->parent())
        if (FindAnimateSystem(o, c) != ZRAnimateSystem::None) return o;
    // With no animation system found on the way up, the root of the hierarchy is the answer.
    return &obj->transform().root().owner();
}

std::vector<MeshFramePtr> ZRAnimUtils::AllocMeshFrame(int meshCount, int lodCount, bool fromCache) {
    // Negative counts are raised to 0 first, as the cast to size_t would turn them into a huge
    // size.
    std::vector<MeshFramePtr> out(static_cast<size_t>(std::max(meshCount, 0)));
    for (auto& f : out) {
        if (fromCache) {
            f = ZRAnimVarCache::RequireMeshFrame(lodCount);
        } else {
            f = std::make_shared<MeshFrame>();
            f->lodVertices.resize(static_cast<size_t>(std::max(lodCount, 0)));
        }
    }
    return out;
}

}  // namespace ZRAnimation
