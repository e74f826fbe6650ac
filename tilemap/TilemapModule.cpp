/*
 * Keeps the running state of the tile maps: parsed grids, toggles, the shown map's data and the
 * discoveries of its whole group. OnEnter reads the configs and the totals per group; LoadMap then
 * sets the shown state and fills the discovery list from which the progress is computed. A new
 * discovery goes through UpdateDiscoveryData, which refreshes the local progress, asks the server
 * for the records of all groups and sends back one combined percentage. Unload must come between
 * two LoadMap calls, because the discovery list is appended to. Export writes the loaded grids and
 * the configs back as JSON.
 */
#include "tilemap/TilemapModule.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "data/LogicCache.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "flow/core/commands.h"
#include "framework/HotBehaviour.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRTimeStatistic.h"
#include "framework/ZRUtilFile.h"
#include "framework/ZRUtilPlatform.h"
#include "net/RpcClient.h"
#include "player/Player.h"
#include "tilemap/TilemapHelper.h"
#include "ui/alerts/AlertManager.h"

namespace cmd = flow_commands;

// The configs start as empty objects rather than null, since Export and ExportMissions use them
// without a check.
TilemapModule::TilemapModule()
    : missions_(std::make_shared<MissionConfig>()),
      values_config_(std::make_shared<GlobalValueConfig>()),
      toggles_config_(std::make_shared<GlobalToggleConfig>()) {}

// Until this has run, LanguageText finds no table and hands its input back.
void TilemapModule::OnLoad() {
    languageMap = config_t_language_map::CreateContainer(
        "id", [](const config_t_language_map& row) { return config_t_language_map::KeyOf(row); });
}

void TilemapModule::OnEnter() {
    ZRTimeStatistic timer("TilemapOnEnter");
    // Each file is tried, so one malformed file does not keep the others
    // unread; the first failure still fails the enter once all were tried.
    unreadConfigs_.clear();
    std::exception_ptr failed;
    // Takes a newly made config and returns it even when Load threw, so the member gets an object
    // of this enter and not one left from an earlier enter. The file name noted on failure is what
    // SaveConfig later looks up.
    auto load = [&](auto fresh, const char* file, const char* record) {
        try {
            fresh->Load(std::string(ROOT_PATH) + file);
        } catch (...) {
            eng::log::error(std::string("TilemapModule: could not read ") + file + ", it is not saved over");
            unreadConfigs_.emplace_back(file);
            if (!failed) failed = std::current_exception();
        }
        timer.Record(record);
        return fresh;
    };
    missions_ = load(std::make_shared<MissionConfig>(), "mission.json", "missions");
    values_config_ = load(std::make_shared<GlobalValueConfig>(), "globalValueConfig.json", "values_config");
    toggles_config_ = load(std::make_shared<GlobalToggleConfig>(), "globalToggleConfig.json", "toggles_config");
    allGroupDiscoverInfoDic_ = TilemapHelper::GetAllDiscoverInfos();
    // The totals are the sizes of the same lists that ReportAllGroupProgress walks, so the count
    // found there cannot exceed the total.
    allGroupTotalDiscoveryProgress_.Clear();
    for (const auto& [group, list] : allGroupDiscoverInfoDic_)
        allGroupTotalDiscoveryProgress_.Set(group, static_cast<int>(list.size()));
    timer.Record("allGroupTotalDiscoveryProgress");
    timer.Print(true, 0, 0);
    // Comes last, so the group lists and totals are in place even when a config could not be read.
    if (failed) std::rethrow_exception(failed);
}

// Unlike Unload, this also drops the parsed grids, so the next enter builds them again from the
// JSON.
void TilemapModule::OnExit() {
    grids_.Clear();
    toggles_.Clear();
    current_ = nullptr;
    discoveries_.clear();
}

// The state is stored first because the toggles, the group lookup and the progress all read it.
// Fails for a null state, for a map without a table row, and when a map of the group cannot be
// loaded.
void TilemapModule::LoadMap(std::shared_ptr<TilemapData> state) {
    if (!state) throw eng::ArgumentNullError("Value cannot be null. (Parameter 'data')");
    data_ = std::move(state);
    // Applied over the toggles already held: an id missing from the state keeps its value, which
    // is why Unload clears them.
    LoadToggles(data_->toggles);
    ZRSqliteRowPtr row = LogicCacheNoHot::GetDicMapInfosById(data_->id);
    if (!row) throw eng::KeyNotFoundError("no t_adv_map_info row for map " + data_->id);
    const std::string* groupId = row->Find("GroupId");
    group_ = groupId ? *groupId : std::string();
    // Progress is measured over the group, not the single map, so the grids of all its maps are
    // loaded here and their discoveries joined in row order.
    if (LogicCache::RowList members = LogicCacheNoHot::GetDicMapInfosByGroup(group_)) {
        for (const ZRSqliteRowPtr& member : *members) {
            const std::string* id = member->Find("id");
            std::shared_ptr<TileGrid> grid = Load(id ? *id : std::string());
            discoveries_.insert(discoveries_.end(), grid->discoveries.begin(), grid->discoveries.end());
        }
    }
    // Usually a cache hit, as the loop above has loaded the map with its group; it still loads the
    // map when the group gave no rows.
    current_ = Load(data_->id);
    // Needs both the stored state and the complete discovery list, so it has to follow the loop.
    progress_.set_Value(GetDiscoveryProgress());
}

