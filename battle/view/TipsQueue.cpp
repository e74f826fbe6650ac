/*
 * Collects floating tips per target and hands them to pooled views at a steady pace. Both Enqueue
 * forms filter zero values and pass on to Add, which merges or appends; a looping timer calls
 * Release, which takes one tip per live target and gives it to Show. The target list and its id
 * index must change together, since the index stores positions in the list. Awake publishes the
 * queue for Instance, and OnDestroy stops the timer before it empties the shared data.
 */
#include "battle/view/TipsQueue.h"

#include "battle/view/BFTipValuePool.h"
#include "engine/runtime.h"
#include "framework/ZRTimer.h"

namespace BattleLogic {

namespace {
// Holds the queue weakly, so being reachable through Instance does not keep it alive.
struct TipsQueueSlot {
    std::weak_ptr<TipsQueue> inst;
};
}  // namespace

std::shared_ptr<TipsQueue> TipsQueue::Instance() { return eng::reset_static<TipsQueueSlot>().inst.lock(); }

void TipsQueue::Awake() {
    eng::reset_static<TipsQueueSlot>().inst = std::static_pointer_cast<TipsQueue>(shared_from_this());
}

void TipsQueue::Start() {
    BFTipValuePool::GetInstance().PreLoad();
    // The timer callback keeps only a weak pointer; a tick that comes after the queue has gone
    // finds nothing and does nothing.
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    _timer = ZRTimer::Loop(
        _interval, nullptr,
        [weak](IParam*) {
            if (auto self = std::static_pointer_cast<TipsQueue>(weak.lock())) self->Release();
        },
        false, this);
}

void TipsQueue::OnDestroy() {
    ZRTimer::Cancel(_timer);
    _timer = nullptr;
    BFTipValuePool::Clear();
    ClearAll();
    auto& slot = eng::reset_static<TipsQueueSlot>();
    // Clears the slot only if it still names this queue, so a newer one that has already
    // registered stays reachable.
    if (slot.inst.lock().get() == this) slot.inst.reset();
}

void TipsQueue::Enqueue(BFValueType tipType, const eng::Ref<eng::SceneObject>& target, int val, CardFaction faction,
                        ::CardType cardType, int skId) {
    using T = BFValueType;
    // These show without a number.
    const bool wordOnly = tipType == T::ToDie || tipType == T::Rebound || tipType == T::Dizziness ||
                          tipType == T::Mute || tipType == T::Disarm || tipType == T::Miss ||
                          tipType == T::ReduceDefeatCrit;
    if (val == 0 && !wordOnly) return;
    Add(target, {tipType, BFTextType::Undefine, skId, val, faction, cardType}, false);
}

void TipsQueue::Enqueue(BFTextType txtType, const eng::Ref<eng::SceneObject>& target, int val, CardFaction faction,
                        ::CardType cardType, int skId) {
    if (val == 0) return;
    Add(target, {BFValueType::Undefined, txtType, skId, val, faction, cardType}, true);
}

void TipsQueue::Add(const eng::Ref<eng::SceneObject>& target, const TipData& tip, bool sameText) {
    // A target already gone would never show its tips.
    if (!target) return;
    const uint64_t id = target->instance_id();
    auto found = _index.find(id);
    if (found == _index.end()) {
        // The size before the push is the position the new entry will get, so the index must be
        // filled first.
        _index.emplace(id, _dicTipQueue.size());
        _dicTipQueue.push_back({target, {tip}});
        return;
    }
    for (TipData& pending : _dicTipQueue[found->second].tips) {
        const bool sameKind = sameText ? pending.txtType == tip.txtType : pending.tipType == tip.tipType;
        // Merges only with tips still waiting. If skill 7 has 30 pending and reports 20 more of
        // the same kind, one tip of 50 remains, with its old place, faction and card type. A tip
        // already released is not touched, so the next report starts a new one.
        if (pending.skId == tip.skId && sameKind) {
            pending.value += tip.value;
            return;
        }
    }
    _dicTipQueue[found->second].tips.push_back(tip);
}

void TipsQueue::ClearAll() {
    _dicTipQueue.clear();
    _index.clear();
}

const std::vector<TipData>* TipsQueue::PendingTips(const eng::SceneObject& target) const {
    auto found = _index.find(target.instance_id());
    return found == _index.end() ? nullptr : &_dicTipQueue[found->second].tips;
}

size_t TipsQueue::PendingCount() const {
    size_t n = 0;
    for (const TargetTips& entry : _dicTipQueue) n += entry.tips.size();
    return n;
}

void TipsQueue::Release() {
    // Showing a tip may enqueue nothing, but index by position all the same.
    for (size_t i = 0; i < _dicTipQueue.size(); ++i) {
        TargetTips& entry = _dicTipQueue[i];
        // Empty lists and lists of vanished targets are passed over, not erased, because erasing
        // would shift the positions held in the index. Three tips on one target take three ticks,
        // while three targets with one each are served in the same tick.
        if (!entry.target || entry.tips.empty()) continue;
        // Copied before the erase, which would invalidate a reference to the front element.
        const TipData tip = entry.tips.front();
        entry.tips.erase(entry.tips.begin());
        Show(*entry.target, tip);
    }
}

void TipsQueue::Show(const eng::SceneObject& target, const TipData& tip) const {
    const eng::Transform& t = target.transform();
    // The rise follows the target's height scale: at a y scale of 2 the tip starts 1.4 units above
    // its position.
    const eng::Vec3 position = t.position() + eng::Vec3{0, kRiseOfScale * t.local_scale().y, 0};
    const eng::Vec3 scale{kInitScale, kInitScale, kInitScale};
    BFTipValuePool& pool = BFTipValuePool::GetInstance();
    // The text kind decides first, since number tips are queued with it undefined. When the pool
    // has no view to give, nothing is drawn.
    if (tip.txtType != BFTextType::Undefine) {
        if (auto text = pool.GetTextTip()) {
            text->transform->set_local_scale(scale);
            text->RefreshUI(position, tip.value, tip.txtType);
        }
    } else if (tip.tipType != BFValueType::Undefined) {
        if (auto value = pool.GetValueTip()) {
            value->transform->set_local_scale(scale);
            value->RefreshUI(position, tip.value, tip.tipType, tip.faction, tip.cardType);
        }
    }
}

}  // namespace BattleLogic
