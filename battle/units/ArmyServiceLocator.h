#pragma once
// A battle unit's hub: every part of the battle reaches a unit's model,
// movement and corps through it. The locator owns none of them; the army
// factory makes them and the unit's scene object carries them. So far the
// slots the army registry reads; the per-frame drive comes with the unit issue.
#include <memory>

#include "battle/ArmyBaseModel.h"
#include "battle/skills/ZRPathFindMoveCtrl.h"
#include "battle/units/CorpsServiceLocator.h"

namespace BattleLogic {

class ArmyServiceLocator {
public:
    virtual ~ArmyServiceLocator() = default;

    ArmyBaseModel* model() const { return _model.get(); }
    void SetModel(std::shared_ptr<ArmyBaseModel> model) { _model = std::move(model); }
    ZRPathFindMoveCtrl* movement() const { return _movement.get(); }
    void SetMovement(std::shared_ptr<ZRPathFindMoveCtrl> movement) { _movement = std::move(movement); }

    // The unit's position is its movement's; the origin without one.
    eng::Vec3 position() const { return _movement ? _movement->position : eng::Vec3{}; }

    std::shared_ptr<CorpsServiceLocator> corps;

private:
    std::shared_ptr<ArmyBaseModel> _model;
    std::shared_ptr<ZRPathFindMoveCtrl> _movement;
};

}  // namespace BattleLogic
