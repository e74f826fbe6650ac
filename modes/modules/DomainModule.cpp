#include "modes/modules/DomainModule.h"

#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/HotBehaviour.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRJson.h"
#include "net/RpcClient.h"
#include "player/AwardData.h"
#include "player/AwardReceiveDialog.h"
#include "player/BuffModule.h"
#include "ui/alerts/AlertManager.h"

namespace {

// Split at ";" with empty pieces kept.
std::vector<std::string> Pieces(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(';', start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

// A float cell of a bonus table; 0 without the table, the row or a number.
float DomainBonusCell(const char* table, const char* keyColumn, const std::string& key, const char* column) {
    try {
        auto row = ZRSqlite::inst().CacheQueryOne(table, keyColumn, key);
        if (!row) return 0;
        const std::string* cell = row->Find(column);
        return cell && !cell->empty() ? eng::cs::parse_float(*cell) : 0.0f;
    } catch (const std::exception& e) {
        eng::log::error(std::string(table) + ": " + e.what());
        return 0;
    }
}

ZRSqliteRows DomainLevelRows(int type) {
    try {
        return ZRSqlite::inst().CacheQuery("t_domain_level", "type", std::to_string(type));
    } catch (const std::exception& e) {
        eng::log::error(std::string("t_domain_level: ") + e.what());
        return {};
    }
}

int DomainInt(const std::string& text) {
    try {
        return text.empty() ? 0 : eng::cs::parse_int32(text);
    } catch (const std::exception&) {
        return 0;
    }
}

void DomainToast(const std::string& text) { AlertManager::ShowMini(text, 1.7f); }

}  // namespace

void DomainRewardData::Read(const eng::Json& map) {
    if (!map.is_object()) return;
    start_time = LogicUtils::TryGetLong(map, "start_time", start_time);
    max_time = LogicUtils::TryGetLong(map, "max_time", max_time);
    forceCount = LogicUtils::TryGetInt(map, "forceCount", forceCount);
    force_refresh_time = LogicUtils::TryGetLong(map, "force_refresh_time", force_refresh_time);
}

std::shared_ptr<DomainInfo> DomainInfo::Parse(const ZRSqliteRow& row) {
    auto cell = [&row](const char* column) -> std::string {
        const std::string* c = row.Find(column);
        return c ? *c : std::string();
    };
    auto info = std::make_shared<DomainInfo>();
    info->type = DomainInt(cell("type"));
    info->name = cell("name");
    info->path = cell("path");
    info->level = DomainInt(cell("level"));
    for (const std::string& part : LogicUtils::Explode(cell("levelup_conditions"), ";")) {
        const size_t eq = part.find('=');
        if (eq != std::string::npos) info->conditions[part.substr(0, eq)] = part.substr(eq + 1);
    }
    info->certainAwardRes = cell("certainAwardRes");
    info->tips = cell("tips");
    const std::string describe = cell("describe");
    if (!describe.empty()) {
        try {
            const eng::Json list = eng::Json::parse(describe);
            if (list.is_array())
                for (const auto& e : list)
                    info->describes.push_back({LogicUtils::TryGetString(e, "icon", ""), LogicUtils::TryGetString(e, "text", "")});
        } catch (const std::exception& e) {
            eng::log::error("t_domain_level describe: " + std::string(e.what()));
        }
    }
    info->interval = DomainInt(cell("interval"));
    return info;
}

void DomainData::Read(const eng::Json& map) {
    const eng::Json& m = map.is_object() ? map : eng::Json::object();
    type = LogicUtils::TryGetInt(m, "type", 0);
    level = LogicUtils::TryGetInt(m, "level", 0);
    star = LogicUtils::TryGetInt(m, "star", 0);
    heroes = LogicUtils::TryGetString(m, "heroes", "");
    items = LogicUtils::TryGetString(m, "items", "");
    interval = LogicUtils::TryGetInt(m, "interval", 0);
}

void DomainModule::Init(const eng::Json& rewardObj, const eng::Json& domainObj) {
    zr_calls::Note("DomainModule.Init", {{"reward", rewardObj}, {"domains", domainObj}});
    if (!domainObj.is_array()) return;
    for (const auto& entry : domainObj) {
        auto domain = std::make_shared<DomainData>();
        domain->Read(entry);
        domains.push_back(domain);
        if (domain->items.empty()) continue;
        for (const std::string& uid : Pieces(domain->items)) {
            items[uid] = domain;
            OnDomainChange(domain->type);
        }
    }
}

void DomainModule::OnExit() {
    data.reset();
    Propertieses.clear();
    domains.clear();
    items.clear();
}

std::shared_ptr<DomainData> DomainModule::FindData(int type) const {
    for (const auto& d : domains)
        if (d && d->type == type) return d;
    return nullptr;
}

bool DomainModule::Contains(const std::string& uid, std::shared_ptr<DomainData>* domain) const {
    auto it = items.find(uid);
    if (domain) *domain = it == items.end() ? nullptr : it->second;
    return it != items.end();
}

DomainState DomainModule::CheckDomain(int type) const {
    auto domain = FindData(type);
    if (!domain) return DomainState::Ruins;
    return LogicUtils::Explode(domain->heroes, ";").empty() ? DomainState::Idle : DomainState::Work;
}

float DomainModule::GetDomainStarAddition(int star) const {
    try {
        auto row = ZRSqlite::inst().CacheQueryOne("t_domain_star", "star", std::to_string(star));
        if (!row) return 0;
        const std::string* cell = row->Find("addition");
        return cell && !cell->empty() ? eng::cs::parse_float(*cell) : 0.0f;
    } catch (const std::exception& e) {
        eng::log::error(std::string("t_domain_star: ") + e.what());
        return 0;
    }
}

std::shared_ptr<DomainInfo> DomainModule::Get(int type, int level) const {
    for (const auto& row : DomainLevelRows(type))
        if (row && DomainInt((*row)["level"]) == level) return DomainInfo::Parse(*row);
    return nullptr;
}

int DomainModule::GetMaxLevel(int type) const {
    int max = 0;
    for (const auto& row : DomainLevelRows(type))
        if (row) max = std::max(max, DomainInt((*row)["level"]));
    return max;
}

float DomainModule::GetCardStarAddition(int star) const {
    return DomainBonusCell("t_card_star", "star", std::to_string(star), "domain_addition");
}

float DomainModule::GetCardRarityAddition(int rarity) const {
    return DomainBonusCell("t_card_rarity", "id", std::to_string(rarity), "domain_addition");
}

std::array<float, 4> DomainModule::GetAdditions(int type) const {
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
    auto info = domain ? Get(domain->type, domain->level) : nullptr;
    if (!info || info->certainAwardRes.empty() || info->interval == 0) return 0;
    const auto parts = LogicUtils::Explode(info->certainAwardRes, ",");
    const int n = parts.size() > 2 ? DomainInt(parts[2]) : 0;
    float sum = 0;
    for (float a : GetAdditions(type)) sum += a;
    auto buffs = Modules::BuffModule();
    const float bonus = buffs ? buffs->GetDomainAddition(type) : 0.0f;
    return static_cast<float>(n) / static_cast<float>(info->interval) * 60.0f * (sum + bonus + 1.0f);
}

float DomainModule::GetProduct_V2(int type, int index) const {
    auto it = Propertieses.find(type);
    return it == Propertieses.end() || index != 0 ? 0.0f : it->second;
}

void DomainModule::OnDomainChange(int type) {
    Propertieses[type] = GetProduct(type);
    onDomainDataChanged.Call(type);
}

void DomainModule::UpgradeDomain(int type, ZRCallBackobject callback) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    std::weak_ptr<DomainModule> weak = std::static_pointer_cast<DomainModule>(shared_from_this());
    rpc->RpcWait(
        domain_commands::kUpgrade, {{"type", type}},
        ZRCallBackobject([weak, type, callback](const eng::Json& reply) {
            auto self = weak.lock();
            if (!self) return;
            if (auto domain = self->FindData(type); domain && reply.is_object() && reply.contains("domain"))
                domain->Read(reply["domain"]);
            if (reply.is_object() && reply.contains("subRes")) AwardData::Parse(reply["subRes"], "subResource");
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
            if (reply.is_object() && reply.contains("domain")) domain->Read(reply["domain"]);
            if (reply.is_object() && reply.contains("info")) {
                if (!self->data) self->data.emplace();
                self->data->Read(reply["info"]);
            }
            self->OnDomainChange(type);
            self->onDomainRewardDataChanged.Call();
            if (callback) callback(reply);
        }),
        ZRCallBackString(DomainToast));
}

void DomainModule::GetDomainRewardForce(ZRCallBackobject callback) {
    if (domains.size() == 1 && domains.front() && domains.front()->type == 4) {
        DomainToast(HotBehaviour::LANG(949));
        return;
    }
    bool working = false;
    for (const auto& d : domains)
        if (d && d->type != 4 && CheckDomain(d->type) == DomainState::Work) working = true;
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
            if (reply.is_object() && reply.contains("info")) {
                if (!self->data) self->data.emplace();
                self->data->Read(reply["info"]);
            }
            self->onDomainRewardDataChanged.Call();
            if (reply.is_object() && reply.contains("rewards")) {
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
        if (fail) fail("no server connection");
        return;
    }
    std::weak_ptr<DomainModule> weak = std::static_pointer_cast<DomainModule>(shared_from_this());
    rpc->Rpc(
        advance::kCommand, {{advance::kType, type}, {advance::kUid, uid}},
        ZRCallBackobject([weak, type, uid, success](const eng::Json& answer) {
            if (auto self = weak.lock()) {
                std::shared_ptr<DomainData> domain = self->FindData(type);
                if (!domain) {
                    domain = std::make_shared<DomainData>();
                    self->domains.push_back(domain);
                }
                domain->Read(answer.is_object() && answer.contains(advance::kDomain) ? answer[advance::kDomain]
                                                                                      : eng::Json::object());
                self->items[uid] = domain;
                self->OnDomainChange(type);
            }
            if (success) success(answer);
        }),
        ZRCallBackString([fail](const std::string& error) {
            eng::log::error(error);
            if (fail) fail(error);
        }));
}
