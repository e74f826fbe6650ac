/*
 * Turns the server's team record into a TeamData and keeps it as the local team, with the requests
 * that create, join or leave one. Replies pass through the strict TeamRecord helpers into
 * ParseDate, and the result replaces _teamData only after parsing has succeeded. The queries read
 * the record through members(), which is empty while there is none. Players carry two ids, Uid and
 * Pid, and each query compares one particular kind.
 */
#include "services/team/TeamData.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <utility>

#include "cards/CardGroupModel.h"
#include "engine/error.h"
#include "framework/LogicUtils.h"
#include "net/RpcClient.h"
#include "player/Player.h"

namespace {

// Gives a reference into map, so the result must not outlive it. A key that is present with a null
// value passes; what null means is left to the caller.
const eng::Json& TeamRecordKey(const eng::Json& map, const char* key) {
    if (!map.is_object()) throw eng::InvalidCastError("team record: not a map");
    if (!map.contains(key)) throw eng::KeyNotFoundError(std::string("team record: no \"") + key + "\"");
    return map[key];
}

// Ids may arrive as text or number: 42 and "42" both give "42". Null gives an empty text, and
// other values give their JSON text.
std::string TeamRecordText(const eng::Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
    if (value.is_null()) return "";
    return eng::json::dump(value);
}

int32_t TeamRecordInt(const eng::Json& value, const char* key) {
    const std::string text = TeamRecordText(value);
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be one number in the int32_t range. "12" passes; "12a" stops early,
    // "3000000000" overflows, and null arrives here as an empty text, so these three throw.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw eng::FormatError(std::string("team record: \"") + key + "\" is no integer: " + text);
    return v;
}

std::shared_ptr<AdvPlayerData> FirstMember(const std::vector<std::shared_ptr<AdvPlayerData>>& members,
                                           const std::function<bool(const AdvPlayerData&)>& test) {
    for (const auto& m : members)
        if (m && test(*m)) return m;
    return nullptr;
}

// The user id, to be compared with Uid. Leadership is decided by PlayerID() and Pid instead, and
// the two must not be mixed.
const std::string& LocalUid() { return Player::LocalPlayer().UserID(); }

}  // namespace

std::shared_ptr<TeamData> TeamData::ParseDate(const eng::Json& netData) {
    // Filled as a new object, so a throw halfway through leaves the caller's current record
    // untouched.
    auto team = std::make_shared<TeamData>();
    team->TeamId = TeamRecordText(TeamRecordKey(netData, "_id"));
    team->TeamLeaderPlayerId = TeamRecordText(TeamRecordKey(netData, "teamLeaderPlayerId"));
    team->TeammateLogoutTime = TeamRecordInt(TeamRecordKey(netData, "teammateLogoutTime"), "teammateLogoutTime");
    const eng::Json& decks = TeamRecordKey(netData, "teammateCardgroup");
    const eng::Json& members = TeamRecordKey(netData, "teamMemberInfoArr");
    if (!members.is_array()) throw eng::InvalidCastError("team record: \"teamMemberInfoArr\" is no list");
    for (const eng::Json& member : members) team->MemberList.push_back(std::make_shared<AdvPlayerData>(member));
    // A value that is no map adds no decks.
    if (decks.is_object())
        for (auto it = decks.begin(); it != decks.end(); ++it)
            team->TeammateCardGroupDic[it.key()] = CardGroupModel::CreateCardGroup(it.value());
    return team;
}

// An id that is not in the team excludes nobody: with members 7 and 9, asking for 5 gives 9.
std::shared_ptr<AdvPlayerData> TeamData::GetOtherOnePlayerInTeam(const std::string& expedctedPid) const {
    std::shared_ptr<AdvPlayerData> other;
    for (const auto& member : MemberList)
        if (member && member->Pid != expedctedPid) other = member;
    return other;
}

