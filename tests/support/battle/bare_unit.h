#pragma once
// A unit without a scene object or assets: its model, movement, controller and
// the recording AI, loaded and registered. For tests and benchmarks of the
// unit's own code (its drive, damage and registry), not of how it looks.
#include <memory>
#include <string>

#include "battle/ArmyBaseModel.h"
#include "battle/ai/ZRPathFindMoveCtrl.h"
#include "battle/units/ArmyBaseController.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "engine/physics.h"
#include "engine/scene.h"
#include "tests/support/recording_ai.h"

namespace testing_support {

inline BattleLogic::ArmyRef BareUnit(int bid, CardFaction faction, CardType type = CardType::Hero) {
    using namespace BattleLogic;
    auto model = std::make_shared<ArmyBaseModel>();
    model->Bid = bid;
    model->Faction = faction;
    model->CardType = type;
    model->Pcid = "c" + std::to_string(bid);
    auto unit = std::make_shared<ArmyServiceLocator>();
    unit->SetModel(model);
    unit->SetMovement(std::make_shared<ZRPathFindMoveCtrl>());
    unit->set_controller(std::make_shared<ArmyBaseController>());
    unit->set_AI(std::make_shared<RecordingAI>());
    model->OnArmyLoadFinish(unit);
    unit->controller()->OnArmyLoadFinish(unit);
    ArmyManager::Inst().AddArmy(unit);
    return unit;
}

// The same with a body: a scene object of its own carrying a capsule of
// `radius`, the unit's collider (what the body-rim distances read).
inline BattleLogic::ArmyRef BareUnitWithBody(int bid, CardFaction faction, CardType type, float radius) {
    auto object = eng::SceneObject::create("Unit" + std::to_string(bid));
    auto& body = object->add<eng::CapsuleCollider>();
    body.radius = radius;
    BattleLogic::ArmyRef unit = BareUnit(bid, faction, type);
    unit->set_collider(&body);
    unit->model()->collider = &body;
    return unit;
}

}  // namespace testing_support
