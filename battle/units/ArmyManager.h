#pragma once
// The battle's registry of units and corps, one per process, made on first use
// and dropped by Clear. It holds references only: units and corps belong to the
// battle scene. Bids are unique within a battle and the local side holds one
// hero per Pcid; a repeated one is refused before anything changes.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsServiceLocator.h"
#include "engine/json.h"
#include "engine/math.h"
#include "engine/renderer.h"
#include "framework/ZRCollections.h"

class CardGroupModel;
class CardHeroModel;
class ZRTimer;

namespace BattleLogic {

class FormationGrid;

using ArmyRef = std::shared_ptr<ArmyServiceLocator>;
using CorpsRef = std::shared_ptr<CorpsServiceLocator>;

class ArmyManager {
public:
    using QueryArmyFunc = std::function<bool(const ArmyRef&)>;

    static ArmyManager& Inst();
    // Empties the registry and drops it: the next Inst is a fresh one.
    static void Clear();

    // False, with an error log and nothing changed, for a bid (or a local
    // hero's Pcid) already registered, or a unit without its model.
    bool AddArmy(const ArmyRef& army);
    bool AddCorp(const CorpsRef& corps);
    // Absent entries are ignored.
    void RemoveArmy(const ArmyRef& army);
    void RemoveCorp(const CorpsRef& corps);

    // Every registered unit by bid, the dead included.
    const ZRCollections::OrderedMap<int, ArmyRef>& AllArmies() const { return _dicArmy; }
    const ZRCollections::OrderedMap<int, CorpsRef>& AllCorps() const { return _dicCorps; }
    using QueryCorpFunc = std::function<bool(const CorpsRef&)>;
    // The first registered corps that passes, or none.
    CorpsRef QueryOneCorp(const QueryCorpFunc& func) const {
        for (const auto& entry : _dicCorps)
            if (entry.second && func(entry.second)) return entry.second;
        return nullptr;
    }
    // Every registered corps that passes, in registry order.
    std::vector<CorpsRef> QueryCorps(const QueryCorpFunc& func) const {
        std::vector<CorpsRef> found;
        for (const auto& entry : _dicCorps)
            if (entry.second && func(entry.second)) found.push_back(entry.second);
        return found;
    }
    // The corps of a corps bid, or none.
    CorpsRef GetCorp(int bid) const;
    // The unit of a bid, the dead included; none for the battle-field caster
    // (silently) and for an unknown bid (logged unless it is -1).
    ArmyRef GetArmy(int bid) const;
    // The unit of a bid while it is alive, else none.
    ArmyRef GetAliveArmy(int bid) const;
    // A new list of the registered units (the dead included) that pass.
    std::vector<ArmyRef> QueryArmys(const QueryArmyFunc& predicate) const;
    // The living units, in living order, of a kind (-1 any), a camp tag
    // ("BlueCamp,RedCamp" both) and a corps bid (-1 any) whose body rim lies
    // within `radius` of `center`.
    std::vector<ArmyRef> GetTargetInRange(eng::Vec3 center, float radius, const std::string& queryTags,
                                          ::CardType cardType, int targetBid) const;
    // Army2: the opponent's living heroes; Army1: the local ones in table
    // order; any other side logs "error faction: " and gives none.
    std::optional<std::vector<ArmyRef>> GetHerosByFaction(CardFaction faction) const;
    std::vector<int> GetAliveHeroBidsByFaction(CardFaction faction, bool includeSummon) const;
    // Hp / MaxHp, and the first skill's cooldown timer / its CD, by Pcid; the local side's first.
    std::map<std::string, float> GetAliveHeroHpRatio() const;
    std::map<std::string, float> GetAliveHeroCdRatio() const;

    // A unit died: its corps is told, the killer credited, the unit leaves
    // the living (the all-units map keeps it), its collider turns off, its AI
    // stops, its movement hears of it, it is marked dead and loses its
    // statuses; then the hero-death check.
    void ProcessArmyDead(const ArmyRef& army);
    // The same without corps, records and check.
    void ProcessArmySuicide(const ArmyRef& army);
    // Outside the duel modes: no living local hero loses the battle, else no
    // living opponent hero wins it.
    void CheckBattleVctoryCondition(const ArmyRef& lastKilledHero);
    int LocalSurviveHeroCount() const;
    int OpponentSurviveHeroCount() const;

    const std::vector<ArmyRef>& localAliveArmies() const { return _localAliveArmies; }
    const std::vector<ArmyRef>& opponentAliveArmies() const { return _opponentAliveArmies; }
    const ZRCollections::OrderedMap<std::string, ArmyRef>& localAliveHeros() const { return _localAliveHeros; }
    const std::vector<ArmyRef>& opponentAliveHeros() const { return _opponentAliveHeros; }
    const std::vector<int>& aliveArmyBidLst() const { return _aliveArmyBidLst; }

