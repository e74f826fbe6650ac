#pragma once
// The PvE team. So far the enter-game part: the team record is recorded; the
// team subsystem reads it.
#include "engine/json.h"

class TeamManager {
public:
    static TeamManager& Instance();
    void InitTeamData(const eng::Json& teamData);
};
