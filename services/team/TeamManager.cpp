/*
 * Keeps the local player's team in step with the server and tells the rest of the game when it
 * changes. Team data arrives through InitTeamData, through replies to the request methods and
 * through the pushes that OnEnable subscribes and OnDisable removes. It all ends up behind the
 * single pointer myTeamCtrl, where null means no team. Handlers change that pointer or its data
 * first and only then refresh the HUD, sync the player state or raise events, so listeners read
 * the new state. A teammate's logout also starts a countdown that ends in an online check with the
 * server. Pending replies, timers and boxes hold the manager weakly, since Clear can destroy it
 * meanwhile.
 */
#include "services/team/TeamManager.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <optional>
#include <system_error>
#include <utility>

#include "app/state/HotAppState.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "framework/CallRecord.h"
#include "framework/CompositeFormat.h"
#include "framework/HotBehaviour.h"
#include "framework/ZRPersistentScript.h"
#include "framework/ZRTimer.h"
#include "net/RpcClient.h"
#include "player/HeadBannerCtrl.h"
#include "player/Player.h"
#include "services/team/TeamHooks.h"
#include "services/team/TeamNewsManagerCtrl.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"

namespace {

// Built on first call. Instance uses Get, which makes the manager when there is none; Clear uses
// Existing, so a reset doesn't create one merely to destroy it.
ZRPersistentScript<TeamManager>& TeamManagerSlot() {
    static ZRPersistentScript<TeamManager> slot("TeamManager");
    return slot;
}

// The text form of a payload value; "" for none.
std::string TeamPushText(const eng::Json& map, const char* key) {
    // A payload that is not an object, a missing key and an explicit null all read as an empty
    // string.
    if (!map.is_object() || !map.contains(key) || map[key].is_null()) return {};
    const eng::Json& v = map[key];
    // Strings are returned raw because a dump would wrap them in quotes. The number 42 goes on to
    // the dump and becomes "42", so ids compare equal however the server sent them.
    if (v.is_string()) return v.get<std::string>();
    return eng::json::dump(v);
}

// The static null value lets a missing key still yield a valid reference. Otherwise the result
// points into map and lives no longer than it.
const eng::Json& TeamPushValue(const eng::Json& map, const char* key) {
    static const eng::Json none;
    return map.is_object() && map.contains(key) ? map[key] : none;
}

void RefreshTeamHud() {
    if (auto bar = HeadBannerCtrl::inst()) bar->RefreshTeamMemberList(std::nullopt);
}

void SyncTeamState() { TeamHooks::inst().syncLocalPlayerState(); }

std::string TeamText(int key, const std::string& name) {
    return CompositeFormat::FillPlaceholders(HotBehaviour::LANG(key), {name});
}

// The reply's "state" as a whole number (sent as a number or as its text); none otherwise.
std::optional<int> TeamReplyState(const eng::Json& data) {
    if (!data.is_object() || !data.contains("state")) return std::nullopt;
    const eng::Json& state = data["state"];
    // Read as 64 bits and range-checked before narrowing: cast directly, 4294967298 would turn
    // into 2 and pass for a real state.
    if (state.is_number_integer()) {
        const int64_t v = state.get<int64_t>();
        if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int>(v);
        return std::nullopt;
    }
    if (!state.is_string()) return std::nullopt;
    const std::string text = state.get<std::string>();
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be a number: "2" gives 2, while "2x" stops after one character and is
    // rejected, as are an empty text and a value too large for int.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

// Shared by the two state queries, which differ only in command and payload key. Without a client
// neither callback runs. The reply handler keeps the bare command pointer, so pass a constant that
// outlives the request.
void TeamStateRequest(const char* command, const char* key, const std::string& playerId,
                      TeamManager::StateCallback onSuccess, TeamManager::ErrorCallback onError) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    rpc->Rpc(
        command, eng::Json{{key, playerId}},
        [onSuccess, command](const eng::Json& data) {
            if (const std::optional<int> state = TeamReplyState(data)) {
                if (onSuccess) onSuccess(*state);
                return;
            }
            eng::log::error(std::string(command) + ": no whole-number \"state\" in the reply");
        },
        [onError](const std::string& error) {
            if (onError) onError(error);
        });
}

// The manager while it lives; a late answer or box finds none.
using WeakTeamManager = std::weak_ptr<TeamManager>;
TeamManager* Alive(const WeakTeamManager& weak) {
    auto self = weak.lock();
    return self && !IsNone(self) ? self.get() : nullptr;
}

}  // namespace

