/*
 * Keeps the player's domains and works out what they produce. OnLoad reads the configuration
 * tables, OnEnter sizes the product cache from them and subscribes to buff and museum changes, and
 * Init takes in the server's records. The order matters: OnEnter needs the produce counts from
 * OnLoad, and Init can update just those cache entries that OnEnter has made. Later server replies
 * rewrite the shared DomainData records, after which OnDomainChange recomputes the type's cached
 * product and tells the listeners. OnExit drops the session's state but keeps the tables.
 */
#include "modes/modules/DomainModule.h"

#include <fmt/format.h>

#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/HotBehaviour.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "modes/collection/museum/MuseumModule.h"
#include "net/RpcClient.h"
#include "player/AwardReceiveDialog.h"
#include "player/BuffModule.h"
#include "ui/alerts/AlertManager.h"

namespace {

// Split at ";" with empty pieces kept.
std::vector<std::string> Pieces(const std::string& text) {
    // The result has at least one piece: "a;;b" gives "a", "" and "b", and an empty text gives one
    // empty piece.
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(';', start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

std::string DomainCell(const ZRSqliteRow& row, const char* column) {
    // A missing column reads like an empty cell, which DomainNumber turns into 0 without a
    // warning.
    const std::string* c = row.Find(column);
    return c ? *c : std::string();
}

// A number cell of a configuration row: empty reads 0 quietly, text that is no
// number reads 0 with a warning naming the table, the row and the column.
template <class Number, class Parse>
Number DomainNumber(const std::string& text, const std::string& where, const char* column, Parse parse) {
    if (text.empty()) return Number{};
    try {
        return parse(text);
    } catch (const std::exception&) {
        eng::log::warning(fmt::format("{}: \"{}\" is not a number in column {}; read as 0", where, text, column));
        return Number{};
    }
}

int DomainInt(const ZRSqliteRow& row, const char* column, const std::string& where) {
    return DomainNumber<int>(DomainCell(row, column), where, column,
                             [](const std::string& t) { return eng::cs::parse_int32(t); });
}

float DomainFloat(const ZRSqliteRow& row, const char* column, const std::string& where) {
    return DomainNumber<float>(DomainCell(row, column), where, column,
                               [](const std::string& t) { return eng::cs::parse_float(t); });
}

// The whole table, or nothing with one error naming it (a rejected query is
// logged by the database with its text).
std::optional<ZRSqliteRows> DomainTable(const char* table) {
    try {
        return ZRSqlite::inst().SqlQuery(ZRSqliteBase::SelectAllSql(table));
    } catch (const SqliteException&) {
        return std::nullopt;
    } catch (const std::exception& e) {
        eng::log::error(fmt::format("{}: {}", table, e.what()));
        return std::nullopt;
    }
}

// key column -> float column of a bonus table; a repeated key keeps its first row.
std::map<int, float> DomainBonusTable(const char* table, const char* keyColumn, const char* valueColumn) {
    std::map<int, float> out;
    const auto rows = DomainTable(table);
    if (!rows) return out;
    int index = 0;
    for (const auto& row : *rows) {
        // Counted before the null test, so the number in a warning is the row's place in the query
        // result, starting at 1.
        ++index;
        if (!row) continue;
        const std::string where = fmt::format("{} row {}", table, index);
        const int key = DomainInt(*row, keyColumn, where);
        const float value = DomainFloat(*row, valueColumn, where);
        if (!out.emplace(key, value).second)
            eng::log::warning(fmt::format("{}: {} {} is repeated; the first row holds", where, keyColumn, key));
    }
    return out;
}

float DomainBonus(const std::map<int, float>& table, int key) {
    auto it = table.find(key);
    // A key the table lacks adds no bonus. A table that failed to load is empty and so gives 0 for
    // every key.
    return it == table.end() ? 0.0f : it->second;
}

// The number of produce triples of a resource text.
int DomainTriples(const std::string& res) {
    if (res.empty()) return 0;
    // Integer division drops an unfinished triple: 6 pieces count as 2, and so do 7.
    return static_cast<int>(LogicUtils::Explode(res, ",").size() / 3);
}

void DomainToast(const std::string& text) { AlertManager::ShowMini(text, 1.7f); }

// The entries that match, in order.
template <class T>
std::vector<std::shared_ptr<T>> DomainMatches(const std::vector<std::shared_ptr<T>>& list,
                                              const std::function<bool(const T&)>& match) {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& e : list)
        if (e && match(*e)) out.push_back(e);
    return out;
}

bool DomainHas(const eng::Json& reply, const char* key) { return reply.is_object() && reply.contains(key); }

}  // namespace

DomainModule::Hooks& DomainModule::hooks() {
    // Built on first use and shared by the whole process; GetDomainReward opens its panel through
    // it.
    static Hooks h;
    return h;
}

void DomainRewardData::Read(const eng::Json& map) {
    if (!map.is_object()) return;
    // The current value is passed as the default, so a reply with some of the fields updates those
    // and keeps the rest. DomainData::Read differs: there a missing field is reset.
    start_time = LogicUtils::TryGetLong(map, "start_time", start_time);
    max_time = LogicUtils::TryGetLong(map, "max_time", max_time);
    forceCount = LogicUtils::TryGetInt(map, "forceCount", forceCount);
    force_refresh_time = LogicUtils::TryGetLong(map, "force_refresh_time", force_refresh_time);
}

std::shared_ptr<DomainInfo> DomainInfo::Parse(const ZRSqliteRow& row) {
    const std::string where =
        fmt::format("t_domain_level row type={} level={}", DomainCell(row, "type"), DomainCell(row, "level"));
    auto info = std::make_shared<DomainInfo>();
    info->type = DomainInt(row, "type", where);
    info->name = DomainCell(row, "name");
    info->path = DomainCell(row, "path");
    info->icon = DomainCell(row, "icon");
    info->drop = DomainCell(row, "drop");
    info->level = DomainInt(row, "level", where);
    for (const std::string& part : LogicUtils::Explode(DomainCell(row, "levelup_conditions"), ";")) {
        const size_t eq = part.find('=');
        if (eq == std::string::npos) {
            eng::log::warning(fmt::format("{}: levelup_conditions part \"{}\" has no \"=\"; skipped", where, part));
            continue;
        }
        // The value ends at a second "=", so "a=1=2" stores "1" under "a". A later part with the
        // same key replaces the earlier one.
        const size_t end = part.find('=', eq + 1);
        info->conditions[part.substr(0, eq)] = part.substr(eq + 1, end == std::string::npos ? std::string::npos : end - eq - 1);
    }
    info->certainAwardRes = DomainCell(row, "certainAwardRes");
    info->uncertainAwardRes = DomainCell(row, "uncertainAwardRes");
    info->tips = DomainCell(row, "tips");
    const std::string describe = DomainCell(row, "describe");
    if (!describe.empty()) {
        try {
            // Text that is not valid JSON throws here. The catch below confines the damage to the
            // descriptions, and the row is still loaded with its other fields.
            const eng::Json list = eng::Json::parse(describe);
            if (list.is_array())
                for (const auto& e : list)
                    info->describes.push_back({LogicUtils::TryGetString(e, "icon", ""), LogicUtils::TryGetString(e, "text", "")});
        } catch (const std::exception& e) {
            eng::log::error("t_domain_level describe: " + std::string(e.what()));
        }
    }
    info->interval = DomainInt(row, "interval", where);
    return info;
}

void DomainContainerModel::Add(const std::shared_ptr<DomainInfo>& row) {
    if (!row) return;
    // Tracked as a running maximum, so the rows may come in any level order.
    if (row->level > maxLevel) maxLevel = row->level;
    domains.push_back(row);
}

std::shared_ptr<DomainInfo> DomainContainerModel::Get(int level) const {
    // If a level occurs twice, the row added first is the one found.
    for (const auto& row : domains)
        if (row && row->level == level) return row;
    return nullptr;
}

void DomainData::Read(const eng::Json& map) {
    // Anything but an object is read as an empty one, which resets the whole record to zeros and
    // empty texts. Callers that want to keep a record must check the reply first, as ReadDomain
    // does.
    const eng::Json& m = map.is_object() ? map : eng::Json::object();
    type = LogicUtils::TryGetInt(m, "type", 0);
    level = LogicUtils::TryGetInt(m, "level", 0);
    star = LogicUtils::TryGetInt(m, "star", 0);
    heroes = LogicUtils::TryGetString(m, "heroes", "");
    items = LogicUtils::TryGetString(m, "items", "");
    interval = LogicUtils::TryGetInt(m, "interval", 0);
}

void DomainModule::OnLoad() {
    // Filled as locals and moved into the members at the end. When t_domain_level cannot be read
    // they stay empty, so the module ends up without rows rather than with those of an earlier
    // load.
    std::vector<std::shared_ptr<DomainInfo>> newInfos;
    ZRCollections::OrderedMap<int, std::shared_ptr<DomainContainerModel>> newCache;
    ZRCollections::OrderedMap<int, int> newConfig;
    const auto levels = DomainTable("t_domain_level");

    eng::guarded("t_parlo_character", [&] {
        cache_t_parlo_character = config_t_parlo_character::CreateContainer(
            "id", [](const config_t_parlo_character& row) { return row.id; });
    });
    eng::guarded("t_parlo_event", [&] {
        cache_t_parlo_event =
            config_t_parlo_event::CreateContainer("id", [](const config_t_parlo_event& row) { return row.id; });
    });
    // Cleared first, so a failed load leaves null and not the content of an earlier one.
    cache_t_parlo_content = nullptr;
    try {
        cache_t_parlo_content = config_t_parlo_content::CreateContainer();
    } catch (const SqliteException&) {
        // The database logged the query that failed.
    } catch (const std::exception& e) {
        eng::log::error(fmt::format("t_parlo_content: {}", e.what()));
    }

    if (levels) {
        newInfos.reserve(levels->size());
        for (const auto& row : *levels) {
            if (!row) continue;
            auto info = DomainInfo::Parse(*row);
            // A cycle without a length produces nothing (GetProduct).
            if (info->interval <= 0)
                eng::log::warning(fmt::format("t_domain_level row type={} level={}: interval {} is not positive; it produces 0",
                                              info->type, info->level, info->interval));
            newInfos.push_back(info);
            // The first row of a type sets its number of produce slots; rows of other levels do
            // not change it. A certainAwardRes of 6 pieces gives 2 slots.
            if (!newConfig.ContainsKey(info->type)) newConfig.Add(info->type, DomainTriples(info->certainAwardRes));
            auto* container = newCache.Find(info->type);
            if (!container) {
                auto made = std::make_shared<DomainContainerModel>();
                made->type = info->type;
                newCache.Add(info->type, made);
                // Looked up again because the pointer from the first Find is null when the type is
                // new. The container shares the DomainInfo objects with infos instead of copying
                // them.
                container = newCache.Find(info->type);
            }
            (*container)->Add(info);
        }
    }
    infos = std::move(newInfos);
    cache = std::move(newCache);
    productConfig = std::move(newConfig);
    domain_star_addtions_cache = DomainBonusTable("t_domain_star", "star", "addition");
    card_star_addtions_cache = DomainBonusTable("t_card_star", "star", "domain_addition");
    card_raity_addtions_cache = DomainBonusTable("t_card_rarity", "id", "domain_addition");
}

void DomainModule::OnEnter() {
    Propertieses.Clear();
    // One zeroed slot per produce triple, which fixes the indexes GetProduct_V2 accepts. The max
    // keeps a negative count from becoming a huge size_t.
    for (const auto& [type, count] : productConfig)
        Propertieses.Add(type, std::vector<float>(static_cast<size_t>(std::max(count, 0)), 0.0f));
    auto buff = Modules::BuffModule();
    auto museum = Modules::MuseumModule();
    if (buff) buff->onChanged += ENG_METHOD(this, DomainModule::refreshCache);
    if (museum) {
        museum->museumItemUpgrade += ENG_METHOD(this, DomainModule::OnMuseumItemUpgrade);
        museum->animalUpgrade += ENG_METHOD(this, DomainModule::OnAnimalUpgrade);
    }
    // Remembered weakly, so OnExit unsubscribes from the very objects subscribed to here and does
    // not keep them alive until then.
    buffSubscribed = buff;
    museumSubscribed = museum;
}

void DomainModule::OnExit() {
    // A module that is already gone locks to null, and there is nothing left to unsubscribe from.
    if (auto buff = buffSubscribed.lock()) buff->onChanged -= ENG_METHOD(this, DomainModule::refreshCache);
    if (auto museum = museumSubscribed.lock()) {
        museum->museumItemUpgrade -= ENG_METHOD(this, DomainModule::OnMuseumItemUpgrade);
        museum->animalUpgrade -= ENG_METHOD(this, DomainModule::OnAnimalUpgrade);
    }
    buffSubscribed.reset();
    museumSubscribed.reset();
    // From here on the records of the session go. The configuration tables and productConfig stay,
    // since OnEnter builds the cache from them again.
    data.reset();
    Propertieses.Clear();
    domains.clear();
    items.clear();
}

void DomainModule::Init(const eng::Json& rewardObj, const eng::Json& domainObj) {
    zr_calls::Note("DomainModule.Init", {{"reward", rewardObj}, {"domains", domainObj}});
    // A new record is made because Read keeps the old value of any field the reply lacks.
    data.emplace();
    data->Read(rewardObj);
    // Raised before the domains are read, so a listener can rely on the reward record here but not
    // yet on the domains of this call.
    onDomainRewardDataChanged.Call();
    if (!domainObj.is_array()) return;
    for (const auto& entry : domainObj) {
        auto domain = std::make_shared<DomainData>();
        domain->Read(entry);
        // Must come before OnDomainChange, which finds the record by type through this list.
        domains.push_back(domain);
        if (domain->items.empty()) continue;
        for (const std::string& uid : Pieces(domain->items)) {
            // The item points to the same record as the domain list, so later changes to the
            // record are seen through Contains as well.
            items[uid] = domain;
            OnDomainChange(domain->type);
        }
    }
}

std::shared_ptr<DomainInfo> DomainModule::Find(const std::function<bool(const DomainInfo&)>& match) const {
    for (const auto& info : infos)
        if (info && match(*info)) return info;
    return nullptr;
}

std::vector<std::shared_ptr<DomainInfo>> DomainModule::FindAll(const std::function<bool(const DomainInfo&)>& match) const {
    return DomainMatches(infos, match);
}

std::shared_ptr<DomainInfo> DomainModule::Get(int type, int level) const {
    const auto* container = cache.Find(type);
    return container && *container ? (*container)->Get(level) : nullptr;
}

int DomainModule::GetMaxLevel(int type) const {
    const auto* container = cache.Find(type);
    return container && *container ? (*container)->maxLevel : 0;
}

std::shared_ptr<DomainData> DomainModule::FindData(int type) const {
    // Returns the shared record itself, not a copy: UpgradeDomain changes it in place through this
    // pointer.
    for (const auto& d : domains)
        if (d && d->type == type) return d;
    return nullptr;
}

std::vector<std::shared_ptr<DomainData>> DomainModule::FindAllData(const std::function<bool(const DomainData&)>& match) const {
    return DomainMatches(domains, match);
}

bool DomainModule::Contains(const std::string& uid, std::shared_ptr<DomainData>* domain) const {
    auto it = items.find(uid);
    // Written on a miss too, as null, so the caller never keeps a stale record. The pointer itself
    // may be null when just the answer is wanted.
    if (domain) *domain = it == items.end() ? nullptr : it->second;
    return it != items.end();
}

DomainState DomainModule::CheckDomain(int type) const {
    auto domain = FindData(type);
    // The state is derived on each call and not stored: no record means Ruins, a record without
    // heroes Idle, and one with heroes Work.
    if (!domain) return DomainState::Ruins;
    return LogicUtils::Explode(domain->heroes, ";").empty() ? DomainState::Idle : DomainState::Work;
}

float DomainModule::GetDomainStarAddition(int star) const { return DomainBonus(domain_star_addtions_cache, star); }

float DomainModule::GetCardStarAddition(int star) const { return DomainBonus(card_star_addtions_cache, star); }

float DomainModule::GetCardRarityAddition(int rarity) const { return DomainBonus(card_raity_addtions_cache, rarity); }

std::array<float, 4> DomainModule::GetAdditions(int type) const {
    // The slots are the domain's star bonus, the summed rarity bonuses of its heroes and their
    // summed star bonuses; the fourth stays 0. With a domain bonus of 0.1 and two heroes of 0.2
    // for rarity and 0.05 for star, the result is 0.1, 0.4, 0.1, 0.
    std::array<float, 4> out{0, 0, 0, 0};
    auto domain = FindData(type);
    if (!domain) return out;
    out[0] = GetDomainStarAddition(domain->star);
    auto cards = Modules::CardModule();
    for (const std::string& pcid : LogicUtils::Explode(domain->heroes, ";")) {
        // A pcid that is not an owned card adds nothing.
        if (!cards || !cards->dicAllCards().ContainsKey(pcid)) continue;
        auto card = cards->GetCardByPcid(pcid);
        if (!card) continue;
        out[1] += GetCardRarityAddition(static_cast<int>(card->rarity()));
        out[2] += GetCardStarAddition(card->card_star);
    }
    return out;
}

float DomainModule::GetProduct(int type) const {
    if (CheckDomain(type) != DomainState::Work) return 0;
    auto domain = FindData(type);
    // Needs a configuration row for exactly the record's type and level; without one the product
    // is 0.
    auto info = domain ? Get(domain->type, domain->level) : nullptr;
    // A cycle of no length would divide by zero: it produces nothing.
    if (!info || info->certainAwardRes.empty() || info->interval <= 0) return 0;
    const auto parts = LogicUtils::Explode(info->certainAwardRes, ",");
    int n = 0;
    if (parts.size() > 2) {
        try {
            // The amount is the third piece of the text. Text that is no number counts as 0, which
            // makes the whole product 0.
            n = eng::cs::parse_int32(parts[2]);
        } catch (const std::exception&) {
            n = 0;
        }
    }
    float sum = 0;
    for (float a : GetAdditions(type)) sum += a;
    auto buffs = Modules::BuffModule();
    const float bonus = buffs ? buffs->GetDomainAddition(type) : 0.0f;
    // The casts come before the division, since 10 / 300 in integers would be 0. An amount of 10
    // and an interval of 300 give a rate of 2; with additions of 0.6 and a buff bonus of 0.4 the
    // factor is 2, and the product 4.
    const float rate = static_cast<float>(n) / static_cast<float>(info->interval) * 60.0f;
    const float factor = sum + bonus + 1.0f;
    return rate * factor;
}

float DomainModule::GetProduct_V2(int type, int index) const {
    // Reads the cache and computes nothing, so the value is as fresh as the last OnDomainChange or
    // refreshCache. An unknown type or an index out of range gives 0.
    const auto* values = Propertieses.Find(type);
    if (!values || index < 0 || static_cast<size_t>(index) >= values->size()) return 0.0f;
    return (*values)[static_cast<size_t>(index)];
}

void DomainModule::OnDomainChange(int type) {
    // The cache is updated before the event, so a listener that reads GetProduct_V2 gets the new
    // value. The event is raised even for a type without a cache entry.
    if (auto* values = Propertieses.Find(type)) {
        const float product = GetProduct(type);
        for (float& v : *values) v = product;
    }
    onDomainDataChanged.Call(type);
}

void DomainModule::refreshCache() {
    // The buff event does not say which types it touches, so the configured types are all
    // recomputed. No onDomainDataChanged is raised here.
    for (const auto& [type, count] : productConfig) {
        (void)count;
        auto* values = Propertieses.Find(type);
        // A type has no entry while the cache is cleared, that is before OnEnter or after OnExit.
        if (!values) continue;
        const float product = GetProduct(type);
        for (float& v : *values) v = product;
    }
}

void DomainModule::OnMuseumItemUpgrade(const MuseumItemData&, const MuseumInfo&) { refreshCache(); }

void DomainModule::OnAnimalUpgrade(const MuseumAnimalData&, const MuseumAnimalInfo&) { refreshCache(); }

void DomainModule::ReadDomain(DomainData& domain, const eng::Json& reply, const char* command) {
    // Without this test a reply lacking "domain" would reset the record to type 0, and FindData
    // would no longer find it under its own type.
    if (DomainHas(reply, "domain")) {
        domain.Read(reply["domain"]);
        return;
    }
    eng::log::warning(fmt::format("{}: the reply has no \"domain\"; the record is kept", command));
}

void DomainModule::UpgradeDomain(int type, ZRCallBackobject callback) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    std::weak_ptr<DomainModule> weak = std::static_pointer_cast<DomainModule>(shared_from_this());
    rpc->RpcWait(
        domain_commands::kUpgrade, {{"type", type}},
        ZRCallBackobject([weak, type, callback](const eng::Json& reply) {
            // The request holds the module weakly. If it has gone by the time of the reply,
            // nothing is recorded and the caller's callback is not run.
            auto self = weak.lock();
            if (!self) return;
            // The record is looked up when the reply comes, not when the request is sent, so it is
            // the one in the list at that moment.
            if (auto domain = self->FindData(type)) ReadDomain(*domain, reply, domain_commands::kUpgrade);
            else eng::log::warning(fmt::format("{}: no domain of type {} is owned", domain_commands::kUpgrade, type));
            if (DomainHas(reply, "subRes")) AwardData::Parse(reply["subRes"], "subResource");
            // Comes after the record has been read, because the product depends on its new level
            // and star.
            self->OnDomainChange(type);
            if (callback) callback(reply);
        }),
        ZRCallBackString(DomainToast));
}

