#pragma once
// The best-of-five duel: the hero duel's bouts, but every bout is fought by
// two fresh heroes, a bout won counts one, and the first side to three wins.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/PKBattleFieldCtrl.h"

namespace BattleLogic {

class BattleFieldBO5UIController;

class BO5BattleFieldCtrl : public PKBattleFieldCtrl {
public:
    static constexpr int kWinsToWin = 3;

    void Init(const std::string& battleId, BattleMode battleMode, eng::SceneObject* battleFieldObject) override;
    void InitUIComponent() override;
    void OnHeroEnterBattle() override;
    void OnHeroStartBattle() override;
    bool SetHeroOnDefeat(const std::vector<int>& bidList) override;
    bool CheckBattleVctoryCondition() override;

    // Per Army1 hero card that fought: 1 when it won its bout, else 0 ("WinInfo").
    eng::Json heroKillDic = eng::Json::object();

    BattleFieldBO5UIController* bo5UI() const { return _bo5UI.get(); }
    int WinCount(CardFaction side) const;

protected:
    // A side that cannot send a hero: more wins wins, a tie loses the challenger.
    bool DecideWhenLineupEmpty() override;

private:
    void SetArmy1WinInfo(bool info);
    void AddWin(CardFaction winner, int fallenBid);

    std::shared_ptr<BattleFieldBO5UIController> _bo5UI;
    std::map<CardFaction, int> _winCountDic;
    // Army1's hero of the running bout, kept past its defeat for "WinInfo".
    std::string _army1BoutPcid;
};

}  // namespace BattleLogic
