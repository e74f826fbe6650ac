/*
 * Shows other players on the local player's map and reports the local player to the server.
 * Entering a map clears the table of known players, sends an enter report and asks who is there;
 * after that, four pushes add, move, update and remove players. The table, keyed by player id,
 * decides who is known: a player is created only if absent from it, and moves, updates and exits
 * for unknown ids are ignored. Hiding others trims the table to the local team, and recovering
 * asks the server again. Reports that could not be sent wait for the next reconnect.
 */
#include "modes/MultiPlayerSyncManager.h"

#include <algorithm>
#include <charconv>

#include "app/state/HotAppState.h"
#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRJson.h"
#include "modes/adventure/AdvOtherPlayerItem.h"
#include "net/RpcClient.h"
#include "player/Player.h"
#include "player/PlayerMapHooks.h"
#include "player/PlayerModule.h"
#include "services/SessionManagers.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMTile.h"
#include "tilemap/engine/ZRTMTileMap.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/core/UIView.h"

namespace {
// Accepts only text that is a whole number from start to end and fits 32 bits: "192" gives 192,
// while "192a", " 192", "+192", an empty text and "3000000000" give none.
std::optional<int32_t> Integer(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || at != end || text.empty()) return std::nullopt;
    return value;
}

std::optional<int32_t> CurrentMapNumber() {
    const std::optional<std::string> id = TilemapDialog::Current_Map_ID();
    return id ? Integer(*id) : std::nullopt;
}

// Returns null for a player without a team, that is, when "teamData" is absent or null.
MultiPlayerSyncManager::TeamPtr TeamOf(const eng::Json& data) {
    if (!data.is_object() || !data.contains("teamData") || data["teamData"].is_null()) return nullptr;
    return TeamData::ParseDate(data["teamData"]);
}

// Element `i` of a push's list as text; throws when the list lacks it.
std::string ElementText(const eng::Json& list, size_t i) {
    if (!list.is_array() || list.size() <= i) throw std::out_of_range("the push has no element " + std::to_string(i));
    return ZRJson::ToText(list[i]);
}
}  // namespace

const std::vector<std::string>& MultiPlayerSyncManager::NeedSyncOtherPlayerView() {
    static const std::vector<std::string> views{"Adventure", "EndlessCave"};
    return views;
}

// Maps without shared presence. Entering one is still reported, but with needInformOthers false
// and without asking for its players, and movement on it is not sent.
const std::set<int32_t>& MultiPlayerSyncManager::DoNotSyncMapId() {
    static const std::set<int32_t> ids{100, 192, 198, 199, 1002, 1003, 1004, 1005, 1006, 1007};
    return ids;
}

// ---------------------------------------------------------------- the rule

bool MultiPlayerSyncManager::IsNeedSyncOtherPlayer() {
    std::shared_ptr<Model> model = UIRoot::model();
    if (!model) return false;
    const std::vector<std::string>& views = NeedSyncOtherPlayerView();
    if (std::find(views.begin(), views.end(), model->cmd) == views.end()) return false;
    const std::optional<std::string> id = TilemapDialog::Current_Map_ID();
    if (!id || id->empty()) return false;
    // A map id that is no number cannot be checked against the set: no presence.
    const std::optional<int32_t> number = Integer(*id);
    return number && !DoNotSyncMapId().count(*number);
}

bool MultiPlayerSyncManager::HideOthers() { return Instance()->hideOthers; }

// The gate at the top of each push handler. The pushes stay subscribed while others are hidden or
// another view is open, so this check is what drops them then.
bool MultiPlayerSyncManager::Hearing() { return IsNeedSyncOtherPlayer() && !Instance()->hideOthers; }

// Both places that add to the table use this to keep the local player out of it.
bool MultiPlayerSyncManager::IsLocal(const std::string& pid) { return pid == Player::LocalPlayer().PlayerID(); }

// ---------------------------------------------------------------- enabling

void MultiPlayerSyncManager::OnEnable() {
    // The flag keeps a repeated enable from adding the reconnect handler twice.
    if (HotAppState* app = HotAppState::inst(); app && !reconnectHeard_) {
        std::weak_ptr<MultiPlayerSyncManager> weak = std::static_pointer_cast<MultiPlayerSyncManager>(shared_from_this());
        reconnect_ = NetEvent<>::Handler([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnReconnect();
        });
        app->OnReLogonSucceed += reconnect_;
        reconnectHeard_ = true;
    }
    ListenPushes();
}

void MultiPlayerSyncManager::OnDisable() {
    if (HotAppState* app = HotAppState::inst(); app && reconnectHeard_) app->OnReLogonSucceed -= reconnect_;
    // Cleared even when the app state is gone, so the next enable subscribes again.
    reconnectHeard_ = false;
    RemovePushes();
}

