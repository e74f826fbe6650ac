#include "framework/HotBehaviourUpdater.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/HotBehaviourRef.h"
#include "framework/ZRHotAppDomain.h"

eng::Ref<HotUpdater> HotUpdater::_inst;

void HotBehaviourUpdater::RegisterMembers(eng::rt::ClassBuilder<HotBehaviourUpdater>& c) {
    c.static_method("ChangeList", &HotBehaviourUpdater::ChangeList);
    c.static_method("HotUpdate", &HotBehaviourUpdater::HotUpdate);
    c.static_method("HotLateUpdate", &HotBehaviourUpdater::HotLateUpdate);
    c.static_method("HotFixedUpdate", &HotBehaviourUpdater::HotFixedUpdate);
    c.static_method("PrintHotUpdateDetails", &HotBehaviourUpdater::PrintHotUpdateDetails);
}

HotBehaviourUpdater::Lists& HotBehaviourUpdater::lists() {
    static Lists* l = [] {
        auto* p = new Lists();
        eng::Engine::instance().on_reset([p] {
            *p = Lists{};
            HotBehaviour::frameCount = 0;
            HotBehaviour::deltaTime = 0;
        });
        return p;
    }();
    return *l;
}

namespace {
constexpr bool HotBehaviour::*kArmed[3] = {&HotBehaviour::__canUpdate, &HotBehaviour::__canLateUpdate,
                                           &HotBehaviour::__canFixedUpdate};

bool host_gone(const HotBehaviourUpdater::Entry& e) { return e.host.get() == nullptr; }
static_assert(alignof(HotBehaviour) > HotBehaviourUpdater::Walk::kArmedBit, "the armed bit needs a free address bit");
}  // namespace

void HotBehaviourUpdater::ChangeList(HotUpdateType updateType, bool addOrRemove, const std::shared_ptr<HotBehaviour>& hot) {
    int k = static_cast<int>(updateType);
    if (k < 0 || k > 2) return;
    Kind& kind = lists().kinds[k];
    bool HotBehaviour::*armed = kArmed[k];
    if (addOrRemove) {
        if (hot) {
            kind.list.push_back(Entry{hot.get(), hot->hotRef, (*hot).*armed});
            ++hot->_enrolled;
        }
    } else if (hot) {
        (*hot).*armed = false;
        // A pass already walking its snapshot must see the flag cleared too.
        for (Walk* walked : kind.walking)
            for (uintptr_t& w : walked->scripts)
                if (Walk::script(w) == hot.get()) w &= ~Walk::kArmedBit;
        // An entry whose host is gone may name a freed script at the same address.
        auto it = std::find_if(kind.list.begin(), kind.list.end(),
                               [&](const Entry& e) { return e.hot == hot.get() && !host_gone(e); });
        if (it != kind.list.end()) {
            kind.list.erase(it);
            --hot->_enrolled;
        }
    }
    kind.snapshot.reset();
}

void HotBehaviourUpdater::Forget(HotBehaviour* hot) noexcept {
    // Entries whose host is gone are dropped without touching their script, so
    // only a script freed while its host lives needs the search (the common
    // teardown frees hosts first, and a reset frees thousands at once).
    if (!hot->hotRef) return;
    for (Kind& kind : lists().kinds) {
        for (Walk* walked : kind.walking)
            for (size_t i = 0; i < walked->scripts.size(); ++i)
                if (Walk::script(walked->scripts[i]) == hot) {
                    walked->scripts[i] = 0;
                    walked->hosts[i] = {};
                }
        if (hot->_enrolled == 0) continue;
        auto before = kind.list.size();
        std::erase_if(kind.list, [&](const Entry& e) { return e.hot == hot; });
        if (kind.list.size() != before) kind.snapshot.reset();
    }
    hot->_enrolled = 0;
}

