/*
 * Sorts the registry's battle-field skills once, at construction, and then drives them by separate
 * routes: statuses put straight on one unit's status manager, casts through the controller on the
 * units that match, and a trigger handler for in-battle skills. The sort reads the registry at
 * that moment, so a skill registered later is not picked up. OnClear ends these routes and empties
 * the registry's list too.
 */
#include "battle/skills/BattleFieldSkillManager.h"

#include "battle/ArmyBaseModel.h"
#include "battle/core/BFConst.h"
#include "battle/skills/ArmyStatus.h"
#include "battle/skills/ArmyStatusManager.h"
#include "battle/skills/SkillController.h"
#include "battle/skills/SkillControllerWithoutCaster.h"
#include "battle/skills/SkillHandlerWithoutCaster.h"
#include "battle/skills/SkillManager.h"
#include "battle/status/NetCasterData.h"
#include "battle/units/ArmyQueryer.h"
#include "battle/units/ArmyServiceLocator.h"

namespace BattleLogic {

// The order matters: the controller is built on the anchor's transform, and the handler on both
// the controller and the sorted in-battle list.
BattleFieldSkillManager::BattleFieldSkillManager() {
    gameObject = eng::SceneObject::create("BattleFieldSkillManager");
    gameObject->transform().set_position({});
    transform = eng::Ref<eng::Transform>(&gameObject->transform());
    for (const auto& skill : SkillManager::Inst().GetBattleFieldSkill()) {
        if (!skill || !skill->skBase) continue;
        const SkillTrigger trigger = skill->skBase->SkillTrigger;
        // Both start triggers share one list, so a BeforeBattleStart skill is cast together with
        // the OnBattleStart ones. Any other trigger is left to the handler.
        if (trigger == SkillTrigger::OnBattleStart || trigger == SkillTrigger::BeforeBattleStart)
            _battlefieldSkillOnBattleStart.push_back(skill);
        else
            _battlefieldSkillInBattle.push_back(skill);
    }
    _skillController = std::make_shared<SkillControllerWithoutCaster>(transform);
    if (!_battlefieldSkillInBattle.empty())
        _skillHandler = SkillHandlerWithoutCaster::Create(BFConst::BattleFieldSkillCasterBid, _skillController, nullptr,
                                                          transform, _battlefieldSkillInBattle);
}

// The handler may already have been cleared by OnClear, so its own OnClear has to bear a second
// call.
BattleFieldSkillManager::~BattleFieldSkillManager() {
    if (_skillHandler) _skillHandler->OnClear();
}

void BattleFieldSkillManager::CheckNeedIssueBattleFieldSkillBeforeBattleStart(
    const std::shared_ptr<ArmyServiceLocator>& army) {
    // Recorded ahead of the null checks, so a null unit or one without a model still adds an
    // entry.
    beforeBattleUnits.push_back(army);
    ArmyBaseModel* model = army ? army->model() : nullptr;
    if (!model) return;
    // The sorting leaves this list empty; the direct path stays for a list that
    // holds skills.
    for (const auto& skill : _battlefieldSkillBeforeBattle) {
        if (!skill || !skill->skBase || skill->skBase->SkillTrigger != SkillTrigger::BeforeBattleStart) continue;
        if (!ArmyQueryer::CheckBattleFieldSkillTarget(*skill, *model)) continue;
        if (!skill->skAffects || skill->skAffects->empty()) continue;
        // Only the first target group is read, which is why Duration is asked for group 0 below.
        const auto& rows = skill->skAffects->front();
        // The unit counts as the caster of its own statuses, since no other unit stands behind the
        // skill.
        auto caster = std::make_shared<NetCasterData>(model->Bid);
        std::vector<std::shared_ptr<ArmyStatus>> statuses;
        for (size_t j = 0; j < rows.size(); ++j) {
            // A null row is skipped but keeps its index: with rows 0 and 2 set and row 1 null, the
            // durations read are still those of 0 and 2.
            if (!rows[j]) continue;
            auto status = ArmyStatus::CreateSkillAffectStatus(caster, *rows[j], *skill, 0,
                                                              SkillGroupArrays::Duration(*skill, 0, static_cast<int>(j)));
            if (status) statuses.push_back(std::move(status));
        }
        if (const auto& manager = model->StatusManager(); manager && !statuses.empty())
            manager->BattleFieldSkillAddStatus(std::move(statuses));
    }
}

void BattleFieldSkillManager::CheckNeedIssueBattleFieldSkillOnBattleStart() {
    // Counted even when no skill is cast.
    ++onBattleStartChecks;
    if (!_skillController) return;
    // A copy: a cast may end the battle, and OnClear empties the lists.
    const auto skills = _battlefieldSkillOnBattleStart;
    for (const auto& skill : skills) {
        auto targets = std::make_shared<SkillControllerWithoutCaster::TargetLists>();
        // The single list pushed here becomes target group 0. Targets are queried just before
        // their own skill is cast, after the casts of the skills ahead of it.
        targets->push_back(ArmyQueryer::GetBattleFieldSkillTarget(*skill));
        _skillController->OnNetIssueSkill(skill, targets);
    }
}

// The controller and handler are cleared but not released, so a later start check finds empty
// lists and does nothing but count.
void BattleFieldSkillManager::OnClear() {
    _battlefieldSkillBeforeBattle.clear();
    _battlefieldSkillOnBattleStart.clear();
    _battlefieldSkillInBattle.clear();
    if (_skillController) _skillController->OnClear();
    if (_skillHandler) _skillHandler->OnClear();
    SkillManager::Inst().ClearBattleFieldSkill();
}

}  // namespace BattleLogic
