// The stand-in status manager's local application of requested statuses.
#include <algorithm>
#include <vector>

#include "battle/ArmyBaseModel.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BGame.h"
#include "battle/core/BPlayerManager.h"
#include "battle/status/ArmyStatusBaseModel.h"
#include "battle/ai/ZRPathFindMoveCtrl.h"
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
    if (attri == AttributeType::MoveSpeed) {
        if (ZRPathFindMoveCtrl* movement = army.movement()) movement->maxSpeed = after;
        ctrl->SyncMoveAnimSpeed();
    }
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

bool IsAffect(const ArmyStatus& s) {
    return s.moveType != AffectMoveType::None || s.behaviourType != AffectBehaviourType::None ||
           s.buffType != AffectBuffType::None;
}
}  // namespace

void ArmyStatusManager::RequestAddStatus(const std::shared_ptr<ArmyStatus>& status) {
    auto players = BPlayerManager::Inst();
    if (!status || !players || !players->IsMainPlayer()) return;
    status->globalId = ++eng::reset_static<GlobalIds>().last;
    requestedStatuses.push_back(status);
    // A corps' own statuses only set its attributes until the corps handler is built.
    if (type == StatusModelType::Corps && model && status->changeType == AttributeChangeType::Set)
        model->SetDynamic(status->attriType, status->value);
    if (type != StatusModelType::Army) return;
    // The unit may have died meanwhile; its statuses still apply to its record.
    ArmyRef army = ArmyManager::Inst().GetArmy(eng::cs::parse_int32(id));
    if (!army) return;
    if (!IsAffect(*status)) {
        Apply(*army, *status);
        return;
    }
    _affectStatuses.push_back(status);
    ArmyBaseController* ctrl = army->controller();
    if (!ctrl) return;
    if (status->moveType != AffectMoveType::None) ctrl->OnSyncEffectMove(status);
    else if (status->behaviourType != AffectBehaviourType::None) ctrl->OnSyncStartAffectBehaviour(status);
    else ctrl->OnSyncStartAffectBuff(status);
}

void ArmyStatusManager::RequestRemoveStatus(const std::vector<ArmyStatusItemForRemove>& items) {
    auto players = BPlayerManager::Inst();
    if (!players || !players->IsMainPlayer()) return;
    for (const ArmyStatusItemForRemove& item : items) {
        removeRequestItems.push_back(item);
        auto it = std::find_if(_affectStatuses.begin(), _affectStatuses.end(),
                               [&](const auto& s) { return s->globalId == item.globalId; });
        if (it == _affectStatuses.end()) continue;
        std::shared_ptr<ArmyStatus> status = *it;
        _affectStatuses.erase(it);
        ArmyRef army = type == StatusModelType::Army ? ArmyManager::Inst().GetArmy(eng::cs::parse_int32(id)) : nullptr;
        ArmyBaseController* ctrl = army ? army->controller() : nullptr;
        if (!ctrl) continue;
        if (status->moveType != AffectMoveType::None) ctrl->OnSyncFinishEffectMove(status, item.removeParams);
        else if (status->behaviourType != AffectBehaviourType::None) ctrl->OnSyncEndAffectBehaviour(status);
        else ctrl->OnSyncEndAffectBuff(status);
    }
}

bool ArmyStatusManager::IsInAffectMove(int kind) const {
    for (const auto& s : _affectStatuses) {
        if (s->moveType == AffectMoveType::None) continue;
        if (kind == static_cast<int>(AffectMoveType::Any) || static_cast<int>(s->moveType) == kind) return true;
    }
    return false;
}

}  // namespace BattleLogic
