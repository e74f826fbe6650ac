#include "battle/skills/AttackEffectBase.h"

#include "battle/ArmyBaseModel.h"
#include "battle/core/BFUtils.h"
#include "battle/skills/ArmyStatus.h"
#include "battle/units/ArmyManager.h"
#include "battle/view/BattleEffectWithCtrlPool.h"
#include "cards/SkillInfo.h"

namespace BattleLogic {

void AttackEffectBase::Init(int attackerBid, eng::Transform*, const eng::Ref<eng::SceneObject>& targetObject,
                            eng::Vec3 originPos, const std::shared_ptr<SkillInfo>& skillInfo,
                            const std::string& param, int effectIndex) {
    this->attackerBid = attackerBid;
    target = targetObject;
    origin = originPos;
    skill = skillInfo;
    animationParam = param;
    index = effectIndex;
    // Arrived at once: back to the pool when the damage is requested.
    struct BackToPool {
        AttackEffectBase& eff;
        ~BackToPool() {
            if (auto self = eff.weak_from_this().lock()) BattleEffectWithCtrlPool::Hide(self);
            else eff.recycled = true;
        }
    } back{*this};
    ArmyManager& registry = ArmyManager::Inst();
    ArmyRef attacker = registry.GetAliveArmy(attackerBid);
    if (!attacker || !attacker->model() || !skillInfo || !targetObject) return;
    for (const auto& [bid, unit] : registry.AllArmies()) {
        if (unit->gameObject != targetObject || !unit->model() || unit->model()->IsDead) continue;
        NetCasterData caster = attacker->model()->ToNetCaster();
        caster.SetCustomData(0, param);
        auto status = ArmyStatus::CreateDmgAttriStatus(
            caster, skillInfo->IsCrit ? DamageSrcType::CritDamage : DamageSrcType::AttackDamage, DamageType::Physical,
            AttributeChangeType::Sub, attacker->model()->Strength);
        status->IsMeleeAtk = BFUtils::CheckMeleeAtkType(*skillInfo);
        if (const auto& manager = unit->model()->StatusManager()) manager->RequestAddStatus(status);
        return;
    }
}

}  // namespace BattleLogic
