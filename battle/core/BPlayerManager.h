#pragma once
// The battle's participants, filled by the match screen before the battle is
// made and dropped when its resources are cleared. It also knows the main
// player, whose client is authoritative for the battle; the server moves that
// role with two pushes, whose maps are checked before anything changes.
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BattlePlayer.h"
#include "engine/json.h"
#include "framework/ZRCollections.h"

namespace BattleLogic {

class BPlayerManager {
public:
    // The registry, made on first use.
    static std::shared_ptr<BPlayerManager> Inst();

    // The participants in list order; the local player is the logged-in one.
    // A repeated id or a list without the local player fails and changes nothing.
    void Startup(const std::string& mainPid, const std::vector<std::shared_ptr<BattlePlayer>>& lstPlayerDatas);
    // Forgets everything and drops the registry: the next Inst is a fresh one.
    void Clear();

    bool IsMainPlayer() const { return LocalPlayerID() == _mainPid; }
    // A battle is running and the local player is its main player.
    static bool MainPlayerIsLocal() {
        auto players = Inst();
        return players && players->IsMainPlayer();
    }
    bool CheckMainPlayer(const std::string& pid) const { return pid == _mainPid; }
    // On team One and not the main player.
    bool CheckTeammate(const std::string& pid) const;
    // On team Two and a robot.
    bool CheckMonster(const std::string& pid) const;

    std::shared_ptr<BattlePlayer> GetBattlePlayerByPid(const std::string& pid) const;
    std::vector<std::shared_ptr<BattlePlayer>> GetBattlePlayers() const;
    std::shared_ptr<BattlePlayer> GetLocalPlayer() const { return GetBattlePlayerByPid(_localPlayerID); }
    // The first participant on team Two, or none.
    std::shared_ptr<BattlePlayer> GetEnemyPlayer() const;

    // "BROADCAST_CHANGE_MAIN_PLAYER": {"newMainPid"}.
    void OnChangeMainPlayer(const eng::Json& rst);
    // "BROADCAST_CHANGE_TO_ROBOT": {"disconnectedPid", "mainPid"}.
    void OnChangeToRobot(const eng::Json& netMsg);

    const std::string& mainPid() const { return _mainPid; }
    BattleTeam LocalTeam() const { return _localTeam; }
    const std::string& LocalPlayerID() const { return _localPlayerID; }

private:
    std::string _mainPid;
    BattleTeam _localTeam = BattleTeam::None;
    std::string _localPlayerID;
    ZRCollections::OrderedMap<std::string, std::shared_ptr<BattlePlayer>> _dicPlayerModels;
};

}  // namespace BattleLogic
