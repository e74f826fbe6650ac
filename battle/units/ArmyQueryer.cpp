// Target queries over the unit registry.
#include "battle/units/ArmyQueryer.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <set>

#include "battle/ArmyBaseModel.h"
#include "battle/core/BFUtils.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsModel.h"
#include "battle/units/CorpsServiceLocator.h"
#include "cards/SkillBase.h"
#include "cards/SkillInfo.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/HotBehaviour.h"
#include "framework/LogicUtils.h"

namespace BattleLogic {
namespace {

// The soldier-type rules search with this string, so they ignore the caster's own enemy and friend
// tags.
constexpr const char* kQueryerBothCamps = "BlueCamp,RedCamp";

// Skills whose per-rule arrays fell short, logged once each per run.
struct QueryerShortSkills {
    std::set<int> ids;
};

// Reads a rule's entry, or the type's zero value when the array is too short: with three rules and
// two MaxRange entries, the third rule gets a range of 0. The insert succeeds once per skill ID,
// so a skill with several short arrays still gives a single log line.
template <class T>
T QueryerEntry(const std::vector<T>& values, size_t i, const SkillBase& skBase, size_t rules) {
    if (i < values.size()) return values[i];
    auto& logged = eng::reset_static<QueryerShortSkills>().ids;
    if (logged.insert(skBase.ID).second)
        eng::log::error("skill " + std::to_string(skBase.ID) + " has fewer range or cap entries than its " +
                        std::to_string(rules) + " target rules; the missing ones read as 0");
    return T{};
}

// Clears ok for an unsupported kind but never sets it, so the caller must start it at true. Loss
// is what has been used up: an origin of 1000 and a current value of 700 give 300.
float QueryerValue(const ArmyBaseModel& m, AttributeType attri, AttributeChangeDependType type, bool& ok) {
    switch (type) {
        case AttributeChangeDependType::Origin: return m.GetOrigin(attri);
        case AttributeChangeDependType::Current: return m.GetDynamic(attri);
        case AttributeChangeDependType::Loss: return m.GetOrigin(attri) - m.GetDynamic(attri);
        default: ok = false; return 0;
    }
}

// A reference can be non-null and still count as none, so both tests come before the model is
// read. The order matters, as each test guards the next.
bool QueryerPresent(const ArmyRef& army) { return army && !IsNone(army) && army->model(); }

}  // namespace

ArmyQueryer::TargetLists ArmyQueryer::QuerySkillTargets(const ArmyBaseModel* armyModel, eng::Vec3 position,
                                                        const SkillBase& skBase) {
    // The two tags count only without a caster; otherwise SearchTargets replaces them with those
    // of the caster's corps.
    return SearchTargets(armyModel, position, skBase, skBase.skillTargets, "RedCamp", "BlueCamp");
}

// A second name for QuerySkillTargets, with the same result.
ArmyQueryer::TargetLists ArmyQueryer::GetSkillTargets(const ArmyBaseModel* armyModel, eng::Vec3 position,
                                                      const SkillBase& skBase) {
    return QuerySkillTargets(armyModel, position, skBase);
}

// Each rule fills a fresh list in the switch, which is then stripped of empty references, capped
// and stored even when empty, so result[i] always belongs to rules[i]. The ranges and caps come
// from skBase by the same index, so a caller passing rules other than the skill's own must keep
// them in step with those arrays.
ArmyQueryer::TargetLists ArmyQueryer::SearchTargets(const ArmyBaseModel* armyModel, eng::Vec3 position,
                                                    const SkillBase& skBase, const std::vector<SkillTargets>& rules,
                                                    const std::string& enemyTagIn, const std::string& friendTagIn) {
    const ArmyManager& registry = ArmyManager::Inst();
    // A caster's sides are its corps'; a side the corps has none of matches nobody.
    std::optional<std::string> enemyTag = enemyTagIn, friendTag = friendTagIn;
    CorpsServiceLocator* casterCorps = nullptr;
    // With a caster the passed tags are dropped even if its corps or the corps' model is missing.
    // Both tags are then unset and searches by side come back empty, while rules that need no tag,
    // such as CasterSelf, still work.
    if (armyModel) {
        casterCorps = armyModel->corps.get();
        const CorpsModel* cm = casterCorps ? casterCorps->model.get() : nullptr;
        enemyTag = cm ? cm->EnemyTag : std::nullopt;
        friendTag = cm ? cm->FriendTag : std::nullopt;
    }
    auto inRange = [&](const std::optional<std::string>& tag, eng::Vec3 at, float radius, ::CardType kind) {
        if (!tag) return std::vector<ArmyRef>{};
        return registry.GetTargetInRange(at, radius, *tag, kind, -1);
    };
    // Builds the ring by subtraction: everyone within maxRange, less everyone the same query finds
    // within minRange. Both queries must share centre, tag and kind, or units would be left in the
    // hole. With 8 and 3, a unit found at 8 but not at 3 stays; a minRange of exactly 1 cuts
    // nothing, because the comparison is strict.
    auto ring = [&](std::vector<ArmyRef>& list, const std::optional<std::string>& tag, float maxRange,
                    float minRange, ::CardType kind) {
        list = inRange(tag, position, maxRange, kind);
        if (minRange > MinRangeMinValue) RemoveTemps(list, inRange(tag, position, minRange, kind));
    };
    TargetLists result;
    result.reserve(rules.size());
    const size_t n = rules.size();
    for (size_t i = 0; i < n; ++i) {
        // All four values are read before the rule is looked at, so a short array is logged even
        // when this rule does not use that value.
        const float maxRange = QueryerEntry(skBase.MaxRange, i, skBase, n);
        const float minRange = QueryerEntry(skBase.MinRange, i, skBase, n);
        const float radius = QueryerEntry(skBase.Radius, i, skBase, n);
        const int cap = QueryerEntry(skBase.MaxTargetsNumber, i, skBase, n);
        std::vector<ArmyRef> list;
        const SkillTargets rule = rules[i];
        const int value = static_cast<int>(rule);
        // The search is centred on the position passed in, not on the caster's. Rules that go
        // through this helper take no account of MinRange.
        auto heroes = [&](const std::optional<std::string>& tag) {
            return inRange(tag, position, maxRange, ::CardType::Hero);
        };
        // Adds at most one unit. With no hero in range it adds a null reference, which the
        // clean-up after the switch removes.
        auto best = [&](const std::optional<std::string>& tag, AttributeType attri, bool isMax) {
            list.push_back(MaxOrMinPorperty(attri, heroes(tag), isMax, AttributeChangeDependType::Current));
        };
        switch (rule) {
            case SkillTargets::CasterSelf:
                // The list needs the unit's reference and the caster comes as a model, so the
                // registry is asked by Bid. A null answer is removed after the switch.
                if (armyModel) list.push_back(registry.GetAliveArmy(armyModel->Bid));
                break;
            case SkillTargets::CurretTarget:
                if (armyModel && QueryerPresent(armyModel->AttackTarget)) list.push_back(armyModel->AttackTarget);
                break;
            case SkillTargets::EnemiesSurroundMe: ring(list, enemyTag, maxRange, minRange, ::CardType::All); break;
            case SkillTargets::EnemyHerosSurroundMe: ring(list, enemyTag, maxRange, minRange, ::CardType::Hero); break;
            case SkillTargets::FriendsSurroundMe: ring(list, friendTag, maxRange, minRange, ::CardType::All); break;
            case SkillTargets::FriendHerosSurroundMe: ring(list, friendTag, maxRange, minRange, ::CardType::Hero); break;
            case SkillTargets::FriendPawnsSurroundMe: ring(list, friendTag, maxRange, minRange, ::CardType::Pawn); break;
            case SkillTargets::EnemyPawnsSurroundMe: ring(list, enemyTag, maxRange, minRange, ::CardType::Pawn); break;
            case SkillTargets::AttackTargetAndRangeEnemy:
            // These two rules search around the attack target instead of the given position, and
            // differ only in whether pawns count.
            case SkillTargets::AttackTargetAndRangeEnemyHero: {
                if (!armyModel || !QueryerPresent(armyModel->AttackTarget)) break;
                const ArmyRef& target = armyModel->AttackTarget;
                const ::CardType kind =
                    rule == SkillTargets::AttackTargetAndRangeEnemy ? ::CardType::All : ::CardType::Hero;
                list = inRange(enemyTag, target->position(), maxRange, kind);
                // The target belongs to the result even if the search missed it, as when the hero
                // rule is used on a pawn. Comparing by Bid keeps it from being listed twice.
                const int bid = target->model()->Bid;
                if (std::none_of(list.begin(), list.end(),
                                 [bid](const ArmyRef& a) { return a && a->model() && a->model()->Bid == bid; }))
                    list.push_back(target);
                break;
            }
            case SkillTargets::CurIntellMaxEnemyInSelfRange: best(enemyTag, AttributeType::Intell, true); break;
            case SkillTargets::CurForceMaxEnemyInSelfRange: best(enemyTag, AttributeType::Strength, true); break;
            case SkillTargets::CurHpMaxEnemyInSelfRange: best(enemyTag, AttributeType::Hp, true); break;
            case SkillTargets::CurHpMinEnemyInSelfRange: best(enemyTag, AttributeType::Hp, false); break;
            case SkillTargets::CurHpMinFriendHeroInSelfRange: best(friendTag, AttributeType::Hp, false); break;
            case SkillTargets::CurIntellMaxFriendHeroInSelfRange: best(friendTag, AttributeType::Intell, true); break;
            case SkillTargets::CurForceMaxFriendHeroInSelfRange: best(friendTag, AttributeType::Strength, true); break;
            case SkillTargets::CurHpMaxFriendHeroInSelfRange: best(friendTag, AttributeType::Hp, true); break;
            case SkillTargets::CurIntellMaxSurroundEnemyWithout:
            // Works in two steps with two distances: MaxRange around the position finds the enemy
            // hero with the highest value, then Radius around that hero gathers enemies of all
            // kinds. No hero in range leaves the list empty.
            case SkillTargets::CurForceMaxSurroundEnemyWithout: {
                const AttributeType attri = rule == SkillTargets::CurIntellMaxSurroundEnemyWithout
                                                ? AttributeType::Intell
                                                : AttributeType::Strength;
                if (ArmyRef hero = MaxOrMinPorperty(attri, heroes(enemyTag), true, AttributeChangeDependType::Current))
                    list = inRange(enemyTag, hero->position(), radius, ::CardType::All);
                break;
            }
            // Read from the corps itself, so neither range applies. Pawns go in before the hero,
            // and a cap cuts from the end.
            case SkillTargets::SelfCorpsAllArmy:
                if (casterCorps && casterCorps->model) {
                    for (const auto& pawn : casterCorps->model->pawns)
                        if (pawn && pawn->model() && !pawn->model()->IsDead) list.push_back(pawn);
                    if (QueryerPresent(casterCorps->model->hero)) list.push_back(casterCorps->model->hero);
                }
                break;
            case SkillTargets::CavalryArmySurroundMe:
            case SkillTargets::CavalryPawnsSurroundMe:
            case SkillTargets::InfantryArmySurroundMe:
            case SkillTargets::InfantryPawnsSurroundMe:
            case SkillTargets::PikeArmySurroundMe:
            case SkillTargets::PikePawnsSurroundMe:
            case SkillTargets::BowArmySurroundMe:
            case SkillTargets::BowPawnsSurroundMe: {
                // 31 and 32 are Cavalry's, each next pair the next soldier type.
                const auto type = static_cast<::ArmyType>((value - 31) / 2 + 1);
                const ::CardType kind = (value - 31) % 2 == 0 ? ::CardType::All : ::CardType::Pawn;
                // Only working space the search asks for; the matches go straight into list.
                std::vector<ArmyRef> scratch;
                SearchArmyInRangeByType(scratch, list, position, maxRange, minRange, kQueryerBothCamps, type, kind);
                break;
            }
            case SkillTargets::HeroMinDistanceToSelf:
            // Both rules choose among enemy heroes. The position decides who is in range, but the
            // distance compared is the one from the caster.
            case SkillTargets::HeroMaxDistanceToSelf:
                if (armyModel)
                    list.push_back(
                        MaxOrMinDistance(heroes(enemyTag), armyModel, rule == SkillTargets::HeroMaxDistanceToSelf));
                break;
            case SkillTargets::FriendHeroMinHPPercent: list.push_back(FindMiniHPPercent(heroes(friendTag))); break;
            case SkillTargets::EnemyHeroMinHPPercent: list.push_back(FindMiniHPPercent(heroes(enemyTag))); break;
            default: break;  // the rules that select nothing here, the battle-field ones included
        }
        // Must run before the cap, or empty references would use up places: with a cap of 2, null,
        // A, B has to give A and B. The order of the rest is kept.
        list.erase(std::remove_if(list.begin(), list.end(), [](const ArmyRef& a) { return !a || IsNone(a); }),
                   list.end());
        // 0 is no cap; a negative one (a configuration error) cuts nothing either.
        if (cap > 0 && list.size() > static_cast<size_t>(cap)) list.resize(static_cast<size_t>(cap));
        result.push_back(std::move(list));
    }
    return result;
}

// tmpTargets is overwritten, while targets is added to. The minRange cut works on the whole of
// targets, including entries from before the call; SearchTargets passes an empty list.
void ArmyQueryer::SearchArmyInRangeByType(std::vector<ArmyRef>& tmpTargets, std::vector<ArmyRef>& targets,
                                          eng::Vec3 position, float radius, float minRange,
                                          const std::string& queryTag, ::ArmyType armyType, ::CardType cardType) {
    const ArmyManager& registry = ArmyManager::Inst();
    tmpTargets = registry.GetTargetInRange(position, radius, queryTag, cardType, -1);
    for (const ArmyRef& a : tmpTargets)
        if (a && a->model() && a->model()->ArmyType == armyType) targets.push_back(a);
    // The inner query is not filtered by soldier type. Units of other types are not in the matches
    // just added, so RemoveTemps passes over them.
    if (minRange > MinRangeMinValue) RemoveTemps(targets, registry.GetTargetInRange(position, minRange, queryTag, cardType, -1));
}

// Units that are not in targets are skipped, and the order of the rest is kept. Each entry of
// remove takes out one occurrence: A, B, A less a single A leaves B, A.
void ArmyQueryer::RemoveTemps(std::vector<ArmyRef>& targets, const std::vector<ArmyRef>& remove) {
    for (const ArmyRef& r : remove) {
        auto it = std::find(targets.begin(), targets.end(), r);
        if (it != targets.end()) targets.erase(it);
    }
}

// Starts from the first entry and replaces it only on a strictly better value, so a maximum over
// 50, 80, 80 returns the second unit. An empty list gives null.
ArmyRef ArmyQueryer::MaxOrMinPorperty(AttributeType attri, const std::vector<ArmyRef>& armies, bool isMax,
                                      AttributeChangeDependType depentType) {
    if (armies.empty()) return nullptr;
    ArmyRef bestArmy = armies.front();
    for (size_t i = 1; i < armies.size(); ++i) {
        const ArmyRef& a = armies[i];
        if (!a || !a->model() || !bestArmy || !bestArmy->model()) continue;
        bool ok = true;
        const float v = QueryerValue(*a->model(), attri, depentType, ok);
        const float b = QueryerValue(*bestArmy->model(), attri, depentType, ok);
        // An unsupported kind is logged for each pair compared and changes nothing, so the first
        // entry is returned. A list of one is returned without any comparison or log.
        if (!ok) {
            eng::log::error("Error AttributeChangeDependType param !");
            continue;
        }
        if (isMax ? v > b : v < b) bestArmy = a;
    }
    return bestArmy;
}

// Gives null when the caster is not found among the living, when the list is empty, or when no
// candidate beats the starting distance. The distance is only compared, never returned.
ArmyRef ArmyQueryer::MaxOrMinDistance(const std::vector<ArmyRef>& armies, const ArmyBaseModel* selfModel, bool isMax) {
    if (!selfModel) return nullptr;
    // The distance is measured between two units, so the caster's model has to be turned back into
    // its unit first.
    const ArmyRef self = ArmyManager::Inst().GetAliveArmy(selfModel->Bid);
    if (!self || armies.empty()) return nullptr;
    float bestD = isMax ? 0.0f : std::numeric_limits<float>::max();
    ArmyRef result;
    for (const ArmyRef& a : armies) {
        if (!a || !a->model()) continue;
        const float d = BFUtils::DisSqToTargetCollider(*self, *a);
        if (isMax ? d > bestD : d < bestD) {
            bestD = d;
            result = a;
        }
    }
    return result;
}

// Compares shares of health, not amounts: 300 of 1000 is 0.3 and wins over 200 of 400, which is
// 0.5. On a tie the earlier unit stays.
ArmyRef ArmyQueryer::FindMiniHPPercent(const std::vector<ArmyRef>& armies) {
    if (armies.empty()) return nullptr;
    // Reads the model without a test, so it may be called only after the check in the loop below.
    auto fraction = [](const ArmyRef& a) {
        const ArmyBaseModel& m = *a->model();
        return m.GetDynamic(AttributeType::Hp) / m.GetOrigin(AttributeType::Hp);
    };
    ArmyRef choice = armies.front();
    for (size_t i = 1; i < armies.size(); ++i) {
        const ArmyRef& a = armies[i];
        if (!a || !a->model() || !choice || !choice->model()) continue;
        if (fraction(choice) > fraction(a)) choice = a;
    }
    return choice;
}

// Rules are joined by "and": BattleField_AllHero with BattleField_ArmyType accepts only heroes of
// a listed type. A skill without base data or without rules accepts every unit, while a single
// rule that is not a battle-field one rejects them all.
bool ArmyQueryer::CheckBattleFieldSkillTarget(const SkillInfo& info, const ArmyBaseModel& army) {
    if (!info.skBase) return true;
    const SkillBase& base = *info.skBase;
    // Stands in for a missing parameter list, and being a named object it lets params bind by
    // reference. Country and soldier-type rules match nobody with it, since there is no entry to
    // find.
    static const std::vector<std::string> kNoParams;
    for (size_t i = 0; i < base.skillTargets.size(); ++i) {
        const auto& params = i < base.TargetsParameter.size() ? base.TargetsParameter[i] : kNoParams;
        if (!IsMatchTargetType(base.skillTargets[i], params, army)) return false;
    }
    return true;
}

// Rules without a country or soldier type ignore targetParam. Friend here means the fixed faction
// Army1, not the side of whoever owns the skill. The soldier-type rule accepts heroes and pawns
// alike.
bool ArmyQueryer::IsMatchTargetType(SkillTargets targetType, const std::vector<std::string>& targetParam,
                                    const ArmyBaseModel& army) {
    const bool hero = army.CardType == ::CardType::Hero;
    switch (targetType) {
        case SkillTargets::BattleField_AllHero: return hero;
        case SkillTargets::BattleField_AllPawn: return army.CardType == ::CardType::Pawn;
        case SkillTargets::BattleField_Hero_Country: return hero && IsMatchCountry(targetParam, army.Country);
        case SkillTargets::BattleField_ArmyType: return IsMatchArmyType(targetParam, army.ArmyType);
        case SkillTargets::BattleField_Country_Friend:
            return hero && army.Faction == CardFaction::Army1 && IsMatchCountry(targetParam, army.Country);
        case SkillTargets::BattleField_Hero_Friend: return hero && army.Faction == CardFaction::Army1;
        default: return false;
    }
}

std::vector<ArmyRef> ArmyQueryer::GetBattleFieldSkillTarget(const SkillInfo& info) {
    const ArmyManager& registry = ArmyManager::Inst();
    std::vector<ArmyRef> found;
    // Goes over its own list of ids and looks each one up again, so an id without a living unit is
    // passed over. Results follow the order of the ids, and neither range nor cap applies.
    for (int bid : std::vector<int>(registry.GetAliveArmies())) {
        ArmyRef army = registry.GetAliveArmy(bid);
        if (army && army->model() && CheckBattleFieldSkillTarget(info, *army->model())) found.push_back(army);
    }
    return found;
}

// The country is compared as text and must equal one parameter exactly, so "2 " with a trailing
// space would not match "2". One match is enough, and an empty list matches nothing.
bool ArmyQueryer::IsMatchCountry(const std::vector<std::string>& params, ::Country country) {
    const std::string text = LogicUtils::GetCountryTypeIntStr(static_cast<int>(country));
    return std::find(params.begin(), params.end(), text) != params.end();
}

// Works like IsMatchCountry, with the soldier type's own text form.
bool ArmyQueryer::IsMatchArmyType(const std::vector<std::string>& params, ::ArmyType armyType) {
    const std::string text = LogicUtils::GetArmyTypeIntStr(static_cast<int>(armyType));
    return std::find(params.begin(), params.end(), text) != params.end();
}

// Takes the target as it is, without asking the registry whether it lives, unlike
// MaxOrMinDistance. The target is not left out of the candidates, so a caller that wants another
// unit must not include it.
ArmyRef ArmyQueryer::FindClosestArmy(const ArmyRef& target, const std::vector<ArmyRef>& candidates) {
    if (!target) {
        eng::log::error("ERROR! target==null!");
        return nullptr;
    }
    float minRangeSq = std::numeric_limits<float>::max();
    ArmyRef result;
    for (const ArmyRef& candidate : candidates) {
        const float d = BFUtils::DisSqToTargetCollider(*target, *candidate);
        if (d < minRangeSq) {
            minRangeSq = d;
            result = candidate;
        }
    }
    return result;
}

// Values 1 and 3 give 2 | 8 = 10, and repeats change nothing. The & 31 keeps the shift within an
// int's 32 bits, so 32 would share bit 0 with 0. IsPassMask applies the same & 31, and the two
// must stay alike.
int ArmyQueryer::GetCardTypeMask(const std::vector<::CardType>& types) {
    int mask = 0;
    for (::CardType t : types) mask |= 1 << (static_cast<int>(t) & 31);
    return mask;
}

// Has the same layout as the card type mask. Both are plain ints, so the compiler will not notice
// one being tested with the other's values.
int ArmyQueryer::GetCardFactionMask(const std::vector<CardFaction>& factions) {
    int mask = 0;
    for (CardFaction f : factions) mask |= 1 << (static_cast<int>(f) & 31);
    return mask;
}

// Either member of a side gives the same mask, with the faction itself included. The two masks
// share no bit (10 & 5 is 0), so no faction passes for both sides, and the default 0 lets none
// pass.
int ArmyQueryer::GetTeammateFactionMask(CardFaction faction) {
    switch (faction) {
        case CardFaction::Army2:
        case CardFaction::OpponentTeammate: return GetCardFactionMask({CardFaction::Army2, CardFaction::OpponentTeammate});
        case CardFaction::Army1:
        case CardFaction::Teammate: return GetCardFactionMask({CardFaction::Army1, CardFaction::Teammate});
        default: return 0;
    }
}

}  // namespace BattleLogic
