#pragma once
// One effect of a skill, from one t_skill_affect_mem_map row. The skill
// instance that makes it fills affectParam and dmgSrcType.
#include <string>

#include "battle/BattleTypes.h"
#include "data/ZRSqlite.h"

namespace BattleLogic {

class SkillAffect {
public:
    // Codes above this one select a move, event, behaviour or buff kind.
    static constexpr int Attribute2MoveType = 1000;

    // A missing column or a code that is not an integer throws.
    explicit SkillAffect(const ZRSqliteRow& row);

    int ID = 0;
    AttributeType AttriType = AttributeType::None;
    AttributeChangeType AttriChangeType = AttributeChangeType::None;
    AttributeChangeDependWho AttriChangeDependWho = AttributeChangeDependWho::None;
    AttributeType AttriDepentType = AttributeType::None;
    AttributeChangeDependType AttriChangeDependType = AttributeChangeDependType::None;

    std::string affectParam;
    DamageSrcType dmgSrcType = DamageSrcType::None;
};

}  // namespace BattleLogic
