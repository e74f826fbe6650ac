/*
 * Joins the museum's configuration tables with the player's item and animal records, and derives
 * upgrade costs, badges and attribute bonuses from the two. OnLoad reads the tables, Init fills
 * the player's records, and both sides are matched by id. Upgrade costs are read per area on first
 * need and kept until the next OnLoad. An upgrade goes through SendUpgrade, whose reply updates
 * the resources first, then the stored record, and finally reaches the event and the caller's
 * callback. Configuration numbers that do not parse are logged and then skipped or counted as 0.
 */
#include "modes/collection/museum/MuseumModule.h"

#include <exception>
#include <fmt/format.h>

#include "data/ConfigTables.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/CompositeFormat.h"
#include "framework/HotHelper.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRUtils.h"
#include "net/RpcClient.h"
#include "player/ResourceModule.h"
#include "player/ResourceSystem.h"
#include "ui/alerts/AlertManager.h"

namespace {

constexpr const char* kMuseumItemTable = "t_museum_item_info";
constexpr const char* kMuseumAnimalTable = "t_museum_animal_info";
constexpr const char* kMuseumItemCostTable = "t_museum_item_upgrade_cost";
constexpr const char* kMuseumAnimalCostTable = "t_museum_animal_upgrade_cost";

// An absent column reads as empty text, so callers cannot tell it from an empty cell.
std::string MuseumCell(const ZRSqliteRow& row, const char* column) {
    const std::string* cell = row.Find(column);
    return cell ? *cell : std::string();
}

// An integer column: an absent column reads 0; a cell that is no integer
// leaves the row out (false), with an error naming the table, row and column.
bool MuseumIntCell(const ZRSqliteRow& row, const char* column, const char* table, const std::string& id, int& out) {
    const std::string* cell = row.Find(column);
    // Set before parsing, so the output is 0 both for an absent column and for a cell that fails.
    out = 0;
    if (!cell) return true;
    try {
        out = eng::cs::parse_int32(*cell);
        return true;
    } catch (const std::exception&) {
        eng::log::error(fmt::format("{} row {}: column \"{}\" is no integer: \"{}\"; the row is left out", table, id,
                                    column, *cell));
        return false;
    }
}

// The text columns items and animals share.
template <class Info>
void MuseumSharedColumns(const ZRSqliteRow& row, Info& info) {
    info.static_props = MuseumCell(row, "static_props");
    info.unlock_level = MuseumCell(row, "unlock_level");
    info.growthrare_props = MuseumCell(row, "growthrare_props");
    info.desc = MuseumCell(row, "desc");
    info.activation_cost = MuseumCell(row, "activation_cost");
    info.dialogID = MuseumCell(row, "dialogue");
}

// Every row of `table` parsed by `parse` (false leaves it out), filed by id and
// by area in table order; of two rows of one id the first stays.
template <class Info, class Parse>
void MuseumLoadTable(const char* table, ZRCollections::OrderedMap<std::string, std::shared_ptr<const Info>>& byId,
                     ZRCollections::OrderedMap<std::string, std::vector<std::shared_ptr<const Info>>>& byArea,
                     Parse parse) {
    ZRSqliteTable rows;
    try {
        // A failed query leaves both maps without this table's rows; the module still loads, and
        // lookups then find nothing.
        rows = ZRSqlite::inst().CacheQuery(table);
    } catch (const std::exception& e) {
        eng::log::error(std::string("museum: ") + table + " cannot be read: " + e.what());
        return;
    }
    for (const auto& row : *rows) {
        auto info = std::make_shared<Info>();
        info->id = MuseumCell(*row, "id");
        info->area_id = MuseumCell(*row, "area_id");
        // A rejected row is dropped before its id is filed, so a later good row with the same id
        // can still take the place.
        if (!parse(*row, *info)) continue;
        // Tested before either map is touched, which keeps the by-id map and the area lists
        // holding the same rows.
        if (byId.ContainsKey(info->id)) {
            eng::log::warning(fmt::format("{}: id {} comes twice; the first row is kept", table, info->id));
            continue;
        }
        byId.Add(info->id, info);
        // Appending keeps table order inside an area; GetMinItems and GetAreaItems rely on it when
        // they take the first and last entry.
        if (auto* list = byArea.Find(info->area_id)) list->push_back(info);
        else byArea.Add(info->area_id, {info});
    }
}

// Resource triples; none (logged) when the text is no list of triples.
std::optional<std::vector<ResRecord>> MuseumRecords(const std::string& text) {
    try {
        return ResRecord::GetRecordsByStr(text);
    } catch (const std::exception&) {
        eng::log::error("奖励数据格式不对！配置项：" + text);
        return std::nullopt;
    }
}

// A cost that is missing or did not parse counts as not affordable, so a bad configuration text
// never lights a badge.
bool MuseumOwns(const std::optional<std::vector<ResRecord>>& records) {
    return records && Modules::ResourceModule()->CheckResEnough(records);
}

// Gives 0 for an id that does not parse, the same value the callers return for an unknown area.
int MuseumIdNumber(const std::string& id) {
    try {
        return eng::cs::parse_int32(id);
    } catch (const std::exception&) {
        eng::log::warning("museum: item id " + id + " is no number");
        return 0;
    }
}

// The numbers of a prop's param: the base and the growth per level (none
// without a growth part). False for a type that has no value; a part that is
// no number gives the value 0, with a warning.
struct MuseumPropNumbers {
    bool valued = false;
    float base = 0;
    std::optional<float> growth;
};

// Splits the param at ";" and picks the base by prop type. For type 3 the param "12;10;2" gives
// base 10 and growth 2; for type 5 the base is the third part, so the same text gives base 2 and
// no growth. Parts after the growth are ignored.
MuseumPropNumbers MuseumNumbersOf(const config_t_player_prop& prop) {
    MuseumPropNumbers out;
    size_t first;  // the index of the base
    switch (prop.type) {
        case 3:
        case 4:
        case 6:
        case 7: first = 1; break;
        case 5: first = 2; break;
        default: return out;
    }
    // Stays true even when the numbers fail below, so PropDesc still shows its text with the value
    // 0 instead of returning nothing.
    out.valued = true;
    const std::vector<std::string> parts = HotHelper::Split(prop.param, ';');
    try {
        // A param that is too short takes the same path as one whose part is no number.
        if (parts.size() <= first) throw eng::FormatError("no base part");
        out.base = eng::cs::parse_float(parts[first]);
        if (parts.size() > first + 1) out.growth = eng::cs::parse_float(parts[first + 1]);
    } catch (const std::exception&) {
        eng::log::warning(fmt::format("t_player_prop {}: param \"{}\" holds no numbers; its value counts as 0", prop.id,
                                      prop.param));
        // The base may already be set when the growth part fails, as with "12;10;x"; clearing both
        // avoids a half-read value.
        out.base = 0;
        out.growth.reset();
    }
    return out;
}

// A reply without "subRes" leaves the player's resources as they are.
void MuseumApplySpend(const eng::Json& reply) {
    if (reply.is_object() && reply.contains("subRes")) ResourceSystem::DeserializeResourceByNetRst(reply["subRes"], false);
}

// Shared by item and animal upgrades: the player sees the server's error text as a toast and the
// log keeps it.
void MuseumUpgradeFailed(const std::string& error) {
    AlertManager::ShowMini(error, 1.7f);
    eng::log::error(error);
}

}  // namespace

