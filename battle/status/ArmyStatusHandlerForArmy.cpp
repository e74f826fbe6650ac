// A unit's attribute pre-processing, change rules and reactions, and the
// hand-off of moves, behaviours and buffs (events: ArmyStatusHandlerForArmyEvents.cpp).
#include "battle/status/ArmyStatusHandlerForArmy.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/ArmyBaseModel.h"
#include "battle/ai/ZRPathFindMoveCtrl.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BGame.h"
#include "battle/setup/BFRecordMgr.h"
#include "battle/skills/ArmyStatusManager.h"
#include "battle/status/NetCasterData.h"
#include "battle/units/ArmyBaseController.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "engine/log.h"
#include "framework/HotHelper.h"
#include "framework/ZRTimer.h"
#include "framework/ZRUtils.h"

namespace BattleLogic {

namespace {

using A = AttributeType;
using S = DamageSrcType;

// Adapts attribute statuses to a unit and carries out what a change means for it. Pre-processing
// turns a raw status into a final amount, redirects critical hits and kills to the unit's block or
// immunity pools, and adds companions that keep current and maximum values consistent. On apply
// and undo the base handler calls BeforeAttributeChange to clamp the value and
// AfterAttributeChange for the reactions; health goes on to HpAfterChange, which raises events and
// checks for death. The hits of one attack share firstAttackValue, so the first must be processed
// before the rest. Moves, behaviours and buffs go to the unit's controller.
std::string ForArmyTwoDecimals(float value) { return zr_numtext::Decimals(value, 2, true); }

// These amounts are reworked by PreProcessDamage. BearDamage is left out, so its amount goes
// through as given, although HitSource counts it as a hit.
bool DamageSource(S s) {
    return s == S::AttackDamage || s == S::SkillDamage || s == S::CritDamage || s == S::BeatBack ||
           s == S::PassiveDamage;
}
bool RecoverSource(S s) { return s == S::Recover || s == S::AtkRecover; }
// Hp changes of these sources are never undone.
bool UnrestorableSource(S s) {
    return s == S::AttackDamage || s == S::SkillDamage || s == S::Recover || s == S::CritDamage ||
           s == S::AtkRecover || s == S::PassiveDamage || s == S::BearDamage;
}
bool HitSource(S s) {
    return s == S::AttackDamage || s == S::SkillDamage || s == S::CritDamage || s == S::PassiveDamage ||
           s == S::BearDamage;
}

const char* DamageSrcName(S s) {
    switch (s) {
        case S::None: return "None";
        case S::AttackDamage: return "AttackDamage";
        case S::SkillDamage: return "SkillDamage";
        case S::Recover: return "Recover";
        case S::CritDamage: return "CritDamage";
        case S::Block: return "Block";
        case S::ToDie: return "ToDie";
        case S::Morale: return "Morale";
        case S::DefeatCrit: return "DefeatCrit";
        case S::BeatBack: return "BeatBack";
        case S::AtkRecover: return "AtkRecover";
        case S::AdditionalDmg: return "AdditionalDmg";
        case S::Dodge: return "Dodge";
        case S::PassiveDamage: return "PassiveDamage";
        case S::BuffChangeHpAndPromoteMaxHpIfNeed: return "BuffChangeHpAndPromoteMaxHpIfNeed";
        case S::BuffSetHpAndMaxHp: return "BuffSetHpAndMaxHp";
        case S::Revive: return "Revive";
        case S::BearDamage: return "BearDamage";
    }
    return "?";
}

// Unlike the base handler's parser this one does not throw: unreadable text is logged and work
// goes on with 0.
float ForArmyParse(const std::string& text) {
    if (auto v = BFUtils::TryParseFloat(text)) return *v;
    eng::log::error("状态参数不是数字：" + text);
    return 0;
}

// A status without caster data yields one with bid -1, so events and companions can be filled
// without a null test.
NetCasterData CasterOf(const ArmyStatus& status) { return status.casterData ? *status.casterData : NetCasterData(-1); }

// Drops the fraction toward zero: 2.9 becomes 2 and -2.9 becomes -2.
int Trunc(float v) { return static_cast<int>(v); }

// The hit index and count of a normal attack's hit; a status without a
// readable hit text (an index outside 0 to count - 1) is one whole hit.
std::pair<int, int> HitOf(const ArmyStatus& status) {
    // The text is read as index;count: "1;3" is the second of three hits, while "3;3" or "1;0"
    // falls back to one whole hit. BeforeAttributeChange divides by the count, so a count below 1
    // must not get through.
    const std::string* text = status.casterData ? status.casterData->GetCustomData(0) : nullptr;
    if (!text) return {0, 1};
    const std::vector<std::string> parts = HotHelper::Split(*text, ';');
    if (parts.size() < 2) return {0, 1};
    const std::optional<int> i = BFUtils::TryParseInt(parts[0]);
    const std::optional<int> n = BFUtils::TryParseInt(parts[1]);
    if (!i || !n || *n < 1 || *i < 0 || *i >= *n) return {0, 1};
    return {*i, *n};
}

// Turns a critical status into a charge of the pool that stops it: the
// block pool, then DefenseCrit, then (by a 30 % roll) ImmuneCrit. Whether one did.
bool CritSpent(ArmyStatus& status, const ArmyBaseModel& m, float power) {
    // Power comes off the block value, not health: block 300 and power 120 make the status set
    // BlockValue to 180.
    if (m.HasDun()) {
        status.attriType = A::BlockValue;
        status.attriChangeType = AttributeChangeType::Set;
        status.dynamicParam = zr_numtext::Float(m.BlockValue - power);
        return true;
    }
    if (m.DefenseCrit >= 1) {
        status.attriType = A::DefenseCrit;
        status.attriChangeType = AttributeChangeType::Set;
        status.dynamicParam = zr_numtext::Float(static_cast<float>(m.DefenseCrit - 1));
        // With the source cleared, BeforeAttributeChange does not treat the charge as an attack's
        // hit.
        status.damageSrcType = S::None;
        return true;
    }
    // The roll is made just when the two pools above did not help and a charge exists; a failed
    // roll keeps the charge and lets the critical hit through.
    if (m.ImmuneCrit >= 1 && BFUtils::CheckRndRate(30)) {
        status.attriType = A::ImmuneCrit;
        status.attriChangeType = AttributeChangeType::Set;
        status.dynamicParam = zr_numtext::Float(static_cast<float>(m.ImmuneCrit - 1));
        status.damageSrcType = S::None;
        return true;
    }
    return false;
}

}  // namespace

ArmyBaseModel* ArmyStatusHandlerForArmy::Unit() const { return dynamic_cast<ArmyBaseModel*>(model); }

ArmyBaseController* ArmyStatusHandlerForArmy::Controller() const {
    ArmyRef unit = OwnerUnit();
    return unit ? unit->controller() : nullptr;
}

// The size of a critical hit is the caster's own Strength or Intell, picked by attriDependType;
// the status' parameter plays no part. A missing caster, a zero attribute or another depend type
// gives 0.
float ArmyStatusHandlerForArmy::CritPower(const ArmyStatus& status) const {
    ArmyRef caster = CasterUnit(status);
    const ArmyBaseModel* c = caster ? caster->model() : nullptr;
    if (!c) return 0;
    if (status.attriDependType == A::Strength && BFUtils::NonZero(c->Strength)) return c->Strength;
    if (status.attriDependType == A::Intell && BFUtils::NonZero(c->Intell)) return c->Intell;
    return 0;
}

// ------------------------------------------------------------ pre-processing

ArmyStatusHandlerBase::StatusList ArmyStatusHandlerForArmy::PreProcessAttributeStatus(ArmyStatus& status) {
    StatusList companions;
    ArmyBaseModel* m = Unit();
    if (!m) return companions;
    ArmyBaseController* ctrl = Controller();
    const NetCasterData caster = CasterOf(status);
    switch (status.attriType) {
        case A::Hp: {
            if (status.IsCrit) {
                const float power = CritPower(status);
                // A spent charge has rewritten the status to another attribute, so damage must not
                // be worked out as well.
                if (CritSpent(status, *m, power)) break;
                status.attriType = A::Hp;
                status.attriChangeType = AttributeChangeType::Sub;
                status.damageSrcType = S::CritDamage;
                // The parameter will hold a finished amount; with a dependence left on,
                // ResultValue would read it as a percentage, and 120 would become 120 % of the
                // base.
                status.attriChangeDependWho = AttributeChangeDependWho::None;
                const float dmg = ctrl ? ctrl->PreProcessDamage(status, power, companions) : power;
                status.dynamicParam = zr_numtext::Float(dmg);
                break;
            }
            const float v = ForArmyParse(CaculateResultValueForPreProcess(status));
            // The signed step from current health to the target: health 500 and target 380 give
            // -120. Damage is handled as the positive 120, because a Sub status subtracts its
            // parameter again when it is applied.
            const float d = v - static_cast<float>(m->Hp.get());
            const S src = status.damageSrcType;
            if (DamageSource(src)) {
                const float dmg = ctrl ? ctrl->PreProcessDamage(status, std::fabs(d), companions) : std::fabs(d);
                status.dynamicParam = ForArmyTwoDecimals(dmg);
                status.attriChangeDependWho = AttributeChangeDependWho::None;
            } else if (RecoverSource(src)) {
                const float heal = ctrl ? ctrl->PreProcessRecover(caster, d) : d;
                status.dynamicParam = ForArmyTwoDecimals(heal);
                status.attriChangeDependWho = AttributeChangeDependWho::None;
            } else if (src == S::None || src == S::BuffChangeHpAndPromoteMaxHpIfNeed) {
                // These sources may raise health above the maximum, so a companion lifts MaxHp to
                // the target rounded up: 1200.5 gives 1201.
                if (v > static_cast<float>(m->MaxHp.get()))
                    companions.push_back(ArmyStatus::CreateSetAttriStatus(caster, A::MaxHp, std::ceil(v)));
            } else if (src == S::BuffSetHpAndMaxHp) {
                // Here MaxHp follows the target both up and down, hence the test for inequality.
                if (v != static_cast<float>(m->MaxHp.get()))
                    companions.push_back(ArmyStatus::CreateSetAttriStatus(caster, A::MaxHp, std::ceil(v)));
            }
            break;
        }
        case A::MaxHp: {
            const float v = ForArmyParse(CaculateResultValueForPreProcess(status));
            // Lowering the maximum below current health brings a companion that cuts health to the
            // new maximum; raising it leaves health alone.
            if (v < static_cast<float>(m->Hp.get()))
                companions.push_back(ArmyStatus::CreateSetAttriStatus(caster, A::Hp, v));
            break;
        }
        case A::IsKill: {
            ArmyRef c = CasterUnit(status);
            const float strength = c && c->model() ? c->model()->Strength.get() : 0.0f;
            // A kill is stopped by the block pool first, at the cost of the caster's Strength,
            // then by one DefenseCrit charge. With neither it stays IsKill, and
            // AfterAttributeChange requests health 0.
            if (m->HasDun()) {
                status.attriType = A::BlockValue;
                status.attriChangeType = AttributeChangeType::Set;
                status.dynamicParam = zr_numtext::Float(m->BlockValue - strength);
            } else if (m->DefenseCrit >= 1) {
                status.attriType = A::DefenseCrit;
                status.attriChangeType = AttributeChangeType::Set;
                status.dynamicParam = zr_numtext::Float(static_cast<float>(m->DefenseCrit - 1));
            }
            break;
        }
        case A::MaxBlockValue: {
            const float v = ForArmyParse(CaculateResultValueForPreProcess(status));
            if (v < m->BlockValue) companions.push_back(ArmyStatus::CreateSetAttriStatus(caster, A::BlockValue, v));
            break;
        }
        default: break;
    }
    return companions;
}

std::string ArmyStatusHandlerForArmy::PreProcessAttributeStatusForPerSecond(ArmyStatus& status) {
    ArmyBaseModel* m = Unit();
    if (!m) return status.dynamicParam;
    ArmyBaseController* ctrl = Controller();
    // The pipeline's own companions are not applied on a tick.
    StatusList ignored;
    // Each branch rewrites the parameter itself and leaves attribute, change type and source
    // alone, unlike PreProcessAttributeStatus. An attribute without a branch returns its parameter
    // untouched.
    if (status.attriType == A::IsKill) {
        ArmyRef c = CasterUnit(status);
        const float strength = c && c->model() ? c->model()->Strength.get() : 0.0f;
        if (m->HasDun()) status.dynamicParam = zr_numtext::Float(m->BlockValue - strength);
        else if (m->DefenseCrit > 0) status.dynamicParam = zr_numtext::Float(static_cast<float>(m->DefenseCrit - 1));
    } else if (status.attriType == A::Hp && status.IsCrit) {
        const float power = CritPower(status);
        if (m->HasDun()) status.dynamicParam = zr_numtext::Float(m->BlockValue - power);
        else if (m->DefenseCrit >= 1) status.dynamicParam = zr_numtext::Float(static_cast<float>(m->DefenseCrit - 1));
        else if (m->ImmuneCrit >= 1 && BFUtils::CheckRndRate(30))
            status.dynamicParam = zr_numtext::Float(static_cast<float>(m->ImmuneCrit - 1));
        else status.dynamicParam = zr_numtext::Float(ctrl ? ctrl->PreProcessDamage(status, power, ignored) : power);
    } else if (status.attriType == A::Hp) {
        // Read from staticParam for Add and Sub, so each tick starts from the original amount and
        // not from the dynamicParam that the previous tick rewrote.
        const float v = ForArmyParse(CaculateResultValueForPreProcess(status));
        const float d = v - static_cast<float>(m->Hp.get());
        if (DamageSource(status.damageSrcType))
            status.dynamicParam =
                ForArmyTwoDecimals(ctrl ? ctrl->PreProcessDamage(status, std::fabs(d), ignored) : std::fabs(d));
        else if (RecoverSource(status.damageSrcType)) status.dynamicParam = ForArmyTwoDecimals(d);
    }
    return status.dynamicParam;
}

// ------------------------------------------------------------ change rules

float ArmyStatusHandlerForArmy::BeforeAttributeChange(const ArmyStatus& status, float oldValue, float newValue,
                                                      bool isRestoreStatus, float& changeValue) {
    const A attri = status.attriType;
    const ArmyBaseModel* m = Unit();
    float result = newValue;
    // Taking 50 off a block value already worn down to 30 gives 0, not -20.
    if (isRestoreStatus && attri == A::BlockValue) {
        result = static_cast<float>(std::max(Trunc(newValue), 0));
    } else if (isRestoreStatus && attri == A::Hp) {
        // An undo never kills and never revives.
        result = m && m->IsDead ? static_cast<float>(Trunc(oldValue)) : static_cast<float>(std::max(Trunc(newValue), 1));
    } else if (status.damageSrcType == S::AttackDamage) {
        // A change of -100 in three hits: hit 0 writes the whole -100 and shows -33, hit 1 writes
        // nothing and shows -33, hit 2 shows the rest, -100 + 66 = -34. The shown parts add up
        // exactly despite the integer division.
        const auto [index, count] = HitOf(status);
        if (index == 0) {
            // Kept in the handler for the hits that follow, so hit 0 has to come before them.
            firstAttackValue = Trunc(newValue - oldValue);
            changeValue = static_cast<float>(firstAttackValue / count);
            return newValue;
        }
        // A later hit shows its share of the first hit's whole change.
        changeValue = static_cast<float>(firstAttackValue / count);
        if (index == count - 1)
            changeValue = static_cast<float>(firstAttackValue - (firstAttackValue / count) * (count - 1));
        // The old value goes back because hit 0 already wrote the whole change.
        return oldValue;
    } else if (attri == A::BlockValue) {
        result = static_cast<float>(std::min(Trunc(newValue), Trunc(m ? m->MaxBlockValue.get() : newValue)));
    } else if (attri == A::Hp && RecoverSource(status.damageSrcType)) {
        result = static_cast<float>(std::min(Trunc(newValue), m ? m->MaxHp.get() : Trunc(newValue)));
    }
    // Measured after the clamps: healing 150 at 950 of 1000 health reports 50, so tips and events
    // show what was really gained.
    changeValue = result - oldValue;
    return result;
}

void ArmyStatusHandlerForArmy::AfterAttributeChange(const ArmyStatus& status, float oldValue, float newValue,
                                                    bool isRestoreStatus, float changeValue) {
    ArmyRef unit = OwnerUnit();
    ArmyBaseModel* m = Unit();
    ArmyBaseController* ctrl = Controller();
    // HpAfterChange relies on this return, as it uses the model without a test of its own.
    if (!m) return;
    ArmyRef caster = CasterUnit(status);
    if (ctrl) ctrl->CreateAttriTip(caster, status.attriType, status.damageSrcType, Trunc(changeValue), status.skID);
    const NetCasterData casterData = CasterOf(status);
    switch (status.attriType) {
        case A::Hp: HpAfterChange(status, oldValue, newValue, isRestoreStatus, changeValue); break;
        case A::Agile:
            if (ctrl) ctrl->SetAtkActionSpeed();
            break;
        case A::MoveSpeed:
            if (unit && unit->movement()) unit->movement()->maxSpeed = newValue;
            if (ctrl) ctrl->SyncMoveAnimSpeed();
            break;
        case A::IsKill:
            // Sent as a status request and not written directly, so the death passes through the
            // same rules as other health changes, including the death immunity in HpAfterChange.
            if (manager) manager->RequestAddStatus(ArmyStatus::CreateSetAttriStatus(casterData, A::Hp, 0));
            break;
        case A::BlockValue:
            if (newValue == 0 && manager) manager->OnSyncForceRemoveAttriStatus(A::BlockValue);
            break;
        case A::ShieldValue:
            if (std::fabs(oldValue - newValue) < 0.0001f) break;
            if (manager) manager->ProcessShieldChange(status.globalId, oldValue, newValue);
            {
                auto p = BEventParam::ArmyShieldValueChangedParam();
                p->armyBID = m->Bid;
                BGame::EventSystem().DispatchEvent(BEventID::AfterShieldValueChanged, p);
            }
            break;
        case A::IsMute:
            if (m->CardType == ::CardType::Hero) {
                auto p = BEventParam::ArmySilenceParam();
                p->armyBID = m->Bid;
                // One event serves both ends: true when the silence starts and false when it is
                // undone.
                p->isSilence = !isRestoreStatus;
                BGame::EventSystem().DispatchEvent(BEventID::ArmySilence, p);
            }
            break;
        case A::IsDizziness:
            if (ctrl) {
                if (isRestoreStatus) ctrl->SetAIState(true);
                else ctrl->DoDizzinessAct();
            }
            if (m->CardType == ::CardType::Hero) {
                auto p = BEventParam::ArmyDizzinessParam();
                p->armyBID = m->Bid;
                p->isDizziness = !isRestoreStatus;
                BGame::EventSystem().DispatchEvent(BEventID::ArmyDizziness, p);
            }
            break;
        case A::BearDamageRatioByOther:
            if (!isRestoreStatus) m->BidOfBearDamageForSelf = casterData.bid;
            break;
        default: break;
    }
}

void ArmyStatusHandlerForArmy::HpAfterChange(const ArmyStatus& status, float oldValue, float newValue,
                                             bool isRestoreStatus, float changeValue) {
    ArmyRef unit = OwnerUnit();
    ArmyBaseModel* m = Unit();
    ArmyBaseController* ctrl = Controller();
    const S src = status.damageSrcType;
    // An undo with one of these sources means wrong configuration: the error is logged and no
    // reaction follows.
    if (isRestoreStatus && UnrestorableSource(src)) {
        eng::log::error(std::string("ERROR！配置错误，伤害类型是不可被恢复的:") + DamageSrcName(src) + ":效果ID:" +
                        std::to_string(status.affectId) + ":技能ID:" + std::to_string(status.skID));
        return;
    }
    // Death immunity works once: its flag is cleared, health is set to 1 and IsIgnoreDamage stays
    // raised until the timer ends. These writes go straight to the store, after the base handler
    // has already written the lethal value.
    if (newValue <= 0 && 0 < oldValue && m->IsImmuneForDeath) {
        m->SetDynamic(A::IsImmuneForDeath, 0);
        m->SetDynamic(A::Hp, 1);
        m->SetDynamic(A::IsIgnoreDamage, 1);
        // Owned by the unit's script: it never fires into a destroyed unit.
        std::weak_ptr<ArmyServiceLocator> weak = unit;
        ZRTimer::Delay(
            5,
            [weak] {
                // The weak pointer does not prolong the unit's life; if the unit is gone by then,
                // nothing is reset.
                if (auto u = weak.lock())
                    if (u->model()) u->model()->SetDynamic(A::IsIgnoreDamage, 0);
            },
            false, unit.get());
        // Makes the mount handling and the death test below see a living unit.
        newValue = 1;
    }
    // A change under one point, such as -0.6, truncates to 0 and brings no reaction.
    if (Trunc(changeValue) == 0) return;
    const NetCasterData casterData = CasterOf(status);
    ArmyRef caster = CasterUnit(status);
    if (HitSource(src)) {
        if (ctrl) ctrl->ProcessMountState(newValue, casterData);
        if (caster) BFRecordMgr::RecordAfterAttributeChange(status, *m, changeValue);
        // The first attacker stays the target for the counter-attack; later ones do not replace it
        // while it is set.
        if (!m->CounterAttackTarget && caster) m->CounterAttackTarget = caster;
        auto p = BEventParam::AfterArmyDmgParam();
        p->victimBID = m->Bid;
        p->casterBID = casterData.bid;
        // The size of this hit's share, so an attack of 100 in three hits sends 33, 33 and 34.
        p->damage = std::fabs(changeValue);
        p->dmgSrcType = src;
        BGame::EventSystem().DispatchEvent(BEventID::AfterArmyDmg, p);
        if (unit && unit->view()) unit->view()->PlayGlitterFx();
    } else if (RecoverSource(src)) {
        auto p = BEventParam::ArmyRecoveredParam();
        p->victimBID = m->Bid;
        p->casterBID = casterData.bid;
        p->healPoint = changeValue;
        BGame::EventSystem().DispatchEvent(BEventID::ArmyRecovered, p);
    }
    // Asks for the crossing from above 0, so a unit already at 0 is not checked for death again.
    // In a split attack just hit 0 can cross, since it writes the whole change.
    if (newValue <= 0 && 0 < oldValue) {
        if (isRestoreStatus) {
            eng::log::error("ERROR！配置错误，恢复时不能导致死亡！" + zr_numtext::Float(oldValue) + "，" +
                            zr_numtext::Float(newValue));
            return;
        }
        if (!m->IsBoss && ctrl) ctrl->CheckDeathCond(casterData);
    }
}

// ------------------------------------------------------------ hand-off

namespace {
// Every other kept status of the owner that carries the same kind goes, with undo.
template <class Has>
void RemoveOthers(ArmyStatusManager* manager, const std::shared_ptr<ArmyStatus>& status, Has has) {
    if (!manager) return;
    // The new status is spared by its pointer. The filter captures by reference, so it is valid
    // during this call and must not be kept.
    manager->RemoveStatusByCondition(
        [&status, &has](const ArmyStatusItem& item) { return item.status && item.status != status && has(*item.status); },
        false);
}
}  // namespace

void ArmyStatusHandlerForArmy::OnSyncExecuteMove(const StatusPtr& status) {
    // Old moves go first, so that their undo cannot end the move that is about to start.
    RemoveOthers(manager, status, [](const ArmyStatus& s) { return s.HasMove(); });
    if (ArmyBaseController* ctrl = Controller()) ctrl->OnSyncEffectMove(status);
}

void ArmyStatusHandlerForArmy::OnSyncRestoreMove(ArmyStatusItem& item, const std::string& params) {
    if (ArmyBaseController* ctrl = Controller()) ctrl->OnSyncFinishEffectMove(item.status, params);
}

void ArmyStatusHandlerForArmy::OnSyncExecuteBehaviour(const StatusPtr& status) {
    RemoveOthers(manager, status, [](const ArmyStatus& s) { return s.HasBehaviour(); });
    if (ArmyBaseController* ctrl = Controller()) ctrl->OnSyncStartAffectBehaviour(status);
}

void ArmyStatusHandlerForArmy::OnSyncRestoreBehaviour(ArmyStatusItem& item, const std::string&) {
    if (ArmyBaseController* ctrl = Controller()) ctrl->OnSyncEndAffectBehaviour(item.status);
}

void ArmyStatusHandlerForArmy::OnSyncExecuteBuff(const StatusPtr& status) {
    // Buffs do not push each other out, so no other status is removed here.
    if (ArmyBaseController* ctrl = Controller()) ctrl->OnSyncStartAffectBuff(status);
}

void ArmyStatusHandlerForArmy::OnSyncRestoreBuff(ArmyStatusItem& item, const std::string&) {
    if (ArmyBaseController* ctrl = Controller()) ctrl->OnSyncEndAffectBuff(item.status);
}

}  // namespace BattleLogic
