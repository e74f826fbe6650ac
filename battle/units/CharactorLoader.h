#pragma once
// The loader of unit models as the battle's preloading reaches it.
// Placeholder (marked): preloading a soldier's model does nothing here; the
// army factory issue builds the loader.
#include "cards/CardTypes.h"

class SoldierBaseModel;

namespace BattleLogic {

class CharactorLoader {
public:
    CharactorLoader() = delete;
    static void PreLoadCharacter(const SoldierBaseModel* /*soldier*/, ::CardType /*cardType*/, bool /*hasMount*/) {}
};

}  // namespace BattleLogic