void MultiPlayerSyncManager::ListenPushes() {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    std::weak_ptr<MultiPlayerSyncManager> weak = std::static_pointer_cast<MultiPlayerSyncManager>(shared_from_this());
    using Handler = void (MultiPlayerSyncManager::*)(const eng::Json&);
    const std::pair<const char*, Handler> pushes[] = {{kPushEnter, &MultiPlayerSyncManager::OnSyncPlayerEnterMap},
                                                      {kPushMove, &MultiPlayerSyncManager::OnSyncPlayerMovement},
                                                      {kPushState, &MultiPlayerSyncManager::OnSyncPlayerState},
                                                      {kPushExit, &MultiPlayerSyncManager::OnSyncPlayerExitMap}};
    for (const auto& entry : pushes) {
        const std::string push = entry.first;
        const Handler handler = entry.second;
        // The callback holds its own copies of the name and the member pointer, since it outlives
        // the loop, and a weak pointer so that the subscription does not keep the manager alive.
        rpc->On(push, [weak, handler, push](const eng::Json& data) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            // A malformed push is dropped where it fails; the next one is heard.
            try {
                (self.get()->*handler)(data);
            } catch (const std::exception& e) {
                eng::log::error(push + " dropped: " + e.what());
            }
        });
    }
}

void MultiPlayerSyncManager::RemovePushes() {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    for (const char* push : {kPushEnter, kPushMove, kPushState, kPushExit}) rpc->RemoveOn(push);
}

// Announces the player on the map again before resending the kept reports. Off a map, or without
// local player data, only the reports go out.
void MultiPlayerSyncManager::OnReconnect() {
    const std::optional<int32_t> mapId = CurrentMapNumber();
    std::shared_ptr<TilemapDialog> host = Dialogs::TilemapDialog();
    if (mapId && host && host->localPlayerData) ReqSyncEnterMap(*mapId, *host->localPlayerData);
    std::vector<std::pair<std::string, eng::Json>> unsent;
    // The list is emptied before the loop because ReportLatest changes it: a report that fails
    // again is put back while this copy is being walked.
    unsent.swap(unsentReports_);
    for (const auto& [command, request] : unsent) ReportLatest(command, request);
}

// Keeps at most one unsent request for each command, the newest. If two reports of the same
// command fail, the second replaces the first, and a later successful send removes the kept one,
// so that an old state is not sent after a newer one.
void MultiPlayerSyncManager::ReportLatest(const std::string& command, const eng::Json& request) {
    std::vector<std::pair<std::string, eng::Json>>& unsent = Instance()->unsentReports_;
    auto kept = std::find_if(unsent.begin(), unsent.end(), [&](const auto& entry) { return entry.first == command; });
    RpcClient* rpc = RpcClient::inst();
    if (rpc && rpc->RpcWithoutBack(command, request)) {
        if (kept != unsent.end()) unsent.erase(kept);
        return;
    }
    if (kept != unsent.end()) kept->second = request;
    else unsent.emplace_back(command, request);
}

// ---------------------------------------------------------------- requests

void MultiPlayerSyncManager::ReqSyncEnterMap(int mapId, const AdvPlayerData& player) {
    std::shared_ptr<MultiPlayerSyncManager> self = Instance();
    const bool excluded = DoNotSyncMapId().count(mapId) > 0;
    if (!self->_onlinePlayers.empty()) {
        eng::log::info("clear player :" + std::to_string(self->_onlinePlayers.size()));
        // Still known here, their actors still stand (a re-logon on the same
        // map): they go with the table, or the query's answer would double them.
        std::map<std::string, PlayerPtr> cleared;
        // Swapped out first, so listeners of the exit event already find the table empty.
        cleared.swap(self->_onlinePlayers);
        for (const auto& [pid, record] : cleared) self->onSyncPlayerExitMap.Invoke(record);
    }
    TeamManager& teams = TeamManager::Instance();
    // Without a team controller the player counts as no leader.
    const bool leader = teams.CurrenTeamCtrl() && teams.CurrenTeamCtrl()->LocalPlayerIsTeamLeader();
    eng::Json request = {{"locationTileId", player.LocationTileId},
                         {"nickname", player.Nickname},
                         {"roleId", player.RoleId},
                         {"frameId", player.FrameId},
                         {"sex", player.sexId},
                         {"mapId", std::to_string(mapId)},
                         {"level", Player::LocalPlayer().Level()},
                         {"isInTeam", teams.IsInTeam()},
                         {"isTeamLeader", leader},
                         {"needInformOthers", !excluded},
                         {"petId", player.petId}};
    if (RpcClient* rpc = RpcClient::inst()) rpc->RpcWithoutBack(kEnterMapCommand, request);
    if (!self->hideOthers && !excluded) self->SyncPlayersInMap(mapId);
}

