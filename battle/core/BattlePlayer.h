#pragma once
// One participant of a battle: the local player, the opponent (a player, the
// local player's mirror copy "<pid>+", or a monster side) or a teammate.
#include <memory>
#include <string>

#include "engine/json.h"

namespace BattleLogic {

enum class BattleTeam : int { None = 0, One = 1, Two = 2 };

class BattlePlayer {
public:
    // The id of the default monster participant.
    static constexpr const char* MonsterPlayerPID = "MonsterPlayer";

    BattlePlayer(std::string playerId, std::string nickName, int level, std::string facePath, BattleTeam team,
                 bool isRobot);

    // A participant from a server map ("_id", "player_nickname", "player_level",
    // "role_id" for the head); the team stays None for the caller to set. A
    // missing key or a level that is no integer fails.
    static std::shared_ptr<BattlePlayer> ParseDic(const eng::Json& objData);
    // A robot on team Two.
    static std::shared_ptr<BattlePlayer> CreateMonsterPlayer(const std::string& monsterPid, const std::string& nickname,
                                                             int level, const std::string& facePath);
    static std::shared_ptr<BattlePlayer> CreateMonsterPlayer(const std::string& nickname, int level,
                                                             const std::string& facePath);

    const std::string& PID() const { return _pid; }
    const std::string& Nickname() const { return _nickname; }
    int Level() const { return _level; }
    // Head icon name: the HUD loads "cardHead/" + FacePath + ".png".
    const std::string& FacePath() const { return _facePath; }
    BattleTeam Team() const { return _team; }
    void set_Team(BattleTeam team) { _team = team; }
    // Run by the client's AI: monsters, mirror copies, players who dropped out.
    bool IsRobot() const { return _isRobot; }
    void set_IsRobot(bool isRobot) { _isRobot = isRobot; }

private:
    std::string _pid;
    std::string _nickname;
    int _level = 0;
    std::string _facePath;
    BattleTeam _team = BattleTeam::None;
    bool _isRobot = false;
};

}  // namespace BattleLogic
