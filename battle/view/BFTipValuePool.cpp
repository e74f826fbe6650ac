/*
 * Keeps floating tips for reuse instead of building one for each use. PreLoad sets the parent and
 * fills both queues, the Get methods take a tip from the front, and the Hide methods move it off
 * screen and put it at the back. The queues hold weak handles, so a tip can die with its scene
 * while still listed. PreLoad belongs before the first Get, because Create reads the parent it
 * sets.
 */
#include "battle/view/BFTipValuePool.h"

#include "battle/core/BattleFieldController.h"
#include "data/ZRResources.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"

namespace BattleLogic {

namespace {
struct TipPoolSlot {
    std::unique_ptr<BFTipValuePool> inst;
};
TipPoolSlot& TipPool() { return eng::reset_static<TipPoolSlot>(); }
}  // namespace

BFTipValuePool& BFTipValuePool::GetInstance() {
    auto& slot = TipPool();
    if (!slot.inst) slot.inst = std::make_unique<BFTipValuePool>();
    return *slot.inst;
}

// Unlike GetInstance this does not create a pool, so a tip that finishes after Clear does not
// bring one back.
BFTipValuePool* BFTipValuePool::Existing() { return TipPool().inst.get(); }

void BFTipValuePool::Clear() { TipPool().inst.reset(); }

void BFTipValuePool::PreLoad() {
    // Without a field or its panel the parent is empty, and Create then makes the tips without
    // one.
    auto field = BattleFieldController::inst();
    _parent = field && field->DamageTipPanel ? eng::Ref<eng::Transform>(&field->DamageTipPanel->transform())
                                             : eng::Ref<eng::Transform>();
    for (int i = 0; i < kPreloadCount; ++i) {
        Create<BFTextTip>(kTextTipPath, _textQueue, _textMissing);
        Create<BFValueTip>(kValueTipPath, _valueQueue, _valueMissing);
    }
}

template <class T>
std::shared_ptr<T> BFTipValuePool::Create(const char* path, std::deque<Hot<T>>& queue, bool& missing) {
    // A missing template is told once per pool, not once per tip.
    if (missing) return nullptr;
    // Resources that are not yet initialised count as missing too, and the flag then holds until
    // Clear drops this pool.
    if (!ZRResources::inited() || !ZRResources::Load<eng::SceneObject>(path, false)) {
        missing = true;
        eng::log::warning(std::string("没有找到此预置：") + path);
        return nullptr;
    }
    eng::Ref<eng::SceneObject> go = _parent ? LogicUtils::CreatePrefab(*_parent, path) : LogicUtils::CreatePrefab(path);
    if (!go) return nullptr;
    auto tip = HotGameObjectExt::GetHotComponent<T>(*go);
    if (!tip || IsNone(tip)) {
        eng::log::error(std::string(T::StaticClass().full_name) + " is missing on " + path);
        eng::destroy(*go);
        return nullptr;
    }
    go->transform().set_local_position(_tipHidePos);
    // The new tip is queued as well as returned. The Get methods ignore the returned pointer and
    // take the tip out of the queue, so it is not handed out twice.
    queue.push_back(tip);
    return tip;
}

template <class T>
std::shared_ptr<T> BFTipValuePool::Take(std::deque<Hot<T>>& queue) {
    // Each handle looked at is popped, so dead ones leave the queue for good.
    while (!queue.empty()) {
        std::shared_ptr<T> tip = queue.front().lock();
        queue.pop_front();
        // Tips that went with their scene are skipped.
        if (tip && !IsNone(tip)) return tip;
    }
    return nullptr;
}

std::shared_ptr<BFTextTip> BFTipValuePool::GetTextTip() {
    if (_textQueue.empty()) Create<BFTextTip>(kTextTipPath, _textQueue, _textMissing);
    return Take(_textQueue);
}

std::shared_ptr<BFValueTip> BFTipValuePool::GetValueTip() {
    if (_valueQueue.empty()) Create<BFValueTip>(kValueTipPath, _valueQueue, _valueMissing);
    return Take(_valueQueue);
}

namespace {
template <class T>
void ParkTip(const std::shared_ptr<T>& tip, std::deque<Hot<T>>* queue) {
    if (!tip || IsNone(tip)) return;
    if (!queue) {
        eng::destroy(*tip->gameObject);
        return;
    }
    tip->transform->set_local_position(BFTipValuePool::_tipHidePos);
    queue->push_back(tip);
}
}  // namespace

void BFTipValuePool::HideTextTip(const std::shared_ptr<BFTextTip>& tip) {
    BFTipValuePool* pool = Existing();
    ParkTip(tip, pool ? &pool->_textQueue : nullptr);
}

void BFTipValuePool::HideValueTip(const std::shared_ptr<BFValueTip>& tip) {
    BFTipValuePool* pool = Existing();
    ParkTip(tip, pool ? &pool->_valueQueue : nullptr);
}

}  // namespace BattleLogic
