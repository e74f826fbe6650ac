// Bodies of the battle presentation stand-ins the battle engine reaches.
#include <algorithm>

#include "battle/core/Battle.h"
#include "battle/core/EventDef.h"
#include "battle/view/BCameraComp.h"
#include "battle/view/BSoundComp.h"
#include "battle/view/TipsQueue.h"
#include "engine/runtime.h"
#include "framework/ZRTimer.h"

namespace BattleLogic {

namespace {
void RaiseTimeScale(float scale) {
    if (auto battle = Battle::current()) battle->GetEvent<EVENT_DEF::COMMAND_SET_TIME_SCALE>().Call(scale);
}

struct TipsSlot {
    std::weak_ptr<TipsQueue> inst;
};
}  // namespace

BCameraComp& BCameraComp::Inst() { return eng::reset_static<BCameraComp>(); }

void BCameraComp::DoLastKillAnim(const std::shared_ptr<ArmyServiceLocator>& /*deadArmy*/) {
    _playingLastKill = true;
    RaiseTimeScale(0.5f);
    ZRTimer::Delay(kLastKillSeconds, [] {
        Inst()._playingLastKill = false;
        RaiseTimeScale(1);
    }, true);
}

std::shared_ptr<BSoundComp> BSoundComp::Create(eng::Transform* parent, eng::Transform* cameraTs) {
    auto comp = std::make_shared<BSoundComp>();
    comp->gameObject = eng::SceneObject::create("BSoundComp", parent);
    comp->listener = eng::SceneObject::create("BSoundListener", cameraTs);
    return comp;
}

void BSoundComp::PlayLoopSfx(const std::string& path, eng::Transform* /*transform*/, float spatialBlend, bool isLimit) {
    loops.push_back({path, spatialBlend, isLimit, true});
}

void BSoundComp::StopLoopSfx(const std::string& path) {
    for (auto& loop : loops)
        if (loop.path == path) loop.playing = false;
}

void BSoundComp::PlaySfxLimited(const std::string& path, eng::Transform* /*transform*/, float /*spatialBlend*/) {
    limitedPlays.push_back(path);
}

void BSoundComp::Dispose() {
    disposed = true;
    loops.clear();
    limitedPlays.clear();
}

std::shared_ptr<TipsQueue> TipsQueue::Instance() { return eng::reset_static<TipsSlot>().inst.lock(); }

void TipsQueue::Awake() {
    eng::reset_static<TipsSlot>().inst = std::static_pointer_cast<TipsQueue>(shared_from_this());
}

void TipsQueue::OnDestroy() {
    auto& slot = eng::reset_static<TipsSlot>();
    if (slot.inst.lock().get() == this) slot.inst.reset();
}

}  // namespace BattleLogic
