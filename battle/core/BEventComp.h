#pragma once
// The scripted-event host of an adventure battle, a handler of the battle
// actor. Init builds one event per configured row of the battle; the first
// battle end (or the host's own disposal, after a retreat that skips the
// fight) disposes them all.
#include <memory>
#include <string>
#include <vector>

#include "cards/BattleTypes.h"
#include "framework/BattleMode.h"
#include "battle/core/Actor.h"
#include "battle/core/BEvent.h"

class IParam;

namespace BattleLogic {

class BEventComp : public Handler {
public:
    // Raise ON_ARMY_DEAD and ON_POST_ARMY_DAMAGED on the battle from the
    // bus's unit deaths and damages, which the kill-count and hit-point
    // triggers listen to. Off: those triggers never fire.
    static bool raiseArmyNotices;

    // The battle's events in t_battle_event_map row order. A configuration
    // error stops the build with an error naming its row.
    void Init(const std::string& battleId);
    void OnBattleEnd(BattleResult result);

    std::string battleId;
    std::vector<std::shared_ptr<BEvent>> events;

protected:
    void OnInit() override;
    void OnDispose() override;

private:
    void EndAll();
    void OnArmyDead(IParam* param);
    void OnArmyDamaged(IParam* param);
    bool _listening = false;
    bool _busListening = false;
};

}  // namespace BattleLogic
