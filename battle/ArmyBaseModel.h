#pragma once
// A battle unit's model: its identity copied from its card, its own copies of
// the card's skills, its attributes (the status store's origin and current
// values), its combat state and cached links into its scene object. It
// computes nothing per frame; the controller, the AI and the skill and status
// code read and write it. Card displays also build one by hand.
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "cards/BattleTypes.h"
#include "battle/status/ArmyStatusBaseModel.h"
#include "battle/status/NetCasterData.h"
#include "battle/units/IArmyFactoryProduct.h"
#include "cards/CardFaction.h"
#include "cards/CardEnums.h"
#include "data/CardTypes.h"
#include "engine/math.h"
#include "engine/physics.h"
#include "engine/scene.h"
#include "framework/ZRTick.h"
#include "framework/HotLink.h"

// Declared here: the card headers include this one.
enum class ArmyType : int;
enum class ArmyAIType : int;
class CardBaseModel;
class CardArmyAttribute;
class CardMountModel;
class SkillInfo;
class ZRTimer;

namespace BattleLogic {

class ArmyServiceLocator;
class CorpsServiceLocator;
class MountCtrl;
class ZRPathFindMoveCtrl;

// One attribute of the store read as a property: int truncates toward zero, a
// flag is true above 0 once truncated. A write sets origin and current (card
// displays fill models by hand).
template <class T>
class AttributeProperty {
public:
    AttributeProperty(ArmyStatusBaseModel* owner, AttributeType id) : _owner(owner), _id(id) {}
    AttributeProperty(const AttributeProperty&) = delete;
    AttributeProperty& operator=(const AttributeProperty&) = delete;

    T get() const {
        const float v = _owner->GetDynamic(_id);
        if constexpr (std::is_same_v<T, bool>)
            return static_cast<int>(v) > 0;
        else
            return static_cast<T>(v);
    }
    operator T() const { return get(); }
    AttributeProperty& operator=(T value) {
        _owner->InitAttribute(_id, static_cast<float>(value));
        return *this;
    }

private:
    ArmyStatusBaseModel* _owner;
    AttributeType _id;
};

class ArmyBaseModel : public ArmyStatusBaseModel, public IArmyFactoryProduct {
public:
    using SkillList = std::vector<std::shared_ptr<SkillInfo>>;
    using ArmyRef = std::shared_ptr<ArmyServiceLocator>;
    // Other units and the corps are reached, never kept alive, from a model.
    using ArmyLink = HotLink<ArmyServiceLocator>;

    static constexpr float kLocalGateZ = -250;
    static constexpr float kOpponentGateZ = 250;

    ArmyBaseModel();
    ~ArmyBaseModel() override;

    void Initialize(const CardBaseModel& cardModel, const CardArmyAttribute& armyAttri, const std::string& playerId,
                    CardFaction faction, int formIndex, int bid);
    void OnArmyLoadFinish(const ArmyRef& army) override;
    void OnCorpsLoadFinish(const std::shared_ptr<CorpsServiceLocator>& corps) override;
    void OnMountLoadFinish(const std::shared_ptr<MountCtrl>& mount) override;

    // Identity.
    int Bid = 0;
    ::CardType CardType = ::CardType::Hero;
    int CardId = 0;
    std::string Pcid;
    std::string Pid;
    std::string Name;
    int Sex = 0;
    ::Country Country = ::Country::All;
    ::ArmyType ArmyType = static_cast<::ArmyType>(0);
    std::string FaceIcon;
    ArmyAIType AIType = static_cast<ArmyAIType>(0);
    float ScaleFactor = 0;
    bool IsBoss = false;
    std::string PersonalitySfx, DeathSfx;
    int FormIndex = 0;
    CardFaction Faction = CardFaction::Army1;
    // "BlueCamp" for Army1, "RedCamp" for Army2, empty for the others.
    std::string QueryTag;
    std::vector<std::shared_ptr<CardMountModel>> Mount;
    bool isSummonUnit = false;

    // The unit's own copies of the card's skills.
    SkillList Skills, AtkSkills, PassiveSkills, HeroPassiveSkills, CampSkills;
    std::shared_ptr<SkillInfo> CounterAttackSkill;
    std::shared_ptr<SkillInfo> CurAtkSkill;

    // Combat state.
    bool IsDead = false, IsBlock = false, IsStealth = false, IsRidiculed = false, IsRunAway = false;
    bool IsCharge = false, NeedRejion = false, IsAttackReady = false;
    float AttackTimer = 0;
    float PreExtraCD = 0;
    int killHeroCount = 0;
    ArmyLink Killer, AttackTarget, CounterAttackTarget;
    eng::Vec3 MoveTarget, TargetCoordinate;
    bool IsLockTarget = false;
    eng::Vec3 LockTargetPosition;
    std::vector<int> BidOfBearDmgWithCaster;
    float BearDamageRatioWithCaster = 0;
    int BidOfBearDamageForSelf = 0;
    bool CanEffectByKnockForce = true;
    ZRTick HeroRejoinWaitTick{0, 0.001f};

