#pragma once
// A deck. So far the one field the card models read: its hero cards.
#include <memory>
#include <vector>

#include "cards/CardHeroModel.h"

class CardGroupModel {
public:
    std::vector<std::shared_ptr<CardHeroModel>> Heros;
};
