// The least form of the skill controller's issue request.
#include "battle/skills/SkillStandIns.h"

#include <algorithm>

#include "battle/ArmyBaseModel.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BGame.h"
#include "battle/core/BattleFieldController.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsModel.h"
#include "battle/units/CorpsServiceLocator.h"
#include "engine/log.h"

namespace BattleLogic {

// The first corps whose hero is present binds the controller; later calls do nothing while that
// unit lives. The cast is static, so the corps model's hero must really be an ArmyServiceLocator.
void SkillController::OnCorpsLoadFinish(const std::shared_ptr<CorpsServiceLocator>& corps) {
    if (_army.lock() || !corps || !corps->model || !corps->model->hero) return;
    _army = std::static_pointer_cast<ArmyServiceLocator>(corps->model->hero);
}

// Refusals come before the switch, so an issue turned down for its caster or the battle's state
// uses up neither the cooldown nor the one-time entry.
bool SkillController::IssueSkill(const std::shared_ptr<SkillInfo>& skill, eng::Vec3 summonPos,
                                 const std::shared_ptr<TargetLists>& targets) {
    if (!skill || !skill->skBase) {
        eng::log::error("ERROR! 施法技能信息为null!");
        return false;
    }
    auto army = _army.lock();
    ArmyBaseModel* model = army ? army->model() : nullptr;
    auto field = BattleFieldController::inst();
    // Without a battle field the fighting check is skipped, but a caster model is still required.
    if ((field && !field->IsFighting()) || !model) return false;
    // A dead caster can still issue skills triggered by its own death.
    if (model->IsDead && skill->skBase->SkillTrigger != SkillTrigger::SelfDead) return false;
    if (model->IsMute || model->IsDizziness) return false;
    if (army->controller() && army->controller()->IsInEffectMove()) return false;
    switch (skill->CDType) {
        case SkCDType::Normal:
            if (skill->CooldownTimer > 0) return false;
            // Restarting the timer here makes a second issue fail until CooldownTimer is back at 0
            // or below.
            skill->RefreshCooldown(skill->skBase->CD);
            break;
        case SkCDType::Once:
        // Both kinds share one list, matched by SkillInfo pointer rather than by ID.
        case SkCDType::OnceAtEveryAlive:
            if (std::find(issuedSkillLst.begin(), issuedSkillLst.end(), skill) != issuedSkillLst.end()) {
                eng::log::info("不能再施放技能: contains: skid" + std::to_string(skill->ID));
                return false;
            }
            issuedSkillLst.push_back(skill);
            break;
        default:
            eng::log::error("未定义此技能CD类型：" + std::to_string(static_cast<int>(skill->CDType)));
            return false;
    }
    // Recorded before the event goes out, so listeners already find the issue in the list.
    issued.push_back({skill, summonPos, targets});
    auto param = BEventParam::IssueSkillParam();
    param->skID = skill->ID;
    param->skType = skill->skType;
    param->casterBID = model->Bid;
    BGame::EventSystem().DispatchEvent(BEventID::IssueSkill, param);
    return true;
}

}  // namespace BattleLogic
