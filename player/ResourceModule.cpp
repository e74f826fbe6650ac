/*
 * Joins a fixed catalogue with the changing amounts a player holds. OnLoad fills a list, which
 * keeps load order for the predicate searches, and a keyed map for Get; both share the same
 * entries. Between OnEnter and OnExit each RPC reply passes through OnRpcBack to
 * ProcessDefaultRespond, which stores its rows by type and id and raises onChanged. The cost
 * checks read those stored rows, so they answer for the last reply processed and change nothing
 * themselves.
 */
#include "player/ResourceModule.h"

#include "cards/CardDebris.h"
#include "cards/CardHelper.h"
#include "cards/CardInfo.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/HotHelper.h"
#include "framework/ZRJson.h"
#include "net/RpcClient.h"

namespace {

// Type 5 with id 2 gives "5_2". The underscore keeps pairs apart that would otherwise run
// together, such as (1, 23) and (12, 3).
std::string CatalogueKey(int type, int id) { return std::to_string(type) + "_" + std::to_string(id); }

}  // namespace

void ResourceModule::RegisterMembers(eng::rt::ClassBuilder<ResourceModule>& c) {
    c.static_field("Command", &ResourceModule::Command);
}

void ResourceModule::OnLoad() {
    // The fighting formulas keep the hero entries of this catalogue.
    CardHelper::ClearFightConfigs();
    // The list and the map are cleared and filled together, so that Find and Get see the same
    // entries; a reload would otherwise hit its own old keys as duplicates.
    resources.clear();
    cache.Clear();
    auto add = [this](std::shared_ptr<const ResourceInfo> info) {
        // The key is built and the list takes its copy of the pointer first, because the move into
        // the map may leave info empty.
        const std::string key = CatalogueKey(info->type, info->id);
        resources.push_back(info);
        if (!cache.TryAdd(key, std::move(info)))
            throw eng::ArgumentError("An item with the same key has already been added. Key: " + key);
    };
    ZRSqliteBase& db = ZRSqlite::inst();
    for (const auto& row : db.SqlQuery("select * from t_resourece_info"))
        add(std::make_shared<RewardInfo>(RewardInfo::Parse(*row)));
    for (const auto& row : db.SqlQuery("select * from t_card_hero_mem_map")) add(std::make_shared<CardInfo>(*row));
    for (const auto& row : db.SqlQuery("select * from t_card_debris"))
        add(std::make_shared<CardDebrisInfo>(CardDebrisInfo::Parse(*row)));
}

void ResourceModule::OnEnter() {
    _models.clear();
    RpcClient::inst()->OnRpcBackWithObjData += ENG_METHOD(this, ResourceModule::OnRpcBack);
}

void ResourceModule::OnExit() {
    // Has to name the same object and method as the subscription in OnEnter, or replies would go
    // on filling the rows after exit.
    RpcClient::inst()->OnRpcBackWithObjData -= ENG_METHOD(this, ResourceModule::OnRpcBack);
    _models.clear();
}

void ResourceModule::OnRpcBack(const eng::Json& obj) {
    eng::guarded("", [&] { ProcessDefaultRespond(obj); });
}

std::shared_ptr<const ResourceInfo> ResourceModule::Get(int type, int id) const {
    const auto* found = cache.Find(CatalogueKey(type, id));
    return found ? *found : nullptr;
}

// With several matches the earliest loaded entry wins, so resource rows come before cards and
// cards before debris.
std::shared_ptr<const ResourceInfo> ResourceModule::Find(const std::function<bool(const ResourceInfo&)>& test) const {
    for (const auto& info : resources)
        if (test(*info)) return info;
    return nullptr;
}

std::vector<std::shared_ptr<const ResourceInfo>> ResourceModule::FindAll(
    const std::function<bool(const ResourceInfo&)>& test) const {
    std::vector<std::shared_ptr<const ResourceInfo>> out;
    for (const auto& info : resources)
        if (test(*info)) out.push_back(info);
    return out;
}

// The copy lets a caller keep or edit the result without touching the stored row, and it does not
// follow later replies.
std::shared_ptr<ResourceModel> ResourceModule::Find(const std::function<bool(const ResourceModel&)>& test) const {
    for (const auto& row : _models)
        if (test(*row)) return std::make_shared<ResourceModel>(*row);
    return nullptr;
}