// Keeps the parsed grids, so showing the map again does not read it anew. The state in data_ stays
// too, and ShownState goes on answering from it.
void TilemapModule::Unload() {
    toggles_.Clear();
    current_ = nullptr;
    discoveries_.clear();
}

// Added to the cache after Read has succeeded, so a grid that failed halfway is not kept. Callers
// share one grid object per map, and that same object is what Export writes.
std::shared_ptr<TileGrid> TilemapModule::Load(const std::string& map) {
    if (const auto* found = grids_.Find(map)) return *found;
    std::shared_ptr<const eng::Json> file = TilemapHelper::GetMapJsonData(map);
    if (!file) throw eng::FormatError("map file of map " + map + " is no JSON object");
    auto grid = std::make_shared<TileGrid>();
    grid->Read(*file);
    grids_.Add(map, grid);
    return grid;
}

// ---------------------------------------------------------------- toggles

std::shared_ptr<FlowToggle> TilemapModule::GetToggle(const std::string& id) {
    // A toggle is made on first request, so it can be fetched before it has been given a value;
    // SetToggle later changes that same object. After a clear, a pointer fetched earlier refers to
    // an object that the module no longer sets.
    if (const auto* found = toggles_.Find(id)) return *found;
    auto toggle = std::make_shared<FlowToggle>();
    toggles_.Add(id, toggle);
    return toggle;
}

void TilemapModule::SetToggle(const std::string& id, ToggleValue value) { GetToggle(id)->Set(value); }

void TilemapModule::LoadToggles(const ZRCollections::OrderedMap<std::string, ToggleValue>& values) {
    for (const auto& [id, value] : values) SetToggle(id, value);
}

// ---------------------------------------------------------------- discoveries

const TilemapData& TilemapModule::ShownState() const {
    // Turns a progress query made before the first LoadMap into a clear error instead of a null
    // dereference.
    if (!data_) throw eng::NullReferenceError("no map state: the map module has shown no map");
    return *data_;
}

// A discovery is identified by uuid and index together, so one unit can carry several that are
// found separately.
bool TilemapModule::CheckDiscovery(const DiscoveryInfo& info) const {
    return ShownState().HasRecord(info.uuid, info.index);
}

int TilemapModule::GetCompletedCount() const {
    return static_cast<int>(
        std::count_if(discoveries_.begin(), discoveries_.end(), [this](const DiscoveryInfo& d) { return CheckDiscovery(d); }));
}

float TilemapModule::GetDiscoveryProgress() const {
    // A group without discoveries has nothing left to find: 0, never 0/0.
    if (discoveries_.empty()) return 0.0f;
    // Both sides are cast before dividing, as integer division would give 0 until everything is
    // found: 3 of 8 gives 0.375.
    return static_cast<float>(GetCompletedCount()) / static_cast<float>(discoveries_.size());
}

std::vector<DiscoveryInfo> TilemapModule::GetDiscoveryInfo(int type) const {
    std::vector<DiscoveryInfo> out;
    for (const DiscoveryInfo& d : discoveries_)
        if (d.type == type) out.push_back(d);
    return out;
}

// Gives "2/5" when two of the group's five discoveries of this type are recorded, and a plain "0"
// when the group has none of the type.
std::string TilemapModule::GetDiscoveryProgressByType(int type) const {
    int total = 0;
    int completed = 0;
    for (const DiscoveryInfo& d : discoveries_) {
        if (d.type != type) continue;
        ++total;
        completed += CheckDiscovery(d) ? 1 : 0;
    }
    if (total == 0) return "0";
    return std::to_string(completed) + "/" + std::to_string(total);
}

