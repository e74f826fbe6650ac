// The least form of the status handlers' rules (see the header).
#include "battle/status/ArmyStatusHandler.h"

#include <vector>

#include "battle/ArmyBaseModel.h"
#include "battle/ai/ZRPathFindMoveCtrl.h"
#include "battle/core/BEventID.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BGame.h"
#include "battle/skills/ArmyStatusManager.h"
#include "battle/status/ArmyStatusBaseModel.h"
#include "battle/units/ArmyManager.h"
#include "engine/log.h"

namespace BattleLogic {

namespace {
// These sources pass through the controller's PreProcessDamage when they take Hp; other sources
// subtract the plain amount.
bool PreProcessedDamage(DamageSrcType s) {
    return s == DamageSrcType::AttackDamage || s == DamageSrcType::SkillDamage || s == DamageSrcType::CritDamage ||
           s == DamageSrcType::BeatBack || s == DamageSrcType::PassiveDamage;
}
bool Recovery(DamageSrcType s) { return s == DamageSrcType::Recover || s == DamageSrcType::AtkRecover; }

// The applied amount; a parameter that is no number counts 0.
float Amount(const ArmyStatus& status) {
    if (auto v = BFUtils::TryParseFloat(status.dynamicParam)) return *v;
    eng::log::error("状态参数不是数字：" + status.dynamicParam);
    return 0;
}

// Works out the new value, stores it, applies the added statuses, then reports the change. For
// example, with Hp 1000 and an amount of 200 that PreProcessDamage turns into 150, after is 850,
// change is -150 and the event carries damage 150.
void Apply(ArmyServiceLocator& army, const ArmyStatus& status) {
    ArmyBaseModel* model = army.model();
    ArmyBaseController* ctrl = army.controller();
    if (!model || !ctrl) return;
    // A status without caster data still needs a caster value for the calls below.
    const NetCasterData caster = status.casterData ? *status.casterData : NetCasterData(-1);
    const AttributeType attri = status.attriType;
    const DamageSrcType src = status.damageSrcType;
    const float value = Amount(status);
    const float before = model->GetDynamic(attri);
    float after = before;
    std::vector<std::shared_ptr<ArmyStatus>> extra;
    switch (status.attriChangeType) {
        case AttributeChangeType::Sub: {
            // Both conditions are needed: skill damage to another attribute is subtracted as it
            // stands.
            const bool pipeline = attri == AttributeType::Hp && PreProcessedDamage(src);
            after = before - (pipeline ? ctrl->PreProcessDamage(status, value, extra) : value);
            break;
        }
        case AttributeChangeType::Add: {
            const bool pipeline = attri == AttributeType::Hp && Recovery(src);
            after = before + (pipeline ? ctrl->PreProcessRecover(caster, value) : value);
            break;
        }
        // Set bypasses both pipelines, even for Hp.
        case AttributeChangeType::Set: after = value; break;
        // An unknown change type leaves the value as it was, giving a change of 0.
        default: break;
    }
    // Stored before the extra statuses run, because each of them reads the attribute again and
    // must build on this result.
    model->SetDynamic(attri, after);
    if (attri == AttributeType::MoveSpeed) {
        if (ZRPathFindMoveCtrl* movement = army.movement()) movement->maxSpeed = after;
        ctrl->SyncMoveAnimSpeed();
    }
    // The extras go through the whole routine, so their tips, events and death checks come before
    // this status's own.
    for (const auto& more : extra) Apply(army, *more);

    // Covers this status alone; what the extras changed is reported by their own calls.
    const float change = after - before;
    ArmyRef casterArmy = ArmyManager::Inst().GetArmy(caster.bid);
    // The cast drops the fraction, so -12.7 is shown as -12.
    ctrl->CreateAttriTip(casterArmy, attri, src, static_cast<int>(change), -1);
    if (attri != AttributeType::Hp) {
        if (attri == AttributeType::Agile) ctrl->SetAtkActionSpeed();
        return;
    }
    // Raised for an Hp Sub from whatever source, not just those that use the pipeline.
    if (status.attriChangeType == AttributeChangeType::Sub) {
        ctrl->ProcessMountState(after, caster);
        auto p = BEventParam::AfterArmyDmgParam();
        p->victimBID = model->Bid;
        p->casterBID = caster.bid;
        // The change is negative for a loss, so the sign is turned to report damage as a positive
        // number.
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
    // Asks for the crossing from above 0 to 0 or below, so further damage to a unit already at 0
    // does not start the check again. A Set to 0 counts as well.
    if (change < 0 && !model->IsBoss && before > 0 && after <= 0) ctrl->CheckDeathCond(caster);
}

// The owner's unit, dead ones included: a status applied just before a death still lands.
ArmyRef UnitOf(const ArmyStatusBaseModel* model) {
    // The model's ID is text and must parse as the unit's bid; otherwise no unit is found.
    if (!model) return nullptr;
    const auto bid = BFUtils::TryParseInt(model->ID());
    return bid ? ArmyManager::Inst().GetArmy(*bid) : nullptr;
}

// Null when the unit or its controller is absent, in which case the hand-offs below quietly do
// nothing.
ArmyBaseController* ControllerOf(const ArmyStatusBaseModel* model) {
    ArmyRef army = UnitOf(model);
    return army ? army->controller() : nullptr;
}
}  // namespace

// The base rule applies the full parameter at each tick, without scaling.
std::string ArmyStatusHandler::PreProcessAttriStatusForPerSecond(const ArmyStatus& status) {
    return status.dynamicParam;
}

void ArmyStatusHandlerForArmy::OnSyncChangeAttribute(const StatusPtr& status) {
    if (!status || !status->HasAttribute()) return;
    if (ArmyRef army = UnitOf(model)) Apply(*army, *status);
}

void ArmyStatusHandlerForArmy::OnSyncExecuteMove(const StatusPtr& status) {
    if (ArmyBaseController* ctrl = ControllerOf(model)) ctrl->OnSyncEffectMove(status);
}

void ArmyStatusHandlerForArmy::OnSyncExecuteBehaviour(const StatusPtr& status) {
    if (ArmyBaseController* ctrl = ControllerOf(model)) ctrl->OnSyncStartAffectBehaviour(status);
}

void ArmyStatusHandlerForArmy::OnSyncExecuteBuff(const StatusPtr& status) {
    if (ArmyBaseController* ctrl = ControllerOf(model)) ctrl->OnSyncStartAffectBuff(status);
}

// Passes the restore parameters on to the controller; the buff and behaviour restores ignore
// theirs.
void ArmyStatusHandlerForArmy::OnSyncRestoreMove(ArmyStatusItem& item, const std::string& params) {
    if (ArmyBaseController* ctrl = ControllerOf(model)) ctrl->OnSyncFinishEffectMove(item.status, params);
}

void ArmyStatusHandlerForArmy::OnSyncRestoreBuff(ArmyStatusItem& item, const std::string&) {
    if (ArmyBaseController* ctrl = ControllerOf(model)) ctrl->OnSyncEndAffectBuff(item.status);
}

void ArmyStatusHandlerForArmy::OnSyncRestoreBehaviour(ArmyStatusItem& item, const std::string&) {
    if (ArmyBaseController* ctrl = ControllerOf(model)) ctrl->OnSyncEndAffectBehaviour(item.status);
}

// Add and Sub have no effect on a corps. Unlike Amount, text that is no number leaves the value
// untouched instead of counting as 0.
void ArmyStatusHandlerForCorps::OnSyncChangeAttribute(const StatusPtr& status) {
    if (!status || !model || status->attriChangeType != AttributeChangeType::Set) return;
    if (auto v = BFUtils::TryParseFloat(status->dynamicParam)) model->SetDynamic(status->attriType, *v);
}

}  // namespace BattleLogic
