#include "modes/DomainModule.h"

#include "framework/HotHelper.h"
#include "framework/LogicUtils.h"

namespace {
bool HasHero(const std::string& heroes) {
    for (const std::string& piece : HotHelper::Split(heroes, ';'))
        if (!piece.empty()) return true;
    return false;
}
}  // namespace

void DomainData::Read(const eng::Json& obj) {
    const eng::Json map = obj.is_object() ? obj : eng::Json();
    type = LogicUtils::TryGetInt(map, "type", 0);
    level = LogicUtils::TryGetInt(map, "level", 0);
    star = LogicUtils::TryGetInt(map, "star", 0);
    heroes = LogicUtils::TryGetString(map, "heroes", "");
    items = LogicUtils::TryGetString(map, "items", "");
    interval = LogicUtils::TryGetInt(map, "interval", 0);
}

void DomainModule::Init(const eng::Json& rewardObj, const eng::Json& domainObj) {
    zr_calls::Note("DomainModule.Init", {{"reward", rewardObj}, {"domains", domainObj}});
    if (!domainObj.is_array()) return;
    for (const eng::Json& element : domainObj) {
        auto domain = std::make_shared<DomainData>();
        domain->Read(element);
        domains.push_back(domain);
        if (domain->items.empty()) continue;
        for (const std::string& uid : HotHelper::Split(domain->items, ';')) items.Set(uid, domain);
    }
}

void DomainModule::OnExit() {
    domains.clear();
    items.Clear();
}

std::shared_ptr<DomainData> DomainModule::FindData(int type) const {
    for (const auto& d : domains)
        if (d->type == type) return d;
    return nullptr;
}

bool DomainModule::Contains(const std::string& uid, std::shared_ptr<DomainData>& domain) const {
    const std::shared_ptr<DomainData>* hit = items.Find(uid);
    domain = hit ? *hit : nullptr;
    return domain != nullptr;
}

DomainState DomainModule::CheckDomain(int type) const {
    const auto domain = FindData(type);
    if (!domain) return DomainState::Ruins;
    return HasHero(domain->heroes) ? DomainState::Work : DomainState::Idle;
}