void DomainModule::DispatchHeroes(int type, const std::string& heroes, ZRCallBackobject callback) {
    auto domain = FindData(type);
    RpcClient* rpc = RpcClient::inst();
    if (!domain || !rpc) return;
    std::weak_ptr<DomainModule> weak = std::static_pointer_cast<DomainModule>(shared_from_this());
    rpc->RpcWait(
        domain_commands::kDispatch, {{"type", type}, {"heroes", heroes}},
        ZRCallBackobject([weak, domain, type, callback](const eng::Json& reply) {
            auto self = weak.lock();
            if (!self) return;
            ReadDomain(*domain, reply, domain_commands::kDispatch);
            if (DomainHas(reply, "info")) {
                // The reward record is absent until Init or an earlier reply has made it, and Read
                // needs an object to fill.
                if (!self->data) self->data.emplace();
                self->data->Read(reply["info"]);
            }
            // Both records are up to date before either event is raised, so a listener of one can
            // also read the other.
            self->OnDomainChange(type);
            self->onDomainRewardDataChanged.Call();
            if (callback) callback(reply);
        }),
        ZRCallBackString(DomainToast));
}

void DomainModule::GetDomainReward() {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    // Saved now because the reply overwrites start_time. The difference is the span handed to the
    // panel: 1000 before and 4600 after give 3600.
    const int64_t before = data ? data->start_time : 0;
    std::weak_ptr<DomainModule> weak = std::static_pointer_cast<DomainModule>(shared_from_this());
    rpc->RpcWait(
        domain_commands::kRewards, eng::Json::object(),
        ZRCallBackobject([weak, before](const eng::Json& reply) {
            auto self = weak.lock();
            if (!self) return;
            int64_t seconds = 0;
            if (DomainHas(reply, "info")) {
                if (!self->data) self->data.emplace();
                self->data->Read(reply["info"]);
                seconds = self->data->start_time - before;
            } else {
                eng::log::warning(fmt::format("{}: the reply has no \"info\"; the record is kept", domain_commands::kRewards));
            }
            const AwardData::List preview =
                AwardData::Parse(DomainHas(reply, "previewReward") ? reply["previewReward"] : eng::Json(), "previewResource");
            // The server has granted the rewards: they reach the local counts
            // once, from the take or, untaken, when the panel goes.
            auto applied = std::make_shared<bool>(false);
            // Copied out of the reply, as the panel calls apply later, when the reply may no
            // longer exist.
            const eng::Json rewards = DomainHas(reply, "rewards") ? reply["rewards"] : eng::Json();
            auto apply = [weak, applied, rewards] {
                // The flag is behind a shared pointer, so both copies of apply given to the panel
                // see the same one, and the second call does nothing.
                if (*applied) return;
                *applied = true;
                AwardData::Parse(rewards, "addResource");
                // Just the event needs the module; the rewards are added even when it has gone.
                if (auto module = weak.lock()) module->onDomainRewardDataChanged.Call();
            };
            hooks().showRewardPanel(preview, static_cast<int>(seconds), apply, apply);
        }),
        ZRCallBackString(DomainToast));
}

