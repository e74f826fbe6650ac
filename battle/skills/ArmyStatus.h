#pragma once
// One status laid on a unit or corps: which attribute, move, buff, event or
// behaviour it affects, how it counts as damage, how it resolves against an
// equal status and how long it lasts. A plain record shared by reference
// between the request, the command and the kept item.
#include <memory>
#include <string>

#include "cards/BattleTypes.h"

class SkillInfo;

namespace BattleLogic {

struct NetCasterData;
class SkillAffect;

// Negative kinds are kept until an event, not for a time.
enum class SkDurationType : int {
    UntilBeDamaged = -3,
    UntilCasterDead = -2,
    UntilCorpsEnterAttack = -1,
    Permanent = 0,
    Normal = 1,
};

class ArmyStatus {
public:
    using Caster = std::shared_ptr<NetCasterData>;

    // The factories below write a number with two decimals into both
    // parameters and answer none without a caster. The reference forms take
    // a copy of the caster record.
    static std::shared_ptr<ArmyStatus> CreateAttriStatus(const Caster& caster, AttributeType attri, DamageSrcType src,
                                                         DamageType type, AttributeChangeType change, float value,
                                                         bool isMelee);
    static std::shared_ptr<ArmyStatus> CreateAttriStatus(const Caster& caster, AttributeType attri,
                                                         AttributeChangeType change, float value);
    static std::shared_ptr<ArmyStatus> CreateDmgAttriStatus(const Caster& caster, DamageSrcType src, DamageType type,
                                                            AttributeChangeType change, float value);
    static std::shared_ptr<ArmyStatus> CreateDmgAttriStatus(const NetCasterData& caster, DamageSrcType src,
                                                            DamageType type, AttributeChangeType change, float value);
    static std::shared_ptr<ArmyStatus> CreateModifyShieldStatus(const NetCasterData& caster, DamageSrcType src,
                                                                AttributeChangeType change, float value);
    // An Hp Sub of source BeatBack.
    static std::shared_ptr<ArmyStatus> CreateReboundDmgStatus(const NetCasterData& caster, DamageType type, float value,
                                                              bool isMelee);
    // An Hp Add of source Recover.
    static std::shared_ptr<ArmyStatus> CreateRecoverStatus(const NetCasterData& caster, float amount);
    static std::shared_ptr<ArmyStatus> CreateSetAttriStatus(const NetCasterData& caster, AttributeType attri,
                                                            float value);
    // A forced move: the parameter goes to dynamicParam only.
    static std::shared_ptr<ArmyStatus> CreateEffectMoveStatus(const Caster& caster, AffectMoveType type,
                                                              const std::string& param);
    // A Knocked move over `distance`.
    static std::shared_ptr<ArmyStatus> CreateKnockStatus(const Caster& caster, const std::string& distance);
    // A status from a skill's affect row of target group `groupIndex`.
    static std::shared_ptr<ArmyStatus> CreateSkillAffectStatus(const Caster& caster, const SkillAffect& affect,
                                                               const SkillInfo& skill, int groupIndex, float duration);

    // Normal while `duration` is positive, otherwise `duration` truncated.
    SkDurationType durationType() const;
    // Every field but the global id and dontRequest; the caster is shared.
    std::shared_ptr<ArmyStatus> Clone() const;
    // A field dump while the battle log switch is on, else "DEBUG_MSG_NOT_OPEN".
    std::string GenDebugMsg() const;

    bool HasAttribute() const { return attriType != AttributeType::None; }
    bool HasMove() const { return moveType != AffectMoveType::None; }
    bool HasEvent() const { return eventType != AffectEventType::None; }
    bool HasBehaviour() const { return behaviourType != AffectBehaviourType::None; }
    bool HasBuff() const { return buffType != AffectBuffType::None; }

    int globalId = 0;
    int affectId = -1;
    int skID = 0;
    std::shared_ptr<NetCasterData> casterData;
    bool dontRequest = false;
    std::string staticParam;
    std::string dynamicParam;
    std::string affectGroupKey;
    bool IsCrit = false;
    bool IsMeleeAtk = false;
    AttributeType attriType = AttributeType::None;
    AttributeType attriDependType = AttributeType::None;
    AttributeChangeType attriChangeType = AttributeChangeType::None;
    AttributeChangeDependWho staticAttriChangeDependWho = AttributeChangeDependWho::None;
    AttributeChangeDependWho attriChangeDependWho = AttributeChangeDependWho::None;
    AttributeChangeDependType attriChangeDependType = AttributeChangeDependType::None;
    AttributeConflictResolution conflictResolution = AttributeConflictResolution::Coexist;
    DamageType damageType = DamageType::None;
    DamageSrcType damageSrcType = DamageSrcType::None;
    AffectMoveType moveType = AffectMoveType::None;
    AffectEventType eventType = AffectEventType::None;
    AffectBehaviourType behaviourType = AffectBehaviourType::None;
    AffectBuffType buffType = AffectBuffType::None;
    bool isChangeSuffer = false;
    bool isNegative = false;
    float duration = 0;
    std::string effectPath;
    std::string soundPath;
    BuffAnchor buffAnchor = BuffAnchor::Foot;
    AffectDurationType isEverySecond = AffectDurationType::Immediately;
};

}  // namespace BattleLogic
