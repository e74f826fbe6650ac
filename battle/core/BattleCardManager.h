#pragma once
// The battle's roster, made from the participants' decks before the battle
// scene exists: every deck by player id, every hero card by pcid (a mirror
// participant's, whose id ends in "+", by pcid + "+"), and one corps record
// per hero. Summoned corps take position indexes from 6 up. One per process,
// made on first use and dropped by Clear.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BattleCorpsData.h"
#include "framework/BattleMode.h"
#include "engine/delegate.h"
#include "engine/json.h"
#include "framework/EventDispatcher.h"
#include "framework/ZRCollections.h"
#include "framework/HotLink.h"

class CardGroupModel;
class CardHeroModel;

namespace BattleLogic {

class ArmyServiceLocator;

// A bus payload carrying one unit.
class SingleArmyParam : public IParam {
public:
    HotLink<ArmyServiceLocator> army;  // a payload may outlive its dispatch
};

class BattleCardManager : public std::enable_shared_from_this<BattleCardManager> {
public:
    using QueryHeroFunc = std::function<bool(const CardHeroModel&)>;
    using Groups = ZRCollections::OrderedMap<std::string, std::shared_ptr<CardGroupModel>>;
    static constexpr int kFirstSummonPosIndex = 6;

    static BattleCardManager& Inst();

    // The decks by player id, in map order; the battle parameters are an
    // object ("cardHpDic": pcid to remaining hit-point ratio, expeditions).
    void Startup(BattleMode battleMode, const Groups& dicCardgroup, const eng::Json& dicBattleParams);
    // Stops listening, empties the roster and drops it.
    static void Clear();
    // An expedition's "cardHpDic" and "cardCdDic" hold both sides; an enemy
    // card sharing a pcid with an own card (a copy of the player) is kept
    // under pcid + "+", so the own card's entry stays its own. The key of a
    // side's card in such a map.
    static std::string SideKey(const eng::Json& map, const std::string& pcid, bool enemy);

    const std::vector<std::shared_ptr<BattleCorpsData>>& BattleCorpsDatas() const { return _lstBattleCorp; }
    std::shared_ptr<CardGroupModel> GetCardgroup(const std::string& pid) const;
    std::shared_ptr<CardHeroModel> QueryOneCardHero(const std::string& pcid) const;
    std::shared_ptr<CardHeroModel> QueryOneCardHero(const QueryHeroFunc& func) const;
    std::vector<std::shared_ptr<CardHeroModel>> QueryCardHero(const QueryHeroFunc& func) const;

    // Formation-phase edits; a second deck under one id or a second card
    // under one pcid throws ArgumentError.
    void FormAddGroup(const std::string& pid, const std::shared_ptr<CardGroupModel>& cardgroup);
    void FormRemoveGroup(const std::string& pid);
    void FormAddCard(const std::shared_ptr<BattleCorpsData>& corp);
    void FormRemoveCard(const std::string& pcid);

    int GenSummonCorpPosIndex() { return _SummonCorpPosIndex++; }

private:
    void OnChangeCorpFormation(IParam* iParam);
    void ClearAll();

    Groups _dicGroups;
    ZRCollections::OrderedMap<std::string, std::shared_ptr<CardHeroModel>> _dicAllHeros;
    std::vector<std::shared_ptr<BattleCorpsData>> _lstBattleCorp;
    int _SummonCorpPosIndex = kFirstSummonPosIndex;
    eng::Delegate<void(IParam*)> _onChangeCorpFormation;
    bool _listening = false;
};

}  // namespace BattleLogic
