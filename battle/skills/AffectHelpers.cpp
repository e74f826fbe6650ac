/*
 * Turns an effect type into a live object through the reflection registry. Each factory joins its
 * family's prefix to the type's name, and Make looks the class up, checks its family and calls its
 * factory. The link is by text alone: an enumerator's name here and the class name registered with
 * ZR_CLASS_NO_MEMBERS must change together. A failed lookup is logged and gives null, so callers
 * must expect it.
 */
#include "battle/skills/AffectHelpers.h"

#include "engine/log.h"

namespace BattleLogic {

namespace {
// The switch has no default, which lets a compiler warn when a new enumerator lacks a name. A
// value outside the enum gives an empty name, leaving only the prefix to look up.
const char* NameOf(AffectMoveType t) {
    switch (t) {
        case AffectMoveType::None: return "None";
        case AffectMoveType::Any: return "Any";
        case AffectMoveType::Freeze: return "Freeze";
        case AffectMoveType::Imprisoned: return "Imprisoned";
        case AffectMoveType::Dreaming: return "Dreaming";
        case AffectMoveType::Dizziness: return "Dizziness";
        case AffectMoveType::Knocked: return "Knocked";
        case AffectMoveType::BlowFly: return "BlowFly";
        case AffectMoveType::Pull: return "Pull";
        case AffectMoveType::JumpAhead: return "JumpAhead";
        case AffectMoveType::Flash: return "Flash";
    }
    return "";
}
const char* NameOf(AffectBehaviourType t) {
    switch (t) {
        case AffectBehaviourType::None: return "None";
        case AffectBehaviourType::Ridiculed: return "Ridiculed";
        case AffectBehaviourType::ChongFeng: return "ChongFeng";
        case AffectBehaviourType::Unstoppable: return "Unstoppable";
    }
    return "";
}
const char* NameOf(AffectBuffType t) {
    switch (t) {
        case AffectBuffType::None: return "None";
        case AffectBuffType::DeathBattle: return "DeathBattle";
    }
    return "";
}

// By the full name first, then by the plain name among the family's classes.
template <class Base>
std::shared_ptr<Base> Make(const std::string& name, const char* family) {
    // The base class limits the search, so a name that belongs to another family is not accepted.
    const eng::rt::TypeInfo* type = eng::rt::Registry::get().find_derived(name, Base::StaticClass());
    // A type registered without a factory cannot be made and is reported like one that was not
    // found.
    if (type && type->factory)
        return std::dynamic_pointer_cast<Base>(type->factory());
    eng::log::error(std::string("Error:反射获取") + family + "失败！脚本名：" + name);
    return nullptr;
}
}  // namespace

std::shared_ptr<AffectMove> AffectMoveHelper::CreateMove(AffectMoveType type) {
    // Freeze, for example, asks for "BattleLogic.AM_Freeze".
    return Make<AffectMove>(std::string("BattleLogic.AM_") + NameOf(type), "AffectMove");
}
std::shared_ptr<AffectBehaviour> AffectBehaviourHelper::CreateBehaviour(AffectBehaviourType type) {
    // Ridiculed becomes "BattleLogic.AB_Ridiculed", the exact name that AB_Ridiculed registers.
    return Make<AffectBehaviour>(std::string("BattleLogic.AB_") + NameOf(type), "AffectBehaviour");
}
std::shared_ptr<AffectBuff> AffectBuffHelper::CreateBuff(AffectBuffType type) {
    // DeathBattle becomes "BattleLogic.Buff_DeathBattle". The object comes back in a shared_ptr,
    // which that buff needs in order to subscribe to events in Start.
    return Make<AffectBuff>(std::string("BattleLogic.Buff_") + NameOf(type), "AffectBuff");
}

}  // namespace BattleLogic
