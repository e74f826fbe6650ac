/*
 * Keeps the player's attribute bonus totals in step with the server's replies and answers lookups
 * on them. While the module is entered, each reply carrying attributes goes through
 * ProcessDefaultRespond into AttributeData::Read, which replaces all four tables, and then
 * onChanged fires. The getters read those tables and give 0 for whatever is absent. The config
 * rows set up in OnLoad serve the property lookups, and two small parsers turn a config row and a
 * buff record into plain fields.
 */
#include "player/BuffModule.h"

#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/HotHelper.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRJson.h"
#include "net/RpcClient.h"
#include "player/PlayerMapHooks.h"
#include "ui/Dialogs.h"

namespace {

// The order matters, because Read picks the members by index: 0 to 2 are flat tables and 3 is
// nested by dynasty.
const char* const kMembers[] = {"domain_attribute_percents", "card_attribute_values", "card_attribute_percents",
                                "card_dynasty_attribute_values"};

// Keys arrive as text and become integers: {"3": 0.5} gives 3 -> 0.5. A key or value that does not
// parse throws.
std::map<int, float> ReadTotals(const eng::Json& object) {
    std::map<int, float> out;
    for (const auto& [name, value] : object.items()) out[eng::cs::parse_int32(name)] = eng::cs::parse_float(ZRJson::ToText(value));
    return out;
}

// Uses find so that a lookup does not insert an empty entry.
float At(const std::map<int, float>& map, int key) {
    auto it = map.find(key);
    return it == map.end() ? 0 : it->second;
}

// A key not yet present starts from 0.
void AddTo(std::map<int, float>& map, int key, float value) { map[key] += value; }

}  // namespace

bool AttributeData::Read(const eng::Json& reader) {
    for (const char* member : kMembers)
        if (!reader.is_object() || !reader.contains(member) || !reader[member].is_object()) {
            eng::log::error(std::string("attributes without the object ") + member + ": " + ZRJson::Serialize(reader));
            return false;
        }
    // Every cell parsed before any total changes: a bad one leaves all four as they were.
    auto domains = ReadTotals(reader[kMembers[0]]);
    auto values = ReadTotals(reader[kMembers[1]]);
    auto percents = ReadTotals(reader[kMembers[2]]);
    std::map<std::string, std::map<int, float>> dynasties;
    for (const auto& [dynasty, object] : reader[kMembers[3]].items()) {
        // Unlike a missing member, a wrong inner type throws instead of returning false. Either
        // way the totals stay untouched.
        if (!object.is_object()) throw eng::InvalidCastError("Specified cast is not valid.");
        dynasties[dynasty] = ReadTotals(object);
    }
    // The tables are replaced, not merged: a bonus the reply no longer lists is gone.
    domain_attribute_percents = std::move(domains);
    card_attribute_values = std::move(values);
    card_attribute_percents = std::move(percents);
    card_dynasty_attribute_values = std::move(dynasties);
    return true;
}

// Adds to one total chosen by the config row's type. A row of type 2 with param "7;10" and value
// 0.5 adds 0.5 to card_attribute_percents at key 7. An unknown id and an unlisted type change
// nothing, and onChanged is not raised here.
void AttributeData::Add(const std::string& id, float value) {
    auto props = Modules::BuffModule()->cache_t_player_prop();
    auto row = props ? props->Get(id) : nullptr;
    if (!row) return;
    const std::vector<std::string> params = HotHelper::Split(row->param, ';');
    const int key = eng::cs::parse_int32(params.at(0));
    switch (row->type) {
        case 1:
        case 3: AddTo(card_attribute_values, key, value); break;
        case 2:
        case 4: AddTo(card_attribute_percents, key, value); break;
        case 6:
        case 7: AddTo(domain_attribute_percents, key, value); break;
        case 5:
        case 8:
            // The first parameter names the dynasty; which parameter carries the
            // attribute is not settled, so the first one serves as both.
            AddTo(card_dynasty_attribute_values[params.at(0)], key, value);
            break;
        default: break;
    }
}

void AttributeData::Add(const std::string&) { throw eng::NotImplementedError("The method or operation is not implemented."); }