void MultiPlayerSyncManager::SyncPlayersInMap(int mapId) {
    // Hiding alone does not stop the query on a view that needs presence, because the reply can
    // still bring teammates.
    if (hideOthers && !IsNeedSyncOtherPlayer()) return;
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    const std::string asked = std::to_string(mapId);
    std::weak_ptr<MultiPlayerSyncManager> weak = std::static_pointer_cast<MultiPlayerSyncManager>(shared_from_this());
    rpc->Rpc(
        kOthersCommand, {{"mapId", asked}},
        [weak, asked](const eng::Json& reply) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            // An answer for a map left meanwhile would put its players on the next one.
            if (TilemapDialog::Current_Map_ID() != asked) return;
            const eng::Json list = LogicUtils::TryGetListObject(reply, "dataList");
            // A long list is only logged; its entries are still handled.
            if (list.size() > static_cast<size_t>(_maxSyncCount))
                eng::log::warning(std::string(kOthersCommand) + ": " + std::to_string(list.size()) + " players on map " + asked);
            for (const eng::Json& entry : list) {
                // Each entry has its own guard, so one malformed player does not cost the rest of
                // the list.
                try {
                    auto record = std::make_shared<AdvPlayerData>(LogicUtils::TryGetObject(entry, "advPlayerData"));
                    TeamPtr team = TeamOf(entry);
                    const std::string pid = record->Pid;
                    // An enter push may have added the player before this answer arrived, and
                    // teammates kept through a hide are still in the table.
                    if (IsLocal(pid) || self->_onlinePlayers.count(pid)) continue;
                    // Hidden while the answer was on its way: only the team shows.
                    if (self->hideOthers && !TeamManager::Instance().IsInLocalTeam(pid)) continue;
                    self->_onlinePlayers[pid] = record;
                    CreateOtherPlayer(record, team);
                } catch (const std::exception& e) {
                    eng::log::error(std::string(kOthersCommand) + ": a player dropped: " + e.what());
                }
            }
        },
        [](const std::string& error) { AlertManager::ShowMini(error, 1.7f); });
}

void MultiPlayerSyncManager::ReqSyncMovement(const std::vector<ZRTMTile*>& pathTiles, int32_t curMapId) {
    if (DoNotSyncMapId().count(curMapId)) return;
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    std::shared_ptr<MultiPlayerSyncManager> self = Instance();
    const int64_t now = rpc->ServerTimeMS();
    // A path that comes too soon after the last one sent is dropped, not queued. The time is the
    // server's, in milliseconds, and is noted only when a path goes out.
    if (now - self->_lastSendTimeMS < _syncIntervalMS) return;
    self->_lastSendTimeMS = now;
    eng::Json ids = eng::Json::array();
    for (ZRTMTile* tile : pathTiles)
        if (tile) ids.push_back(tile->id());
    // The tile ids travel as JSON text inside a string, such as "[12,13]"; the movement handler
    // parses its second element the same way.
    rpc->RpcWithoutBack(kMovementCommand, {{"pathTiles", ids.dump()}, {"mapId", std::to_string(curMapId)}});
}

void MultiPlayerSyncManager::SyncLocalPlayerState() {
    // The state is the army's on a map: off a map (a team joined from the
    // main city) there is none to send, and the team change goes on.
    if (!PlayerMapHooks::MapPlayerData()) {
        eng::log::info("SyncLocalPlayerState: no army on a map, nothing sent");
        return;
    }
    AdvPlayerData record = Modules::PlayerModule()->GetAdvPlayerData();
    TeamManager& teams = TeamManager::Instance();
    // The team fields are overwritten from the team manager, so the record carries the membership
    // of this moment.
    record.IsInTeam = teams.IsInTeam();
    record.IsTeamLeader = teams.IsInTeam() && teams.LocalIsTeamLeader();
    // An explicit null is sent when there is no team controller.
    eng::Json teamId = teams.CurrenTeamCtrl() ? eng::Json(teams.CurrenTeamCtrl()->TeamId()) : eng::Json(nullptr);
    eng::Json request = {{"playerAdvData", record.ToJson()},
                         {"curMapId", TilemapDialog::Current_Map_ID().value_or("")},
                         {"teamId", std::move(teamId)}};
    if (RpcClient* rpc = RpcClient::inst()) rpc->RpcWithoutBack(kStateCommand, request);
}

// Forgets the players without raising the exit event.
void MultiPlayerSyncManager::ExitMap() { Instance()->_onlinePlayers.clear(); }

