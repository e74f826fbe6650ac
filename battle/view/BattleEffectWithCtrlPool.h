#pragma once
// The battle's recurring effect objects, reused instead of destroyed.
// `BattleEffectWithCtrlPool` keeps finished attack effects (each wrapped in
// its delivery controller) in one queue per template path, parked far off
// screen; a path without a template gets the null effect, filed under the
// null effect's path and reused from there. `BFxPoolComp` hands out placeholders at once and fills
// them with their effect later, at most 5 per tick of 30 per second of
// unscaled time; `FxProxy` marks a placeholder with its effect path.
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "battle/skills/AttackEffectBase.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "framework/HotBehaviour.h"
#include "framework/ZRObjectCache.h"
#include "framework/ZRTick.h"

namespace BattleLogic {

class BattleEffectWithCtrlPool {
public:
    static constexpr const char* kNullEffect = "BuildOut/Art/Effect_q41/NullEffect.prefab";
    static inline const eng::Vec3 _hidePos{-10000, -15000, 0};

    // The pool, made on first use.
    static BattleEffectWithCtrlPool& GetInstance();
    static bool HasInstance();

    // An idle effect of the path, or a new one; the caller places and starts it.
    std::shared_ptr<AttackEffectBase> GetEffect(const std::string& path);
    // A finished effect parks in its path's queue; without a pool (after
    // Clear) it is destroyed for good.
    static void Hide(const std::shared_ptr<AttackEffectBase>& eff);
    // Destroys the idle effects and drops the pool; flights still under way
    // end without a hit and are destroyed, and effects handed out for other
    // uses are destroyed when they come back.
    static void Clear();

    // The idle effects of a path, first out first.
    const std::deque<std::shared_ptr<AttackEffectBase>>* IdleEffects(const std::string& path) const;
    size_t IdleCount() const;

private:
    // The first idle effect of the queue whose object still exists.
    std::shared_ptr<AttackEffectBase> TakeIdle(const std::string& key);
    static std::shared_ptr<AttackEffectBase> Make(const eng::Ref<eng::SceneObject>& prefab, const std::string& path);

    std::map<std::string, std::deque<std::shared_ptr<AttackEffectBase>>> _queueDic;
    // Paths whose asset did not load: served from the null effect's queue, so
    // a missing asset costs one failed load and as many null effects as fly at once.
    std::set<std::string> _missingPaths;
};

// A placeholder of a deferred effect: the effect path it holds.
class FxProxy : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(FxProxy, HotBehaviour, "BattleLogic.FxProxy")

public:
    void Init(const std::string& path) { key = path; }
    std::string key;
};

class BFxPoolComp : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(BFxPoolComp, HotBehaviour, "BattleLogic.BFxPoolComp")

public:
    static constexpr int MAX_INSTANTIATE_COUNT_PER_FRAME = 5;
    static constexpr const char* kPrefab = "BuildOut/BattlePrefabs/BFxPoolComp.prefab";
    static constexpr const char* kProxyPrefab = "BuildOut/Art/Effect_q41/fxProxy.prefab";

    struct FxRequest {
        std::string path;
        eng::Ref<eng::SceneObject> fxContainer;
    };

    // The pool's template under `parent`, its script required.
    static std::shared_ptr<BFxPoolComp> Create(eng::Transform* parent);

    // A placeholder for the effect at once; the effect joins it in a later tick.
    eng::Ref<eng::SceneObject> Fetch(const std::string& path);
    // The placeholder goes idle (inactive) under its path; an object without
    // FxProxy is only warned about.
    void Recycle(const eng::Ref<eng::SceneObject>& proxyGO);
    void Clear();

    void Update() override;

    size_t pendingCount() const { return _reqQueue.size(); }
    size_t idleCount() const;

private:
    std::deque<std::shared_ptr<FxRequest>> _reqQueue;
    ZRTick _updateTick{30, 0.001f};
    ZRObjectCache<std::shared_ptr<FxRequest>> _reqCache;
    std::map<std::string, std::deque<std::shared_ptr<FxProxy>>> _proxyCache;
};

}  // namespace BattleLogic
