// Bodies of the battle presentation stand-ins the battle engine reaches.
#include <algorithm>

#include "battle/view/TipsQueue.h"
#include "engine/runtime.h"

namespace BattleLogic {

namespace {
struct TipsSlot {
    std::weak_ptr<TipsQueue> inst;
};
}  // namespace

std::shared_ptr<TipsQueue> TipsQueue::Instance() { return eng::reset_static<TipsSlot>().inst.lock(); }

void TipsQueue::Awake() {
    eng::reset_static<TipsSlot>().inst = std::static_pointer_cast<TipsQueue>(shared_from_this());
}

void TipsQueue::OnDestroy() {
    auto& slot = eng::reset_static<TipsSlot>();
    if (slot.inst.lock().get() == this) slot.inst.reset();
}

}  // namespace BattleLogic
