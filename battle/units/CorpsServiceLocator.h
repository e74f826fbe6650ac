#pragma once
// A corps (a hero and its pawns) as the battle reaches it. Stand-in: only the
// corps bid and side the army registry reads; the corps issue fills in the
// model, controller and view.
#include <memory>

#include "cards/CardFaction.h"

namespace BattleLogic {

class CorpsModel {
public:
    int Bid = 0;
    CardFaction Faction = CardFaction::Army1;
};

class CorpsServiceLocator {
public:
    std::shared_ptr<CorpsModel> model = std::make_shared<CorpsModel>();
};

}  // namespace BattleLogic
