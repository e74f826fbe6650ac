#include "battle/view/TipsQueue.h"

#include "engine/runtime.h"

namespace BattleLogic {

TipsQueue& TipsQueue::Instance() { return eng::reset_static<TipsQueue>(); }

}  // namespace BattleLogic