void DomainModule::GetDomainRewardForce(ZRCallBackobject callback) {
    // A player whose sole domain is the tower gets a message of its own, ahead of the general one
    // for no working domain.
    if (domains.size() == 1 && domains.front() && domains.front()->type == DomainDef::TOWER) {
        DomainToast(HotBehaviour::LANG(949));
        return;
    }
    bool working = false;
    // The tower does not count, even when heroes work there: at least one other domain must be at
    // work before the request is sent.
    for (const auto& d : domains)
        if (d && d->type != DomainDef::TOWER && CheckDomain(d->type) == DomainState::Work) working = true;
    if (!working) {
        DomainToast(HotBehaviour::LANG(950));
        return;
    }
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    std::weak_ptr<DomainModule> weak = std::static_pointer_cast<DomainModule>(shared_from_this());
    rpc->RpcWait(
        domain_commands::kRewardForce, eng::Json::object(),
        ZRCallBackobject([weak, callback](const eng::Json& reply) {
            auto self = weak.lock();
            if (!self) return;
            if (DomainHas(reply, "info")) {
                if (!self->data) self->data.emplace();
                self->data->Read(reply["info"]);
            }
            self->onDomainRewardDataChanged.Call();
            if (DomainHas(reply, "rewards")) {
                // Parsed before the dialog is opened, so adding the resources does not depend on
                // the dialog being shown.
                AwardData::List awards = AwardData::Parse(reply["rewards"], "addResource");
                eng::guarded("GetDomainRewardForce awards", [&] { AwardReceiveDialog::Show(HotBehaviour::LANG(912), awards, false); });
            }
            if (callback) callback(reply);
        }),
        ZRCallBackString(DomainToast));
}