// Hands the item its record and team by position, so their order matters. The team may be null and
// is still boxed under its type.
void MultiPlayerSyncManager::CreateOtherPlayer(const PlayerPtr& record, const TeamPtr& team) {
    std::shared_ptr<UIRootCtrl> root = UIRootCtrl::inst();
    eng::rt::Args args{eng::rt::Any::boxed(record, eng::rt::type_of<AdvPlayerData>()),
                       eng::rt::Any::boxed(team, eng::rt::type_of<TeamData>())};
    UIUtils::CreateUIElementWithParams<AdvOtherPlayerItem>(root ? root->transform.get() : nullptr, kOtherPlayerTemplate,
                                                           args);
}

// ---------------------------------------------------------------- hide and recover

void MultiPlayerSyncManager::HideOthersInMap() {
    std::shared_ptr<MultiPlayerSyncManager> self = Instance();
    self->hideOthers = true;
    std::vector<std::string> removed;
    TeamManager& teams = TeamManager::Instance();
    // Erasing returns the next valid position, so the loop advances by hand only past the
    // teammates it keeps.
    for (auto it = self->_onlinePlayers.begin(); it != self->_onlinePlayers.end();) {
        if (teams.IsInLocalTeam(it->first)) {
            ++it;
            continue;
        }
        removed.push_back(it->first);
        it = self->_onlinePlayers.erase(it);
    }
    // Raised after the loop, so listeners see the trimmed table and get all removed ids at once.
    self->onHideOthers.Invoke(removed);
}

void MultiPlayerSyncManager::RecoverOthersInMap() {
    std::shared_ptr<MultiPlayerSyncManager> self = Instance();
    // Lowered before the query, whose reply would otherwise let only teammates through.
    self->hideOthers = false;
    if (!IsNeedSyncOtherPlayer()) return;
    if (const std::optional<int32_t> mapId = CurrentMapNumber()) self->SyncPlayersInMap(*mapId);
    self->ListenPushes();
}

// ---------------------------------------------------------------- pushes

void MultiPlayerSyncManager::OnSyncPlayerEnterMap(const eng::Json& data) {
    if (!Hearing() || data.is_null()) return;
    // Past the limit, newcomers are ignored instead of replacing someone already shown.
    if (_onlinePlayers.size() > static_cast<size_t>(_maxSyncCount)) return;
    auto record = std::make_shared<AdvPlayerData>(LogicUtils::TryGetObject(data, "advPlayerData"));
    const std::string pid = record->Pid;
    if (IsLocal(pid) || _onlinePlayers.count(pid)) return;
    TeamPtr team = TeamOf(data);
    CreateOtherPlayer(record, team);
    _onlinePlayers[pid] = record;
}

// Expects a list with the player id first and the path second. The path is resolved to tiles of
// the local map in full before listeners hear of it, so they never get a partial or empty one.
void MultiPlayerSyncManager::OnSyncPlayerMovement(const eng::Json& data) {
    if (!Hearing() || data.is_null()) return;
    auto known = _onlinePlayers.find(ElementText(data, 0));
    if (known == _onlinePlayers.end()) return;
    const eng::Json ids = eng::Json::parse(ElementText(data, 1));
    ZRTMTileMap* map = ZRTileMapEngine::map();
    if (!map || !ids.is_array()) return;
    std::vector<ZRTMTile*> path;
    for (const eng::Json& id : ids) {
        const std::optional<int32_t> number = Integer(ZRJson::ToText(id));
        ZRTMTile* tile = number ? map->GetTile(*number) : nullptr;
        // One tile the map lacks drops the whole push.
        if (!tile) return;
        path.push_back(tile);
    }
    if (path.empty()) return;
    onSyncPlayerLocationChanged.Invoke(known->second, path);
}

void MultiPlayerSyncManager::OnSyncPlayerState(const eng::Json& data) {
    if (!Hearing()) return;
    // Here the player data comes as JSON text that needs parsing, unlike the enter push, which
    // carries an object. A parse error is caught and logged by the wrapper set up in ListenPushes.
    const std::string text = LogicUtils::TryGetString(data, "advPlayerData");
    auto record = std::make_shared<AdvPlayerData>(eng::Json::parse(text));
    const std::string pid = record->Pid;
    auto known = _onlinePlayers.find(pid);
    if (known == _onlinePlayers.end()) return;
    TeamPtr team = TeamOf(data);
    // The table takes the new record in place of the old one, so anything still holding the old
    // pointer keeps the old values; listeners receive the new record.
    known->second = record;
    onSyncPlayerDataChanged.Invoke(record, team);
}

void MultiPlayerSyncManager::OnSyncPlayerExitMap(const eng::Json& data) {
    if (!Hearing() || data.is_null()) return;
    auto known = _onlinePlayers.find(ElementText(data, 0));
    if (known == _onlinePlayers.end()) return;
    // The record is copied out first because erasing invalidates the iterator, and listeners still
    // need it after the player has left the table.
    PlayerPtr record = known->second;
    _onlinePlayers.erase(known);
    onSyncPlayerExitMap.Invoke(record);
}
