#pragma once
// The pool of the floating battle tips: idle text and value tips parked far
// off screen under the battle's damage-tip panel. One instance from the tips
// queue's start to its end; a tip that comes back after the end destroys
// itself.
#include <deque>
#include <memory>

#include "battle/view/BFTextTip.h"
#include "battle/view/BFValueTip.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace BattleLogic {

class BFTipValuePool {
public:
    static constexpr const char* kTextTipPath = "BuildOut/BattlePrefabs/BFTextTip.prefab";
    static constexpr const char* kValueTipPath = "BuildOut/BattlePrefabs/BFValueTip.prefab";
    static constexpr int kPreloadCount = 10;
    static constexpr eng::Vec3 _tipHidePos{-10000, -10000, 0};

    static BFTipValuePool& GetInstance();
    // The instance when there is one.
    static BFTipValuePool* Existing();

    void PreLoad();
    // An idle tip; one more is made when none is idle. None only when the tip
    // template is missing.
    std::shared_ptr<BFTextTip> GetTextTip();
    std::shared_ptr<BFValueTip> GetValueTip();
    static void HideTextTip(const std::shared_ptr<BFTextTip>& tip);
    static void HideValueTip(const std::shared_ptr<BFValueTip>& tip);
    // Drops the instance; the tips stay under the panel with the battle scene.
    static void Clear();

    size_t idleTextCount() const { return _textQueue.size(); }
    size_t idleValueCount() const { return _valueQueue.size(); }
    eng::Transform* parent() const { return _parent.get(); }

private:
    template <class T>
    std::shared_ptr<T> Create(const char* path, std::deque<Hot<T>>& queue, bool& missing);
    template <class T>
    static std::shared_ptr<T> Take(std::deque<Hot<T>>& queue);

    std::deque<Hot<BFTextTip>> _textQueue;
    std::deque<Hot<BFValueTip>> _valueQueue;
    eng::Ref<eng::Transform> _parent;
    bool _textMissing = false, _valueMissing = false;
};

}  // namespace BattleLogic