// Overwrites all three fields, so an upgrade reply passed here has to carry the whole record and
// not just the new level.
void MuseumItemData::Read(const eng::Json& obj) {
    areaid = LogicUtils::TryGetString(obj, "area_id", "");
    id = LogicUtils::TryGetString(obj, "id", "");
    level = LogicUtils::TryGetInt(obj, "level", 0);
}

void MuseumAnimalData::Read(const eng::Json& obj) {
    area_id = LogicUtils::TryGetString(obj, "area_id", "");
    id = LogicUtils::TryGetString(obj, "id", "");
    level = LogicUtils::TryGetInt(obj, "level", 0);
}

// ---------------------------------------------------------------- lifecycle

void MuseumModule::OnLoad() {
    // The tables and the cost caches are emptied together; a cost area kept from an earlier load
    // would otherwise never be read again.
    cache.Clear();
    dicCache.Clear();
    costs.clear();
    MuseumLoadTable<MuseumInfo>(kMuseumItemTable, cache, dicCache, [](const ZRSqliteRow& row, MuseumInfo& info) {
        MuseumSharedColumns(row, info);
        info.name = MuseumCell(row, "name");
        info.icon = MuseumCell(row, "icon");
        info.unlock_name = MuseumCell(row, "unlock_name");
        info.unlock_source = MuseumCell(row, "unlock_source");
        // The && chain stops at the first bad column, so a row is rejected with one error even
        // when several of its numbers are wrong.
        return MuseumIntCell(row, "rarity", kMuseumItemTable, info.id, info.rarity) &&
               MuseumIntCell(row, "maxlevel", kMuseumItemTable, info.id, info.maxlevel) &&
               MuseumIntCell(row, "tileId", kMuseumItemTable, info.id, info.tileId);
    });
    animalCache.Clear();
    animalDicCache.Clear();
    animalCosts.clear();
    MuseumLoadTable<MuseumAnimalInfo>(
        kMuseumAnimalTable, animalCache, animalDicCache, [](const ZRSqliteRow& row, MuseumAnimalInfo& info) {
            MuseumSharedColumns(row, info);
            info.childhood_name = MuseumCell(row, "childhood_name");
            info.adult_name = MuseumCell(row, "adult_name");
            info.dynastyName = MuseumCell(row, "dynasty_name");
            info.pos = MuseumCell(row, "pos");
            info.childhoodSprite = MuseumCell(row, "childhood_prefab");
            info.adultSprite = MuseumCell(row, "adult_prefab");
            info.animalFrames = MuseumCell(row, "Animal_Frames");
            return MuseumIntCell(row, "rarity", kMuseumAnimalTable, info.id, info.rarity) &&
                   MuseumIntCell(row, "maxlevel", kMuseumAnimalTable, info.id, info.max_level);
        });
}

