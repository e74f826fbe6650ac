#include "battle/view/BattleHudParts.h"

#include "battle/ArmyBaseModel.h"
#include "battle/core/BattleFieldController.h"
#include "battle/units/ArmyServiceLocator.h"

namespace BattleLogic {

std::shared_ptr<SkillIconCtrl> SkillIconCtrl::Create(BattleFieldUIController& hud,
                                                     const std::shared_ptr<HeroServiceLocator>& hero) {
    auto icon = std::make_shared<SkillIconCtrl>();
    icon->hero = hero;
    hud.skillIcons.push_back(icon);
    return icon;
}

std::shared_ptr<SchemeArrowComp> SchemeArrowComp::Create(eng::Transform* parent) {
    auto arrow = std::make_shared<SchemeArrowComp>();
    arrow->gameObject = eng::SceneObject::create("SchemeArrowComp", parent);
    return arrow;
}

}  // namespace BattleLogic
