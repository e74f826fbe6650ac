/*
 * Fills a player record from the map reply's JSON and derives the face from the role, so FaceId
 * follows RoleId and needs Read to have set it. The sweep dialog's open state is one shared flag,
 * true or false as last set.
 */
#include "modes/AdvPlayerData.h"

#include "engine/runtime.h"
#include "framework/LogicUtils.h"
#include "player/PlayerModel.h"

namespace {
bool& Existed() {
    struct Tag;
    return eng::reset_static<bool, Tag>();
}
}  // namespace

bool AdvTrainLevelSweepDialogCtrl::IsExisted() { return Existed(); }
void AdvTrainLevelSweepDialogCtrl::SetExisted(bool open) { Existed() = open; }

std::string AdvPlayerData::FaceId() const { return FaceIdOfRole(RoleId); }

// IsInTeam and IsInBattle are not in the reply's list here, so a second Read leaves them as they
// were.
void AdvPlayerData::Read(const eng::Json& map) {
    Pid = LogicUtils::TryGetString(map, "playerId");
    LocationTileId = LogicUtils::TryGetString(map, "locationTileId");
    Nickname = LogicUtils::TryGetString(map, "nickname");
    RoleId = LogicUtils::TryGetString(map, "RoleId", "3");
    FrameId = LogicUtils::TryGetInt(map, "frameId");
    PlayerExp = LogicUtils::TryGetInt(map, "playerExp");
    Uid = LogicUtils::TryGetString(map, "uid");
    Level = LogicUtils::TryGetInt(map, "level");
    CurMapId = LogicUtils::TryGetString(map, "mapId");
    IsTeamLeader = LogicUtils::TryGetBool(map, "isTeamLeader");
    first = LogicUtils::TryGetBool(map, "first");
    sexId = LogicUtils::TryGetInt(map, "sex", 4);
    petId = LogicUtils::TryGetString(map, "petId");
}
