#pragma once
// The army attributes of a card. So far: the fixed map from battle attribute
// types to the card attributes that self-attribute skill sums change.
#include <map>

#include "battle/BattleTypes.h"
#include "cards/CardTypes.h"

class CardArmyAttribute {
public:
    // 25 entries; Power and Weight have none, so skills never change them.
    static const std::map<AttributeType, CardAttribute>& CardAttributeSkillMap();
};
