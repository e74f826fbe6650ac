#pragma once
// One status laid on a unit or corps: which attribute, move, buff, event or
// behaviour it affects, how it counts as damage, how it resolves against an
// equal status and how long it lasts. A plain record shared by reference
// between the request, the command and the kept item.
// Stand-in: only the fields the battle engine and the units read; the skill
// affect rows and statuses issue adds the rest and the factories.
#include <memory>
#include <string>

#include "battle/BattleTypes.h"

namespace BattleLogic {

struct NetCasterData;

enum class DamageType : int { None = 0, Magical = 1, Physical = 2, Normal = 3, Pure = 4 };

enum class AttributeConflictResolution : int {
    Coexist = 0,
    CoverWithRestoreOld = 1,
    CoverWithMaintain = 2,
    CoverWithMaintainAndOverlay = 3,
};

// How the attribute change is applied over the status' life.
enum class AffectDurationType : int { Immediately = 0, Continue = 1, EverySecond = 2 };

// Negative kinds are kept until an event, not for a time.
enum class SkDurationType : int {
    UntilBeDamaged = -3,
    UntilCasterDead = -2,
    UntilCorpsEnterAttack = -1,
    Permanent = 0,
    Normal = 1,
};

// No value 303.
enum class AffectMoveType : int {
    None = 0,
    Any = 1,
    Freeze = 100,
    Imprisoned = 101,
    Dreaming = 102,
    Dizziness = 103,
    Knocked = 301,
    BlowFly = 302,
    Pull = 304,
    JumpAhead = 305,
    Flash = 306,
};

enum class AffectBehaviourType : int { None = 0, Ridiculed = 1, ChongFeng = 2, Unstoppable = 3 };
enum class AffectBuffType : int { None = 0, DeathBattle = 1 };

enum class AffectEventType : int {
    None = 0,
    ChangeStrength = 1,
    ChangeAttackTarget = 2,
    ChangeToBlock = 3,
    RatioKillPawn = 4,
    RatioStunPawn = 5,
    RatioRepelPawn = 6,
    HeavyDamageToCavalry = 7,
    BearDamageRatioWithCaster = 8,
    ClearAllStatus = 101,
    ClearNegativeStatus = 102,
    ClearNegativeStatusByCount = 103,
    ClearPositiveStatusByCount = 104,
    Mark = 201,
    ShieldPropel = 301,
    FastSpur = 302,
    DamageIfFreeze = 401,
    DamageSputter = 402,
};

class ArmyStatus {
public:
    // Immediate attribute changes the damage pipeline requests; each carries a
    // copy of the caster record.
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

    // Normal while `duration` is positive, otherwise `duration` truncated.
    SkDurationType durationType() const;
    // A field dump while the battle log switch is on, else "DEBUG_MSG_NOT_OPEN".
    std::string GenDebugMsg() const;

    int globalId = 0;
    std::shared_ptr<NetCasterData> casterData;
    bool IsMeleeAtk = false;
    AttributeType attriType = AttributeType::None;
    DamageType damageType = DamageType::None;
    DamageSrcType damageSrcType = DamageSrcType::None;
    AffectMoveType moveType = AffectMoveType::None;
    AffectBuffType buffType = AffectBuffType::None;
    AffectEventType eventType = AffectEventType::None;
    AffectBehaviourType behaviourType = AffectBehaviourType::None;
    AttributeConflictResolution conflictResolution = AttributeConflictResolution::Coexist;
    AffectDurationType isEverySecond = AffectDurationType::Immediately;
    float duration = 0;
    // The attribute change: how and by how much.
    AttributeChangeType changeType = AttributeChangeType::None;
    float value = 0;
};

}  // namespace BattleLogic