// The total is summed from the table over all maps of the group, while the found numbers come from
// the shown state. With catNum 3 and 2 in two rows and findCatNum 2, cats alone give "2/5"; if
// museumNum is 4 and 0 and findMuseumNum is 1, both together give "3/9".
std::string TilemapModule::CollectionProgress(bool cats, bool museum) const {
    const TilemapData& state = ShownState();
    int64_t total = 0;
    auto cell = [](const ZRSqliteRow& row, const char* column) -> int64_t {
        const std::string* text = row.Find(column);
        // A missing or empty cell counts as 0 and does not reach the number parser.
        return text && !text->empty() ? eng::cs::parse_int32(*text) : 0;
    };
    if (LogicCache::RowList rows = LogicCacheNoHot::GetDicMapInfosByGroup(group_)) {
        for (const ZRSqliteRowPtr& row : *rows) {
            if (cats) total += cell(*row, "catNum");
            if (museum) total += cell(*row, "museumNum");
        }
    }
    if (total == 0) return "0";
    const int64_t found = (cats ? state.findCatNum : 0) + static_cast<int64_t>(museum ? state.findMuseumNum : 0);
    return std::to_string(found) + "/" + std::to_string(total);
}

std::string TilemapModule::GetSecrets() const { return CollectionProgress(true, true); }
std::string TilemapModule::GetMuseumProgress() const { return CollectionProgress(false, true); }
std::string TilemapModule::GetCatProgress() const { return CollectionProgress(true, false); }

// The record is entered first because the progress is counted from it. Without a state nothing is
// stored and no request is sent.
void TilemapModule::UpdateDiscoveryData(const std::string& uid, int index) {
    if (!data_) return;
    data_->UpdateDiscoveryData(uid, index);
    progress_.set_Value(GetDiscoveryProgress());
    CountAllMapDiscoveryProgress();
}

void TilemapModule::CountAllMapDiscoveryProgress() {
    // The reply may arrive after the module is gone; a weak pointer lets the callback notice that
    // and drop the reply without keeping the module alive.
    std::weak_ptr<ModuleBase> weak = weak_from_this();
    RpcClient::inst()->RpcWait(
        cmd::get_player_all_map_records::kCommand, eng::Json::object(),
        [weak](const eng::Json& reply) {
            if (auto self = std::static_pointer_cast<TilemapModule>(weak.lock())) self->ReportAllGroupProgress(reply);
        },
        [](const std::string& err) { eng::log::error(err); });
}

// Sorts the server's records by group, works out the share found in each group and sends the sum
// as a percentage. With 1 of 4 found in one group and 3 of 6 in another, 0.25 + 0.5 gives 75. Two
// finished groups give 200, so the value is not limited to 100. Groups without records do not
// appear and add nothing.
void TilemapModule::ReportAllGroupProgress(const eng::Json& reply) {
    namespace rec = cmd::get_player_all_map_records;
    if (!reply.is_object() || !reply.contains(rec::kAllGroupRecord) || !reply[rec::kAllGroupRecord].is_array())
        throw eng::KeyNotFoundError(std::string("reply without a \"") + rec::kAllGroupRecord + "\" list");
    // group -> unit uid -> flow indexes, each once
    ZRCollections::OrderedMap<std::string, TilemapData> found;
    for (const eng::Json& e : reply[rec::kAllGroupRecord]) {
        if (!e.is_object()) throw eng::InvalidCastError("a record of all groups is no map");
        if (!e.contains(rec::kGroup)) throw eng::KeyNotFoundError("a record of all groups without \"group\"");
        const std::string group = LogicUtils::TryGetString(e, rec::kGroup);
        // TilemapData serves here merely as a set of records, so that HasRecord can be used for
        // the count below just as for the shown map.
        if (!found.ContainsKey(group)) found.Add(group, TilemapData());
        found.Find(group)->UpdateDiscoveryData(LogicUtils::TryGetString(e, rec::kUid, ""),
                                               LogicUtils::TryGetInt(e, rec::kIndex, 0));
    }
    float sum = 0.0f;
    for (const auto& [group, records] : found) {
        const auto* list = allGroupDiscoverInfoDic_.Find(group);
        const int* total = allGroupTotalDiscoveryProgress_.Find(group);
        if (!list || !total) throw eng::KeyNotFoundError("the server recorded discoveries of an unknown map group: " + group);
        if (*total == 0) continue;  // nothing to find there: adds 0
        int completed = 0;
        // Walks the discoveries from the map files, not the records, so a record that matches no
        // listed discovery does not raise the count.
        for (const DiscoverySimple& d : *list) completed += records.HasRecord(d.uuid, d.index) ? 1 : 0;
        sum += static_cast<float>(completed) / static_cast<float>(*total);
    }
    // The server takes the sum of the groups' shares, not their mean.
    const float scaled = sum * 100.0f;
    // The cast cuts off the fraction: 2 of 3 in a single group is 66.67 and is sent as 66.
    const int percent = static_cast<int>(scaled);
    namespace upd = cmd::update_player_total_discovery_progress;
    RpcClient::inst()->RpcWait(
        upd::kCommand, eng::Json{{upd::kPercent, percent}},
        [](const eng::Json& answer) {
            Player::LocalPlayer().UpdatePlayerData(answer.is_object() && answer.contains(upd::kNewPlayerData)
                                                       ? answer[upd::kNewPlayerData]
                                                       : eng::Json());
        },
        [](const std::string& err) { eng::log::error(err); });
}

