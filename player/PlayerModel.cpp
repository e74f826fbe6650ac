/*
 * Turns server JSON into the two player records. PlayerModel reads strictly: a key without a
 * fallback must exist, and the first failure ends the refresh. PlayerData reads leniently, with
 * defaults for absent or null values, apart from one key that must be present. Both use small
 * helpers that turn a value into text and parse numbers and flags from it, and both look up the
 * face from the role id on demand.
 */
#include "player/PlayerModel.h"

#include "engine/csnum.h"
#include "engine/error.h"
#include "framework/Modules.h"
#include "framework/ZRJson.h"
#include "player/PlayerModule.h"

namespace {

// The returned reference points into `map`, so it is valid only while that map lives unchanged.
const eng::Json& Required(const eng::Json& map, const char* key) {
    if (!map.is_object()) throw eng::InvalidCastError("Specified cast is not valid.");
    auto it = map.find(key);
    if (it == map.end()) throw eng::KeyNotFoundError(std::string("The given key '") + key + "' was not present in the dictionary.");
    return *it;
}
// Null counts as present here, so the Opt readers test for it separately.
bool Has(const eng::Json& map, const char* key) { return map.is_object() && map.contains(key); }
std::string Text(const eng::Json& map, const char* key) { return ZRJson::ToText(Required(map, key)); }
int Int(const eng::Json& map, const char* key) { return eng::cs::parse_int32(Text(map, key)); }
int64_t Long(const eng::Json& map, const char* key) { return eng::cs::parse_int64(Text(map, key)); }

// Absent key: the default; present null: "", 0 or false.
std::string OptText(const eng::Json& map, const char* key) {
    if (!Has(map, key)) return "";
    const eng::Json& v = map[key];
    return v.is_null() ? "" : ZRJson::ToText(v);
}
int OptInt(const eng::Json& map, const char* key) {
    if (!Has(map, key) || map[key].is_null()) return 0;
    return eng::cs::parse_int32(ZRJson::ToText(map[key]));
}
bool OptBool(const eng::Json& map, const char* key) {
    if (!Has(map, key) || map[key].is_null()) return false;
    return eng::cs::parse_bool(ZRJson::ToText(map[key]));
}

}  // namespace

// Looked up on each call and not stored, so the face follows a changed role id or a cache loaded
// later.
std::string FaceIdOfRole(const std::string& roleId) {
    auto module = Modules::Get<PlayerModule>();
    if (!module || !module->cache_t_hero_unlock()) return "";
    auto row = module->cache_t_hero_unlock()->Get(roleId);
    return row ? row->head : "";
}

PlayerModel::PlayerModel(const eng::Json& netData) { RefreshPlayerModel(netData); }

std::string PlayerModel::FaceId() const { return FaceIdOfRole(RoleId); }

void PlayerModel::RefreshPlayerModel(const eng::Json& netData) {
    const eng::Json& d = netData;
    // `_id` stands in when `player_id` is absent; with neither, this throws before any field has
    // changed.
    PlayerID = Has(d, "player_id") ? Text(d, "player_id") : Text(d, "_id");
    UserID = Text(d, "uid");
    RoleId = Text(d, "role_id");
    Sex = Int(d, "sex");
    FrameId = Int(d, "frame_id");
    PlayerNickName = Text(d, "player_nickname");
    petId = Text(d, "petId");
    PlayerTitles = Has(d, "player_titles") ? Text(d, "player_titles") : "unkown title";
    TotalFighting = Int(d, "total_fighting");
    TotalFightingUpdateTime = Int(d, "total_fighting_update_time");
    Level = Int(d, "player_level");
    // An absent optional key overwrites too: a NextNeedExp of 50 becomes 0 when the next map lacks
    // the key.
    NextNeedExp = Has(d, "next_need_exp") ? Int(d, "next_need_exp") : 0;
    TotalDiscoveryProgress = Has(d, "total_discovery_progress") ? static_cast<float>(Int(d, "total_discovery_progress")) : 0;
    IsFinishBeginerGuidance = Has(d, "finish_beginer_guidance") ? Int(d, "finish_beginer_guidance") : 0;
    PlayerSpecialGideId = Has(d, "special_guide_id") ? Text(d, "special_guide_id") : "-1";
    // Unlike the fallbacks above, these two keep their earlier value when the key is absent.
    if (Has(d, "create_time")) RoleCreateTime = Long(d, "create_time");
    if (Has(d, "level_update_time")) RoleLevelChangeTime = Long(d, "level_update_time");
    // Required and read last, so a map without it fails after the fields above were overwritten.
    IsRobot = eng::cs::parse_bool(Text(d, "isRobot"));
}

std::string PlayerData::face_id() const { return FaceIdOfRole(role_id); }

void PlayerData::Read(const eng::Json& map) {
    // Input that is not a map is read as this empty one: the fields down to total_online_time fall
    // to their defaults, then the required key below throws and the later fields keep their
    // values.
    static const eng::Json empty = eng::Json::object();
    const eng::Json& m = map.is_object() ? map : empty;
    _id = OptText(m, "_id");
    uid = OptText(m, "uid");
    role_id = OptText(m, "role_id");
    frame_id = OptInt(m, "frame_id");
    player_nickname = OptText(m, "player_nickname");
    player_level = OptInt(m, "player_level");
    total_fighting = OptInt(m, "total_fighting");
    total_fighting_update_time = OptInt(m, "total_fighting_update_time");
    create_time = OptInt(m, "create_time");
    level_update_time = OptInt(m, "level_update_time");
    player_VIP_level = OptInt(m, "player_VIP_level");
    finish_beginer_guidance = OptInt(m, "finish_beginer_guidance");
    player_titles = OptText(m, "player_titles");
    last_heart_time = OptInt(m, "last_heart_time");
    total_online_time = OptInt(m, "total_online_time");
    // Must be present, though null is accepted and gives 0.
    const eng::Json& today = Required(m, "today_online_time");
    today_online_time = today.is_null() ? 0 : eng::cs::parse_int32(ZRJson::ToText(today));
    sex = OptInt(m, "sex");
    isRobot = OptBool(m, "isRobot");
    areaId = OptInt(m, "areaId");
    platform = OptText(m, "platform");
    product_id = OptText(m, "product_id");
    product_id_latest = OptText(m, "product_id_latest");
    locationMapId = OptInt(m, "locationMapId");
    petId = OptText(m, "petId");
    signature = OptText(m, "signature");
}
