/*
 * Reads team records, answers who belongs to and leads the local team, and sends the team's state
 * and invitation requests. The membership questions of TeamManager walk the members of
 * CurrenTeamCtrl, which SetTeam replaces. Callbacks stored by CreateNewTeam wait until SetTeam or
 * CreateTeamFailed comes first; either one clears both, so a creation is reported once.
 */
#include "player/TeamManager.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/log.h"

#include "framework/HotBehaviour.h"
#include "framework/LogicUtils.h"
#include "net/RpcClient.h"
#include "player/HeadBannerCtrl.h"
#include "player/Player.h"
#include "ui/alerts/AlertManager.h"

// Members keep the order of the array, and their number is not held to MaxNumberOfTeamMember.
std::shared_ptr<TeamData> TeamData::ParseDate(const eng::Json& data) {
    auto team = std::make_shared<TeamData>();
    team->TeamId = LogicUtils::TryGetString(data, "_id");
    team->TeamLeaderPlayerId = LogicUtils::TryGetString(data, "teamLeaderPlayerId");
    team->teammateLogoutTime = LogicUtils::TryGetInt(data, "teammateLogoutTime");
    const eng::Json members = LogicUtils::TryGetListObject(data, "teamMemberInfoArr");
    for (const eng::Json& member : members) team->MemberList.push_back(std::make_shared<AdvPlayerData>(member));
    return team;
}

// The loop runs on after a match, so a later member replaces an earlier one; TeamCtrl's function
// of the same name stops at the first. With two members both give the same one.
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
    // An empty team passes here too. In a larger team the member's own flag decides, and a local
    // player missing from the list does not lead.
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

// A team of one gets no special case here, unlike in TeamCtrl::LocalPlayerIsTeamLeader: the
// member's flag decides.
bool TeamManager::CheckIsTeamLeader(const std::string& playerId) const {
    if (!CurrenTeamCtrl) return false;
    for (const auto& member : CurrenTeamCtrl->members)
        if (member && member->Pid == playerId) return member->IsTeamLeader;
    return false;
}

bool TeamManager::LocalIsTeamLeader() const { return CheckIsTeamLeader(Player::LocalPlayer().PlayerID()); }

// The team is stored first, so the head bar and the waiting callback both see the new one.
// std::exchange empties the slot before the call, so a callback that starts another creation does
// not have its new callbacks wiped afterwards.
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
    // One creation waits at a time: a later call replaces both callbacks.
    _createSuccess = std::move(onSuccess);
    _createError = std::move(onError);
    zr_calls::Note("TeamManager.CreateNewTeam");
}

void TeamManager::CreateTeamFailed(const std::string& error) {
    // Dropping the success callback first keeps a later SetTeam from reporting a creation that has
    // already failed.
    _createSuccess = nullptr;
    if (auto failed = std::exchange(_createError, nullptr)) failed(error);
}

namespace {

// The reply's "state" as a whole number (sent as a number or as its text); none otherwise.
std::optional<int> TeamReplyState(const eng::Json& data) {
    if (!data.is_object() || !data.contains("state")) return std::nullopt;
    const eng::Json& state = data["state"];
    if (state.is_number_integer()) {
        // Read as 64 bits and range-checked before narrowing: 4294967296 gives none, where a plain
        // cast to int would typically turn it into 0, a valid state.
        const int64_t v = state.get<int64_t>();
        if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int>(v);
        return std::nullopt;
    }
    if (!state.is_string()) return std::nullopt;
    const std::string text = state.get<std::string>();
    int v = 0;
    // from_chars stops at the first character it cannot use, so the end is compared as well: "2"
    // gives 2, while "2a" parses 2 but ends early and gives none. Leading spaces or a plus sign
    // fail too.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

// `command` is captured as a bare pointer and read when the reply arrives, so it has to outlive
// this call; both callers pass string literals.
void TeamStateRequest(const char* command, const char* key, const std::string& playerId,
                      TeamManager::StateCallback onSuccess, TeamManager::ErrorCallback onError) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    rpc->Rpc(
        command, eng::Json{{key, playerId}},
        [onSuccess, onError, command](const eng::Json& data) {
            if (const std::optional<int> state = TeamReplyState(data)) {
                if (onSuccess) onSuccess(*state);
                return;
            }
            eng::log::warning(std::string(command) + ": no whole-number \"state\" in the reply");
            if (onError) onError("");
        },
        [onError](const std::string& error) {
            if (onError) onError(error);
        });
}

}  // namespace

void TeamManager::CheckPlayerTeamState(const std::string& playerId, StateCallback onSuccess, ErrorCallback onError) {
    TeamStateRequest("main.login_pve_team.on_checkPlayerTeamStateByPid", "playerId", playerId, std::move(onSuccess),
                     std::move(onError));
}

void TeamManager::GetMainPlayerState(const std::string& playerId, StateCallback onSuccess, ErrorCallback onError) {
    TeamStateRequest("main.login_pve_team.GetMainPlayerState", "mainPlayerId", playerId, std::move(onSuccess),
                     std::move(onError));
}

// The map is sent as it stands; its keys are not checked here.
void TeamNewsManagerCtrl::SendInvitationNewsToInvitee(const eng::Json& sendDic) {
    if (RpcClient* rpc = RpcClient::inst())
        rpc->RpcWait("main.login_pve_Team_news.on_sendInviteeInvitationNews", sendDic, nullptr, nullptr);
}

void TeamNewsManagerCtrl::SendBeApplyPalyerApplyMsg(const eng::Json& sendDic) {
    if (RpcClient* rpc = RpcClient::inst())
        rpc->RpcWait("main.login_pve_Team_news.on_sendBeApplyPlayerMsg", sendDic, nullptr, nullptr);
}
