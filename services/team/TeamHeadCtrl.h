#pragma once
// A team member's head with level and the leader or teammate tag
// ("BuildOut/ScenePrefabs/FinallyDialog/TeamHead"), shown by the battle's
// damage record.
#include <memory>

#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "player/AdvPlayerData.h"

class TeamHeadCtrl : public HotBehaviour {
    ZR_CLASS(TeamHeadCtrl, HotBehaviour, "TeamHeadCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/FinallyDialog/TeamHead";

    eng::Ref<eng::RawImage> faceImage;
    eng::Ref<eng::Text> playerLevel;
    eng::Ref<eng::Image> teamLeaderTag;
    eng::Ref<eng::Image> teammateTag;

    // A head under `parent`; none (warned) without the template.
    static std::shared_ptr<TeamHeadCtrl> Show(eng::Transform* parent, std::shared_ptr<AdvPlayerData> teamMemberData);
    void Init(std::shared_ptr<AdvPlayerData> teamMemberData);

    std::shared_ptr<AdvPlayerData> teamMemberData;
};