void DomainModule::AdvanceDomain(int type, const std::string& uid, ZRCallBackobject success, ZRCallBackString fail) {
    namespace advance = domain_commands::domain_advance;
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) {
        eng::log::error("AdvanceDomain: no server connection");
        // Unlike the other requests here, a missing connection is reported to the caller, so one
        // of the two callbacks still runs.
        if (fail) fail("no server connection");
        return;
    }
    std::weak_ptr<DomainModule> weak = std::static_pointer_cast<DomainModule>(shared_from_this());
    rpc->RpcWait(
        advance::kCommand, {{advance::kType, type}, {advance::kUid, uid}},
        ZRCallBackobject([weak, type, uid, success](const eng::Json& answer) {
            if (auto self = weak.lock()) {
                std::shared_ptr<DomainData> domain = self->FindData(type);
                if (!DomainHas(answer, advance::kDomain)) {
                    // Nothing to record: an owned domain keeps its record, an unowned type gets none.
                    eng::log::warning(fmt::format("{}: the reply has no \"domain\"; the record is kept", advance::kCommand));
                } else {
                    // Advancing a type the player does not own yet creates its record, which joins
                    // the list so that FindData sees it from now on.
                    if (!domain) {
                        domain = std::make_shared<DomainData>();
                        self->domains.push_back(domain);
                    }
                    domain->Read(answer[advance::kDomain]);
                    // Ties the used item to the domain, so Contains finds it under this uid.
                    self->items[uid] = domain;
                }
                // Runs without a "domain" in the answer as well; the product is then recomputed
                // from the kept record.
                self->OnDomainChange(type);
            }
            // Outside the module test, so the caller is told of the success even when the module
            // has gone.
            if (success) success(answer);
        }),
        ZRCallBackString([fail](const std::string& error) {
            eng::log::error(error);
            if (fail) fail(error);
        }));
}