// Drops just the player's records. The configuration maps and the cached costs do not depend on
// the player and stay loaded.
void MuseumModule::OnExit() {
    museumDatas.Clear();
    museumAnimalDatas.Clear();
}

void MuseumModule::Init(const eng::Json& museum, const eng::Json& animal) {
    // Cleared before reading, so input that is no object leaves no records of an earlier session
    // behind.
    museumDatas.Clear();
    museumAnimalDatas.Clear();
    // Serves both maps: the record type to create is taken from the target map's value type, which
    // must be a shared_ptr to a class with Read and id.
    auto fill = [](const eng::Json& map, auto& into) {
        if (!map.is_object()) return;
        // The JSON key is ignored; the record is filed under the id it carries itself, which is
        // why one without an id cannot be kept.
        for (const auto& [key, value] : map.items()) {
            (void)key;
            if (!value.is_object()) continue;
            auto record = std::make_shared<typename std::decay_t<decltype(into)>::mapped_type::element_type>();
            record->Read(value);
            if (record->id.empty()) {
                eng::log::warning("museum: an enter-game record without \"id\" is skipped");
                continue;
            }
            into.Set(record->id, record);
        }
    };
    fill(museum, museumDatas);
    fill(animal, museumAnimalDatas);
}

// ---------------------------------------------------------------- lookups

std::shared_ptr<const MuseumInfo> MuseumModule::GetMuseum(const std::string& id) const {
    const auto* hit = cache.Find(id);
    return hit ? *hit : nullptr;
}

std::shared_ptr<const MuseumAnimalInfo> MuseumModule::GetAnimal(const std::string& id) const {
    const auto* hit = animalCache.Find(id);
    return hit ? *hit : nullptr;
}

std::shared_ptr<MuseumItemData> MuseumModule::GetData(const std::string& id) const {
    const auto* hit = museumDatas.Find(id);
    return hit ? *hit : nullptr;
}

std::shared_ptr<MuseumAnimalData> MuseumModule::GetAnimalData(const std::string& id) const {
    const auto* hit = museumAnimalDatas.Find(id);
    return hit ? *hit : nullptr;
}

std::vector<std::shared_ptr<const MuseumInfo>> MuseumModule::GetCache() const { return cache.Values(); }

std::vector<std::shared_ptr<const MuseumInfo>> MuseumModule::GetStaticMuseumInfoList() const { return GetCache(); }

std::vector<std::shared_ptr<const MuseumAnimalInfo>> MuseumModule::GetAnimalCache() const {
    return animalCache.Values();
}

// Takes the area's first row in table order, not the smallest number. With ids "101", "105", "103"
// this gives 101. An unknown area gives 0.
int MuseumModule::GetMinItems(const std::string& areaId) const {
    const auto* list = dicCache.Find(areaId);
    return list && !list->empty() ? MuseumIdNumber(list->front()->id) : 0;
}

