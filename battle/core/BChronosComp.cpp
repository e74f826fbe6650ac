/*
 * Advances two shared clocks from the handler's tick and drives the engine's time scale. Pausing
 * sets that scale to 0 and keeps the former speed, which comes back when the last tag is released.
 */
#include "battle/core/BChronosComp.h"

#include <algorithm>
#include <cmath>

#include "battle/core/BattleNet.h"
#include "battle/core/EventDef.h"
#include "battle/units/ArmyManager.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace BattleLogic {

namespace {
int Floor(float value) { return static_cast<int>(std::floor(value)); }
}  // namespace

BChronosComp::Clocks& BChronosComp::clocks() { return eng::reset_static<Clocks>(); }

int BChronosComp::TimeMS() { return Floor(clocks()._timeSinceStart * 1000); }
int BChronosComp::TimeSec() { return Floor(clocks()._timeSinceStart); }
int BChronosComp::GTimeMS() { return Floor(clocks()._gTime * 1000); }
int BChronosComp::GTimeSec() { return Floor(clocks()._gTime); }

void BChronosComp::OnInit() {
    eng::Time::set_time_scale(1);
    clocks() = Clocks{};
    actor()->GetEvent<EVENT_DEF::ON_BATTLE_START>().AddListener(ENG_METHOD(this, BChronosComp::OnBattleStart));
}

void BChronosComp::OnUpdate(float deltaTime) {
    auto& c = clocks();
    c._gTime += deltaTime;
    // With 2 s before the start and 5 s of fight, 1 s of it under `pauseTime`, global time reads 7
    // s and fight time 4 s.
    if (_isBattleStart && !ArmyManager::Inst().pauseTime) c._timeSinceStart += deltaTime;
}

void BChronosComp::OnDispose() {
    // The scale returns to 1 rather than to `_originTimeScale`, so neither a pause nor a speed-up
    // outlasts the battle.
    eng::Time::set_time_scale(1);
    clocks() = Clocks{};
    _lstPause.clear();
    actor()->GetEvent<EVENT_DEF::ON_BATTLE_START>().RemoveListener(ENG_METHOD(this, BChronosComp::OnBattleStart));
}

void BChronosComp::SetTimeScale(float timeScale) {
    if (IsPause()) {
        _originTimeScale = timeScale;
        return;
    }
    eng::Time::set_time_scale(timeScale);
}

void BChronosComp::PauseByTag(const std::string& pauseTag, bool isPause) {
    auto held = std::find(_lstPause.begin(), _lstPause.end(), pauseTag);
    if (isPause) {
        if (held != _lstPause.end())
            eng::log::error("ERROR, _lstPause.Contains(pauseTag), pauseTag:" + pauseTag);
        else
            _lstPause.push_back(pauseTag);
    } else {
        if (held != _lstPause.end())
            _lstPause.erase(held);
        else
            eng::log::error("ERROR, !_lstPause.Contains(pauseTag), pauseTag:" + pauseTag);
    }
    // The remaining tags decide, not this call's argument: with "a" and "b" held, releasing "a"
    // pauses again and releasing "b" resumes.
    PauseBattle(!_lstPause.empty());
}

void BChronosComp::PauseBattle(bool isPause) {
    if (!isPause) {
        eng::Time::set_time_scale(_originTimeScale);
        return;
    }
    // A repeated pause finds the scale already at 0. Saving that would lose the real speed, and
    // the resume would leave time standing still.
    if (eng::Time::time_scale() > 0) _originTimeScale = eng::Time::time_scale();
    eng::Time::set_time_scale(0);
    if (auto net = BattleNet::Inst()) net->OnBattlePause();
}

}  // namespace BattleLogic
