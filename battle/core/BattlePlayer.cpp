/*
 * Builds the participants of a battle, either from a server map through ParseDic or as a monster
 * robot through CreateMonsterPlayer. Both end in the one constructor, which only stores what it is
 * given and checks nothing.
 */
#include "battle/core/BattlePlayer.h"

#include <utility>

#include "engine/csnum.h"
#include "engine/error.h"
#include "framework/ZRJson.h"
#include "player/PlayerModel.h"

namespace BattleLogic {

namespace {
// Throws for a null or non-object map too; the message then still names the key that was asked
// for.
std::string Text(const eng::Json& map, const char* key) {
    if (!map.is_object() || !map.contains(key))
        throw eng::KeyNotFoundError(std::string("The given key '") + key + "' was not present in the dictionary.");
    return ZRJson::ToText(map[key]);
}
}  // namespace

BattlePlayer::BattlePlayer(std::string playerId, std::string nickName, int level, std::string facePath, BattleTeam team,
                           bool isRobot)
    : _pid(std::move(playerId)),
      _nickname(std::move(nickName)),
      _level(level),
      _facePath(std::move(facePath)),
      _team(team),
      _isRobot(isRobot) {}

std::shared_ptr<BattlePlayer> BattlePlayer::ParseDic(const eng::Json& objData) {
    // Nothing is built until all four keys have been read, so a bad map leaves no half-filled
    // participant.
    std::string pid = Text(objData, "_id");
    std::string nickname = Text(objData, "player_nickname");
    int level = eng::cs::parse_int32(Text(objData, "player_level"));
    std::string face = FaceIdOfRole(Text(objData, "role_id"));
    return std::make_shared<BattlePlayer>(std::move(pid), std::move(nickname), level, std::move(face), BattleTeam::None,
                                          false);
}

std::shared_ptr<BattlePlayer> BattlePlayer::CreateMonsterPlayer(const std::string& monsterPid,
                                                                const std::string& nickname, int level,
                                                                const std::string& facePath) {
    return std::make_shared<BattlePlayer>(monsterPid, nickname, level, facePath, BattleTeam::Two, true);
}

// Every participant made here shares one id, so two of them in a battle could not be told apart by
// PID.
std::shared_ptr<BattlePlayer> BattlePlayer::CreateMonsterPlayer(const std::string& nickname, int level,
                                                                const std::string& facePath) {
    return CreateMonsterPlayer(MonsterPlayerPID, nickname, level, facePath);
}

}  // namespace BattleLogic
