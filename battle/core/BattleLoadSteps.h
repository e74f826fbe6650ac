#pragma once
// Steps of the battle's Load phase that read only configuration and the match
// data; the battle actor's phase machine runs them in its sub-steps.
#include <memory>
#include <string>

#include "framework/BattleMode.h"
#include "cards/MonsterInfo.h"
#include "engine/json.h"

class CardHeroModel;

namespace BattleLogic {

class BattleLoadSteps {
public:
    BattleLoadSteps() = delete;

    // The battle-field skills of the battle's t_adv_battle_info row for this
    // mode ("2;7" pairs with "101;0;102#103": mode 2 gets 101 and 102), each
    // at level 1 as a battle-field skill, handed to the skill registry; an
    // expedition adds its "buffIdList" too. Mode and skill-group counts that
    // differ are warned about and add none from the row.
    static void AddBattleFieldSkills(const std::string& battleId, BattleMode mode, const eng::Json& battleParamDic);

    // The card data of a monster that a scripted event summons, preloaded as
    // a temporary hero card: new pcids for the card and its troop, its
    // passive skills at level 1.
    static eng::Json TempMonsterCardData(const MonsterInfo& monster);
    // That card, shown under the monster's name remark.
    static std::shared_ptr<CardHeroModel> CreateTempMonsterCard(const MonsterInfo& monster);
};

}  // namespace BattleLogic
