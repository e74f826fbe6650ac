#include "battle/view/BattleFieldUIController.h"

#include "battle/core/Battle.h"
#include "battle/core/BattleFieldController.h"
#include "battle/core/BChronosComp.h"
#include "battle/core/EventDef.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/FormationComp.h"
#include "battle/view/BattleHudParts.h"
#include "app/Modules.h"
#include "data/CommonModule.h"
#include "data/DataDef.h"

namespace BattleLogic {

std::string BattleFieldUIController::TemplatePath(BattleMode mode) {
    switch (mode) {
        case BattleMode::PK: return "BuildOut/BattlePrefabs/BattleFieldPKUI";
        case BattleMode::BO5: return "BuildOut/BattlePrefabs/BattleFieldBO5UI";
        case BattleMode::WorldBoss: return "BuildOut/BattlePrefabs/BattleFieldWorldBossUI";
        default: return "BuildOut/BattlePrefabs/BattleFieldUI";
    }
}

std::shared_ptr<BattleFieldUIController> BattleFieldUIController::Create(eng::Transform* parent, BattleMode mode) {
    auto hud = mode == BattleMode::WorldBoss ? std::make_shared<BattleFieldWorldBossUIController>()
                                             : std::make_shared<BattleFieldUIController>();
    hud->mode = mode;
    const std::string path = TemplatePath(mode);
    hud->gameObject = eng::SceneObject::create(path.substr(path.rfind('/') + 1), parent);
    return hud;
}

void BattleFieldUIController::ExecuteSetBattleSpeed(int speed) {
    battleSpeeds.push_back(speed);
    if (auto battle = Battle::current())
        battle->GetEvent<EVENT_DEF::COMMAND_SET_TIME_SCALE>().Call(static_cast<float>(speed));
}

void BattleFieldUIController::OnBattleStart() {
    ++battleStartCount;
    if (auto field = BattleFieldController::inst())
        if (auto* grid = field->FormationComp()) grid->Clear();
    ArmyManager::Inst().ProcessBattleInit();
    ArmyManager::Inst().StartAllAI();
}

void BattleFieldUIController::OnUpdate() {
    auto field = BattleFieldController::inst();
    if (!field || !field->IsFighting()) return;
    const char* key = mode == BattleMode::DrillGround || mode == BattleMode::Arena ? DataDef::PVP_BATTLE_TIME
                                                                                  : DataDef::NOMAL_BATTLE_TIME;
    auto common = Modules::CommonModule();
    const float limit = common ? common->GetNumberByKey(key).value_or(0) : 0;
    remaining = static_cast<int>(limit) - BChronosComp::TimeSec();
    if (remaining <= 0) {
        remaining = 0;
        field->ExecuteBattleTimeOut();
    }
}

void BattleFieldUIController::DestorySelf() {
    destroyed = true;
    if (gameObject) eng::destroy(*gameObject);
}

}  // namespace BattleLogic