TeamManager& TeamManager::Instance() { return *TeamManagerSlot().Get(); }

void TeamManager::Clear() {
    zr_calls::Note("TeamManager.Clear");
    // The news are the player's too: the next account must not see them.
    TeamNewsManagerCtrl::ClearPlayerData();
    // The news were cleared above this check, so they go even when no manager exists.
    auto self = TeamManagerSlot().Existing();
    if (!self) return;
    // The team and the countdown go before the object is destroyed, so nothing that runs during
    // the destruction still finds a team.
    self->myTeamCtrl = nullptr;
    ZRTimer::Cancel(std::exchange(self->countDownSequence, nullptr));
    if (self->gameObject) eng::destroy_now(*self->gameObject);
}

void TeamManager::InitTeamData(const eng::Json& teamData) {
    zr_calls::Note("TeamManager.InitTeamData", teamData);
    if (teamData.is_null()) return;
    InitTeamData(TeamData::ParseDate(teamData));
}

void TeamManager::InitTeamData(std::shared_ptr<TeamData> teamData) {
    // Makes a new controller instead of updating the held one, so a pointer taken earlier from
    // CurrenTeamCtrl keeps showing the old team.
    if (teamData) myTeamCtrl = std::make_shared<TeamCtrl>(std::move(teamData));
}

bool TeamManager::IsInLocalTeam(const std::string& playerId) const {
    return myTeamCtrl && myTeamCtrl->GetPlayerinTeamByPid(playerId) != nullptr;
}

bool TeamManager::CheckIsTeamLeader(const std::string& playerId) const {
    return myTeamCtrl && myTeamCtrl->TeamData() && myTeamCtrl->TeamData()->TeamLeaderPlayerId == playerId;
}

bool TeamManager::LocalIsTeamLeader() const { return CheckIsTeamLeader(Player::LocalPlayer().PlayerID()); }

void TeamManager::SetLocalTeam(std::shared_ptr<TeamCtrl> team) { myTeamCtrl = std::move(team); }

// ---------------------------------------------------------------- requests

void TeamManager::CreateNewTeam(std::function<void(bool)> cbSuccuss, ErrorCallback cbError) {
    if (IsInTeam()) {
        AlertManager::ShowMini(LANG(172), 1.7f);
        return;
    }
    // The new controller stays apart until the server agrees; the success handler's copy keeps it
    // alive meanwhile, and a failure leaves the manager without a team.
    auto team = std::make_shared<TeamCtrl>();
    WeakTeamManager weak = std::static_pointer_cast<TeamManager>(shared_from_this());
    team->CreateTeam(
        [weak, team, cbSuccuss](const eng::Json& data) {
            TeamManager* self = Alive(weak);
            if (!self) return;
            self->SetLocalTeam(team);
            RefreshTeamHud();
            // Receives false when the reply is null, although the team is already set by then. It
            // runs before OnTeamDataChanged.
            if (cbSuccuss) cbSuccuss(!data.is_null());
            self->OnTeamDataChanged.Invoke();
            SyncTeamState();
        },
        [cbError](const std::string& error) {
            if (cbError) cbError(error);
        });
}

void TeamManager::PlayerLeaveTeam() {
    if (!IsInTeam()) return;
    // OK leaves the team the box was opened for, and only while it is still
    // the local one: a join accepted meanwhile is not left by it.
    const std::string openedFor = myTeamCtrl->TeamId();
    WeakTeamManager weak = std::static_pointer_cast<TeamManager>(shared_from_this());
    AlertManager::ShowModal(
        LANG(173),
        [weak, openedFor] {
            TeamManager* self = Alive(weak);
            // The answer can come much later, so manager, team and team id are all checked again.
            if (!self || !self->myTeamCtrl || self->myTeamCtrl->TeamId() != openedFor) return;
            // The controller sends the leave, so this must come before the pointer is cleared.
            // TeamCloseEnven listeners then already see no team.
            self->myTeamCtrl->PlayerLeaveTeam();
            self->myTeamCtrl = nullptr;
            self->TeamCloseEnven.Invoke();
            SyncTeamState();
            RefreshTeamHud();
            self->OnTeamDataChanged.Invoke();
        },
        [] {});
}

