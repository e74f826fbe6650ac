#include "player/TeamManager.h"

#include <utility>

#include "framework/HotBehaviour.h"
#include "framework/LogicUtils.h"
#include "player/HeadBannerCtrl.h"
#include "player/Player.h"
#include "ui/alerts/AlertManager.h"

std::shared_ptr<TeamData> TeamData::ParseDate(const eng::Json& data) {
    auto team = std::make_shared<TeamData>();
    team->TeamId = LogicUtils::TryGetString(data, "_id");
    team->TeamLeaderPlayerId = LogicUtils::TryGetString(data, "teamLeaderPlayerId");
    team->teammateLogoutTime = LogicUtils::TryGetInt(data, "teammateLogoutTime");
    const eng::Json members = LogicUtils::TryGetListObject(data, "teamMemberInfoArr");
    for (const eng::Json& member : members) team->MemberList.push_back(std::make_shared<AdvPlayerData>(member));
    return team;
}

std::shared_ptr<AdvPlayerData> TeamData::GetOtherOnePlayerInTeam(const std::string& expedctedPid) const {
    std::shared_ptr<AdvPlayerData> other;
    for (const auto& member : MemberList)
        if (member && member->Pid != expedctedPid) other = member;
    return other;
}

std::shared_ptr<AdvPlayerData> TeamCtrl::GetOtherOnePlayerInTeam() const {
    const std::string& self = Player::LocalPlayer().PlayerID();
    for (const auto& member : members)
        if (member && member->Pid != self) return member;
    return nullptr;
}

bool TeamCtrl::LocalPlayerIsTeamLeader() const {
    if (members.size() <= 1) return true;
    const std::string& self = Player::LocalPlayer().PlayerID();
    for (const auto& member : members)
        if (member && member->Pid == self) return member->IsTeamLeader;
    return false;
}

bool TeamManager::IsInLocalTeam(const std::string& playerId) const {
    if (!CurrenTeamCtrl) return false;
    for (const auto& member : CurrenTeamCtrl->members)
        if (member && member->Pid == playerId) return true;
    return false;
}

bool TeamManager::CheckIsTeamLeader(const std::string& playerId) const {
    if (!CurrenTeamCtrl) return false;
    for (const auto& member : CurrenTeamCtrl->members)
        if (member && member->Pid == playerId) return member->IsTeamLeader;
    return false;
}

bool TeamManager::LocalIsTeamLeader() const { return CheckIsTeamLeader(Player::LocalPlayer().PlayerID()); }

void TeamManager::SetTeam(std::shared_ptr<TeamCtrl> team) {
    CurrenTeamCtrl = std::move(team);
    if (auto bar = HeadBannerCtrl::inst()) bar->RefreshTeamMemberList(std::nullopt);
    _createError = nullptr;
    if (auto success = std::exchange(_createSuccess, nullptr)) success(IsInTeam());
}

void TeamManager::PlayerLeaveTeam() {
    if (!IsInTeam()) return;
    AlertManager::Show(HotBehaviour::LANG(173), [] { zr_calls::Note("TeamManager.LeaveTeam"); }, nullptr);
}

void TeamManager::CreateNewTeam(std::function<void(bool)> onSuccess,
                                std::function<void(const std::string&)> onError) {
    if (IsInTeam()) {
        AlertManager::ShowMini(HotBehaviour::LANG(172));
        return;
    }
    _createSuccess = std::move(onSuccess);
    _createError = std::move(onError);
    zr_calls::Note("TeamManager.CreateNewTeam");
}

void TeamManager::CreateTeamFailed(const std::string& error) {
    _createSuccess = nullptr;
    if (auto failed = std::exchange(_createError, nullptr)) failed(error);
}
