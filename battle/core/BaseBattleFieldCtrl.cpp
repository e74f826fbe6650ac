#include "battle/core/BaseBattleFieldCtrl.h"

#include "engine/runtime.h"
#include "ui/core/UIRoot.h"

namespace BattleLogic {

namespace {
struct HookSlot {
    BaseBattleFieldCtrl::InitialArmyHook hook;
};
}  // namespace

BaseBattleFieldCtrl::InitialArmyHook& BaseBattleFieldCtrl::CreateInitialArmyHook() {
    return eng::reset_static<HookSlot>().hook;
}

void BaseBattleFieldCtrl::Init(const std::string& id, BattleMode battleMode, eng::SceneObject* /*owner*/) {
    battleId = id;
    mode = battleMode;
    eng::Transform* panel = UIRootCtrl::DefaultPanel();
    BattleUIController = BattleFieldUIController::Create(panel, mode);
    BUIAnchor = BattleUIController->gameObject;
    if (BUIAnchor) BUIAnchor->transform().set_as_first_sibling();
}

void BaseBattleFieldCtrl::CreateInitialArmy(BattleMode battleMode, const eng::Json& battleParamsDic) {
    ++createInitialArmyCount;
    if (auto& hook = CreateInitialArmyHook()) hook(battleMode, battleParamsDic);
}

void BaseBattleFieldCtrl::OnBattleStart() {
    ++battleStartCount;
    if (BattleUIController) BattleUIController->OnBattleStart();
}

}  // namespace BattleLogic
