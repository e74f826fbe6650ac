#include "battle/skills/ArmyStatus.h"

#include "app/HotApp.h"
#include "battle/ArmyBaseModel.h"

namespace BattleLogic {

SkDurationType ArmyStatus::durationType() const {
    if (duration > 0) return SkDurationType::Normal;
    return static_cast<SkDurationType>(static_cast<int>(duration));
}

namespace {
std::shared_ptr<ArmyStatus> Change(const NetCasterData& caster, AttributeType attri, DamageSrcType src,
                                   AttributeChangeType change, float value) {
    auto s = std::make_shared<ArmyStatus>();
    s->casterData = std::make_shared<NetCasterData>(caster);
    s->attriType = attri;
    s->damageSrcType = src;
    s->changeType = change;
    s->value = value;
    return s;
}
}  // namespace

std::shared_ptr<ArmyStatus> ArmyStatus::CreateDmgAttriStatus(const NetCasterData& caster, DamageSrcType src,
                                                             DamageType type, AttributeChangeType change, float value) {
    auto s = Change(caster, AttributeType::Hp, src, change, value);
    s->damageType = type;
    return s;
}

std::shared_ptr<ArmyStatus> ArmyStatus::CreateModifyShieldStatus(const NetCasterData& caster, DamageSrcType src,
                                                                 AttributeChangeType change, float value) {
    return Change(caster, AttributeType::ShieldValue, src, change, value);
}

std::shared_ptr<ArmyStatus> ArmyStatus::CreateReboundDmgStatus(const NetCasterData& caster, DamageType type,
                                                               float value, bool isMelee) {
    auto s = Change(caster, AttributeType::Hp, DamageSrcType::BeatBack, AttributeChangeType::Sub, value);
    s->damageType = type;
    s->IsMeleeAtk = isMelee;
    return s;
}

std::shared_ptr<ArmyStatus> ArmyStatus::CreateRecoverStatus(const NetCasterData& caster, float amount) {
    return Change(caster, AttributeType::Hp, DamageSrcType::Recover, AttributeChangeType::Add, amount);
}

std::shared_ptr<ArmyStatus> ArmyStatus::CreateSetAttriStatus(const NetCasterData& caster, AttributeType attri,
                                                             float value) {
    return Change(caster, attri, DamageSrcType::None, AttributeChangeType::Set, value);
}

std::string ArmyStatus::GenDebugMsg() const {
    auto app = HotApp::inst();
    if (!app || !app->EnableBattleZRLog()) return "DEBUG_MSG_NOT_OPEN";
    auto line = [](const char* name, auto value) { return std::string(name) + ":" + std::to_string(value) + "\n"; };
    return line("globalId", globalId) + line("casterBid", casterData ? casterData->bid : 0) +
           line("IsMeleeAtk", IsMeleeAtk) + line("attriType", static_cast<int>(attriType)) +
           line("damageType", static_cast<int>(damageType)) + line("damageSrcType", static_cast<int>(damageSrcType)) +
           line("moveType", static_cast<int>(moveType)) + line("buffType", static_cast<int>(buffType)) +
           line("eventType", static_cast<int>(eventType)) + line("behaviourType", static_cast<int>(behaviourType)) +
           line("conflictResolution", static_cast<int>(conflictResolution)) +
           line("isEverySecond", static_cast<int>(isEverySecond)) + line("duration", duration);
}

}  // namespace BattleLogic