std::vector<std::shared_ptr<ResourceModel>> ResourceModule::FindAll(
    const std::function<bool(const ResourceModel&)>& test) const {
    std::vector<std::shared_ptr<ResourceModel>> out;
    for (const auto& row : _models)
        if (test(*row)) out.push_back(std::make_shared<ResourceModel>(*row));
    return out;
}

// At most one row can match, since ProcessDefaultRespond replaces a row of the same type and id
// instead of adding a second.
std::shared_ptr<ResourceModel> ResourceModule::StoredRow(int type, int id) const {
    for (const auto& row : _models)
        if (row->r_type == type && row->r_id == id) return row;
    return nullptr;
}

// Entries without a row are left out, so the result can be shorter than the list and its indexes
// need not line up. A pair listed twice yields the same row twice.
std::vector<std::shared_ptr<ResourceModel>> ResourceModule::FindAllByList(const std::vector<std::vector<int>>& list) const {
    std::vector<std::shared_ptr<ResourceModel>> out;
    for (const auto& entry : list) {
        if (entry.size() < 2) throw eng::IndexOutOfRangeError("Index was outside the bounds of the array.");
        if (auto row = StoredRow(entry[0], entry[1])) out.push_back(row);
    }
    return out;
}

bool ResourceModule::CheckResourceEnough(const std::vector<std::vector<int>>& list) const {
    for (const auto& entry : list) {
        // The size is checked entry by entry, so a short entry throws only if no earlier entry has
        // already answered false.
        if (entry.size() < 3) throw eng::IndexOutOfRangeError("Index was outside the bounds of the array.");
        auto row = StoredRow(entry[0], entry[1]);
        if (!row || row->r_num < entry[2]) return false;
    }
    return true;
}

bool ResourceModule::CheckResourceEnough(const std::string& text) const {
    const std::vector<std::string> pieces = HotHelper::Split(text, ',');
    // This check makes the i + 1 and i + 2 reads below stay in range: "5,2,100,5,3,50" splits into
    // 6 pieces and becomes two entries, while 4 pieces throw.
    if (pieces.size() % 3 != 0) throw eng::FormatError("a cost is a run of type,id,count triples: " + text);
    std::vector<std::vector<int>> list;
    for (size_t i = 0; i < pieces.size(); i += 3)
        list.push_back({eng::cs::parse_int32(pieces[i]), eng::cs::parse_int32(pieces[i + 1]),
                        eng::cs::parse_int32(pieces[i + 2])});
    return CheckResourceEnough(list);
}

bool ResourceModule::CheckResEnough(const std::optional<std::vector<ResRecord>>& records) const {
    if (!records) return true;
    for (const auto& record : *records) {
        auto row = StoredRow(record.type, record.id);
        // Counts for one resource are not added up: with 70 held, two records of 50 each pass.
        if (!row || row->r_num < record.count) return false;
    }
    return true;
}

void ResourceModule::ProcessDefaultRespond(const eng::Json& obj) {
    // Data that is no object, or has no such key, just carries no resource rows and is passed
    // over; a key holding something other than an array is an error.
    if (!obj.is_object()) return;
    auto it = obj.find("t_player_resource");
    if (it == obj.end()) return;
    if (!it->is_array()) throw eng::InvalidCastError("Specified cast is not valid.");
    for (const eng::Json& element : *it) {
        auto row = std::make_shared<ResourceModel>();
        try {
            row->Read(element);
        } catch (const eng::Exception& e) {
            eng::log::error("error data:" + ZRJson::Serialize(element) + ", 错误信息: " + e.full_text());
            throw;
        }
        bool replaced = false;
        for (auto& stored : _models)
            if (stored->r_id == row->r_id && stored->r_type == row->r_type) {
                // The pointer is swapped and the old row is not written to, so a row handed out by
                // FindAllByList keeps its former amounts. The new row takes the old one's place in
                // the order.
                stored = row;
                replaced = true;
                break;
            }
        if (!replaced) _models.push_back(row);
        // Raised inside the loop, so a listener that queries the module sees this row and the ones
        // before it, but not yet the later rows of the same reply.
        if (!onChanged.empty()) onChanged.Invoke(ResourceModel(*row));
    }
}
