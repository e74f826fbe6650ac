/*
 * Names the integer codes that configuration rows carry, so that they can be cast straight into
 * typed fields. SkillAffect does this for the attribute enums, taking an attribute id only up to
 * its limit of 1000 and leaving None above it. The casts check nothing, so a field may hold a
 * number that has no name here, and code that switches over these types has to allow for that.
 * Renumbering an entry changes what existing rows mean.
 */
#pragma once
// The battle's attribute, effect and skill codes that card models read and
// store. Values are the configuration's integers; the skill codes in
// BattleLogic are kept as given, unchecked.

// Attribute ids of units (100 and up) and corps (50 to 58).
enum class AttributeType : int {
    // The start value of both attribute fields in SkillAffect; AttriType stays at it when the
    // row's code is above 1000.
    None = 0,
    Morale = 50,
    MoveAreaRadius = 51,
    CorpsAttackAreaRadius = 52,
    IsPhalanxValid = 53,
    PawnCount = 54,
    HeroAttackAreaRadius = 55,
    PawnAttackAreaRadius = 56,
    CorpsMoveSpeedType = 57,
    HeroIsDead = 58,
    // A row with attri_type 100 yields Hp by a plain cast, so the number itself is the link to the
    // data.
    Hp = 100,
    Strength = 101,
    Intell = 102,
    MaxHp = 103,
    Weight = 104,
    PhyDFS = 105,
    MagDFS = 106,
    PhyPNT = 107,
    MagPNT = 108,
    Command = 109,
    Agile = 110,
    MoveSpeed = 111,
    AttackRange = 112,
    SightRange = 113,
    IsKill = 114,
    IsCriti = 115,
    CritRatio = 116,
    // 117 and 119 have no name. A row that holds one still casts to a valid object of this type,
    // because the underlying type is int.
    CriticalIncDamageRatio = 118,
    DefenseCrit = 120,
    BlockValue = 121,
    MaxBlockValue = 122,
    ImmuneCrit = 123,
    DodgeAtkRatio = 124,
    DodgeMeleeAtkRatio = 125,
    DodgeRemoteAtkRatio = 126,
    SufferMeleeAtkDmgRatio = 127,
    SufferRemoteAtkDmgRatio = 128,
    ReboundMeleeAtkDmgRatio = 129,
    DecReboundMeleeDmgRatio = 130,
    ShieldValue = 131,
    IsMute = 201,
    IsDisarm = 202,
    IsCannotRecover = 203,
    AtkVampireRatio = 204,
    AppendDamageHpRatio = 205,
    MaxDamageSuffered = 206,
    IsIgnoreDamage = 207,
    ImmuneRatioForAny = 208,
    ImmuneRatioForAttack = 209,
    ImmuneRatioForSkill = 210,
    ImmuneValueForAny = 211,
    IncHealedRatio = 212,
    ReduceHealedRatio = 213,
    ReboundAtkDamageRatio = 214,
    ImmuneRatioForBeatBack = 215,
    ReduceHpToIncRecoverRatio = 216,
    AttackExtraDamage = 217,
    ReboundSkillDamageRatio = 218,
    SkillVampireRatio = 219,
    InjuriesRatio = 220,
    IsDizziness = 221,
    IgnoreDamageRatio = 222,
    RecoverByAtkDamageRatio = 223,
    AttackPlusFixed = 224,
    AttackPlusRatio = 225,
    AttackAppendRealDmgRatio = 226,
    ReboundAtkDamage = 227,
    AtkVampire = 228,
    IsImmuneForDeath = 229,
    BearDamageRatioByOther = 300,
    IsInTangle = 301,
    ActSkillExtraCD = 302,
    ActSkillCurrentCD = 303,
    SneakAttack = 304,
    DeathHarvest = 305,
    HeavyCavalryDefense = 306,
    HeavyCavalryAttack = 307,
    CritRatioIncToCavalry = 308,
    DecDmgRatioFromCavalry = 309,
    DmgRatioIncToCavalry = 310,
    // The highest id so far. New ids have to stay at or below 1000, or SkillAffect will not store
    // them in AttriType.
    TinyDmgReduce = 401,
};

// Cast from attri_change_type; a 5 in the row would be kept as an unnamed value.
enum class AttributeChangeType : int { None = 0, Add = 1, Sub = 2, Set = 3, Ratio = 4 };
enum class AttributeChangeDependWho : int { None = 0, Caster = 1, Target = 2 };
// Cast from attri_change_depend_type. It goes with attri_depend_type, which holds an
// AttributeType, so the two columns are easy to swap.
enum class AttributeChangeDependType : int { None = 0, Origin = 1, Current = 2, Loss = 3 };

// Not read from the effect's row: SkillAffect starts with None and the skill instance sets it.
enum class DamageSrcType : int {
    None = 0,
    AttackDamage = 1,
    SkillDamage = 2,
    Recover = 3,
    CritDamage = 4,
    Block = 5,
    ToDie = 6,
    Morale = 7,
    DefeatCrit = 8,
    BeatBack = 9,
    AtkRecover = 10,
    AdditionalDmg = 11,
    Dodge = 12,
    PassiveDamage = 13,
    BuffChangeHpAndPromoteMaxHpIfNeed = 14,
    BuffSetHpAndMaxHp = 15,
    Revive = 16,
    BearDamage = 17,
};

namespace BattleLogic {

// A passive skill whose trigger is OnCardAttributeSelf changes its own card's
// attributes outside battle; every other trigger belongs to the battle.
enum class SkillTrigger : int { None = 0, OnCardAttributeSelf = 1000 };
// Each _UP entry is its base entry plus 6: Crit 1 and Crit_UP 7, ATK_COMBO 5 and ATK_COMBO_UP 11.
// A new base entry has to keep that distance in mind.
enum class AttackAnimIndex : int {
    None = 0,
    Crit = 1,
    ATK_ONE = 2,
    ATK_TWO = 3,
    ATK_THREE = 4,
    ATK_COMBO = 5,
    Atk_Shield = 6,
    Crit_UP = 7,
    ATK_ONE_UP = 8,
    ATK_TWO_UP = 9,
    ATK_THREE_UP = 10,
    ATK_COMBO_UP = 11,
    Atk_Shield_UP = 12,
};
// Has no named values; it only gives the configured integer a type of its own, so it cannot be
// mixed up with other codes.
enum class SkillTargets : int {};
// There is no None: a zero-initialised value means Melee. The numbers 4 to 11 are unnamed.
enum class AttackBallistic : int { Melee = 0, StraightLine = 1, Parabola = 2, Launch = 3, AttachOnCaster = 12 };
enum class AttackMode : int {};

enum class DamageType : int { None = 0, Magical = 1, Physical = 2, Normal = 3, Pure = 4 };

// Zero is a real choice here, so a value left at zero means Coexist, not "unset".
enum class AttributeConflictResolution : int {
    Coexist = 0,
    CoverWithRestoreOld = 1,
    CoverWithMaintain = 2,
    CoverWithMaintainAndOverlay = 3,
};

// How the attribute change is applied over the status' life.
enum class AffectDurationType : int { Immediately = 0, Continue = 1, EverySecond = 2 };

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

// Zero is Foot, so an anchor that was never set cannot be told from one set to Foot.
enum class BuffAnchor : int { Foot = 0, Head = 1, Body = 2 };

}  // namespace BattleLogic
