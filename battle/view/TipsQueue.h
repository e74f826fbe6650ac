#pragma once
// The floating-tip queue of the battle, a script on the battle field object.
// Units report each change of a shown attribute here; the queue keeps one list
// per target, sums repeats of the same skill and kind, and releases at most
// one tip per target every 0.1 s, oldest first, from the tip pool.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "battle/view/BFTextTip.h"
#include "battle/view/BFValueTip.h"
#include "cards/CardFaction.h"
#include "data/CardTypes.h"
#include "engine/scene.h"
#include "framework/HotBehaviour.h"

class ZRTimer;

namespace BattleLogic {

struct TipData {
    BFValueType tipType = BFValueType::Undefined;
    BFTextType txtType = BFTextType::Undefine;
    int skId = -1;
    int value = 0;
    CardFaction faction = CardFaction::Army1;
    ::CardType cardType = ::CardType::Hero;
};

class TipsQueue : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(TipsQueue, HotBehaviour, "BattleLogic.TipsQueue")

public:
    static constexpr float _interval = 0.1f;
    static constexpr float kInitScale = 0.2f;
    static constexpr float kRiseOfScale = 0.7f;

    // The live queue, or none (no battle field).
    static std::shared_ptr<TipsQueue> Instance();

    void Awake();
    void Start();
    void OnDestroy();

    void Enqueue(BFValueType tipType, const eng::Ref<eng::SceneObject>& target, int val, CardFaction faction,
                 ::CardType cardType, int skId);
    void Enqueue(BFTextType txtType, const eng::Ref<eng::SceneObject>& target, int val, CardFaction faction,
                 ::CardType cardType, int skId);
    void ClearAll();

    // The tips waiting for `target`, oldest first; none when it has no list.
    const std::vector<TipData>* PendingTips(const eng::SceneObject& target) const;
    // Tips waiting for every target.
    size_t PendingCount() const;

private:
    struct TargetTips {
        eng::Ref<eng::SceneObject> target;
        std::vector<TipData> tips;
    };
    void Add(const eng::Ref<eng::SceneObject>& target, const TipData& tip, bool sameText);
    void Release();
    void Show(const eng::SceneObject& target, const TipData& tip) const;

    // In order of each target's first tip; the index finds a target's list.
    std::vector<TargetTips> _dicTipQueue;
    std::unordered_map<uint64_t, size_t> _index;
    std::shared_ptr<ZRTimer> _timer;
};

}  // namespace BattleLogic
