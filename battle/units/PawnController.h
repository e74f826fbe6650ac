#pragma once
// A soldier's controller: the formation point it holds in its corps' phalanx,
// walking there before the fight and standing on it when the fight starts.
#include <memory>

#include "battle/units/ArmyBaseController.h"
#include "battle/units/Phalanx.h"

namespace BattleLogic {

class PawnController : public ArmyBaseController {
public:
    // The base's listeners, then EnterBattle (under the field's pawn anchor,
    // keeping the world position) and StartBattle (onto the point).
    void Initialize() override;
    void OnDestroy() override;
    void ProcessActionBeforBattleStart(float dt) override;

    // Frees the old point before taking the new one.
    void SetPhalanx(const std::shared_ptr<BattleLogic::Phalanx>& phalanx, BattleLogic::PhalanxPoint* point);
    void ClearPhalanx();
    // Without a point, nothing.
    void TeleportToPhalanxPoint();
    void MoveToPhalanx();
    // Within a frame's step of the point, or within 2 of it whatever the speed.
    bool CheckIsMoveToDest() const;
    void MoveWhenFormation();

    BattleLogic::PhalanxPoint* PhalanxPoint = nullptr;
    std::shared_ptr<BattleLogic::Phalanx> Phalanx;
    eng::Ref<eng::Transform> PhalanxTransform;

private:
    void OnPawnEnterBattle(IParam*);
    void OnPawnStartBattle(IParam*);
};

}  // namespace BattleLogic
