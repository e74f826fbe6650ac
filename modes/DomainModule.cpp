/*
 * Keeps the player's domains in two views that share the same objects: a list searched by type and
 * a map from unit uid to domain. Init fills both from the enter-game data, AdvanceDomain updates
 * them from a server reply, and OnExit empties them. Since Init only appends, OnExit has to come
 * before another Init.
 */
#include "modes/DomainModule.h"

#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "net/RpcClient.h"

namespace {

// Split at ";" with empty pieces kept.
std::vector<std::string> Pieces(const std::string& text) {
    // "a;;b" gives "a", "" and "b", and an empty text gives one empty piece.
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(';', start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

}  // namespace

void DomainData::Read(const eng::Json& map) {
    // Anything but a map reads as an empty one, which resets every field to its default. The
    // choice yields a temporary, which the const reference keeps alive to the end of the method.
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
        // Without this an empty list would register the domain under an empty uid, as Pieces
        // returns at least one piece.
        if (domain->items.empty()) continue;
        for (const std::string& uid : Pieces(domain->items)) {
            // When two domains name the same unit, the later one wins.
            items[uid] = domain;
            OnDomainChange(domain->type);
        }
    }
}

void DomainModule::OnExit() {
    data.reset();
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
    // The caller's pointer is written on a miss too, as null, so no old value is left in it.
    if (domain) *domain = it == items.end() ? nullptr : it->second;
    return it != items.end();
}

DomainState DomainModule::CheckDomain(int type) const {
    auto domain = FindData(type);
    if (!domain) return DomainState::Ruins;
    // Pieces would not do here: it is never empty, so Idle could not come out.
    return LogicUtils::Explode(domain->heroes, ";").empty() ? DomainState::Idle : DomainState::Work;
}

// No row, an empty cell or a failed query all give an addition of 0; only the failure is logged.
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

void DomainModule::AdvanceDomain(int type, const std::string& uid, ZRCallBackobject success, ZRCallBackString fail) {
    namespace advance = domain_commands::domain_advance;
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) {
        eng::log::error("AdvanceDomain: no server connection");
        // Here fail runs before AdvanceDomain returns, not later as with a server error.
        if (fail) fail("no server connection");
        return;
    }
    std::weak_ptr<DomainModule> weak = std::static_pointer_cast<DomainModule>(shared_from_this());
    rpc->Rpc(
        advance::kCommand, {{advance::kType, type}, {advance::kUid, uid}},
        ZRCallBackobject([weak, type, uid, success](const eng::Json& answer) {
            // If the module is gone by the time of the reply, its data is left alone but the
            // caller still hears of the success.
            if (auto self = weak.lock()) {
                std::shared_ptr<DomainData> domain = self->FindData(type);
                if (!domain) {
                    domain = std::make_shared<DomainData>();
                    self->domains.push_back(domain);
                }
                // The existing object is read over in place, so the other units mapped to it see
                // the new values as well.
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
