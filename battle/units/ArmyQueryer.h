#pragma once
// Target queries: a skill's target rules turned into lists of units, one list
// per rule, read from the registry at the moment of the call; and the
// battle-field rules (201 to 206) that pick the targets of caster-less skills.
// Stateless; the lists returned belong to the caller.
#include <string>
#include <vector>

#include "cards/BattleTypes.h"
#include "battle/units/ArmyManager.h"
#include "cards/CardEnums.h"
#include "cards/CardFaction.h"
#include "cards/CardPawnModel.h"
#include "data/CardTypes.h"
#include "engine/math.h"

class SkillBase;
class SkillInfo;

namespace BattleLogic {

class ArmyBaseModel;

class ArmyQueryer {
public:
    using TargetLists = std::vector<std::vector<ArmyRef>>;

    ArmyQueryer() = delete;

    // A rule's MinRange cuts a ring only above this.
    static constexpr float MinRangeMinValue = 1.0f;

    // The skill's own rules, from the local side's view when there is no caster.
    static TargetLists QuerySkillTargets(const ArmyBaseModel* armyModel, eng::Vec3 position, const SkillBase& skBase);
    static TargetLists GetSkillTargets(const ArmyBaseModel* armyModel, eng::Vec3 position, const SkillBase& skBase);
    // Exactly one list per rule, in rule order. A caster's corps decides the
    // tags. Rules that need a caster give an empty list without one; per-rule
    // values missing from the skill read as 0 (logged once per skill).
    static TargetLists SearchTargets(const ArmyBaseModel* armyModel, eng::Vec3 position, const SkillBase& skBase,
                                     const std::vector<SkillTargets>& rules, const std::string& enemyTag,
                                     const std::string& friendTag);
    // Appends the units of `queryTag` and kind in `radius` whose soldier type
    // is `armyType`, less those within `minRange` when it cuts a ring.
    static void SearchArmyInRangeByType(std::vector<ArmyRef>& tmpTargets, std::vector<ArmyRef>& targets,
                                        eng::Vec3 position, float radius, float minRange, const std::string& queryTag,
                                        ::ArmyType armyType, ::CardType cardType);
    // Removes the first occurrence of each unit of `remove`.
    static void RemoveTemps(std::vector<ArmyRef>& targets, const std::vector<ArmyRef>& remove);
    // The largest (or smallest) value of the attribute; the earlier of equals.
    static ArmyRef MaxOrMinPorperty(AttributeType attri, const std::vector<ArmyRef>& armies, bool isMax,
                                    AttributeChangeDependType depentType);
    // The farthest (or nearest) from the living caster, rim to rim; a
    // distance of exactly 0 never wins the farthest.
    static ArmyRef MaxOrMinDistance(const std::vector<ArmyRef>& armies, const ArmyBaseModel* selfModel, bool isMax);
    static ArmyRef FindMiniHPPercent(const std::vector<ArmyRef>& armies);

    // Battle-field rules.
    static bool CheckBattleFieldSkillTarget(const SkillInfo& info, const ArmyBaseModel& army);
    static bool IsMatchTargetType(SkillTargets targetType, const std::vector<std::string>& targetParam,
                                  const ArmyBaseModel& army);
    static std::vector<ArmyRef> GetBattleFieldSkillTarget(const SkillInfo& info);
    static bool IsMatchCountry(const std::vector<std::string>& params, ::Country country);
    static bool IsMatchArmyType(const std::vector<std::string>& params, ::ArmyType armyType);

    // The candidate whose body rim is nearest the target's; the first of equals.
    // None for no target (logged) or no candidates.
    static ArmyRef FindClosestArmy(const ArmyRef& target, const std::vector<ArmyRef>& candidates);
    template <class Seq, class Action>
    static void Foreach(const Seq& armies, Action&& action) {
        for (const auto& army : armies) action(army);
    }

    // Masks: bit (value & 31) per value.
    static int GetCardTypeMask(const std::vector<::CardType>& types);
    static int GetCardFactionMask(const std::vector<CardFaction>& factions);
    static bool IsPassMask(int mask, CardFaction faction) { return (mask & (1 << (static_cast<int>(faction) & 31))) != 0; }
    static bool IsPassMask(int mask, ::CardType type) { return (mask & (1 << (static_cast<int>(type) & 31))) != 0; }
    // A side with its teammates: 10 for Army2's, 5 for Army1's, else 0.
    static int GetTeammateFactionMask(CardFaction faction);
    static bool CheckExistSkillWithDamageSrcType(const ArmyBaseModel&, DamageSrcType) { return false; }
};

}  // namespace BattleLogic
