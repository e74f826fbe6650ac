// The domains' level-up badge: lit while some domain the player has can be
// levelled up now, read again at each change of the domains and of a resource
// their level-ups name.
#include <algorithm>
#include <string>

#include "engine/log.h"
#include "services/reddot/RedDotNodes.h"

namespace {

// The level below the type's highest, its battle passed and its cost held.
bool DomainHookCanLevelUp(const RedDotHooks::DomainLevel& domain) {
    if (!domain.defined || domain.maxLevel) return false;
    auto& hooks = RedDotHooks::inst();
    if (!domain.battle.empty() && !hooks.advBattlePassed(domain.battle)) return false;
    if (!domain.res.empty() && !hooks.resourceEnough(domain.res)) return false;
    return true;
}

}  // namespace

void DomainHookNode::OnInit() {
    auto& hooks = RedDotHooks::inst();
    hooks.listenResourceChanges(ENG_METHOD(this, DomainHookNode::OnResourceChanged), true);
    hooks.listenDomainData(ENG_METHOD(this, DomainHookNode::OnDomainDataChanged), true);
    // Not checked here: the tree is still being linked, and CheckAll follows.
    ReadDomains();
}

void DomainHookNode::OnDispose() {
    auto& hooks = RedDotHooks::inst();
    hooks.listenResourceChanges(ENG_METHOD(this, DomainHookNode::OnResourceChanged), false);
    hooks.listenDomainData(ENG_METHOD(this, DomainHookNode::OnDomainDataChanged), false);
}

void DomainHookNode::OnDomainDataChanged(int) {
    ReadDomains();
    Check();
}

void DomainHookNode::ReadDomains() {
    auto& hooks = RedDotHooks::inst();
    records.clear();
    domains = hooks.domainLevels();
    for (const auto& domain : domains) {
        if (!domain.defined) {
            eng::log::error("domain error: " + std::to_string(domain.type) + ", " + std::to_string(domain.level));
            continue;
        }
        if (domain.res.empty()) continue;
        const auto named = hooks.resourceKinds(domain.res);
        records.insert(records.end(), named.begin(), named.end());
    }
}

void DomainHookNode::OnResourceChanged(const ResourceModel& row) {
    const ResourceKey changed = RedDotHooks::inst().resourceKey(row);
    if (std::find(records.begin(), records.end(), changed) != records.end()) Check();
}

void DomainHookNode::UpdateValue(bool flag, int count) {
    const bool any = std::any_of(domains.begin(), domains.end(), DomainHookCanLevelUp);
    RedDotNode::UpdateValue(any || flag, count);
}