void TeamManager::AcceptInvitationAndJoinTeam(const std::string& inviterPlayerId, StateCallback cbSuccuss,
                                              ErrorCallback cbError) {
    if (IsInTeam()) {
        // The inviter already leads the held team, so there is nothing to join; neither callback
        // runs.
        if (CheckIsTeamLeader(inviterPlayerId)) return;
        // Only opens the box; the join request below goes out without waiting for it. If team A is
        // held and the join to B succeeds first, a later OK finds B instead of A and leaves
        // nothing.
        PlayerLeaveTeam();
    }
    auto team = std::make_shared<TeamCtrl>();
    WeakTeamManager weak = std::static_pointer_cast<TeamManager>(shared_from_this());
    team->AcceptInvitationAndJoinTeam(
        inviterPlayerId,
        [weak, team, cbSuccuss](int state) {
            TeamManager* self = Alive(weak);
            if (!self) return;
            // Any other state keeps the held team as it is and is still reported to the callback.
            if (state == team_commands::kJoined) {
                self->SetLocalTeam(team);
                SyncTeamState();
                RefreshTeamHud();
                self->OnTeamDataChanged.Invoke();
            }
            if (cbSuccuss) cbSuccuss(state);
        },
        [cbError](const std::string& error) {
            if (cbError) cbError(error);
        });
}

void TeamManager::AcceptApplicationAndLetJoin(const std::string& applicantPlayerId, StateCallback cbSuccuss,
                                              ErrorCallback cbError) {
    // Uses TeamCtrl's own test, under which a team of one counts, unlike LocalIsTeamLeader. Both
    // refusals here show a toast and run neither callback.
    if (!myTeamCtrl || !myTeamCtrl->LocalPlayerIsTeamLeader()) {
        AlertManager::ShowMini(LANG(174), 1.7f);
        return;
    }
    // A team already at the limit is turned away without asking the server; one member fewer still
    // goes through.
    if (myTeamCtrl->members().size() >= static_cast<size_t>(TeamData::MaxNumberOfTeamMember)) {
        AlertManager::ShowMini(LANG(175), 1.7f);
        return;
    }
    WeakTeamManager weak = std::static_pointer_cast<TeamManager>(shared_from_this());
    myTeamCtrl->AcceptApplicationAndLetJoin(
        applicantPlayerId,
        [weak, cbSuccuss](int state, std::shared_ptr<AdvPlayerData> newPlayer) {
            // Called before the manager is checked, so the caller learns the state even when the
            // manager has gone. In AcceptInvitationAndJoinTeam the check comes first.
            if (cbSuccuss) cbSuccuss(state);
            TeamManager* self = Alive(weak);
            if (!self || state != team_commands::kJoined) return;
            // An applicant without player data is announced with an empty name.
            AlertManager::ShowMini(TeamText(176, newPlayer ? std::string(newPlayer->Nickname) : ""), 1.7f);
            RefreshTeamHud();
            self->OnTeamDataChanged.Invoke();
        },
        [cbError](const std::string& error) {
            if (cbError) cbError(error);
        });
}

void TeamManager::CheckPlayerTeamState(const std::string& playerId, StateCallback cbSuccess, ErrorCallback cdError) {
    TeamStateRequest(team_commands::kCheckPlayerTeamState, "playerId", playerId, std::move(cbSuccess),
                     std::move(cdError));
}

void TeamManager::GetMainPlayerState(const std::string& playerId, StateCallback cbSuccess, ErrorCallback cdError) {
    TeamStateRequest(team_commands::kMainPlayerState, "mainPlayerId", playerId, std::move(cbSuccess),
                     std::move(cdError));
}

void TeamManager::DestroySelf() {
    auto model = UIRoot::model();
    // With no model at all the object is destroyed as well.
    if (model && model->cmd == "Adventure") return;
    if (gameObject) eng::destroy(*gameObject);
}

// ---------------------------------------------------------------- pushes