// Returns the id number of the area's last row in table order, not a count: ids "101", "105",
// "103" give 103.
int MuseumModule::GetAreaItems(const std::string& areaId) const {
    const auto* list = dicCache.Find(areaId);
    return list && !list->empty() ? MuseumIdNumber(list->back()->id) : 0;
}

// ---------------------------------------------------------------- costs

template <class Level>
const std::string* MuseumModule::CostText(Costs<Level>& costs, const char* table, const std::string& areaId,
                                          int level, int rarity) {
    // The first request for an area reads all its levels at once; later ones are answered from the
    // cache.
    auto area = costs.find(areaId);
    if (area == costs.end()) {
        std::map<int, Level> levels;
        ZRSqliteRows rows;
        try {
            rows = ZRSqlite::inst().CacheQuery(table, "area_id", areaId);
        } catch (const std::exception& e) {
            // After a failed query the area is still cached, with no levels. Its costs then stay
            // unknown until OnLoad clears the cache, and the query is not repeated on each badge
            // check.
            eng::log::error(std::string("museum: ") + table + " cannot be read: " + e.what());
        }
        for (const auto& row : rows) {
            Level info;
            info.id = areaId;
            if (!MuseumIntCell(*row, "level", table, areaId, info.level)) continue;
            // The cost columns are named by rarity, "2" to "4". Another rarity finds no text below
            // and gives nullptr.
            for (int r : {2, 3, 4})
                if (const std::string* cell = row->Find(std::to_string(r))) info.upgrade_costs[r] = *cell;
            // emplace does not overwrite, so of two rows for one level the first counts.
            levels.emplace(info.level, std::move(info));
        }
        area = costs.emplace(areaId, std::move(levels)).first;
    }
    auto row = area->second.find(level);
    if (row == area->second.end()) return nullptr;
    auto text = row->second.upgrade_costs.find(rarity);
    // The pointer leads into the cache, so it must not be kept past the next OnLoad.
    return text == row->second.upgrade_costs.end() ? nullptr : &text->second;
}

// Needs both a player record and a table row. The area comes from the table row, not from the
// record, and the level is the current one: an item at level 3 uses the row of level 3 for its
// next upgrade.
const std::string* MuseumModule::ItemCostText(const MuseumItemData* data) {
    if (!data) return nullptr;
    auto info = GetMuseum(data->id);
    if (!info) return nullptr;
    return CostText(costs, kMuseumItemCostTable, info->area_id, data->level, info->rarity);
}

// Works as ItemCostText does, but with a cache of its own: both cost tables are keyed by area id,
// and one shared cache would mix their rows.
const std::string* MuseumModule::AnimalCostText(const MuseumAnimalData* data) {
    if (!data) return nullptr;
    auto info = GetAnimal(data->id);
    if (!info) return nullptr;
    return CostText(animalCosts, kMuseumAnimalCostTable, info->area_id, data->level, info->rarity);
}

// Gives the cost as resource triples, the form the affordability check takes. No value means that
// the cost is unknown, which is different from an empty list.
std::optional<std::vector<ResRecord>> MuseumModule::GetUpgradeCosts(const MuseumItemData* data) {
    const std::string* text = ItemCostText(data);
    return text ? MuseumRecords(*text) : std::nullopt;
}

// Reads the same cost text as GetUpgradeCosts but returns it as an award list. A text that does
// not parse is logged and gives no value.
std::optional<AwardList> MuseumModule::GetMuseumItemUpgradeCost(const MuseumItemData* data) {
    const std::string* text = ItemCostText(data);
    if (!text) return std::nullopt;
    try {
        return UtilResManager::PreviewAwardByAwardStr(*text);
    } catch (const std::exception&) {
        eng::log::error("奖励数据格式不对！配置项：" + *text);
        return std::nullopt;
    }
}

std::optional<std::vector<ResRecord>> MuseumModule::GetMuseumAnimalUpgrade(const MuseumAnimalData* data) {
    const std::string* text = AnimalCostText(data);
    return text ? MuseumRecords(*text) : std::nullopt;
}

// ---------------------------------------------------------------- badges