    // Links into the scene, taken at load.
    eng::Ref<eng::CapsuleCollider> collider;
    std::shared_ptr<ZRPathFindMoveCtrl> movement;
    HotLink<CorpsServiceLocator> corps;
    std::shared_ptr<MountCtrl> mountLocater;
    bool hasInitMount = false;
    bool isMountDead = false;
    ArmyLink masterLocater;
    bool IsMasterLoadFinish = false;

    // Attributes.
    AttributeProperty<int> Hp{this, AttributeType::Hp};
    AttributeProperty<float> Strength{this, AttributeType::Strength};
    AttributeProperty<float> Intell{this, AttributeType::Intell};
    AttributeProperty<int> MaxHp{this, AttributeType::MaxHp};
    AttributeProperty<float> PhyDFS{this, AttributeType::PhyDFS};
    AttributeProperty<float> MagDFS{this, AttributeType::MagDFS};
    AttributeProperty<float> PhyPNT{this, AttributeType::PhyPNT};
    AttributeProperty<float> MagPNT{this, AttributeType::MagPNT};
    AttributeProperty<float> Agile{this, AttributeType::Agile};
    AttributeProperty<float> MoveSpeed{this, AttributeType::MoveSpeed};
    AttributeProperty<float> AttackRange{this, AttributeType::AttackRange};
    AttributeProperty<float> CritRatio{this, AttributeType::CritRatio};
    AttributeProperty<float> CriticalIncDamageRatio{this, AttributeType::CriticalIncDamageRatio};
    AttributeProperty<int> DefenseCrit{this, AttributeType::DefenseCrit};
    AttributeProperty<float> BlockValue{this, AttributeType::BlockValue};
    AttributeProperty<float> MaxBlockValue{this, AttributeType::MaxBlockValue};
    AttributeProperty<int> ImmuneCrit{this, AttributeType::ImmuneCrit};
    AttributeProperty<float> DodgeAtkRatio{this, AttributeType::DodgeAtkRatio};
    AttributeProperty<float> DodgeMeleeAtkRatio{this, AttributeType::DodgeMeleeAtkRatio};
    AttributeProperty<float> DodgeRemoteAtkRatio{this, AttributeType::DodgeRemoteAtkRatio};
    AttributeProperty<float> SufferMeleeAtkDmgRatio{this, AttributeType::SufferMeleeAtkDmgRatio};
    AttributeProperty<float> SufferRemoteAtkDmgRatio{this, AttributeType::SufferRemoteAtkDmgRatio};
    AttributeProperty<float> ReboundMeleeAtkDmgRatio{this, AttributeType::ReboundMeleeAtkDmgRatio};
    AttributeProperty<float> DecReboundMeleeDmgRatio{this, AttributeType::DecReboundMeleeDmgRatio};
    AttributeProperty<float> ShieldValue{this, AttributeType::ShieldValue};
    AttributeProperty<bool> IsMute{this, AttributeType::IsMute};
    AttributeProperty<bool> IsDisarm{this, AttributeType::IsDisarm};
    AttributeProperty<bool> IsForbidRecovered{this, AttributeType::IsCannotRecover};
    AttributeProperty<float> VampireRatio{this, AttributeType::AtkVampireRatio};
    AttributeProperty<float> AppendDamageHpRatio{this, AttributeType::AppendDamageHpRatio};
    AttributeProperty<int> MaxDamageSuffered{this, AttributeType::MaxDamageSuffered};
    AttributeProperty<bool> IsIgnoreDamage{this, AttributeType::IsIgnoreDamage};
    AttributeProperty<float> ImmuneRatioForAny{this, AttributeType::ImmuneRatioForAny};
    AttributeProperty<float> ImmuneRatioForAttack{this, AttributeType::ImmuneRatioForAttack};
    AttributeProperty<float> ImmuneRatioForSkill{this, AttributeType::ImmuneRatioForSkill};
    AttributeProperty<int> ImmuneValueForAny{this, AttributeType::ImmuneValueForAny};
    AttributeProperty<float> IncHealedRatio{this, AttributeType::IncHealedRatio};
    AttributeProperty<float> ReduceHealedRatio{this, AttributeType::ReduceHealedRatio};
    AttributeProperty<float> ReboundAtkDamageRatio{this, AttributeType::ReboundAtkDamageRatio};
    AttributeProperty<float> ImmuneRatioForBeatBack{this, AttributeType::ImmuneRatioForBeatBack};
    AttributeProperty<float> ReduceHpToIncRecoverRatio{this, AttributeType::ReduceHpToIncRecoverRatio};
    AttributeProperty<int> AttackExtraDamage{this, AttributeType::AttackExtraDamage};
    AttributeProperty<float> ReboundSkillDamageRatio{this, AttributeType::ReboundSkillDamageRatio};
    AttributeProperty<float> SkillVampireRatio{this, AttributeType::SkillVampireRatio};
    AttributeProperty<float> InjuriesRatio{this, AttributeType::InjuriesRatio};
    AttributeProperty<bool> IsDizziness{this, AttributeType::IsDizziness};
    AttributeProperty<float> RatioIgnoreDamage{this, AttributeType::IgnoreDamageRatio};
    AttributeProperty<float> RecoverByAtkDamageRatio{this, AttributeType::RecoverByAtkDamageRatio};
    AttributeProperty<float> AttackPlusFixed{this, AttributeType::AttackPlusFixed};
    AttributeProperty<float> AttackPlusRatio{this, AttributeType::AttackPlusRatio};
    AttributeProperty<float> AttackAppendRealDmgRatio{this, AttributeType::AttackAppendRealDmgRatio};
    AttributeProperty<float> ReboundAtkDamage{this, AttributeType::ReboundAtkDamage};
    AttributeProperty<float> AtkVampire{this, AttributeType::AtkVampire};
    AttributeProperty<bool> IsImmuneForDeath{this, AttributeType::IsImmuneForDeath};
    AttributeProperty<float> BearDamageRatioByOther{this, AttributeType::BearDamageRatioByOther};
    // Extra seconds added to the unit's active skill cooldown.
    AttributeProperty<float> ActSkillExtraCD{this, AttributeType::ActSkillExtraCD};
    AttributeProperty<float> ActSkillCurrentCD{this, AttributeType::ActSkillCurrentCD};
    AttributeProperty<float> SneakAttack{this, AttributeType::SneakAttack};
    AttributeProperty<float> DeathHarvest{this, AttributeType::DeathHarvest};
    AttributeProperty<float> HeavyCavalryDefense{this, AttributeType::HeavyCavalryDefense};
    AttributeProperty<float> HeavyCavalryAttack{this, AttributeType::HeavyCavalryAttack};
    AttributeProperty<float> CritRatioIncToCavalry{this, AttributeType::CritRatioIncToCavalry};
    AttributeProperty<float> DecDmgRatioFromCavalry{this, AttributeType::DecDmgRatioFromCavalry};
    AttributeProperty<float> DmgRatioIncToCavalry{this, AttributeType::DmgRatioIncToCavalry};
    AttributeProperty<float> TinyDmgReduce{this, AttributeType::TinyDmgReduce};

