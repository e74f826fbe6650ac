// The stand-in status manager's local application of requested statuses.
#include <vector>

#include "battle/ArmyBaseModel.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BGame.h"
#include "battle/core/BPlayerManager.h"
#include "battle/skills/ArmyStatusBaseModel.h"
#include "battle/units/ArmyManager.h"
#include "engine/csnum.h"
#include "engine/runtime.h"

namespace BattleLogic {

namespace {
struct GlobalIds {
    int last = 0;
};

bool PreProcessedDamage(DamageSrcType s) {
    return s == DamageSrcType::AttackDamage || s == DamageSrcType::SkillDamage || s == DamageSrcType::CritDamage ||
           s == DamageSrcType::BeatBack || s == DamageSrcType::PassiveDamage;
}
bool Recovery(DamageSrcType s) { return s == DamageSrcType::Recover || s == DamageSrcType::AtkRecover; }

void Apply(ArmyServiceLocator& army, const ArmyStatus& status) {
    ArmyBaseModel* model = army.model();
    ArmyBaseController* ctrl = army.controller();
    if (!model || !ctrl) return;
    const NetCasterData caster = status.casterData ? *status.casterData : NetCasterData(-1);
    const AttributeType attri = status.attriType;
    const DamageSrcType src = status.damageSrcType;
    const float before = model->GetDynamic(attri);
    float after = before;
    std::vector<std::shared_ptr<ArmyStatus>> extra;
    switch (status.changeType) {
        case AttributeChangeType::Sub: {
            const bool pipeline = attri == AttributeType::Hp && PreProcessedDamage(src);
            after = before - (pipeline ? ctrl->PreProcessDamage(status, status.value, extra) : status.value);
            break;
        }
        case AttributeChangeType::Add: {
            const bool pipeline = attri == AttributeType::Hp && Recovery(src);
            after = before + (pipeline ? ctrl->PreProcessRecover(caster, status.value) : status.value);
            break;
        }
        case AttributeChangeType::Set: after = status.value; break;
        default: break;
    }
    model->SetDynamic(attri, after);
    for (const auto& more : extra) Apply(army, *more);

    const float change = after - before;
    ArmyRef casterArmy = ArmyManager::Inst().GetArmy(caster.bid);
    ctrl->CreateAttriTip(casterArmy, attri, src, static_cast<int>(change), -1);
    if (attri != AttributeType::Hp) {
        if (attri == AttributeType::Agile) ctrl->SetAtkActionSpeed();
        return;
    }
    if (status.changeType == AttributeChangeType::Sub) {
        ctrl->ProcessMountState(after, caster);
        auto p = BEventParam::AfterArmyDmgParam();
        p->victimBID = model->Bid;
        p->casterBID = caster.bid;
        p->damage = -change;
        p->dmgSrcType = src;
        BGame::EventSystem().DispatchEvent(BEventID::AfterArmyDmg, p);
        if (army.view()) army.view()->PlayGlitterFx();
    } else if (Recovery(src)) {
        auto p = BEventParam::ArmyRecoveredParam();
        p->victimBID = model->Bid;
        p->casterBID = caster.bid;
        p->healPoint = change;
        BGame::EventSystem().DispatchEvent(BEventID::ArmyRecovered, p);
    }
    if (change < 0 && !model->IsBoss && before > 0 && after <= 0) ctrl->CheckDeathCond(caster);
}
}  // namespace

void ArmyStatusManager::RequestAddStatus(const std::shared_ptr<ArmyStatus>& status) {
    auto players = BPlayerManager::Inst();
    if (!status || !players || !players->IsMainPlayer()) return;
    status->globalId = ++eng::reset_static<GlobalIds>().last;
    requestedStatuses.push_back(status);
    if (type != StatusModelType::Army) return;
    // The unit may have died meanwhile; its statuses still apply to its record.
    if (ArmyRef army = ArmyManager::Inst().GetArmy(eng::cs::parse_int32(id))) Apply(*army, *status);
}

}  // namespace BattleLogic
