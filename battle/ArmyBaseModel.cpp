/*
 * Builds a battle unit's model in stages and then answers questions about it. Initialize copies
 * the card's data, clones its skills and seeds the attribute store; the load callbacks later
 * attach the scene object, the mover, the mount and the corps. Initialize has to come first,
 * because the army callback uses the Bid and Agile it sets, and the mount has to be reported
 * before the army for its animation to be synced. The remaining methods read those attributes and
 * links, and tolerate a missing scene object with a fallback value.
 */
#include "battle/ArmyBaseModel.h"

#include "battle/ai/ZRPathFindMoveCtrl.h"
#include "battle/core/BFConst.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/MountCtrl.h"
#include "cards/CardArmyAttribute.h"
#include "cards/CardBaseModel.h"
#include "cards/SkillInfo.h"
#include "engine/log.h"
#include "framework/TransformHelper.h"
#include "framework/ZRUtils.h"
#include "framework/ZRTimer.h"

namespace BattleLogic {

namespace {
// Clones each skill so that units made from one card don't share skill objects; null entries are
// dropped.
ArmyBaseModel::SkillList CloneAll(const CardBaseModel::SkillMap& map) {
    ArmyBaseModel::SkillList list;
    for (const auto& [id, skill] : map)
        if (skill) list.push_back(skill->Clone());
    return list;
}
}  // namespace

ArmyBaseModel::ArmyBaseModel() = default;

// Stops a pending knock timer, whose callback would otherwise still fire, though it then finds the
// weak handle expired and does nothing.
ArmyBaseModel::~ArmyBaseModel() { ZRTimer::Cancel(_knockTimer); }

void ArmyBaseModel::Initialize(const CardBaseModel& cardModel, const CardArmyAttribute& a, const std::string& playerId,
                               CardFaction faction, int formIndex, int bid) {
    Bid = bid;
    CardType = cardModel.CardType;
    Sex = static_cast<int>(a.Sex);
    CardId = a.CardId;
    Name = a.Name;
    Country = a.Country;
    ArmyType = a.ArmyType;
    FaceIcon = a.FaceId;
    AIType = a.AI;
    ScaleFactor = a.Scale;
    IsBoss = a.IsBoss;
    PersonalitySfx = a.PersonalitySfx;
    DeathSfx = a.DeathSfx;
    Pcid = a.PrId;
    Pid = playerId;
    FormIndex = formIndex;
    Faction = faction;
    if (faction == CardFaction::Army2) QueryTag = BFConst::RED_CAMP_TAG;
    else if (faction == CardFaction::Army1) QueryTag = BFConst::BLUE_CAMP_TAG;
    CounterAttackSkill = cardModel.CounterAttackSkill ? cardModel.CounterAttackSkill->Clone() : nullptr;
    BidOfBearDmgWithCaster.clear();
    IsRunAway = IsDead = IsBlock = false;
    killHeroCount = 0;
    // Lists are emptied before filling, so a second call replaces the entries instead of appending
    // to them.
    Mount.clear();
    if (cardModel.Mount) Mount.push_back(cardModel.Mount);
    Skills.clear();
    if (cardModel.Skills)
        for (const auto& skill : *cardModel.Skills)
            if (skill) Skills.push_back(skill->Clone());
    // Unlike Skills above, these three maps are dereferenced without a check, so the card must
    // have them.
    AtkSkills = CloneAll(*cardModel.AtkSkills);
    PassiveSkills = CloneAll(*cardModel.PassiveSkills);
    HeroPassiveSkills = CloneAll(*cardModel.HeroPassiveSkills);

    using A = AttributeType;
    // The card's Hp fills both Hp and MaxHp, so a unit starts at full health: 1200 gives
    // 1200/1200, an HpRatio of 1. BlockValue and MaxBlockValue are paired the same way.
    const std::pair<A, float> rows[] = {
        {A::Hp, a.Hp},
        {A::Command, a.Command},
        {A::Strength, a.Force},
        {A::Intell, a.Intell},
        {A::MaxHp, a.Hp},
        {A::Agile, a.AtkSp},
        {A::PhyDFS, a.PhyDFS},
        {A::MagDFS, a.MagDFS},
        {A::PhyPNT, a.PhyPNT},
        {A::MagPNT, a.MagPNT},
        {A::AttackRange, a.AttackRange},
        {A::MoveSpeed, a.MoveSpeedWithMount},
        {A::Weight, a.Weight},
        {A::IsKill, 0},
        {A::IsCriti, 0},
        {A::IsInTangle, 0},
        {A::IsMute, 0},
        {A::IsDizziness, 0},
        {A::IsDisarm, 0},
        {A::IsCannotRecover, 0},
        {A::IsIgnoreDamage, 0},
        {A::IsImmuneForDeath, 0},
        {A::CritRatio, a.CritRatio},
        {A::CriticalIncDamageRatio, a.CriticalIncDamageRatio},
        {A::DefenseCrit, a.DefenseCrit},
        {A::ImmuneRatioForAny, a.ImmuneRatioForAny},
        {A::IncHealedRatio, a.IncHealedRatio},
        {A::ReduceHpToIncRecoverRatio, a.ReduceHpToIncRecoverRatio},
        {A::ActSkillExtraCD, a.ActSkillExtraCD},
        {A::IgnoreDamageRatio, a.RatioIgnoreDamage},
        {A::RecoverByAtkDamageRatio, a.RecoverByDamageRatio},
        {A::AppendDamageHpRatio, a.AppendDamageHpRatio},
        {A::BlockValue, a.BlockValue},
        {A::SkillVampireRatio, a.SkillVampireRatio},
        {A::ReboundAtkDamageRatio, a.ReboundAtkDamageRatio},
        {A::ReboundSkillDamageRatio, a.ReboundSkillDamageRatio},
        {A::AtkVampireRatio, a.AtkVampireRatio},
        {A::MaxBlockValue, a.BlockValue},
    };
    for (const auto& [id, value] : rows) InitAttribute(id, value);
    // No card value feeds these attributes, so they start at 0.
    for (A id : {A::ImmuneCrit, A::DodgeAtkRatio, A::DodgeMeleeAtkRatio, A::DodgeRemoteAtkRatio,
                 A::SufferMeleeAtkDmgRatio, A::SufferRemoteAtkDmgRatio, A::ReboundMeleeAtkDmgRatio,
                 A::DecReboundMeleeDmgRatio, A::ShieldValue, A::MaxDamageSuffered, A::ImmuneRatioForAttack,
                 A::ImmuneRatioForSkill, A::ImmuneValueForAny, A::ReduceHealedRatio, A::ImmuneRatioForBeatBack,
                 A::AttackExtraDamage, A::InjuriesRatio, A::AttackPlusFixed, A::AttackPlusRatio,
                 A::AttackAppendRealDmgRatio, A::ReboundAtkDamage, A::AtkVampire, A::BearDamageRatioByOther,
                 A::ActSkillCurrentCD, A::SneakAttack, A::DeathHarvest, A::HeavyCavalryDefense,
                 A::HeavyCavalryAttack, A::CritRatioIncToCavalry, A::DecDmgRatioFromCavalry,
                 A::DmgRatioIncToCavalry, A::TinyDmgReduce})
        InitAttribute(id, 0);
    // A plain copy outside the store: later changes to the ActSkillExtraCD attribute don't move
    // it.
    PreExtraCD = a.ActSkillExtraCD;
}

void ArmyBaseModel::OnArmyLoadFinish(const ArmyRef& army) {
    // Held weakly, so the model doesn't keep its unit alive; Locator() returns null once the unit
    // is gone.
    _locator = army;
    gameObject = army->gameObject;
    transform = army->transform;
    collider = army->collider();
    movement = army->movementRef();
    // No speed ramp after loading, until SetMaxSpeedReachingDuration sets one.
    if (movement) movement->maxSpeedReachingDuration = 0;
    // True only if OnMountLoadFinish ran earlier; a mount reported later is not synced here.
    if (HasMount() && mountLocater) {
        if (mountLocater->animator) mountLocater->animator->SyncAttackAnimSpeed(Agile);
        mountLocater->MasterMovement = movement;
    }
    InitStatusManager(StatusModelType::Army, std::to_string(Bid));
}

void ArmyBaseModel::OnCorpsLoadFinish(const std::shared_ptr<CorpsServiceLocator>& c) { corps = c; }

void ArmyBaseModel::OnMountLoadFinish(const std::shared_ptr<MountCtrl>& mount) {
    mountLocater = mount;
    // Stays true after the mount dies; isMountDead is what then turns HasMount() false.
    hasInitMount = true;
}

std::string ArmyBaseModel::ObjectName() const { return gameObject ? gameObject->name() : std::string(); }

// Agile counts attacks per second: 2 gives 0.5 s, 0.8 gives 1.25 s. Callers must treat -1 as "no
// cooldown", not as a time.
float ArmyBaseModel::AttackCooldown() const {
    const float agile = Agile;
    if (agile <= 0) {
        if (!_agileLogged) eng::log::error("Error , agile <= 0, agile: " + zr_numtext::Float(agile) + ", " + ObjectName());
        _agileLogged = true;
        return -1;
    }
    return 1 / agile;
}

// Extents are half sizes, so an extents.z of 1.5 gives a depth of 3. Without a collider the
// transform's local z scale stands in, or 0 without a transform.
float ArmyBaseModel::BodyRange() const {
    if (eng::CapsuleCollider* c = collider.get()) return c->bounds().extents.z * 2;
    eng::log::error("没有找到collider，单位名称：" + ObjectName());
    return transform ? transform->local_scale().z : 0;
}

float ArmyBaseModel::BodyRadius() const {
    if (eng::CapsuleCollider* c = collider.get()) return c->bounds().extents.z;
    eng::log::error("没有找到collider，单位名：" + ObjectName());
    return transform ? transform->local_scale().z : 0;
}

// Compares by Bid, not by pointer; a missing target or one without a model never matches.
bool ArmyBaseModel::CheckAttackTarget(int bid) const {
    return AttackTarget && AttackTarget->model() && AttackTarget->model()->Bid == bid;
}

// Either source is enough: an imprisoning status or the dizziness attribute. Without a status
// manager only the attribute counts.
bool ArmyBaseModel::UnableMove() const {
    const auto& manager = StatusManager();
    return (manager && manager->IsInAffectMove(AffectMoveType::Imprisoned)) || IsDizziness;
}

// Keeps the unit's own x, so the gate point lies straight along its lane: an Army1 unit at x 30
// gets (30, 0, -250) here and (30, 0, 250) from GetOpponentGatePos.
eng::Vec3 ArmyBaseModel::GetLocalGatePos() const {
    const float x = movement ? movement->position.x : 0;
    return {x, 0, Faction == CardFaction::Army1 ? kLocalGateZ : kOpponentGateZ};
}

eng::Vec3 ArmyBaseModel::GetOpponentGatePos() const {
    const float x = movement ? movement->position.x : 0;
    return {x, 0, Faction == CardFaction::Army2 ? kLocalGateZ : kOpponentGateZ};
}

void ArmyBaseModel::SetMaxSpeedReachingDuration() {
    // Tests hasInitMount rather than HasMount(), so a unit whose mount has died still gets the 3 s
    // ramp.
    if (movement) movement->maxSpeedReachingDuration = hasInitMount ? 3.0f : 0.1f;
}

void ArmyBaseModel::SetKnockedState() {
    // The old timer must go first: with knocks at 0 s and 0.6 s it would lift the block at 1 s
    // instead of 1.6 s.
    ZRTimer::Cancel(_knockTimer);
    CanEffectByKnockForce = false;
    // The callback captures this weak handle, not the model itself; once the model is destroyed
    // the lock fails and nothing is written.
    std::weak_ptr<ArmyBaseModel*> self = _self;
    auto owner = _locator.lock();
    _knockTimer = ZRTimer::Delay(
        BFConst::MinKnockedInterval,
        [self] {
            if (auto model = self.lock()) (*model)->CanEffectByKnockForce = true;
        },
        false, owner.get());
}

const std::vector<eng::Ref<eng::Transform>>& ArmyBaseModel::HitAnchors() {
    eng::Transform* own = transform.get();
    // Built once, and only when a transform exists, so a call before loading doesn't use up the
    // single search. Nodes added to the model afterwards are not picked up.
    if (!_hitAnchorsBuilt && own) {
        _hitAnchorsBuilt = true;
        auto add = [&](eng::Transform& t) {
            if (t.owner().name().find("hit_anchor") == std::string::npos) return;
            // Guards against listing the same node twice, since the own transform is also added by
            // hand.
            for (const auto& known : _hitAnchors)
                if (known.get() == &t) return;
            _hitAnchors.emplace_back(&t);
        };
        add(*own);
        TransformHelper::IterateChildRecursive(*own, add);
    }
    // A model without hit anchors is hit at its own transform, so the list is empty only when
    // there is no transform.
    if (_hitAnchors.empty() && own) _hitAnchors.emplace_back(own);
    return _hitAnchors;
}

// Only a found node is cached. The fallback is not, so a model lacking the node is searched again
// on each call.
eng::Transform* ArmyBaseModel::FindOr(eng::Ref<eng::Transform>& cache, const char* name, eng::Transform* fallback) {
    if (eng::Transform* t = cache.get()) return t;
    eng::Transform* own = transform.get();
    eng::Transform* found = own ? TransformHelper::FindChildRecursive(*own, name) : nullptr;
    if (found) {
        cache = found;
        return found;
    }
    return fallback;
}

eng::Transform* ArmyBaseModel::AttackAnchor() {
    if (eng::Transform* t = _attackAnchor.get()) return t;
    // The name must match the node in the model exactly as spelled here. A miss logs an error on
    // each call and yields the unit's own transform.
    eng::Transform* found = FindOr(_attackAnchor, "attak_anchor", nullptr);
    if (found) return found;
    eng::log::error("美术模型攻击锚点获取失败：请排查错误：Name:" + ObjectName());
    return transform.get();
}

eng::Transform* ArmyBaseModel::BuffHeadAnchor() {
    if (eng::Transform* t = FindOr(_buffHeadAnchor, "buff_head", nullptr)) return t;
    eng::Transform* own = transform.get();
    if (!own) return nullptr;
    // A model without the node gets one made 25 units above its origin. Caching it below keeps
    // later calls from creating another.
    auto made = eng::SceneObject::create("buff_head(ByProgram)", own);
    made->transform().set_local_position({0, 25, 0});
    made->transform().set_local_rotation(eng::Quat::identity());
    _buffHeadAnchor = &made->transform();
    return _buffHeadAnchor.get();
}

eng::Transform* ArmyBaseModel::BuffFootAnchor() { return FindOr(_buffFootAnchor, "buff_foot", transform.get()); }

// Shares the hit_anchor1 node with HitAnchors, so moving it in a model shifts both hits and body
// effects.
eng::Transform* ArmyBaseModel::BuffBodyAnchor() { return FindOr(_buffBodyAnchor, "hit_anchor1", transform.get()); }

}  // namespace BattleLogic