namespace {
std::string host_name(const HotBehaviour& h) {
    HotBehaviourRef* host = h.hotRef.get();
    return host ? host->hotBehaviourName : h.GetClass().full_name;
}

// Builds the snapshot after a change: entries whose host is gone are dropped
// from the list, the others take their script's armed flag.
void rebuild(HotBehaviourUpdater::Kind& kind, bool HotBehaviour::*armed) {
    using Walk = HotBehaviourUpdater::Walk;
    std::erase_if(kind.list, host_gone);
    auto walk = std::make_shared<Walk>();
    walk->scripts.reserve(kind.list.size());
    walk->hosts.reserve(kind.list.size());
    for (auto& e : kind.list) {
        e.armed = (*e.hot).*armed;
        walk->scripts.push_back(reinterpret_cast<uintptr_t>(e.hot) | (e.armed ? Walk::kArmedBit : 0));
        walk->hosts.push_back(e.host);
    }
    kind.snapshot = std::move(walk);
    kind.hostsSeenAt = eng::removal_count();
}

template <void (HotBehaviour::*Op)()>
void run_pass(HotBehaviourUpdater::Kind& kind, bool HotBehaviour::*armed, const char* what) {
    if (!kind.snapshot) rebuild(kind, armed);
    using Walk = HotBehaviourUpdater::Walk;
    // A change during the pass drops the snapshot; ours stays alive until the end.
    std::shared_ptr<Walk> arr = kind.snapshot;
    // Registered while the walk runs, however it ends.
    struct Walking {
        HotBehaviourUpdater::Kind& kind;
        Walk* arr;
        Walking(HotBehaviourUpdater::Kind& k, Walk* a) : kind(k), arr(a) {
            kind.walking.push_back(arr);
            ++HotBehaviourUpdater::walkingPasses;
        }
        ~Walking() {
            // The newest registration: a nested pass may walk the same snapshot.
            auto it = std::find(kind.walking.rbegin(), kind.walking.rend(), arr);
            if (it != kind.walking.rend()) kind.walking.erase(std::next(it).base());
            --HotBehaviourUpdater::walkingPasses;
        }
    } walking(kind, arr.get());
    bool gone = false;
    const uint64_t start = eng::removal_count();
    const uint64_t seen = kind.hostsSeenAt;
    const size_t n = arr->scripts.size();
    for (size_t i = 0; i < n; ++i) {
        uintptr_t& w = arr->scripts[i];
        // A host can only be gone if some object left the table since the hosts
        // were last seen; an entry without a script was cleared by Forget.
        if (!w || (eng::removal_count() != seen && !arr->hosts[i].get())) {
            gone = true;
            continue;
        }
        HotBehaviour& h = *Walk::script(w);
        if (!(w & Walk::kArmedBit)) {
            // The script's flag decides: an earlier entry of the same script in
            // this walk may have armed it already.
            const bool wasArmed = h.*armed;
            w |= Walk::kArmedBit;
            if (!wasArmed) {
                h.*armed = true;
                continue;
            }
        }
        try {
            (h.*Op)();
        } catch (...) {
            eng::log::error(host_name(h) + what + eng::current_exception_text());
        }
    }
    if (gone) {
        std::erase_if(kind.list, host_gone);
        kind.snapshot.reset();
    } else if (kind.snapshot == arr && eng::removal_count() == start) {
        // Every host was alive at the start (seen then or checked by this walk)
        // and nothing has left the table since.
        kind.hostsSeenAt = start;
    }
}
}  // namespace

void HotBehaviourUpdater::HotUpdate() {
    auto& l = lists();
    HotBehaviour::deltaTime = eng::Time::delta_time();
    ++HotBehaviour::frameCount;
    run_pass<&HotBehaviour::Update>(l.kinds[0], kArmed[0], ", update error: ");
    HotLateUpdate();
}

void HotBehaviourUpdater::HotLateUpdate() {
    run_pass<&HotBehaviour::LateUpdate>(lists().kinds[1], kArmed[1], ", late update error: ");
}

void HotBehaviourUpdater::HotFixedUpdate() {
    run_pass<&HotBehaviour::FixedUpdate>(lists().kinds[2], kArmed[2], ", fixed update error: ");
}

void HotBehaviourUpdater::PrintHotUpdateDetails() {
    auto& l = lists();
    eng::log::warning("---------------------正在update的热更脚本 BEGIN---------------------");
    for (Kind& kind : l.kinds) {
        if (!kind.snapshot) continue;  // dropped since the last pass: nothing to list
        const Walk& walk = *kind.snapshot;
        for (size_t i = 0; i < walk.scripts.size(); ++i) {
            HotBehaviourRef* host = walk.hosts[i].get();
            if (!host || !walk.scripts[i]) continue;
            eng::log::warning(host->hotBehaviourName, Walk::script(walk.scripts[i])->gameObject.get());
        }
    }
    eng::log::warning("---------------------正在update的热更脚本 END---------------------");
}

// ------------------------------------------------------------------ HotUpdater

void HotUpdater::Begin() {
    if (_inst) return;
    auto go = eng::SceneObject::create("HotUpdater");
    eng::keep_across_loads(*go);
    _inst = &go->add<HotUpdater>();
}

void HotUpdater::update() {
    static const eng::rt::Args none;
    ZRHotAppDomainBase* d = ZRHotAppDomain::inst();
    if (!d) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    d->CallStaticMethod("HotBehaviourUpdater", "HotUpdate", &none);
}

void HotUpdater::fixed_update() {
    static const eng::rt::Args none;
    ZRHotAppDomainBase* d = ZRHotAppDomain::inst();
    if (!d) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    d->CallStaticMethod("HotBehaviourUpdater", "HotFixedUpdate", &none);
}