void TeamManager::OnEnable() {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    WeakTeamManager weak = std::static_pointer_cast<TeamManager>(shared_from_this());
    using Handler = void (TeamManager::*)(const eng::Json&);
    // Keep this table and the list in OnDisable the same: a push added only here would stay
    // subscribed after disabling.
    const std::pair<const char*, Handler> pushes[] = {
        {team_pushes::kPlayerJoin, &TeamManager::OnPlayerJoinTeam},
        {team_pushes::kMemberLeave, &TeamManager::OnTeamMemberLeaveTeam},
        {team_pushes::kApplicationAccepted, &TeamManager::OnApplicationAccepted},
        {team_pushes::kTeammateStateChanged, &TeamManager::OnTeammateStateChanged},
        {team_pushes::kCloseTeam, &TeamManager::OnCloseTeam},
        {team_pushes::kTeammateLogout, &TeamManager::OnTeammateLogout},
        {team_pushes::kActivityBossKill, &TeamManager::OnActivityBossKill},
        {team_pushes::kTeamReturnMap, &TeamManager::OnTeamReturnMap},
    };
    // The table is local, so each callback needs its own copy of the handler. The init-capture
    // makes it, as structured bindings cannot be captured by name before C++20.
    for (const auto& [push, handler] : pushes)
        rpc->On(push, [weak, handler = handler](const eng::Json& data) {
            if (TeamManager* self = Alive(weak)) (self->*handler)(data);
        });
}

void TeamManager::OnDisable() {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    for (const char* push : {team_pushes::kPlayerJoin, team_pushes::kMemberLeave, team_pushes::kApplicationAccepted,
                             team_pushes::kTeammateStateChanged, team_pushes::kCloseTeam, team_pushes::kTeammateLogout,
                             team_pushes::kActivityBossKill, team_pushes::kTeamReturnMap})
        rpc->RemoveOn(push);
}

void TeamManager::OnPlayerJoinTeam(const eng::Json& data) {
    if (myTeamCtrl) {
        // The update has to come first: the newcomer is looked up by uid in the refreshed member
        // data.
        myTeamCtrl->UpdateLocalTeamData(TeamPushValue(data, "teamInfo"));
        SyncTeamState();
        if (NewMemberJoinMyTeamEvent.size() > 0) {
            NewMemberJoinMyTeamEvent.Invoke(myTeamCtrl->GetPlayerInTeamByUid(TeamPushText(data, "newPlayerUid")));
            OnTeamDataChanged.Invoke();
        }
    }
    RefreshTeamHud();
}

void TeamManager::OnTeamMemberLeaveTeam(const eng::Json& data) {
    if (!myTeamCtrl) return;
    // Looked up before the update, because the new team data may no longer contain the player who
    // left.
    auto leaver = myTeamCtrl->GetPlayerinTeamByPid(TeamPushText(data, "leavedMemberPid"));
    myTeamCtrl->UpdateLocalTeamData(TeamPushValue(data, "teamInfo"));
    // Raised even when the id matched nobody, so listeners must accept a null player.
    TeamMemberLeaveTeamEnven.Invoke(leaver);
    // In battle the data and the leave event are already handled; the toast, the HUD refresh, the
    // general event and the state sync are skipped.
    if (UIUtils::IsBattleScene()) return;
    if (leaver) AlertManager::ShowMini(TeamText(177, leaver->Nickname), 1.7f);
    RefreshTeamHud();
    OnTeamDataChanged.Invoke();
    SyncTeamState();
}

void TeamManager::OnApplicationAccepted(const eng::Json& data) {
    // Read into the new controller first: a push that does not parse leaves
    // the held team as it was.
    auto team = std::make_shared<TeamCtrl>();
    team->ApplicationWasAcceptedAndJoinTeam(data);
    // Takes the place of any team held so far, without the leave box.
    SetLocalTeam(std::move(team));
    SyncTeamState();
    RefreshTeamHud();
    OnTeamDataChanged.Invoke();
}

void TeamManager::OnTeammateStateChanged(const eng::Json& data) {
    if (!myTeamCtrl) return;
    // Here the payload itself is the team record, not wrapped under "teamInfo" as in the join and
    // leave pushes.
    myTeamCtrl->UpdateLocalTeamData(data);
    RefreshTeamHud();
    OnTeamDataChanged.Invoke();
}