// The request names the current map, so one must be loaded. The callback runs on a successful
// reply; on failure the error is logged and shown to the player, and the callback is not called.
void TilemapModule::GetDiscoveryAward(int index, std::function<void(const eng::Json&)> callback) {
    if (!current_) {
        eng::log::error("no map is shown: no discovery award to ask for, award index " + std::to_string(index));
        return;
    }
    namespace award = cmd::get_prestige_award;
    RpcClient::inst()->Rpc(
        award::kCommand, eng::Json{{award::kMapId, current_->id}, {award::kAwardIndex, index}},
        [callback = std::move(callback)](const eng::Json& reply) {
            if (callback) callback(reply);
        },
        [](const std::string& err) {
            eng::log::error("领取征服奖励失败！Err:" + err);
            AlertManager::ShowMini(HotBehaviour::LANG(951) + err, 1.7f);
        });
}

// ---------------------------------------------------------------- editor

void TilemapModule::Export() {
    // Covers the grids loaded since the module was entered; a map that was not loaded in that time
    // is not written.
    for (const auto& entry : grids_) {
        const std::shared_ptr<TileGrid>& grid = entry.second;
        eng::guarded("export of map " + grid->id + ": ", [&] {
            grid->UpdateDiscoveryData();
            const std::string text = eng::json::dump(grid->Write());
            const std::string mapPath = TilemapHelper::MapPath(grid->id);
            // Built from the same checked mapPath that the file is read by, so the export goes
            // back to the map's own config path.
            const std::string target = MissionConfig::ProjectPath(std::string(ROOT_PATH) + mapPath + ".json");
            // A failed write has logged "WriteFile failed: ..." and is not reported as saved.
            if (ZRUtilFile::IOWriteUTF8(target, text))
                eng::log::error("保存成功！\nMapID:" + grid->id + "\nMapName:" + mapPath + "\nPath:" + target);
        });
    }
    ExportMissions();
    // The two value configs are turned into text here and need ProjectPath applied, whereas the
    // missions' Export is handed the path as it is.
    SaveConfig("globalValueConfig.json", [this](const std::string& path) {
        return ZRUtilFile::IOWriteUTF8(MissionConfig::ProjectPath(path), eng::json::dump(values_config_->Write()));
    });
    SaveConfig("globalToggleConfig.json", [this](const std::string& path) {
        return ZRUtilFile::IOWriteUTF8(MissionConfig::ProjectPath(path), eng::json::dump(toggles_config_->Write()));
    });
    // Placed after all the writes, so the refresh comes when the new files are on disk.
    ZRUtilPlatform::EditorRefreshAssetDatabase();
}

// False when the file could not be read at entry or when the write itself reports failure.
bool TilemapModule::ExportMissions() {
    return SaveConfig("mission.json", [this](const std::string& path) { return missions_->Export(path); });
}

// The name must be spelled exactly as in OnEnter, since the list of unread files is searched by
// that text. The check comes before `write` is called, so a blocked file is not touched.
bool TilemapModule::SaveConfig(const char* file, const std::function<bool(const std::string&)>& write) const {
    // A file that could not be read at entry is left as it is: an empty list
    // written over it would lose what the designer wrote.
    if (std::find(unreadConfigs_.begin(), unreadConfigs_.end(), file) != unreadConfigs_.end()) {
        eng::log::error(std::string("TilemapModule: ") + file + " not saved: it could not be read at entry");
        return false;
    }
    return write(std::string(ROOT_PATH) + file);
}

// ---------------------------------------------------------------- texts

std::string TilemapModule::LanguageText(const std::string& text) {
    // Falls back to the given text at each step: no module, no table or no matching row. A caller
    // can therefore pass either a language id or plain text and gets something to show.
    if (text.empty()) return text;
    std::shared_ptr<TilemapModule> module;
    try {
        module = Modules::Get<TilemapModule>();
    } catch (const eng::KeyNotFoundError&) {
        // Modules::Get reports an absent module by throwing; here that just means there is no
        // translation.
        return text;
    }
    if (!module || !module->languageMap) return text;
    auto row = module->languageMap->Get(text);
    return row ? row->desc : text;
}
