#pragma once
// Least form of the older battle module, a manager singleton instead of a
// game module. Every battle starts through `BattleModule` and nothing obtains
// this controller, so it keeps only its state: the one-shot hooks, the exit
// event, the process-wide `current` and the passed and entered sets (empty
// from construction, so a controller nobody started still answers). Its
// entries and moments are not carried; they would repeat `BattleModule`'s.
#include <functional>
#include <set>
#include <string>

#include "battle/BattleModule.h"
#include "framework/HotMonoSingleton.h"

class BattleController : public HotMonoSingleton<BattleController> {
    ZR_CLASS_NO_MEMBERS(BattleController, HotBehaviour, "BattleController")

public:
    using BattleExitEvent = BattleModule::BattleExitEvent;
    using CallBackBattlePlayerModel = BattleModule::CallBackBattlePlayerModel;

    std::function<void(const std::string&)> onBattleEnter;
    std::function<void(const std::string&)> onBattleStart;
    std::function<void(bool)> onBattleEnd;
    BattleExitEvent onBattleExit;
    std::set<std::string> passedBattles;
    std::set<std::string> enterBattles;

    // One value for the whole process, shared by every instance.
    static std::string& current();

    void AddPassedBattle(const std::string& battleId) { passedBattles.insert(battleId); }
    void AddEnterBattle(const std::string& battleId) { enterBattles.insert(battleId); }
    bool CheckAdvBattlePassed(const std::string& battleId) const { return passedBattles.count(battleId) > 0; }
    bool CheckAdvBattleEnter(const std::string& battleId) const { return enterBattles.count(battleId) > 0; }
};
