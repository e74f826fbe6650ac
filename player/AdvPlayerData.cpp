/*
 * Moves a map player's record between JSON and the struct's fields. Both ways of reading go
 * through ReadLenient and both ways of writing through Keys, so a key renamed in one must be
 * renamed in the other. The two readers differ in how they treat the team and battle flags: the
 * constructor demands all three, while Read takes the leader flag leniently and leaves the other
 * two alone.
 */
#include "player/AdvPlayerData.h"

#include "engine/error.h"
#include "engine/runtime.h"
#include "engine/csnum.h"
#include "framework/LogicUtils.h"
#include "framework/ZRJson.h"
#include "player/Player.h"
#include "player/PlayerModel.h"

namespace {
// A flag that must be there, as "true" or "false" in any letter case.
bool StrictBool(const eng::Json& map, const char* key) {
    // For a value that is no object, end() serves as a placeholder: the is_object test below comes
    // first, so the iterator is not compared.
    const auto it = map.is_object() ? map.find(key) : map.end();
    if (!map.is_object() || it == map.end())
        throw eng::KeyNotFoundError(std::string("The given key '") + key + "' was not present in the dictionary.");
    return eng::cs::parse_bool(it->is_null() ? "" : ZRJson::ToText(*it));
}

// Keeps absent and empty apart: a null text becomes JSON null, a set but empty one becomes "".
eng::Json TextValue(const AdvPlayerData::Text& t) { return t.isNull ? eng::Json(nullptr) : eng::Json(std::string(t)); }
}  // namespace

AdvPlayerData::AdvPlayerData(const Player& player)
    : Pid(player.PlayerID()),
      Nickname(player.PlayerNickname()),
      RoleId(player.RoleID()),
      FrameId(player.FrameID()),
      PlayerExp(player.Experience()),
      Uid(player.UserID()),
      Level(player.Level()),
      sexId(player.Sex()),
      petId(player.petId()) {}

AdvPlayerData::AdvPlayerData(const eng::Json& value) {
    // The conditional makes a temporary in both cases, and the const reference keeps it alive
    // until the constructor ends.
    const eng::Json& map = value.is_object() ? value : eng::Json(nullptr);
    ReadLenient(map);
    // The flags are read from the original value, so a value that is no object passes the lenient
    // read and throws here.
    IsTeamLeader = StrictBool(value, "isTeamLeader");
    IsInTeam = StrictBool(value, "isInTeam");
    IsInBattle = StrictBool(value, "isInBattle");
}

std::string AdvPlayerData::FaceId() const { return FaceIdOfRole(RoleId); }

void AdvPlayerData::ReadLenient(const eng::Json& map) {
    Pid = LogicUtils::TryGetString(map, "playerId");
    LocationTileId = LogicUtils::TryGetInt(map, "locationTileId");
    Nickname = LogicUtils::TryGetString(map, "nickname");
    RoleId = LogicUtils::TryGetString(map, "RoleId", "3");
    FrameId = LogicUtils::TryGetInt(map, "frameId");
    PlayerExp = LogicUtils::TryGetInt(map, "playerExp");
    Uid = LogicUtils::TryGetString(map, "uid");
    Level = LogicUtils::TryGetInt(map, "level");
    CurMapId = LogicUtils::TryGetInt(map, "mapId");
    first = LogicUtils::TryGetBool(map, "first");
    sexId = LogicUtils::TryGetInt(map, "sex", 4);
    petId = LogicUtils::TryGetString(map, "petId");
}

// On a reused record IsInTeam and IsInBattle keep their earlier values.
void AdvPlayerData::Read(const eng::Json& map) {
    ReadLenient(map);
    IsTeamLeader = LogicUtils::TryGetBool(map, "isTeamLeader");
}

// Without the two flags the result suits Read but not the JSON constructor, which would throw for
// the missing "isInTeam".
eng::Json AdvPlayerData::Keys(bool withTeamAndBattle) const {
    eng::Json out = eng::Json::object();
    out["playerId"] = TextValue(Pid);
    out["locationTileId"] = LocationTileId;
    out["nickname"] = TextValue(Nickname);
    out["RoleId"] = TextValue(RoleId);
    out["frameId"] = FrameId;
    out["playerExp"] = PlayerExp;
    out["uid"] = TextValue(Uid);
    out["level"] = Level;
    out["mapId"] = CurMapId;
    out["isTeamLeader"] = IsTeamLeader;
    if (withTeamAndBattle) {
        out["isInTeam"] = IsInTeam;
        out["isInBattle"] = IsInBattle;
    }
    out["first"] = first;
    out["sex"] = sexId;
    out["petId"] = TextValue(petId);
    return out;
}

std::string AdvPlayerData::ToJson() const { return eng::json::dump(Keys(true)); }
eng::Json AdvPlayerData::Write() const { return Keys(false); }