int TeamData::MaxLevelInTeam() {
    // This reorders MemberList itself, so later walks that take the last match see the level
    // order, not the server's. Levels 30 and 12 become 12 and 30, and the result is 12. A null
    // entry counts as level 0, and equal levels keep their order.
    std::stable_sort(MemberList.begin(), MemberList.end(),
                     [](const std::shared_ptr<AdvPlayerData>& a, const std::shared_ptr<AdvPlayerData>& b) {
                         return (a ? a->Level : 0) < (b ? b->Level : 0);
                     });
    return MemberList.empty() || !MemberList.front() ? 0 : MemberList.front()->Level;
}

// ---------------------------------------------------------------- TeamCtrl

const std::vector<std::shared_ptr<AdvPlayerData>>& TeamCtrl::members() const {
    // A static empty list lets the method return a reference without a record. With a record, the
    // reference points into it, so do not hold it across a call that replaces _teamData.
    static const std::vector<std::shared_ptr<AdvPlayerData>> none;
    return _teamData ? _teamData->MemberList : none;
}

std::string TeamCtrl::TeamId() const { return _teamData ? _teamData->TeamId : std::string(); }

const std::map<std::string, std::shared_ptr<CardGroupModel>>& TeamCtrl::TeammateCardGroupDic() const {
    static const std::map<std::string, std::shared_ptr<CardGroupModel>> none;
    return _teamData ? _teamData->TeammateCardGroupDic : none;
}

bool TeamCtrl::LocalPlayerIsTeamLeader() const {
    // Decided by the count alone, whatever leader id the record carries. Without a record the
    // count is 0 and the answer is false.
    if (members().size() == 1) return true;
    return _teamData && _teamData->TeamLeaderPlayerId == Player::LocalPlayer().PlayerID();
}

// The leading :: is needed because inside TeamCtrl the plain name TeamData means the accessor
// method.
bool TeamCtrl::IsTeamFull() const { return members().size() == static_cast<size_t>(::TeamData::MaxNumberOfTeamMember); }

// Null when no member has the leader's id. That can happen even while LocalPlayerIsTeamLeader is
// true, since a one-member team skips the id check.
std::shared_ptr<AdvPlayerData> TeamCtrl::GetTeamLeaderPlayerInfo() const {
    std::shared_ptr<AdvPlayerData> leader;
    if (!_teamData) return leader;
    for (const auto& m : members())
        if (m && m->Pid == _teamData->TeamLeaderPlayerId) leader = m;
    return leader;
}

std::shared_ptr<AdvPlayerData> TeamCtrl::GetPlayerInTeamByUid(const std::string& uid) const {
    return FirstMember(members(), [&](const AdvPlayerData& m) { return m.Uid == uid; });
}

std::shared_ptr<AdvPlayerData> TeamCtrl::GetPlayerinTeamByPid(const std::string& pid) const {
    return FirstMember(members(), [&](const AdvPlayerData& m) { return m.Pid == pid; });
}

// Compares user ids, unlike the method of the same name in TeamData, which compares player ids.
std::shared_ptr<AdvPlayerData> TeamCtrl::GetOtherOnePlayerInTeam() const {
    std::shared_ptr<AdvPlayerData> other;
    for (const auto& m : members())
        if (m && m->Uid != LocalUid()) other = m;
    return other;
}

std::vector<std::shared_ptr<AdvPlayerData>> TeamCtrl::GetOtherPlayersInTeam() const {
    std::vector<std::shared_ptr<AdvPlayerData>> others;
    for (const auto& m : members())
        if (m && m->Uid != LocalUid()) others.push_back(m);
    return others;
}

void TeamCtrl::UpdateLocalTeamData(const eng::Json& teamNetData) { _teamData = ::TeamData::ParseDate(teamNetData); }

