#pragma once
// A player on the adventure maps, as the co-operative map sync passes it. The
// adventure subsystem fills in the rest.
#include <string>

#include "engine/json.h"

struct AdvPlayerData {
    std::string Pid;
    std::string LocationTileId;
    std::string Nickname;
    std::string RoleId;
    int FrameId = 0;
    int PlayerExp = 0;
    std::string Uid;
    int Level = 0;
    std::string CurMapId;
    bool IsTeamLeader = false;
    bool IsInTeam = false;
    bool IsInBattle = false;
    bool first = false;
    int sexId = 0;
    std::string petId;

    // From a map reply's player map; "RoleId" defaults to "3" and "sex" to 4.
    void Read(const eng::Json& map);

    // The face of the player's role: the "head" of its t_hero_unlock row.
    std::string FaceId() const;
};

// The training-level sweep dialog: IsExisted is true while one is open.
class AdvTrainLevelSweepDialogCtrl {
public:
    static bool IsExisted();
    static void SetExisted(bool open);
};
