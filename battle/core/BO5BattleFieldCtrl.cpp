/*
 * Runs the bouts of a best-of-five duel on top of the hero duel controller. Each bout clears the
 * field, brings in one hero per side, starts them, and on a defeat counts a win for the other
 * side. The win counts feed both endings: the check for three wins and the decision when a side
 * has no hero to send.
 */
#include "battle/core/BO5BattleFieldCtrl.h"

#include "battle/ArmyBaseModel.h"
#include "battle/core/BattleFieldController.h"
#include "battle/setup/PKHeroManager.h"
#include "battle/skills/BattleFieldSkillManager.h"
#include "battle/skills/SkillHandler.h"
#include "battle/skills/SkillManager.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsController.h"
#include "battle/units/CorpsModel.h"
#include "battle/units/CorpsServiceLocator.h"
#include "battle/units/HeroController.h"
#include "battle/view/BattleFieldPKUIController.h"

namespace BattleLogic {

void BO5BattleFieldCtrl::Init(const std::string& battleId, BattleMode battleMode, eng::SceneObject* battleFieldObject) {
    PKBattleFieldCtrl::Init(battleId, battleMode, battleFieldObject);
    _winCountDic = {{CardFaction::Army1, 0}, {CardFaction::Army2, 0}};
}

void BO5BattleFieldCtrl::InitUIComponent() {
    PKBattleFieldCtrl::InitUIComponent();
    // The cast gives null when the battle uses another kind of UI, so each use in this class tests
    // _bo5UI first.
    _bo5UI = std::dynamic_pointer_cast<BattleFieldBO5UIController>(BattleUIController);
}

int BO5BattleFieldCtrl::WinCount(CardFaction side) const {
    auto it = _winCountDic.find(side);
    return it == _winCountDic.end() ? 0 : it->second;
}

void BO5BattleFieldCtrl::OnHeroEnterBattle() {
    // The last bout's survivor leaves without a word.
    for (const auto& [bid, built] : ZRCollections::OrderedMap(_armyCurrentLocator)) {
        const auto& hero = built->locator->model->hero;
        if (auto* controller = hero->controller()) controller->DoSuicideWithoutEffectAndEventAct();
        DropBloodBar(bid, true);
        if (_bo5UI) _bo5UI->RemoveWinnerData(bid);
    }
    // All three maps are emptied before the new heroes enter, so the survivor is not carried into
    // the next bout.
    _armyCurrentLocator.Clear();
    _armyCurrentIndex.clear();
    _armyCurrentBid.clear();
    HeroEnterBattle(CardFaction::Army1);
    HeroEnterBattle(CardFaction::Army2);
    _army1BoutPcid = CurrentPcid(CardFaction::Army1);
    // At two wins each the coming bout must bring one side to three.
    if (WinCount(CardFaction::Army1) == 2 && WinCount(CardFaction::Army2) == 2 && _bo5UI) _bo5UI->ShowTieBreakEff();
    // Comes after both entries, since a side still without a current bid is what ends the battle
    // here.
    DecideWhenLineupEmpty();
}

void BO5BattleFieldCtrl::OnHeroStartBattle() {
    if (_isBattleFinish || _decided) return;
    for (const auto& [bid, built] : _armyCurrentLocator) {
        const auto& corps = built->locator;
        const auto& hero = corps->model->hero;
        if (corps->controller) corps->controller->InitSummonUnit();
        if (auto* controller = hero->controller()) controller->InitSummonUnit();
        SkillManager::Inst().InitOneSkillWarCry(*hero->model());
        if (_battleFieldSkillManager) _battleFieldSkillManager->CheckNeedIssueBattleFieldSkillBeforeBattleStart(hero);
        if (corps->skillHandler) corps->skillHandler->OnBattleStart();
        ShowSkillIcon(hero);
        // The test guards the read of the first skill, as a hero may have none.
        if (HasSkills(*hero)) SkillManager::ResetOneSkillCD(*hero->model()->Skills[0], *hero->model());
    }
    _armyCurrentNewHero.clear();
    ArmyManager::Inst().ProcessBattleInit();
}

void BO5BattleFieldCtrl::AddWin(CardFaction winner, int fallenBid) {
    const int count = ++_winCountDic[winner];
    auto fallen = HeroOnField(fallenBid);
    // Falls back to the origin when the fallen hero is no longer on the field.
    const eng::Vec3 at = fallen ? fallen->position() : eng::Vec3{};
    if (_bo5UI) _bo5UI->ShowWinEffect(winner, at, count);
}

bool BO5BattleFieldCtrl::SetHeroOnDefeat(const std::vector<int>& bidList) {
    // When both heroes fall, the challenger loses the bout: with Army1 as challenger the win goes
    // to Army2. Army1's hero is recorded with 0 in either case.
    if (bidList.size() >= 2) {
        const CardFaction winner = _challenger == CardFaction::Army1 ? CardFaction::Army2 : CardFaction::Army1;
        SetArmy1WinInfo(false);
        AddWin(winner, CurrentBid(_challenger));
    } else if (bidList.size() == 1) {
        const CardFaction fallen = SideOf(bidList.front());
        if (fallen != CardFaction::Undefined) {
            AddWin(fallen == CardFaction::Army1 ? CardFaction::Army2 : CardFaction::Army1, bidList.front());
            SetArmy1WinInfo(fallen == CardFaction::Army2);
        }
    }
    // The win is counted first, so the base handler already runs with the new score.
    const bool decided = PKBattleFieldCtrl::SetHeroOnDefeat(bidList);
    // Drops the survivor's bid too, because both sides must send a new hero.
    _armyCurrentBid.clear();
    return decided;
}

void BO5BattleFieldCtrl::SetArmy1WinInfo(bool info) {
    // Without an Army1 hero in the bout there is no card to record under.
    if (_army1BoutPcid.empty()) return;
    heroKillDic[_army1BoutPcid] = info ? 1 : 0;
}

bool BO5BattleFieldCtrl::CheckBattleVctoryCondition() {
    if (WinCount(CardFaction::Army1) >= kWinsToWin) {
        ExcuteResult(CardFaction::Army1);
        return true;
    }
    if (WinCount(CardFaction::Army2) >= kWinsToWin) {
        ExcuteResult(CardFaction::Army2);
        return true;
    }
    return false;
}

bool BO5BattleFieldCtrl::DecideWhenLineupEmpty() {
    if (_decided) return true;
    // Both sides have a hero, so the bout can go on.
    if (_armyCurrentBid.contains(CardFaction::Army1) && _armyCurrentBid.contains(CardFaction::Army2)) return false;
    const int own = WinCount(CardFaction::Army1), other = WinCount(CardFaction::Army2);
    CardFaction winner;
    // At 2 to 1 Army1 wins. At 1 to 1 with Army1 as challenger, Army2 wins.
    if (own != other) winner = own > other ? CardFaction::Army1 : CardFaction::Army2;
    else winner = _challenger == CardFaction::Army1 ? CardFaction::Army2 : CardFaction::Army1;
    ExcuteResult(winner);
    return true;
}

}  // namespace BattleLogic