bool MuseumModule::CheckRedPoint(const MuseumItemData* data, const MuseumInfo& info) {
    // Without a player record the item is not activated yet, so the badge asks whether the
    // activation cost can be paid.
    if (!data) return MuseumOwns(MuseumRecords(info.activation_cost));
    auto row = GetMuseum(data->id);
    // At the maximum level no upgrade is left, so the badge stays off whatever the player owns. A
    // record whose id has no table row is treated the same way.
    if (!row || data->level >= row->maxlevel) return false;
    return MuseumOwns(GetUpgradeCosts(data));
}

// Follows the same rule as CheckRedPoint: the activation cost without a record, otherwise the
// upgrade cost below the maximum level.
bool MuseumModule::CheckMuseumAnimal(const MuseumAnimalData* data, const MuseumAnimalInfo& info) {
    if (!data) return MuseumOwns(MuseumRecords(info.activation_cost));
    auto row = GetAnimal(data->id);
    if (!row || data->level >= row->max_level) return false;
    return MuseumOwns(GetMuseumAnimalUpgrade(data));
}

// Walks the configured animals rather than the player's records, so an animal that can be
// activated but is not yet owned also counts. It stops at the first hit.
bool MuseumModule::AnimalRedPoint() {
    for (const auto& info : animalCache.Values())
        if (CheckMuseumAnimal(GetAnimalData(info->id).get(), *info)) return true;
    return false;
}

// ---------------------------------------------------------------- bonuses

float MuseumModule::GetBuffValue(const std::string& propId, const MuseumAnimalData& data) const {
    const auto& props = Modules::BuffModule()->cache_t_player_prop();
    auto prop = props ? props->Get(propId) : nullptr;
    // Narrower than MuseumNumbersOf: types 5 and 6 do have a value there for display, but
    // contribute 0 to the attributes.
    if (!prop || (prop->type != 3 && prop->type != 4 && prop->type != 7)) return 0;
    try {
        // The parsed number is thrown away. The call just checks that the first part is an
        // integer, before the base and growth behind it are used.
        eng::cs::parse_int32(HotHelper::Split(prop->param, ';').front());
    } catch (const std::exception&) {
        eng::log::warning(fmt::format("t_player_prop {}: param \"{}\" names no attribute; its value counts as 0",
                                      prop->id, prop->param));
        return 0;
    }
    const MuseumPropNumbers n = MuseumNumbersOf(*prop);
    // The growth counts once per level: "12;10;2" at level 3 gives 10 + 2 * 3 = 16, and a param
    // without growth gives its base at every level.
    return n.base + n.growth.value_or(0.0f) * static_cast<float>(data.level);
}

// Sums the props of the animals the player has a record of. Rare growth props count from any
// level, while static props wait for their unlock level.
AttributeData MuseumModule::GetAnimalAllBuff() const {
    AttributeData sum;
    auto add = [&](const std::string& propId, const MuseumAnimalData& data) {
        // Caught per prop, so one that cannot be added is logged and the sum goes on with the
        // rest.
        try {
            sum.Add(propId, GetBuffValue(propId, data));
        } catch (const std::exception& e) {
            eng::log::warning("museum: prop " + propId + " adds nothing: " + e.what());
        }
    };
    for (const auto& data : museumAnimalDatas.Values()) {
        auto info = GetAnimal(data->id);
        if (!info) continue;
        for (const std::string& id : HotHelper::Split(info->growthrare_props, ';'))
            if (!id.empty()) add(id, *data);
        // The two lists are matched by position: entry i of unlock_level opens entry i of
        // static_props. With levels "1;5" and props "a;b", an animal at level 3 adds just "a".
        const std::vector<std::string> statics = HotHelper::Split(info->static_props, ';');
        const std::vector<std::string> levels = HotHelper::Split(info->unlock_level, ';');
        // Ends with the shorter list, so a prop without an unlock level, or a level without a
        // prop, adds nothing.
        for (size_t i = 0; i < levels.size() && i < statics.size(); ++i) {
            if (levels[i].empty() || statics[i].empty()) continue;
            int unlock = 0;
            try {
                unlock = eng::cs::parse_int32(levels[i]);
            } catch (const std::exception&) {
                eng::log::warning("museum: animal " + info->id + " has an unlock level that is no number: " + levels[i]);
                continue;
            }
            // An unlocked static prop also goes through GetBuffValue, so a growth part in its
            // param scales with the animal's full level, not with the levels gained since the
            // unlock.
            if (data->level >= unlock) add(statics[i], *data);
        }
    }
    return sum;
}

