#pragma once
// The argument records of the per-battle bus: one shared record per kind, made
// once and never replaced. A raiser takes the record, overwrites every field
// right before it dispatches it; a listener reads it during its call only. A
// dispatch queued behind a running one carries a copy (BEventRecord::Clone),
// so it delivers the values of its own moment.
#include <cstdint>
#include <memory>

#include "cards/BattleTypes.h"
#include "framework/BattleMode.h"
#include "cards/CardPawnModel.h"
#include "cards/SkillBase.h"
#include "framework/EventDispatcher.h"

namespace BattleLogic {

// A bus record that can be copied through its base.
class BEventRecord : public IParam {
public:
    virtual std::shared_ptr<IParam> Clone() const = 0;
};

template <class Self>
class BEventRecordOf : public BEventRecord {
public:
    std::shared_ptr<IParam> Clone() const override { return std::make_shared<Self>(static_cast<const Self&>(*this)); }
};

class BattleEndEvtParam : public BEventRecordOf<BattleEndEvtParam> {
public:
    bool IsVictory = false;
};
class IssueSkillEvtParam : public BEventRecordOf<IssueSkillEvtParam> {
public:
    int32_t skID = 0;
    SkType skType{};
    int32_t casterBID = 0;
};
class ChangeCorpSchemeEvtParam : public BEventRecordOf<ChangeCorpSchemeEvtParam> {
public:
    int32_t corpBID = 0;
    AISchemeType scheme{};
};
class FormRemoveCardEvtParam : public BEventRecordOf<FormRemoveCardEvtParam> {
public:
    int32_t corpBID = 0;
};
class ArmyDeadEvtParam : public BEventRecordOf<ArmyDeadEvtParam> {
public:
    int32_t victimBID = 0;
    int32_t casterBID = 0;
};
class AfterArmyDmgEvtParam : public BEventRecordOf<AfterArmyDmgEvtParam> {
public:
    int32_t victimBID = 0;
    int32_t casterBID = 0;
    float damage = 0;  // the amount as a positive number
    DamageSrcType dmgSrcType = DamageSrcType::None;
};
class BeforeArmyDmgEvtParam : public BEventRecordOf<BeforeArmyDmgEvtParam> {
public:
    int32_t victimBID = 0;
    int32_t casterBID = 0;
    DamageSrcType dmgSrcType = DamageSrcType::None;
};
class ArmyRecoveredEvtParam : public BEventRecordOf<ArmyRecoveredEvtParam> {
public:
    int32_t victimBID = 0;
    int32_t casterBID = 0;
    float healPoint = 0;
};
class ArmySilenceEvtParam : public BEventRecordOf<ArmySilenceEvtParam> {
public:
    int32_t armyBID = 0;
    bool isSilence = false;
};
class ArmyDizzinessEvtParam : public BEventRecordOf<ArmyDizzinessEvtParam> {
public:
    int32_t armyBID = 0;
    bool isDizziness = false;
};
class ArmyShieldValueChangedEvtParam : public BEventRecordOf<ArmyShieldValueChangedEvtParam> {
public:
    int32_t armyBID = 0;
};
class CorpEnterAttackEvtParam : public BEventRecordOf<CorpEnterAttackEvtParam> {
public:
    int32_t corpBID = 0;
};
class EnterBattleEvtParam : public BEventRecordOf<EnterBattleEvtParam> {
public:
    BattleMode battleMode = BattleMode::None;
};

// The shared record of each kind. Outside a dispatch of the battle bus the
// accessor hands out the shared record itself; during one it hands out a fresh
// record, so a raiser inside a listener never rewrites the values the running
// dispatch is still delivering.
class BEventParam {
public:
    BEventParam() = delete;

    static std::shared_ptr<BattleEndEvtParam> BattleEndParam() { return Record<BattleEndEvtParam>(); }
    static std::shared_ptr<IssueSkillEvtParam> IssueSkillParam() { return Record<IssueSkillEvtParam>(); }
    static std::shared_ptr<ChangeCorpSchemeEvtParam> ChangeCorpSchemeParam() {
        return Record<ChangeCorpSchemeEvtParam>();
    }
    static std::shared_ptr<FormRemoveCardEvtParam> FormRemoveCardParam() { return Record<FormRemoveCardEvtParam>(); }
    static std::shared_ptr<ArmyDeadEvtParam> ArmyDeadParam() { return Record<ArmyDeadEvtParam>(); }
    static std::shared_ptr<AfterArmyDmgEvtParam> AfterArmyDmgParam() { return Record<AfterArmyDmgEvtParam>(); }
    static std::shared_ptr<BeforeArmyDmgEvtParam> BeforeArmyDmgParam() { return Record<BeforeArmyDmgEvtParam>(); }
    static std::shared_ptr<ArmyRecoveredEvtParam> ArmyRecoveredParam() { return Record<ArmyRecoveredEvtParam>(); }
    static std::shared_ptr<ArmySilenceEvtParam> ArmySilenceParam() { return Record<ArmySilenceEvtParam>(); }
    static std::shared_ptr<ArmyDizzinessEvtParam> ArmyDizzinessParam() { return Record<ArmyDizzinessEvtParam>(); }
    static std::shared_ptr<ArmyShieldValueChangedEvtParam> ArmyShieldValueChangedParam() {
        return Record<ArmyShieldValueChangedEvtParam>();
    }
    static std::shared_ptr<CorpEnterAttackEvtParam> CorpEnterAttackParam() { return Record<CorpEnterAttackEvtParam>(); }
    static std::shared_ptr<EnterBattleEvtParam> EnterBattleParam() { return Record<EnterBattleEvtParam>(); }

private:
    static bool BusDispatching();
    template <class R>
    static std::shared_ptr<R> Record() {
        if (BusDispatching()) return std::make_shared<R>();
        return SharedEventParam<R>();
    }
};

}  // namespace BattleLogic
