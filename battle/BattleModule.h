#pragma once
// The game module through which battles are started and left: the battle
// being fought (`current`), the battles passed and entered since login, the
// parsed battle definitions, the heroes' statistics tables, the one-shot
// hooks of the battle engine's moments and the exit event.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/BattleMode.h"
#include "battle/core/BattlePlayer.h"
#include "cards/BattleInfo.h"
#include "cards/CardFaction.h"
#include "engine/json.h"
#include "framework/ModuleBase.h"
#include "framework/ZRCollections.h"
#include "net/NetEvent.h"

class BattleModule : public ModuleBase {
    ZR_MODULE(BattleModule)

public:
    // Subscribers get the battle id and whether it was won.
    using BattleExitEvent = NetEvent<const std::string&, bool>;
    using CallBackBattlePlayerModel = std::function<void(std::vector<std::shared_ptr<BattleLogic::BattlePlayer>>)>;
    // Army name + "_" + form index to "AddHp", "ReduceHp", "Damage", "KillCount".
    using StatisticsTable = ZRCollections::OrderedMap<std::string, ZRCollections::OrderedMap<std::string, float>>;

    // One-shot: each is called once at its moment, then cleared.
    std::function<void(const std::string&)> onBattleEnter;
    std::function<void(const std::string&)> onBattleStart;
    std::function<void(bool)> onBattleEnd;
    // Dropped whole at each exit.
    BattleExitEvent onBattleExit;
    // The battle being entered or fought; empty between battles.
    std::string current;
    std::set<std::string> passedBattles;
    std::set<std::string> enterBattles;
    ZRCollections::OrderedMap<std::string, std::shared_ptr<const BattleInfo>> cache;
    StatisticsTable ownBattleData;
    StatisticsTable enemyBattleData;
    // A loading mask shared by the in-battle deck dialogs and the HUD; the
    // module itself never reads it.
    std::string maskId;

    // A new configuration: the definitions read before are forgotten.
    void OnLoad() override { cache.Clear(); }
    void OnEnter() override;
    void OnExit() override {}

    // The passed battles of the enter-game reply ("advPassedRecord", maps with
    // "battleId"); both sets start anew, empty without a list.
    void Startup(const eng::Json& data);
    void AddPassedBattle(const std::string& battleId) { passedBattles.insert(battleId); }
    void AddEnterBattle(const std::string& battleId) { enterBattles.insert(battleId); }
    bool CheckAdvBattlePassed(const std::string& battleId) const { return passedBattles.count(battleId) > 0; }
    bool CheckAdvBattleEnter(const std::string& battleId) const { return enterBattles.count(battleId) > 0; }

    // The definition of that id, read once and kept; none without a row or
    // when the row cannot be read (logged). A miss is not kept.
    std::shared_ptr<const BattleInfo> GetInfo(const std::string& battleId);
    std::shared_ptr<const BattleInfo> AddInfo(const std::string& battleId);
    // GetInfo of each id in order, none for the missing ones.
    std::vector<std::shared_ptr<const BattleInfo>> GetAllInfos(const std::vector<std::string>& battleIds);

    // Test without a current battle; the running field's mode while one
    // exists; otherwise the first mode of the current battle's row, None
    // without a row (a friend battle's current is a player id).
    BattleLogic::BattleMode GetBattleMode();

    // The battle engine's moments.
    void OnBattleEnter();
    void OnBattleStart();
    void OnBattleEnd(bool isVictory);
    // The player is back on the map: the subscribers are told and dropped,
    // the fought battle goes to analytics, `current` is cleared and the
    // server is told, every time, with or without a battle.
    void OnBattleExit(bool isVictory);

    // Makes sure the statistics tables hold the armies involved. Duels count
    // the named army of Army1 or Army2 only; other modes take every hero of
    // the battle at once (own side Army1, every other side the enemy).
    void InitBattleData(const std::string& name = {}, CardFaction faction = CardFaction::Army1);

    // The map that holds the battle: the first map-item row of its itemId,
    // else through the missions that name the battle. None without a row.
    std::optional<std::string> GetMapIdByBattleId(const std::string& battleId) const;

    // The battle profiles of comma-separated player ids, in reply order; a
    // failed request (or a reply that cannot be read) is logged and only
    // `cbError` hears of it.
    static void GetBattlePlayers(const std::string& playerIds, CallBackBattlePlayerModel cbSuccess,
                                 std::function<void()> cbError = {});

    // The battle entries: each gathers both sides, their decks and the mode's
    // parameters into a request record and creates the battle of its mode.
    // Failures are only toasted and logged; no request is repeated.
    void EnterAdvBattle(const std::string& battleId, const std::string& tileId, const std::string& isTest = "0",
                        const std::optional<eng::Json>& endlessCaveAddition = std::nullopt);
    void EnterPKBattle(const std::string& battleId, const std::string& mapID, const std::string& tileId,
                       const std::string& isTest = "0",
                       const std::optional<eng::Json>& endlessCaveAddition = std::nullopt);
    void EnterBO5Battle(const std::string& battleId, const std::string& mapID, const std::string& tileId,
                        const std::string& isTest = "0",
                        const std::optional<eng::Json>& endlessCaveAddition = std::nullopt);
    void EnterWorldBossBattle(const std::string& battleId, const std::string& mapID, const std::string& tileId,
                              const std::string& isTest = "0");
    void EnterCooperateBattle(const std::string& battleId,
                              const std::optional<eng::Json>& endlessCaveAddition = std::nullopt);
    // The team's battle on an activity tile, started by the server; fought
    // with the local player's deck number `myGroupIndex`.
    void EnterActivityBattle(const std::string& itemID, const std::string& tileID, const std::string& activityID,
                             int myGroupIndex);
    void EnterFriendBattle(const std::string& friendID);
    void EnterArenaBattle(const std::string& enemyPID, int enemyDefenseGroupNum, int myAttackGroupNum);
    void EnterJingjiBattle(const std::string& enemyPid);
    void EnterTestBattle();

private:
    std::set<std::string> _modeLogged;
};
ZR_MODULE_MEMBERS(BattleModule)