// Puts the full value, base plus growth times level, into the prop's description. A type without a
// value gives empty text.
std::string MuseumModule::PropDesc(const config_t_player_prop& prop, int level) {
    const MuseumPropNumbers n = MuseumNumbersOf(prop);
    if (!n.valued) return "";
    const float value = n.base + (n.growth ? *n.growth * static_cast<float>(level) : 0.0f);
    const std::string text = zr_numtext::Float(value);
    try {
        return CompositeFormat::Format(prop.desc, {text});
    } catch (const std::exception&) {
        eng::log::warning(fmt::format("t_player_prop {}: desc \"{}\" is no format text", prop.id, prop.desc));
        // A description that is no valid format text still has its placeholders filled, so the
        // player sees the number and the caller gets no exception.
        return CompositeFormat::FillPlaceholders(prop.desc, {text});
    }
}

// Gives the number alone. Unlike PropDesc it leaves the base out when there is a growth part: type
// 3 with "12;10;2" at level 3 yields 6 here and 16 there.
std::string MuseumModule::PropValueDesc(const config_t_player_prop& prop, int level) {
    const MuseumPropNumbers n = MuseumNumbersOf(prop);
    float value = 0;
    if (n.valued) value = n.growth ? *n.growth * static_cast<float>(level) : n.base;
    const std::string text = zr_numtext::Float(value);
    // Types 4 and 7 hold ratios and go through the percent pattern without decimals; other types
    // show the plain number.
    if (prop.type == 4 || prop.type == 7) return CompositeFormat::Format("{0:P0}", {text});
    return text;
}

// ---------------------------------------------------------------- requests

void MuseumModule::SendUpgrade(const char* command, const std::string& id, const std::string& areaId,
                               std::function<void(MuseumModule&, const eng::Json&)> applied) {
    RpcClient* rpc = RpcClient::inst();
    // With no client the request is dropped with a log entry, and the caller's callback does not
    // run.
    if (!rpc) {
        eng::log::error("museum: no server connection");
        return;
    }
    // The reply can arrive after the module is gone. A weak pointer neither keeps the module alive
    // for it nor leaves a dangling this; in that case the reply is ignored, spending included.
    std::weak_ptr<ModuleBase> weak = weak_from_this();
    rpc->RpcWait(command, eng::Json{{"id", id}, {"area_id", areaId}},
                 ZRCallBackobject([weak, applied = std::move(applied)](const eng::Json& reply) {
                     auto self = std::static_pointer_cast<MuseumModule>(weak.lock());
                     if (!self) return;
                     // Applied before the upgrade handler, so event listeners and callbacks that
                     // check resources or badges already see the reduced amounts.
                     MuseumApplySpend(reply);
                     applied(*self, reply);
                 }),
                 ZRCallBackString(&MuseumUpgradeFailed));
}

// On success the stored record is updated in place, so holders of the same pointer see the new
// level. The event fires next and RefreshData runs last, with the raw reply. After a server error
// RefreshData does not run.
void MuseumModule::ItemUpgrade(const std::string& id, const std::string& areaId, ZRCallBackobject RefreshData) {
    SendUpgrade(kItemUpgradeCmd, id, areaId, [id, RefreshData](MuseumModule& self, const eng::Json& reply) {
        // An id without a stored record is not added here: the update and the event are skipped,
        // but RefreshData still gets the reply.
        if (auto data = self.GetData(id)) {
            data->Read(reply);
            if (auto info = self.GetMuseum(id)) self.museumItemUpgrade.Invoke(*data, *info);
        }
        if (RefreshData) RefreshData(reply);
    });
}

// Takes the same path as ItemUpgrade with the animal records and event; done receives no reply, so
// it has to read the new state from the module.
void MuseumModule::AnimalUpgrade(const std::string& id, const std::string& areaId, ZRCallBackVoid done) {
    SendUpgrade(kAnimalUpgradeCmd, id, areaId, [id, done](MuseumModule& self, const eng::Json& reply) {
        if (auto data = self.GetAnimalData(id)) {
            data->Read(reply);
            if (auto info = self.GetAnimal(id)) self.animalUpgrade.Invoke(*data, *info);
        }
        if (done) done();
    });
}
