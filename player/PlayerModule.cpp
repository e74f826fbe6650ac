/*
 * Keeps the local player's record current and builds the player config tables. OnLoad fills the
 * tables; OnEnter creates an empty record and listens for server replies; a reply with a
 * `t_player` row rereads the record and fires onChanged. GetModel and GetAdvPlayerData hand out
 * copies and throw while no record exists, as after OnExit.
 */
#include "player/PlayerModule.h"

#include "engine/error.h"
#include "net/RpcClient.h"
#include "player/AdvPlayerData.h"
#include "player/PlayerMapHooks.h"
#include "ui/Dialogs.h"

namespace {

template <class T>
PlayerModule::Hash<T> ById() {
    return T::CreateContainer("id", [](const T& row) { return T::KeyOf(row); });
}

}  // namespace

void PlayerModule::RegisterMembers(eng::rt::ClassBuilder<PlayerModule>& c) {
    c.static_field("Command", &PlayerModule::Command);
}

void PlayerModule::OnLoad() {
    heroUnlock = ById<config_t_hero_unlock>();
    modelScore = config_t_modelScore::CreateContainer();
    headFrame = ById<config_t_HeadFrame>();
    playerLevel = ById<config_t_player_level>();
}

void PlayerModule::OnEnter() {
    // Created before subscribing, so a reply finds a record to fill.
    data = std::make_shared<PlayerData>();
    RpcClient::inst()->OnRpcBackWithObjData += ENG_METHOD(this, PlayerModule::OnRpcBack);
}

void PlayerModule::OnExit() {
    data.reset();
    RpcClient::inst()->OnRpcBackWithObjData -= ENG_METHOD(this, PlayerModule::OnRpcBack);
}

void PlayerModule::OnRpcBack(const eng::Json& obj) {
    eng::guarded("", [&] { ProcessDefaultRespond(obj); });
}

void PlayerModule::ProcessDefaultRespond(const eng::Json& obj) {
    if (!obj.is_object() || !obj.contains("t_player")) return;
    if (!data) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    // The record is reread, not merged: an optional key the row lacks resets its field. If Read
    // throws, onChanged does not fire, though fields already read stay changed.
    data->Read(obj["t_player"]);
    onChanged.Invoke();
}

std::shared_ptr<PlayerData> PlayerModule::GetModel() const {
    if (!data) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    auto copy = std::make_shared<PlayerData>(*data);
    copy->last_heart_time = 0;
    return copy;
}

// Identity, level and frame come from the server record, location and team state from the army on
// the map: with level 12 on record and 11 on the map, the result has 12. Throws when either source
// is missing.
AdvPlayerData PlayerModule::GetAdvPlayerData() const {
    if (!data) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    const AdvPlayerData* army = PlayerMapHooks::MapPlayerData();
    if (!army) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    const AdvPlayerData& onMap = *army;
    AdvPlayerData out;
    out.Pid = data->_id;
    out.Uid = data->uid;
    out.RoleId = data->role_id;
    out.petId = data->petId;
    out.Nickname = data->player_nickname;
    out.FrameId = data->frame_id;
    out.Level = data->player_level;
    out.sexId = data->sex;
    out.IsTeamLeader = onMap.IsTeamLeader;
    out.LocationTileId = onMap.LocationTileId;
    out.PlayerExp = onMap.PlayerExp;
    out.CurMapId = onMap.CurMapId;
    out.IsInTeam = onMap.IsInTeam;
    out.IsInBattle = onMap.IsInBattle;
    out.first = onMap.first;
    return out;
}
