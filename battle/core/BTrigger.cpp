/*
 * Registers the trigger base with reflection as an implementer of IReflectData.
 */
#include "battle/core/BTrigger.h"

namespace BattleLogic {

void BTrigger::RegisterMembers(eng::rt::ClassBuilder<BTrigger>& c) { c.implements<IReflectData>(); }

}  // namespace BattleLogic
