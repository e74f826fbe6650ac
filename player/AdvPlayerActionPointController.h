#pragma once
// The adventure's action points between two updates of the player's
// resources: the server's recovery parameters, a timer on the server clock,
// and the event that announces each amount regained (the HUD bar adds it to
// its counter).
#include <cstdint>
#include <memory>

#include "engine/routine.h"
#include "engine/runtime.h"
#include "framework/BattleEvent.h"
#include "framework/HotBehaviour.h"

class AdvPlayerActionPointController : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(AdvPlayerActionPointController, HotBehaviour, "AdvPlayerActionPointController")

public:
    static constexpr const char* kObjectName = "AdvPlayerActionPointObj";
    static constexpr const char* kRecoverInfoCmd = "main.logic_adv_player_action_point.on_refreshAdvActionPointRecoverInfo";

    // The controller on its persistent object, made anew after that object was destroyed.
    static std::shared_ptr<AdvPlayerActionPointController> Inst();
    // Raised at each recovery step with the points regained.
    static BattleLogic::Event<int64_t>& RefreshActionPointEvent() {
        struct Tag;
        return eng::reset_static<BattleLogic::Event<int64_t>, Tag>();
    }

    // Restarts the estimate from this count and maximum once the server's
    // parameters arrive; ignored while a request for them is pending.
    void RefreshPlayerActionPoint(int64_t currentActionPointNum, int64_t maxActionPointNum);

    bool IsRefreshing() const { return isRefreshing; }
    // A recovery timer is running.
    bool TimerRunning() const { return _actionPointRecoverTimerEnu.valid() && !_actionPointRecoverTimerEnu.done(); }

private:
    void OnDestroy();
    eng::Routine actionPointRecoverTimer(int costBeginTime, int recoverUnitTime, int recoverNum,
                                         int64_t currentActionPointNum, int64_t maxActionPointNum);

    bool isRefreshing = false;
    eng::RoutineHandle _actionPointRecoverTimerEnu;
};