    // The battle's milestones for every unit: the speed ramp at the fight's
    // start, and the AI started (made stopped) and stopped at completion.
    void ProcessBattleInit();
    void StartAllAI();
    void StopAllAI();
    // The ids of the units alive now.
    const std::vector<int>& GetAliveArmies() const { return _aliveArmyBidLst; }

    // A skill of `exceptBid` shows its camera: "goMap" is greyed, every living
    // unit's logic paused and every one but the caster greyed and its animation
    // stopped, for 2 s of scaled time. A pause that starts while one runs
    // keeps the first tint, adds its units and restarts the 2 s, so the scene
    // and every unit are restored exactly once.
    void PauseArmy(int exceptBid);
    // Whether the asking local hero gets the skill close-up: one chosen hero
    // per pass of the living local heroes, each chosen once per cycle.
    bool CheckRandomFocus(const ArmyBaseModel& armyModel);

    // Formation-phase edits of the local side (`pid` the local player's id):
    // each keeps the registry, the battle roster, the deck and the pre-battle
    // grid in step. An expedition hero's ratios are "hpRatio" and "cdRatio".
    using ExpeditionRatios = std::map<std::string, float>;
    void FormCreateGroup(const std::shared_ptr<CardGroupModel>& cardgroup, const std::string& pid);
    // Saves the leaving deck before its roster entry goes.
    void FormRemoveGroup(const std::shared_ptr<CardGroupModel>& cardgroup, const std::string& pid);
    // `expeditionParamDic`: card id to {"hpRatio", "cdRatio"}.
    void FormSwapGroup_Expedition(const std::shared_ptr<CardGroupModel>& presetGroup,
                                  const std::shared_ptr<CardGroupModel>& expeditionGroup, const std::string& pid,
                                  const eng::Json& expeditionParamDic);
    // Into the first own cell without a corps; none free: logged, nothing changes.
    void FormCreateCard(const std::shared_ptr<CardHeroModel>& cardhero, const std::string& pid,
                        const std::optional<ExpeditionRatios>& expeditionParamDic);
    void FormRemoveCard(const std::shared_ptr<CardHeroModel>& cardhero, const std::string& pid);
    // Sends the local player's battle deck as it stands.
    void SaveFormaGroup();

    // State of the skill pause and the random skill-camera focus.
    std::shared_ptr<ZRTimer> _pauseTimer;
    eng::Color grayColor{0.5f, 0.5f, 0.5f, 1};
    eng::Color normalColor{2, 2, 2, 1};
    // A skill pause is running; the fight clock stands still meanwhile.
    bool pauseTime = false;
    int bidEnableSkillCamera = -1;
    std::map<int, bool> dicChecked;
    std::map<int, bool> dicNotFocused;

private:
    void ClearCollections();
    void RemoveArmyWhenDead(const ArmyRef& army);
    void EndPause();
    // Leaves the living; collider, AI, movement, mark and statuses.
    void TakeOffTheField(const ArmyRef& army, bool suicide);
    // A hero's corps built into a cell; none (logged, nothing kept) when it cannot be.
    CorpsRef FormBuildCorps(const std::shared_ptr<CardGroupModel>& deck, const std::shared_ptr<CardHeroModel>& hero,
                            const std::string& pid, FormationGrid& cell, const std::optional<ExpeditionRatios>& ratios);
    // A hero's corps taken off the field; its bid, or -1 (logged, nothing changed)
    // when the hero is not on it. `deck` loses the hero when given.
    int FormTakeOutCorps(const std::string& pcid, int formIndex, CardGroupModel* deck);

    ZRCollections::OrderedMap<int, ArmyRef> _dicArmy;
    ZRCollections::OrderedMap<int, CorpsRef> _dicCorps;
    std::vector<ArmyRef> _localAliveArmies;
    std::vector<ArmyRef> _opponentAliveArmies;
    ZRCollections::OrderedMap<std::string, ArmyRef> _localAliveHeros;
    std::vector<ArmyRef> _opponentAliveHeros;
    std::vector<int> _aliveArmyBidLst;
    // What the area query reads, one flat entry per living unit in living
    // order: the unit, its model, kind and camp, where its movement keeps its
    // position, and its body radius (-1 until first needed). Kept while no
    // transform, object or component changed anywhere since it was taken (the
    // scene's epochs), else taken again at the next query. A collider's size
    // and a unit's camp tag are set when the unit is built.
    struct QueryBody {
        ArmyRef unit;
        const ArmyBaseModel* model = nullptr;
        const eng::Vec3* at = nullptr;
        float radius = -1;
        ::CardType type{};
        uint8_t camp = 0;  // 1 blue, 2 red, 0 another tag
    };
    void RefreshQueryBodies() const;
    mutable std::vector<QueryBody> _queryBodies;
    mutable uint64_t _bodiesPlacement = 0, _bodiesStructure = 0;
    // The running pause: the units it holds (and whether each was greyed) and
    // the renderers it tinted.
    std::vector<std::pair<int, bool>> _pausedBids;
    std::vector<eng::Ref<eng::Renderer>> _tinted;
};

}  // namespace BattleLogic
