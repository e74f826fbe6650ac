#pragma once
// Least form of the team member head item ("BuildOut/ScenePrefabs/FinallyDialog/TeamHead"):
// the team screens fill it in; until then it keeps the member it shows.
#include <memory>

#include "engine/scene.h"
#include "framework/HotBehaviour.h"
#include "player/AdvPlayerData.h"

class TeamHeadCtrl : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(TeamHeadCtrl, HotBehaviour, "TeamHeadCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/FinallyDialog/TeamHead";
    // A head under `parent` (an empty object named "TeamHead" here).
    static std::shared_ptr<TeamHeadCtrl> Show(eng::Transform* parent, std::shared_ptr<AdvPlayerData> teamMemberData);

    std::shared_ptr<AdvPlayerData> member;
};