void TeamCtrl::CreateTeam(ObjectCallback cbSuccuss, ErrorCallback cbError) {
    RpcClient* rpc = RpcClient::inst();
    // Without a client the method returns quietly and neither callback is called.
    if (!rpc) return;
    // The captured self keeps the controller alive until the reply. shared_from_this needs an
    // owning shared_ptr and throws without one. If the record does not parse, cbSuccuss is not
    // reached.
    rpc->Rpc(
        team_commands::kCreate, eng::Json::object(),
        [self = shared_from_this(), cbSuccuss](const eng::Json& data) {
            self->UpdateLocalTeamData(data);
            if (cbSuccuss) cbSuccuss(data);
        },
        [cbError](const std::string& error) {
            if (cbError) cbError(error);
        });
}

void TeamCtrl::AcceptInvitationAndJoinTeam(const std::string& inviterPlayerId, std::function<void(int)> cbSuccuss,
                                           ErrorCallback cbError) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    rpc->Rpc(
        team_commands::kAcceptInvitation, eng::Json{{"inviterPlayerId", inviterPlayerId}},
        [self = shared_from_this(), cbSuccuss](const eng::Json& data) {
            const int state = LogicUtils::TryGetInt(data, "inviterTeamState");
            // Other states leave the team and the accepted leader as they were; the callback still
            // hears them.
            if (state == team_commands::kJoined) {
                // Both parts are parsed before either member is assigned, so a throw changes
                // neither. The leader key must exist, but its value may be null, which clears a
                // leader kept from an earlier invitation.
                auto parsed = ::TeamData::ParseDate(TeamRecordKey(data, "teamInfo"));
                const eng::Json& leader = TeamRecordKey(data, "teamLeaderLocalInfo");
                self->_acceptedLeader = leader.is_null() ? nullptr : std::make_shared<AdvPlayerData>(leader);
                self->_teamData = std::move(parsed);
            }
            if (cbSuccuss) cbSuccuss(state);
        },
        [cbError](const std::string& error) {
            if (cbError) cbError(error);
        });
}

void TeamCtrl::AcceptApplicationAndLetJoin(
    const std::string& applicantPlayerId,
    std::function<void(int, std::shared_ptr<AdvPlayerData>)> cbSuccuss, ErrorCallback cbError) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    rpc->Rpc(
        team_commands::kAcceptApplication, eng::Json{{"applicantPlayerId", applicantPlayerId}},
        [self = shared_from_this(), applicantPlayerId, cbSuccuss](const eng::Json& data) {
            const int state = LogicUtils::TryGetInt(data, "applicantState");
            std::shared_ptr<AdvPlayerData> newPlayer;
            if (state == team_commands::kJoined) {
                // The record must be replaced first, because the lookup below searches the new
                // members. The newcomer stays null if the applicant is not among them.
                self->UpdateLocalTeamData(TeamRecordKey(data, "teamInfo"));
                newPlayer = self->GetPlayerinTeamByPid(applicantPlayerId);
            }
            if (cbSuccuss) cbSuccuss(state, std::move(newPlayer));
        },
        [cbError](const std::string& error) {
            if (cbError) cbError(error);
        });
}

// Only tells the server; the local record stays in place. Without a record the request still goes
// out, with an empty team id.
void TeamCtrl::PlayerLeaveTeam() const {
    if (RpcClient* rpc = RpcClient::inst()) rpc->RpcWithoutBack(team_commands::kLeave, eng::Json{{"teamId", TeamId()}});
}

std::shared_ptr<AdvPlayerData> TeamCtrl::ApplicationWasAcceptedAndJoinTeam(const eng::Json& returnData) {
    // Team and leader are both parsed before _teamData changes. The leader goes to the caller only
    // and is not stored for AcceptedLeader.
    auto parsed = ::TeamData::ParseDate(TeamRecordKey(returnData, "teamInfo"));
    auto leader = std::make_shared<AdvPlayerData>(TeamRecordKey(returnData, "teamLeaderLocalInfo"));
    _teamData = std::move(parsed);
    return leader;
}