    // Derived values.
    bool HasMount() const { return hasInitMount && !isMountDead; }
    bool HasDun() const { return BlockValue > 0; }
    float HpRatio() const { return static_cast<float>(Hp.get()) / static_cast<float>(MaxHp.get()); }
    // 1 / Agile seconds; -1 for an Agile of 0 or less, logged once per unit
    // (the cooldown timer reads it every other frame).
    float AttackCooldown() const;
    // The depth of the body (the collider's z size) and half of it.
    float BodyRange() const;
    float BodyRadius() const;
    bool HasAtkTarget() const { return AttackTarget != nullptr; }
    bool CheckAttackTarget(int bid) const;
    bool UnableMove() const;
    NetCasterData ToNetCaster() const { return NetCasterData(Bid); }
    // The unit's locator once loaded, else none.
    ArmyRef Locator() const { return _locator.lock(); }
    void ExecuteSyncChangeAtkTarget(const ArmyRef& target) { AttackTarget = target; }
    void SetAsSummonUnit() { isSummonUnit = true; }
    eng::Vec3 GetLocalGatePos() const;
    eng::Vec3 GetOpponentGatePos() const;
    // The speed ramp of the fight: 3 s with a mount attached at load, 0.1 s without.
    void SetMaxSpeedReachingDuration();
    // No second knock-back for 1 s of game time; a new knock restarts the second.
    void SetKnockedState();

    // Anchors in the unit's model, looked up once.
    const std::vector<eng::Ref<eng::Transform>>& HitAnchors();
    eng::Transform* AttackAnchor();
    eng::Transform* BuffHeadAnchor();
    eng::Transform* BuffFootAnchor();
    eng::Transform* BuffBodyAnchor();

private:
    std::string ObjectName() const;
    eng::Transform* FindOr(eng::Ref<eng::Transform>& cache, const char* name, eng::Transform* fallback);

    std::weak_ptr<ArmyServiceLocator> _locator;
    std::shared_ptr<ZRTimer> _knockTimer;
    // Handed weakly to the knock timer, which may outlive the model.
    std::shared_ptr<ArmyBaseModel*> _self = std::make_shared<ArmyBaseModel*>(this);
    std::vector<eng::Ref<eng::Transform>> _hitAnchors;
    bool _hitAnchorsBuilt = false;
    mutable bool _agileLogged = false;
    eng::Ref<eng::Transform> _attackAnchor, _buffHeadAnchor, _buffFootAnchor, _buffBodyAnchor;
};

// Soldiers.
class BattlePawnModel : public ArmyBaseModel {};

// Units made from a mount card (card displays only): no scene links.
class BattleMountModel : public ArmyBaseModel {
public:
    void OnArmyLoadFinish(const ArmyRef&) override {}
};

// The path-grid cells a unit's body covers, inclusive; -1 everywhere when none.
struct UnitField {
    int ax = -1, az = -1, dx = -1, dz = -1;
    void Release() { ax = az = dx = dz = -1; }
    friend bool operator==(const UnitField&, const UnitField&) = default;
};

}  // namespace BattleLogic