void TeamManager::OnCloseTeam(const eng::Json&) {
    // Cleared first, so the HUD, the state sync and the listeners below all find no team.
    myTeamCtrl = nullptr;
    AlertManager::ShowMini(LANG(178), 1.7f);
    RefreshTeamHud();
    SyncTeamState();
    OnTeamDataChanged.Invoke();
}

void TeamManager::OnTeammateLogout(const eng::Json& data) {
    if (!myTeamCtrl || !data.is_object()) return;
    // This push names its record "teamData", where the join and leave pushes use "teamInfo".
    myTeamCtrl->UpdateLocalTeamData(TeamPushValue(data, "teamData"));
    const std::string logoutPid = TeamPushText(data, "logoutPid");
    const int32_t logoutTime = myTeamCtrl->TeamData()->TeammateLogoutTime;
    // A time below 1 starts no countdown and leaves one that is already running alone.
    if (logoutTime < 1) return;
    // There is one countdown for the whole team, so a later logout replaces the pending check.
    ZRTimer::Cancel(std::exchange(countDownSequence, nullptr));
    RpcClient* rpc = RpcClient::inst();
    // The logout time is a moment on the server's clock, so the wait is the difference: 1000
    // against a server time of 940 waits 60 seconds. At 1010 the result is -10, which is raised to
    // 0 below and checks at once.
    const int64_t left = rpc ? static_cast<int64_t>(logoutTime) - rpc->ServerTime() : 0;
    WeakTeamManager weak = std::static_pointer_cast<TeamManager>(shared_from_this());
    countDownSequence = ZRTimer::Delay(
        static_cast<float>(std::max<int64_t>(0, left)),
        [weak, logoutPid] {
            if (TeamManager* self = Alive(weak)) self->CheckTeammateOnline(logoutPid);
        },
        false, this);
}

void TeamManager::CheckTeammateOnline(const std::string& logoutPid) {
    // The timer has fired, so its handle is dropped even when the check below returns early.
    countDownSequence = nullptr;
    RpcClient* rpc = RpcClient::inst();
    if (!myTeamCtrl || !rpc) return;
    WeakTeamManager weak = std::static_pointer_cast<TeamManager>(shared_from_this());
    rpc->RpcWait(
        team_commands::kCheckTeammateOnline, eng::Json{{"teamId", myTeamCtrl->TeamId()}, {"teammatePid", logoutPid}},
        [weak](const eng::Json& answer) {
            TeamManager* self = Alive(weak);
            if (!self || !self->myTeamCtrl) return;
            // An answer naming a departed member has the fields of the leave push, so the same
            // handler does the work.
            if (answer.is_object() && answer.contains("leavedMemberPid")) self->OnTeamMemberLeaveTeam(answer);
            // That handler raises events, and a listener may have dropped the team, hence the
            // second look.
            if (!self->myTeamCtrl) return;
            self->myTeamCtrl->UpdateLocalTeamData(TeamPushValue(answer, "teamInfo"));
            // Also covers the battle scene, where the leave handler returns before raising this
            // event.
            self->OnTeamDataChanged.Invoke();
        },
        [](const std::string& error) { eng::log::error(std::string(team_commands::kCheckTeammateOnline) + ": " + error); });
}

void TeamManager::OnActivityBossKill(const eng::Json& data) {
    if (!myTeamCtrl) return;
    auto leader = myTeamCtrl->GetTeamLeaderPlayerInfo();
    if (!leader) return;
    const std::optional<std::string> battle = TeamHooks::inst().runningBattleId();
    // Both sides are compared as text, so a bossId sent as a number still matches. Without a
    // running battle, or with a different one, the kill doesn't concern this player.
    if (!battle || *battle != TeamPushText(data, "bossId")) return;
    // A kill by the player's own team is no loss; only another leader's kill ends the running
    // battle as lost.
    if (leader->Pid == TeamPushText(data, "teamLeaderPid")) return;
    TeamHooks::inst().loseRunningBattle();
}

void TeamManager::OnTeamReturnMap(const eng::Json& data) {
    // Needs no held team, unlike the boss push. The return arguments are handed over before the
    // scene change is requested, and a missing battleId goes along as an empty text.
    UIRoot::Return(eng::Json{{"isFromBattle", true}, {"battleId", TeamPushText(data, "battleId")}});
    HotAppState::GotoGameScene(eng::LoadMode::Single);
}
