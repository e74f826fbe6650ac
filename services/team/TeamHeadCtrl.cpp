/*
 * Creates a head from its template and fills it from one member record. Init takes the picture and
 * level from the record and asks TeamManager which tag applies. The tags are set once, so a later
 * change of team shows only after another Init.
 */
#include "services/team/TeamHeadCtrl.h"

#include <string>
#include <utility>

#include "data/ZRResourcesHelper.h"
#include "framework/LogicUtils.h"
#include "player/ResUtils.h"
#include "services/team/TeamManager.h"

void TeamHeadCtrl::RegisterMembers(eng::rt::ClassBuilder<TeamHeadCtrl>& c) {
    using D = TeamHeadCtrl;
    c.field("faceImage", &D::faceImage);
    c.field("playerLevel", &D::playerLevel);
    c.field("teamLeaderTag", &D::teamLeaderTag);
    c.field("teammateTag", &D::teammateTag);
}

std::shared_ptr<TeamHeadCtrl> TeamHeadCtrl::Show(eng::Transform* parent, std::shared_ptr<AdvPlayerData> teamMemberData) {
    auto head = LogicUtils::AddHotChild<TeamHeadCtrl>(parent, kPath);
    if (head) head->Init(std::move(teamMemberData));
    return head;
}

void TeamHeadCtrl::Init(std::shared_ptr<AdvPlayerData> member) {
    teamMemberData = std::move(member);
    // Without a member the widgets keep what the template gave them, tags included.
    if (!teamMemberData) return;
    if (faceImage)
        ZRResourcesHelper::LoadTextureToRawImage(faceImage.get(), ResUtils::CombineCardHeadPath(teamMemberData->FaceId()));
    if (playerLevel) playerLevel->set_text(std::to_string(teamMemberData->Level));
    const TeamManager& teams = TeamManager::Instance();
    const std::string pid = static_cast<const std::string&>(teamMemberData->Pid);
    // Both tags ask CheckIsTeamLeader for the same id with opposite sense, so at most one is
    // shown; a player outside the local team who leads none gets neither.
    if (teamLeaderTag) teamLeaderTag->owner().set_active(teams.IsInTeam() && teams.CheckIsTeamLeader(pid));
    if (teammateTag) teammateTag->owner().set_active(teams.IsInLocalTeam(pid) && !teams.CheckIsTeamLeader(pid));
}