void BuffModule::RegisterMembers(eng::rt::ClassBuilder<BuffModule>& c) { c.static_field("Command", &BuffModule::Command); }

void BuffModule::OnLoad() {
    props = config_t_player_prop::CreateContainer(
        "id", [](const config_t_player_prop& row) { return config_t_player_prop::KeyOf(row); });
}

// Must stay paired with OnExit, which removes the same method; otherwise replies would still
// arrive after the module is left.
void BuffModule::OnEnter() { RpcClient::inst()->OnRpcBackWithObjData += ENG_METHOD(this, BuffModule::OnRpcBack); }
void BuffModule::OnExit() { RpcClient::inst()->OnRpcBackWithObjData -= ENG_METHOD(this, BuffModule::OnRpcBack); }

void BuffModule::OnRpcBack(const eng::Json& obj) {
    // Read can throw on a malformed reply, so the work runs inside the guard rather than directly
    // in the client's event.
    eng::guarded("", [&] { ProcessDefaultRespond(obj); });
}

void BuffModule::ProcessDefaultRespond(const eng::Json& obj) {
    // Most fields of a reply do not matter here: without attributes it is passed over without a
    // log line.
    if (!obj.is_object() || !obj.contains("attributes")) return;
    // Listeners are told only after the new tables are in place, and not at all when Read refuses
    // the reply.
    if (attributes.Read(obj["attributes"]) && !onChanged.empty()) onChanged.Invoke();
}

bool BuffModule::CheckAreaBuff() const {
    // A listed dynasty whose values are all 0 does not count as a buff, while a negative value
    // does.
    for (const auto& [dynasty, values] : attributes.card_dynasty_attribute_values)
        for (const auto& [type, value] : values)
            if (value != 0) return true;
    return false;
}

// Goes from the current map id to its config row, from the row to its dynasty and from there to
// the total for this type. A gap at any step gives 0, as does any faction but Army1.
float BuffModule::GetAreaBuffValue(int type, CardFaction faction) const {
    if (faction != CardFaction::Army1) return 0;
    const std::optional<std::string> mapId = PlayerMapHooks::CurrentMapId();
    if (!mapId || mapId->empty()) return 0;
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_adv_map_info", "GroupId", *mapId);
    if (!row) return 0;
    auto it = attributes.card_dynasty_attribute_values.find((*row)["dynasty"]);
    if (it == attributes.card_dynasty_attribute_values.end()) return 0;
    return At(it->second, type);
}

float BuffModule::GetDomainAddition(int type) const { return At(attributes.domain_attribute_percents, type); }
float BuffModule::GetCardAttributeValue(int type) const { return At(attributes.card_attribute_values, type); }
float BuffModule::GetCardAttributePercent(int type) const { return At(attributes.card_attribute_percents, type); }

std::vector<std::shared_ptr<const config_t_player_prop>> BuffModule::GetListProp(const std::string& ids) const {
    std::vector<std::shared_ptr<const config_t_player_prop>> out;
    // An unknown id leaves a null in its place, so results line up with the ids: "3;9" without a
    // row 9 gives row 3 and null. Callers must check each entry.
    for (const std::string& id : LogicUtils::Explode(ids, ";")) out.push_back(props ? props->Get(id) : nullptr);
    return out;
}

PlayerPropInfo PlayerPropInfo::Parse(const config_t_player_prop& config) {
    return {std::to_string(config.id), config.desc, std::to_string(config.type), LogicUtils::Explode(config.param, ";")};
}

void BuffData::Read(const eng::Json& reader) {
    // A missing key or a reader that is not an object gives empty text, so old field values are
    // overwritten instead of kept.
    auto text = [&](const char* key) { return reader.is_object() && reader.contains(key) ? ZRJson::ToText(reader[key]) : ""; };
    pid = text("pid");
    id = text("id");
    uid = text("_id");
    const std::string t = text("time");
    // Empty text is caught before parsing, so an absent time becomes 0.
    time = t.empty() ? 0 : eng::cs::parse_int32(t);
    // This list is split at commas, unlike the config params, which use semicolons: "4,7" gives
    // "4" and "7".
    param = LogicUtils::Explode(text("source"), ",");
}
