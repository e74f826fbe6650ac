/*
 * Builds the status records that describe an effect on a unit, and copies and prints them. The
 * attribute factories all pass through the longest CreateAttriStatus, which checks the caster and
 * fills the fields, while forced moves and skill affects fill a record of their own. Without a
 * caster these log and return null, so their callers must check the result. Fields that a factory
 * does not set keep their defaults from the class, and those defaults matter: a duration of 0, for
 * example, reads as Permanent.
 */
#include "battle/skills/ArmyStatus.h"

#include "app/state/HotAppState.h"
#include "cards/SkillAffect.h"
#include "battle/core/BFUtils.h"
#include "battle/status/NetCasterData.h"
#include "cards/SkillInfo.h"
#include "engine/log.h"
#include "framework/ZRUtils.h"

namespace BattleLogic {

SkDurationType ArmyStatus::durationType() const {
    // Positive values must be caught first, or 0.5 would truncate to 0 and read as Permanent.
    if (duration > 0) return SkDurationType::Normal;
    // The sign carries the kind: -1 is UntilCorpsEnterAttack and -3 is UntilBeDamaged. The cast
    // cuts towards zero, so -0.5 gives Permanent.
    return static_cast<SkDurationType>(static_cast<int>(duration));
}

namespace {
std::string TwoDecimals(float value) { return zr_numtext::Decimals(value, 2, true); }
// Gives the status a record of its own, so it does not depend on how long the caller's reference
// lives or on later changes to that object.
ArmyStatus::Caster Copied(const NetCasterData& caster) { return std::make_shared<NetCasterData>(caster); }
}  // namespace

std::shared_ptr<ArmyStatus> ArmyStatus::CreateAttriStatus(const Caster& caster, AttributeType attri,
                                                          DamageSrcType src, DamageType type,
                                                          AttributeChangeType change, float value, bool isMelee) {
    if (!caster) {
        eng::log::error("Fail to create attribute status: caster == null!");
        return nullptr;
    }
    auto s = std::make_shared<ArmyStatus>();
    s->casterData = caster;
    s->attriType = attri;
    s->damageSrcType = src;
    s->damageType = type;
    s->attriChangeType = change;
    // The number is kept as text, so digits beyond the second decimal are lost to whoever parses
    // it later.
    s->staticParam = TwoDecimals(value);
    s->dynamicParam = s->staticParam;
    s->IsMeleeAtk = isMelee;
    return s;
}

std::shared_ptr<ArmyStatus> ArmyStatus::CreateAttriStatus(const Caster& caster, AttributeType attri,
                                                          AttributeChangeType change, float value) {
    return CreateAttriStatus(caster, attri, DamageSrcType::None, DamageType::None, change, value, false);
}

// Damage is an ordinary attribute change on Hp; the source and the type are what mark it as
// damage. These forms leave IsMeleeAtk false.
std::shared_ptr<ArmyStatus> ArmyStatus::CreateDmgAttriStatus(const Caster& caster, DamageSrcType src,
                                                             DamageType type, AttributeChangeType change, float value) {
    return CreateAttriStatus(caster, AttributeType::Hp, src, type, change, value, false);
}

std::shared_ptr<ArmyStatus> ArmyStatus::CreateDmgAttriStatus(const NetCasterData& caster, DamageSrcType src,
                                                             DamageType type, AttributeChangeType change, float value) {
    return CreateDmgAttriStatus(Copied(caster), src, type, change, value);
}

// Changes ShieldValue in place of Hp and carries no damage type, but keeps the source.
std::shared_ptr<ArmyStatus> ArmyStatus::CreateModifyShieldStatus(const NetCasterData& caster, DamageSrcType src,
                                                                 AttributeChangeType change, float value) {
    return CreateAttriStatus(Copied(caster), AttributeType::ShieldValue, src, DamageType::None, change, value, false);
}

// Unlike the other damage forms it passes isMelee on. The direction lies in Sub, and the value is
// stored with the sign it was given.
std::shared_ptr<ArmyStatus> ArmyStatus::CreateReboundDmgStatus(const NetCasterData& caster, DamageType type,
                                                               float value, bool isMelee) {
    return CreateAttriStatus(Copied(caster), AttributeType::Hp, DamageSrcType::BeatBack, type,
                             AttributeChangeType::Sub, value, isMelee);
}

std::shared_ptr<ArmyStatus> ArmyStatus::CreateRecoverStatus(const NetCasterData& caster, float amount) {
    return CreateAttriStatus(Copied(caster), AttributeType::Hp, DamageSrcType::Recover, DamageType::None,
                             AttributeChangeType::Add, amount, false);
}

// Set takes the value as the new amount and not as a difference, so there is neither a source nor
// a damage type.
std::shared_ptr<ArmyStatus> ArmyStatus::CreateSetAttriStatus(const NetCasterData& caster, AttributeType attri,
                                                             float value) {
    return CreateAttriStatus(Copied(caster), attri, DamageSrcType::None, DamageType::None, AttributeChangeType::Set,
                             value, false);
}

std::shared_ptr<ArmyStatus> ArmyStatus::CreateEffectMoveStatus(const Caster& caster, AffectMoveType type,
                                                               const std::string& param) {
    if (!caster) {
        eng::log::warning("Fail to create move status: caster == null!");
        return nullptr;
    }
    // The attribute type stays None and affectId stays -1, so HasMove() answers true while
    // HasAttribute() answers false, for any type other than None.
    auto s = std::make_shared<ArmyStatus>();
    s->casterData = caster;
    s->moveType = type;
    s->dynamicParam = param;
    return s;
}

std::shared_ptr<ArmyStatus> ArmyStatus::CreateKnockStatus(const Caster& caster, const std::string& distance) {
    return CreateEffectMoveStatus(caster, AffectMoveType::Knocked, distance);
}

// One affect row can fill an attribute, a move, a behaviour, an event and a buff at once, so
// several of the Has... checks may hold for the same status.
std::shared_ptr<ArmyStatus> ArmyStatus::CreateSkillAffectStatus(const Caster& caster, const SkillAffect& affect,
                                                                const SkillInfo& skill, int groupIndex,
                                                                float duration) {
    if (!caster) {
        eng::log::error("error! casterData == null");
        return nullptr;
    }
    auto s = std::make_shared<ArmyStatus>();
    s->casterData = caster;
    s->affectId = affect.ID;
    // Both parameters start from the row's text as it stands, without the two-decimal rounding of
    // the attribute factories.
    s->staticParam = affect.affectParam;
    s->dynamicParam = affect.affectParam;
    s->attriType = affect.AttriType;
    s->attriDependType = affect.AttriDepentType;
    s->attriChangeType = affect.AttriChangeType;
    s->staticAttriChangeDependWho = affect.AttriChangeDependWho;
    s->attriChangeDependWho = affect.AttriChangeDependWho;
    s->attriChangeDependType = affect.AttriChangeDependType;
    s->conflictResolution = affect.ConflictResolution;
    s->damageType = affect.DamageType;
    s->damageSrcType = affect.dmgSrcType;
    s->moveType = affect.StatusMoveType;
    s->behaviourType = affect.BehaviourType;
    s->eventType = affect.EventType;
    s->buffType = affect.BuffType;
    s->isChangeSuffer = affect.IsChangeSuffer;
    s->isNegative = affect.IsNegative;
    s->effectPath = affect.SufferEffectPath;
    s->soundPath = affect.SufferSoundPath;
    s->buffAnchor = affect.BuffAnchor;
    // Despite its name this field is not a flag; it takes the row's AffectDurationType.
    s->isEverySecond = affect.DurationType;
    s->skID = skill.ID;
    // The crit and melee marks come from the skill, so all affects made from the same skill state
    // agree on them.
    s->IsCrit = skill.IsCrit;
    s->IsMeleeAtk = BFUtils::CheckMeleeAtkType(skill);
    // Affects of the same skill and target group share this key: skill 1001 with group 2 gives
    // "10012".
    s->affectGroupKey = std::to_string(skill.ID) + std::to_string(groupIndex);
    // Taken from the caller and not from the row; zero or a negative value selects one of the
    // kinds in durationType().
    s->duration = duration;
    return s;
}

std::shared_ptr<ArmyStatus> ArmyStatus::Clone() const {
    // The copy constructor takes over every field, so a new member is cloned without a change here
    // unless it belongs to one record only, like the two reset below.
    auto copy = std::make_shared<ArmyStatus>(*this);
    copy->globalId = 0;
    copy->dontRequest = false;
    return copy;
}

std::string ArmyStatus::GenDebugMsg() const {
    auto app = HotAppState::inst();
    // Left before any text is built, so a call costs little while the log is off; a missing app
    // state counts as off.
    if (!app || !app->EnableBattleZRLog()) return "DEBUG_MSG_NOT_OPEN";
    std::string out;
    auto line = [&out](const char* name, const std::string& value) { out += std::string(name) + ":" + value + "\n"; };
    // Casts to int so that enums and flags print as plain numbers: a true isNegative gives
    // "isNegative:1".
    auto num = [&line](const char* name, auto value) { line(name, std::to_string(static_cast<int>(value))); };
    num("globalId", globalId);
    num("affectId", affectId);
    num("skID", skID);
    // A status without a caster record prints 0 here.
    num("casterBid", casterData ? casterData->bid : 0);
    num("dontRequest", dontRequest);
    line("staticParam", staticParam);
    line("dynamicParam", dynamicParam);
    line("affectGroupKey", affectGroupKey);
    num("IsCrit", IsCrit);
    num("IsMeleeAtk", IsMeleeAtk);
    num("attriType", attriType);
    num("attriDependType", attriDependType);
    num("attriChangeType", attriChangeType);
    num("staticAttriChangeDependWho", staticAttriChangeDependWho);
    num("attriChangeDependWho", attriChangeDependWho);
    num("attriChangeDependType", attriChangeDependType);
    num("conflictResolution", conflictResolution);
    num("damageType", damageType);
    num("damageSrcType", damageSrcType);
    num("moveType", moveType);
    num("eventType", eventType);
    num("behaviourType", behaviourType);
    num("buffType", buffType);
    num("isChangeSuffer", isChangeSuffer);
    num("isNegative", isNegative);
    // Does not go through num, which would cut 2.5 down to 2 and hide a fraction.
    line("duration", zr_numtext::Float(duration));
    line("effectPath", effectPath);
    line("soundPath", soundPath);
    num("buffAnchor", buffAnchor);
    num("isEverySecond", isEverySecond);
    return out;
}

}  // namespace BattleLogic
