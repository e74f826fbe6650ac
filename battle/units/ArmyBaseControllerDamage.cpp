// The damage and recovery pipeline, value tips and the three deaths.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "battle/ArmyBaseModel.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BGame.h"
#include "battle/core/BattleFieldController.h"
#include "battle/skills/ArmyStatus.h"
#include "battle/units/ArmyBaseController.h"
#include "battle/view/BSoundComp.h"
#include "battle/units/ArmyManager.h"
#include "battle/view/TipsQueue.h"
#include "cards/CardPawnModel.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/ObjectPoolManager.h"
#include "framework/ZRUtils.h"
#include "presentation/audio/AudioManager.h"
#include "tools/dev/switches/BattleTestDialog.h"

namespace BattleLogic {

namespace {
constexpr const char* kBlockSound = "BuildOut/Sounds/SFX_Battle/block1.asset";
constexpr const char* kSuicideEffect = "BuildOut/Art/Effect_q41/A_001_Jinlei";
constexpr float kSuicideEffectLife = 2;

using A = AttributeType;

// An attacker's attribute; 0 for an attacker that left the battle.
float Of(const ArmyBaseModel* m, A id) { return m ? m->GetDynamic(id) : 0; }

bool IsCavalry(const ArmyBaseModel* m) { return m && m->ArmyType == ::ArmyType::Cavalry; }

// Takes off a percentage that is limited to 100: 30 turns 200 into 140, and 150 gives 0 and not a
// negative hit. A ratio of 0 or less leaves the damage alone.
float Immunity(float d, float ratio) {
    if (ratio > 0) d *= 1 - std::clamp(ratio / 100, 0.0f, 1.0f);
    return d;
}

// The attack parameter "<a>;<b>" lets the lifesteal and rebound step run when
// the second field is the number 1 or the first is exactly "0". A parameter
// that does not parse counts as not 1, so a malformed one never drops the hit.
bool AttackParamRunsInAndBeat(const std::string& param) {
    // Without a separator the whole string becomes the first field. So "0" alone passes and "5"
    // alone does not, while "5;1" passes by its second field and "5;2" fails.
    const size_t sep = param.find(';');
    const std::string first = param.substr(0, sep);
    if (first == "0") return true;
    if (sep == std::string::npos) return false;
    try {
        return eng::cs::parse_int32(std::string_view(param).substr(sep + 1)) == 1;
    } catch (const eng::Exception&) {
        return false;
    }
}
}  // namespace

// Changes to a unit are requested from its status manager, not written into its attributes. A unit
// without a model or manager drops the request silently.
void ArmyBaseController::RequestOn(ArmyServiceLocator& unit, const std::shared_ptr<ArmyStatus>& status) const {
    if (unit.model())
        if (const auto& manager = unit.model()->StatusManager()) manager->RequestAddStatus(status);
}

// ------------------------------------------------------------ damage

float ArmyBaseController::PreProcessDamage(const ArmyStatus& status, float damage,
                                           std::vector<std::shared_ptr<ArmyStatus>>& extraStatus) {
    if (BFUtils::IsZero(damage) || !_model) return 0;
    // Pure damage passes by everything below, including the two ways of ignoring damage, the
    // shield and the event.
    if (status.damageType == DamageType::Pure) return damage;
    ArmyBaseModel& D = *_model;
    if (D.IsIgnoreDamage) return 0;
    // The roll is made just for a ratio other than zero. A hit ignored here causes no event and no
    // lifesteal or rebound.
    if (BFUtils::NonZero(D.GetDynamic(A::IgnoreDamageRatio)) && BFUtils::CheckRndRate(D.GetDynamic(A::IgnoreDamageRatio)))
        return 0;

    // -1 stands for a hit without caster data.
    const int casterBid = status.casterData ? status.casterData->bid : -1;
    const DamageSrcType src = status.damageSrcType;
    {
        // Dispatched before any step reads an attribute, so changes that a listener makes during
        // the dispatch already count for this hit.
        auto p = BEventParam::BeforeArmyDmgParam();
        p->victimBID = D.Bid;
        p->casterBID = casterBid;
        p->dmgSrcType = src;
        BGame::EventSystem().DispatchEvent(BEventID::BeforeArmyDmg, p);
    }
    // The attacker may have left the battle. The steps take a null model and read its attributes
    // as 0 through Of.
    ArmyRef attacker = ArmyManager::Inst().GetArmy(casterBid);
    ArmyBaseModel* a = attacker ? attacker->model() : nullptr;
    const bool melee = status.IsMeleeAtk;

    float d = damage;
    switch (src) {
        case DamageSrcType::AttackDamage:
        case DamageSrcType::CritDamage:
            d = AttackStep(d, a, status, melee);
            // The ratio is the whole multiplier, not an addition to 100: 150 turns 80 into 120. It
            // applies on top of the finished attack step.
            if (src == DamageSrcType::CritDamage) d = Of(a, A::CriticalIncDamageRatio) * 0.01f * d;
            break;
        case DamageSrcType::SkillDamage:
            // Skill damage uses the victim's injury and immunity ratios but none of the attacker's
            // attack bonuses, which belong to AttackStep.
            d = d * (1 + D.GetDynamic(A::InjuriesRatio) * 0.01f);
            d = Immunity(d, D.GetDynamic(A::ImmuneRatioForSkill) + D.GetDynamic(A::ImmuneRatioForAny));
            break;
        case DamageSrcType::BeatBack:
            d = Immunity(d, D.GetDynamic(A::ImmuneRatioForBeatBack));
            // This second reduction is just for rebounds of melee hits, and multiplies with the
            // immunity above it.
            if (melee && BFUtils::NonZero(D.GetDynamic(A::DecReboundMeleeDmgRatio)))
                d = d * (1 - D.GetDynamic(A::DecReboundMeleeDmgRatio) * 0.01f);
            break;
        default: break;
    }
    // From here on the steps are the same for every source, also for those that the switch leaves
    // untouched.
    d = DefenceStep(d, a, status.damageType);
    d = CavalryStep(d, a);

    const int immuneValue = D.ImmuneValueForAny;
    // The fixed immunity comes before the cap: with 500 damage, 50 immunity and a cap of 200, 450
    // is cut to 200. The other order would give 150.
    if (immuneValue >= 1) d = d > immuneValue ? d - immuneValue : 0;
    const int cap = D.MaxDamageSuffered;
    if (cap >= 1 && d > cap) d = static_cast<float>(cap);
    // A share taken over for another unit is not shared again, so two units bearing for each other
    // cannot pass it back and forth.
    if (src != DamageSrcType::BearDamage) d = SharedDamageStep(d, status);
    d = ShieldAndBlockStep(d, status, extraStatus);

    const float tiny = D.GetDynamic(A::TinyDmgReduce);
    // Works on hits below 7 percent of maximum health, measured after shield and block. With 1000
    // health the limit is 70, so a hit of 60 with a value of 50 drops to 30.
    if (tiny != 0 && static_cast<double>(D.MaxHp.get()) * 0.07 > d) d = d - d * tiny * 0.01f;
    // Rounded up, so a remaining 0.2 still costs 1, while a fully absorbed hit stays 0.
    d = std::ceil(d);

    // Lifesteal and rebound use the final damage, so they come last. Other sources, BeatBack among
    // them, have no branch here, and a rebound of that kind cannot cause another one.
    if (src == DamageSrcType::AttackDamage || src == DamageSrcType::CritDamage) {
        const std::string* param = status.casterData ? status.casterData->GetCustomData(0) : nullptr;
        // A hit without a parameter counts as allowed; a parameter that is present has to pass the
        // test.
        if (!param || AttackParamRunsInAndBeat(*param)) AttackInAndBeatStep(d, status, attacker.get(), melee);
    } else if (src == DamageSrcType::SkillDamage) {
        SkillInAndBeatStep(d, status, attacker.get(), melee);
    }
    return d;
}

// With 1000 maximum health, 100 damage and an append ratio of 5, the base is 150. An injury ratio
// of 20 makes it 180, fixed bonuses of 10 and 10 make it 200, and a plus ratio of 50 makes it 300.
// The fixed bonuses are thus raised by the attacker's ratio but not by the injury ratio.
float ArmyBaseController::AttackStep(float d, ArmyBaseModel* a, const ArmyStatus& status, bool melee) {
    ArmyBaseModel& D = *_model;
    d = ((Of(a, A::AppendDamageHpRatio) * D.MaxHp.get() * 0.01f + d) * (1 + D.GetDynamic(A::InjuriesRatio) * 0.01f) +
         Of(a, A::AttackExtraDamage) + Of(a, A::AttackPlusFixed)) *
        (1 + Of(a, A::AttackPlusRatio) * 0.01f);
    // The two immunities are added before the limit of 100 applies: 60 and 50 together block the
    // hit completely.
    d = Immunity(d, D.GetDynamic(A::ImmuneRatioForAttack) + D.GetDynamic(A::ImmuneRatioForAny));
    // The bonus applies when the victim's CheckAttackTarget does not hold for this attacker.
    if (a && !D.CheckAttackTarget(a->Bid)) d = d * (1 + Of(a, A::SneakAttack) * 0.01f);
    // Applies below half health; at exactly half there is no bonus yet.
    if (a && static_cast<double>(D.MaxHp.get()) * 0.5 > D.GetDynamic(A::Hp))
        d = d * (1 + Of(a, A::DeathHarvest) * 0.01f);
    // The extra damage is a separate hit and is not taken out of d: at 200 damage and a ratio of
    // 10, 20 more are requested. As it is Pure, defence and shield do not reduce it in
    // PreProcessDamage.
    if (a && BFUtils::NonZero(Of(a, A::AttackAppendRealDmgRatio))) {
        auto army = Army();
        if (army)
            RequestOn(*army, ArmyStatus::CreateDmgAttriStatus(
                                 status.casterData ? *status.casterData : a->ToNetCaster(), DamageSrcType::AdditionalDmg,
                                 DamageType::Pure, AttributeChangeType::Sub,
                                 d * Of(a, A::AttackAppendRealDmgRatio) * 0.01f));
    }
    // Every hit without the melee flag counts as a remote one.
    const A suffer = melee ? A::SufferMeleeAtkDmgRatio : A::SufferRemoteAtkDmgRatio;
    if (BFUtils::NonZero(D.GetDynamic(suffer))) d = d * (1 + D.GetDynamic(suffer) * 0.01f);
    return d;
}

// Reduces the damage by defence minus penetration. The type None leaves it whole, which is how
// shares borne for others avoid being reduced a second time.
float ArmyBaseController::DefenceStep(float d, ArmyBaseModel* a, DamageType type) const {
    const ArmyBaseModel& D = *_model;
    float x;
    switch (type) {
        case DamageType::None: return d;
        case DamageType::Magical: x = D.GetDynamic(A::MagDFS) - Of(a, A::MagPNT); break;
        case DamageType::Physical: x = D.GetDynamic(A::PhyDFS) - Of(a, A::PhyPNT); break;
        // Normal damage meets both defences added together, less both penetrations.
        case DamageType::Normal:
            x = D.GetDynamic(A::PhyDFS) + D.GetDynamic(A::MagDFS) - Of(a, A::PhyPNT) - Of(a, A::MagPNT);
            break;
        default:
            // An unknown type is logged and passes unreduced. Pure does not get this far, since
            // PreProcessDamage returns it earlier.
            eng::log::error("无法处理此伤害类型：" + std::to_string(static_cast<int>(type)));
            return d;
    }
    // A surplus of 100 halves the damage and 300 leaves a quarter, so defence alone never reaches
    // 0. A negative value raises it, -100 to one and a half times, and it stays below double.
    return d * (1 - x / (std::fabs(x) + 100));
}

// The four tests do not exclude each other. A hit of 100 from a foot unit on cavalry takes the
// first and the last: a defence of 20 gives 80, and a bonus of 50 then gives 120.
float ArmyBaseController::CavalryStep(float d, ArmyBaseModel* a) const {
    if (!a) return d;
    const ArmyBaseModel& D = *_model;
    if (!IsCavalry(a)) d = d * (1 - D.GetDynamic(A::HeavyCavalryDefense) * 0.01f);
    if (!IsCavalry(&D)) d = d * (1 + Of(a, A::HeavyCavalryAttack) * 0.01f);
    if (IsCavalry(a)) d = d * (1 - D.GetDynamic(A::DecDmgRatioFromCavalry) * 0.01f);
    if (IsCavalry(&D)) d = d * (1 + Of(a, A::DmgRatioIncToCavalry) * 0.01f);
    return d;
}

// A bearer who is no longer alive takes no share: the damage stays whole
// rather than a share being subtracted that nobody receives.
float ArmyBaseController::SharedDamageStep(float d, const ArmyStatus& status) {
    ArmyBaseModel& D = *_model;
    const NetCasterData caster = status.casterData ? *status.casterData : NetCasterData(-1);
    ArmyManager& registry = ArmyManager::Inst();
    const float byOther = D.GetDynamic(A::BearDamageRatioByOther);
    // A unit entered as its own bearer is passed over; it would otherwise only send the share back
    // to itself.
    if (BFUtils::NonZero(byOther) && D.BidOfBearDamageForSelf != D.Bid) {
        if (ArmyRef bearer = registry.GetAliveArmy(D.BidOfBearDamageForSelf)) {
            const float share = byOther * d * 0.01f;
            // BearDamage keeps the share from being split again, and None keeps the bearer's
            // defence out of it.
            RequestOn(*bearer, ArmyStatus::CreateDmgAttriStatus(caster, DamageSrcType::BearDamage, DamageType::None,
                                                                AttributeChangeType::Sub, share));
            d -= share;
        }
    }
    // Each bearer takes its part of the remainder, not of the original hit. With 100 damage and
    // two bearers at 50 percent they take 50 and 25, and 25 stay, so the order of the list
    // matters.
    for (int bid : D.BidOfBearDmgWithCaster) {
        ArmyRef bearer = registry.GetAliveArmy(bid);
        if (!bearer || !bearer->model()) continue;
        const float share = d * bearer->model()->BearDamageRatioWithCaster * 0.01f;
        RequestOn(*bearer, ArmyStatus::CreateDmgAttriStatus(caster, DamageSrcType::BearDamage, DamageType::None,
                                                            AttributeChangeType::Sub, share));
        d -= share;
    }
    return d;
}

// The shield is used up first, and the block value then meets just what got through. Neither
// attribute is written here; the caller receives the changes in extraStatus.
float ArmyBaseController::ShieldAndBlockStep(float d, const ArmyStatus& status,
                                             std::vector<std::shared_ptr<ArmyStatus>>& extraStatus) {
    ArmyBaseModel& D = *_model;
    const NetCasterData caster = status.casterData ? *status.casterData : NetCasterData(-1);
    const float shield = D.GetDynamic(A::ShieldValue);
    if (shield > 0) {
        float absorbed;
        // A shield equal to the hit absorbs all of it. A shield of 30 against 100 is used up and
        // lets 70 through.
        if (shield - d >= 0) {
            absorbed = d;
            if (D.Faction == CardFaction::Army1)
                eng::log::info("当前护盾值：" + zr_numtext::Float(shield) + "伤害值：" + zr_numtext::Float(d));
            d = 0;
        } else {
            absorbed = shield;
            d -= shield;
        }
        // Carries the amount to take off, unlike the block status below, which carries the new
        // value.
        extraStatus.push_back(
            ArmyStatus::CreateModifyShieldStatus(caster, status.damageSrcType, AttributeChangeType::Sub, absorbed));
    }
    if (D.IsBlock && D.HasDun()) {
        if (transform)
            AudioManager::PlayClip3D(kBlockSound, *transform, 1, {}, {Bar::EffectRandomPitch(-0.1f, 0.1f)});
        float b = D.GetDynamic(A::BlockValue);
        if (d > 0 && b > 0) {
            // With a block value of 50, a hit of 20 leaves 30 block and does no damage. A hit of
            // 80 breaks the shield and 30 get through. A hit of exactly 50 also breaks it, but
            // does no damage.
            if (d < b) {
                b -= d;
                d = 0;
            } else {
                if (_view) {
                    _view->HideShield();
                    _view->PlayShieldBreakFX();
                }
                d -= b;
                b = 0;
            }
        }
        // Sent for every blocked hit, also when the shield absorbed everything before and the
        // block value is unchanged.
        extraStatus.push_back(ArmyStatus::CreateSetAttriStatus(caster, A::BlockValue, b));
    }
    return d;
}

// Runs after an attack or a critical hit. The attacker is healed by its lifesteal, this unit by
// its own recovery, and the rebound goes back to the attacker. Without a living model for the
// attacker all three are left out, the victim's own recovery too.
void ArmyBaseController::AttackInAndBeatStep(float d, const ArmyStatus& status, ArmyServiceLocator* attacker,
                                             bool melee) {
    if (!attacker || !attacker->model()) return;
    ArmyBaseModel& D = *_model;
    ArmyBaseModel& a = *attacker->model();
    const NetCasterData attackerCaster = a.ToNetCaster();
    float h = 0;
    // Percentage and fixed part add up: 200 damage with a ratio of 10 and a fixed 5 heals 25. The
    // fixed part counts even when the damage was absorbed to 0.
    if (a.GetDynamic(A::AtkVampireRatio) > 0) h = a.GetDynamic(A::AtkVampireRatio) * d * 0.01f;
    if (a.GetDynamic(A::AtkVampire) > 0) h += a.GetDynamic(A::AtkVampire);
    if (h > 0) {
        auto heal = ArmyStatus::CreateRecoverStatus(attackerCaster, h);
        // The source is set after creation so that CreateAttriTip can show lifesteal as such and
        // not as an ordinary heal.
        heal->damageSrcType = DamageSrcType::AtkRecover;
        RequestOn(*attacker, heal);
    }
    if (D.GetDynamic(A::RecoverByAtkDamageRatio) > 0)
        if (auto self = Army())
            RequestOn(*self, ArmyStatus::CreateRecoverStatus(D.ToNetCaster(),
                                                             D.GetDynamic(A::RecoverByAtkDamageRatio) * d * 0.01f));
    float r = 0;
    if (D.GetDynamic(A::ReboundAtkDamageRatio) > 0) r = D.GetDynamic(A::ReboundAtkDamageRatio) * d * 0.01f;
    if (D.GetDynamic(A::ReboundAtkDamage) > 0) r += D.GetDynamic(A::ReboundAtkDamage);
    // Melee hits add a third part to the rebound, on top of the general ratio and the fixed
    // amount.
    if (melee && BFUtils::NonZero(D.GetDynamic(A::ReboundMeleeAtkDmgRatio)))
        r += D.GetDynamic(A::ReboundMeleeAtkDmgRatio) * d * 0.01f;
    if (r > 0) RequestOn(*attacker, ArmyStatus::CreateReboundDmgStatus(attackerCaster, status.damageType, r, melee));
}

// The skill counterpart has ratios and no fixed parts, so a skill hit absorbed to 0 causes neither
// lifesteal nor rebound of any amount.
void ArmyBaseController::SkillInAndBeatStep(float d, const ArmyStatus& status, ArmyServiceLocator* attacker,
                                            bool melee) {
    if (!attacker || !attacker->model()) return;
    ArmyBaseModel& a = *attacker->model();
    if (a.GetDynamic(A::SkillVampireRatio) > 0)
        RequestOn(*attacker, ArmyStatus::CreateRecoverStatus(a.ToNetCaster(), a.GetDynamic(A::SkillVampireRatio) * d * 0.01f));
    const float rebound = _model->GetDynamic(A::ReboundSkillDamageRatio) * d * 0.01f;
    if (_model->GetDynamic(A::ReboundSkillDamageRatio) > 0 && rebound > 0)
        RequestOn(*attacker, ArmyStatus::CreateReboundDmgStatus(a.ToNetCaster(), status.damageType, rebound, melee));
}

// ------------------------------------------------------------ recovery

float ArmyBaseController::PreProcessRecover(const NetCasterData&, float recover) {
    if (!_model || _model->IsDead || _model->IsForbidRecovered) return 0;
    const ArmyBaseModel& m = *_model;
    // Rounded up before the ratios, so the result can be fractional: 10.2 becomes 11, and an
    // increase of 50 makes it 16.5.
    float r = std::ceil(recover);
    if (BFUtils::NonZero(m.GetDynamic(A::IncHealedRatio))) r = (1 + m.GetDynamic(A::IncHealedRatio) * 0.01f) * r;
    if (BFUtils::NonZero(m.GetDynamic(A::ReduceHealedRatio))) r = r * (1 - m.GetDynamic(A::ReduceHealedRatio) * 0.01f);
    const float ratio = m.GetDynamic(A::ReduceHpToIncRecoverRatio);
    if (BFUtils::NonZero(ratio)) {
        const float maxHp = m.GetDynamic(A::MaxHp);
        // The lost part of health runs from 0 to 1, and the test for 0 avoids a division by zero.
        // With half the health lost, a ratio of 1 raises the heal by half.
        const float lost = maxHp == 0 ? 0 : (maxHp - m.GetDynamic(A::Hp)) / maxHp;
        r = r * (1 + ratio * lost);
    }
    return r;
}

// Requests the gap between maximum and current health: 600 for a unit at 400 of 1000.
void ArmyBaseController::HealFullHealth() {
    auto army = Army();
    if (!army || !_model || _model->IsDead) return;
    RequestOn(*army, ArmyStatus::CreateRecoverStatus(_model->ToNetCaster(),
                                                     _model->GetDynamic(A::MaxHp) - _model->GetDynamic(A::Hp)));
}

// ------------------------------------------------------------ tips

void ArmyBaseController::CreateAttriTip(const std::shared_ptr<ArmyServiceLocator>& caster, AttributeType a,
                                        DamageSrcType s, int v, int skId) {
    if (!BattleTestDialog::EnableBloodBarAndTips || !_model) return;
    using S = DamageSrcType;
    using T = BFValueType;
    const bool hpOrShield = a == A::Hp || a == A::ShieldValue;
    T type = T::Undefined;
    // The first matching test wins, so the order matters. A health change whose source is Dodge,
    // for example, is taken here as normal damage and does not reach the Miss test at the end.
    if (hpOrShield && s != S::SkillDamage && s != S::Recover && s != S::CritDamage && s != S::AtkRecover)
        type = T::NormalDmg;
    else if (a == A::Hp && s == S::AtkRecover) type = T::AtkVampire;
    else if (hpOrShield && s == S::CritDamage) type = T::CritDmg;
    else if (hpOrShield && s == S::SkillDamage) type = T::SkillDmg;
    else if (a == A::Hp && s == S::Recover) type = T::Recover;
    else if (a == A::IsDisarm) type = v > 0 ? T::Disarm : s == S::Dodge ? T::Miss : T::Undefined;
    else if (a == A::BlockValue) type = T::Block;
    else if (a == A::IsKill && v >= 1) type = T::ToDie;
    else if (s == S::Dodge) type = T::Miss;

    const ::CardType self = _model->CardType;
    if (self == ::CardType::Corps) return;
    // The filters need a caster. A tip without one goes through if its type is known.
    if (caster && caster->model()) {
        const bool casterPawn = caster->model()->CardType == ::CardType::Pawn;
        const bool casterHero = caster->model()->CardType == ::CardType::Hero;
        // Normal damage is shown just when neither side is a pawn. A pawn's effect on a hero gives
        // no tip at all, and a hero's skill damage or heal on a pawn is dropped too.
        if (type == T::NormalDmg && (casterPawn || self == ::CardType::Pawn)) return;
        if (casterPawn && self == ::CardType::Hero) return;
        if (casterHero && self == ::CardType::Pawn && (type == T::SkillDmg || type == T::Recover)) return;
    }
    if (type == T::Undefined) return;
    if (auto queue = TipsQueue::Instance()) queue->Enqueue(type, gameObject, v, _model->Faction, self, skId);
}

// For tips that the caller already knows the type of: it takes neither caster nor value, so none
// of the filters above apply.
void ArmyBaseController::CreateAttriTip(BFValueType tipType) {
    if (!_model) return;
    if (auto queue = TipsQueue::Instance()) queue->Enqueue(tipType, gameObject, 0, _model->Faction, _model->CardType, -1);
}

// ------------------------------------------------------------ deaths

void ArmyBaseController::CheckDeathCond(const NetCasterData& casterData) {
    if (!IsInEffectMove()) {
        DoDeathAct(casterData);
        return;
    }
    // A later deadly hit during the same forced move replaces the caster.
    const NetCasterData kept = casterData;
    _delayForDeath = [this, kept] { DoDeathAct(kept); };
}

void ArmyBaseController::RunDeferredDeath() {
    if (!_delayForDeath) return;
    // Moved out and cleared before it runs, so a nested call from within the death finds nothing
    // and cannot run it twice.
    auto run = std::move(_delayForDeath);
    _delayForDeath = nullptr;
    run();
}

// Freezes the animator once the death clip has had its time, so the body keeps the last pose. A
// new call cancels the pending pause and starts the wait again.
void ArmyBaseController::PauseAnimatorAfterDead() {
    if (!_animator) return;
    const float length = _animator->GetNormalizedLength(AnimAction::Dead, SingleAnimIndex::OnFoot);
    std::weak_ptr<ArmyBaseController> weak = weak_from_this();
    auto army = Army();
    ZRTimer::Cancel(_deadPauseTimer);
    _deadPauseTimer = ZRTimer::Delay(
        length,
        [weak] {
            if (auto self = weak.lock())
                if (self->_animator) self->_animator->set_isPause(true);
        },
        false, army.get());
}

// The death by damage. The clip and the view come first, then the manager books the unit out, and
// listeners hear of it last, when the manager has already processed the death.
void ArmyBaseController::DoDeathAct(const NetCasterData& casterData) {
    auto army = Army();
    if (!army || !_model) return;
    // Null when the killer is no longer registered, while the event below still carries its bid.
    _model->Killer = ArmyManager::Inst().GetArmy(casterData.bid);
    ForceSetAction(AnimAction::Dead, SingleAnimIndex::OnFoot);
    // A paused animator would not play the death clip. PauseAnimatorAfterDead sets the pause again
    // later, here just for heroes.
    if (_animator) _animator->set_isPause(false);
    if (_model->CardType == ::CardType::Hero) PauseAnimatorAfterDead();
    if (BSoundComp* sound = BSoundComp::OfField(); sound && !_model->DeathSfx.empty() && transform)
        sound->PlaySfxLimited("BuildOut/Sounds/SFX_Battle/" + _model->DeathSfx + ".asset", *transform, 0.5f);
    if (_view) _view->PlayDeathView();
    ArmyManager::Inst().ProcessArmyDead(army);
    auto p = BEventParam::ArmyDeadParam();
    p->victimBID = _model->Bid;
    p->casterBID = casterData.bid;
    BGame::EventSystem().DispatchEvent(BEventID::ArmyDead, p);
}

// A death the unit causes itself, with its own effect, manager entry and event. A unit that is
// already dead is skipped, so it is not booked out twice.
void ArmyBaseController::DoSuicideAct() {
    auto army = Army();
    if (!army || !_model || _model->IsDead) return;
    eng::Ref<eng::SceneObject> fx = BFUtils::FetchFXPrefab(kSuicideEffect);
    if (eng::SceneObject* go = fx.get()) {
        go->transform().set_parent(_model->BuffFootAnchor(), true);
        // Placed after the change of parent, so the effect starts at the unit's position and not
        // wherever the pooled object was last.
        go->transform().set_position(_movement ? _movement->position : go->transform().position());
        go->transform().set_local_scale({1, 1, 1});
        ObjectPoolManager::DestroyPooled(fx, kSuicideEffectLife);
    }
    ForceSetAction(AnimAction::Dead, SingleAnimIndex::OnFoot);
    // Mounted units are paused here as well, which DoDeathAct does not do.
    if (_model->CardType == ::CardType::Hero || IsMountUnit()) PauseAnimatorAfterDead();
    SetAIState(false);
    if (_view) _view->PlayDeathView();
    ArmyManager::Inst().ProcessArmySuicide(army);
    auto p = BEventParam::ArmyDeadParam();
    p->victimBID = _model->Bid;
    // Victim and caster are the same unit, so listeners find no other unit as the killer.
    p->casterBID = _model->Bid;
    BGame::EventSystem().DispatchEvent(BEventID::ArmySuicide, p);
}

// Removes the unit without effect, sound or event and with the immediate death view. The manager
// still books it as a suicide, but listeners of ArmySuicide get no event from here.
void ArmyBaseController::DoSuicideWithoutEffectAndEventAct() {
    auto army = Army();
    if (!army || !_model || _model->IsDead) return;
    ForceSetAction(AnimAction::Dead, SingleAnimIndex::OnFoot);
    if (_model->CardType == ::CardType::Hero || IsMountUnit()) PauseAnimatorAfterDead();
    SetAIState(false);
    if (_view) _view->PlayDeathViewImmediately();
    ArmyManager::Inst().ProcessArmySuicide(army);
}

}  // namespace BattleLogic
