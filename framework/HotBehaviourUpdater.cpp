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

void HotBehaviourUpdater::ChangeList(HotUpdateType updateType, bool addOrRemove, const std::shared_ptr<HotBehaviour>& hot) {
    auto& l = lists();
    List* list = nullptr;
    std::shared_ptr<const List>* snapshot = nullptr;
    bool HotBehaviour::*armed = nullptr;
    switch (updateType) {
        case HotUpdateType::Update: list = &l.update; snapshot = &l.arrUpdates; armed = &HotBehaviour::__canUpdate; break;
        case HotUpdateType::LateUpdate: list = &l.late; snapshot = &l.arrLateUpdates; armed = &HotBehaviour::__canLateUpdate; break;
        case HotUpdateType::FixedUpdate: list = &l.fixed; snapshot = &l.arrFixedUpdates; armed = &HotBehaviour::__canFixedUpdate; break;
        default: return;
    }
    if (addOrRemove) {
        list->push_back(hot);
    } else {
        if (hot) (*hot).*armed = false;
        auto it = std::find(list->begin(), list->end(), hot);
        if (it != list->end()) list->erase(it);
    }
    snapshot->reset();
}

namespace {
std::string host_name(const HotBehaviour& h) {
    HotBehaviourRef* host = h.hotRef.get();
    return host ? host->hotBehaviourName : h.GetClass().full_name;
}

template <void (HotBehaviour::*Op)()>
void run_pass(const HotBehaviourUpdater::List& list, std::shared_ptr<const HotBehaviourUpdater::List>& snapshot,
              bool HotBehaviour::*armed, const char* what) {
    if (!snapshot) snapshot = std::make_shared<const HotBehaviourUpdater::List>(list);
    // A change during the pass drops the snapshot; ours stays alive until the end.
    std::shared_ptr<const HotBehaviourUpdater::List> arr = snapshot;
    const size_t n = arr->size();
    for (size_t i = 0; i < n; ++i) {
        HotBehaviour& h = *(*arr)[i];
        if (h.*armed) {
            try {
                (h.*Op)();
            } catch (...) {
                eng::log::error(host_name(h) + what + eng::current_exception_text());
            }
        } else {
            h.*armed = true;
        }
    }
}
}  // namespace

void HotBehaviourUpdater::HotUpdate() {
    auto& l = lists();
    HotBehaviour::deltaTime = eng::Time::delta_time();
    ++HotBehaviour::frameCount;
    run_pass<&HotBehaviour::Update>(l.update, l.arrUpdates, &HotBehaviour::__canUpdate, ", update error: ");
    HotLateUpdate();
}

void HotBehaviourUpdater::HotLateUpdate() {
    auto& l = lists();
    run_pass<&HotBehaviour::LateUpdate>(l.late, l.arrLateUpdates, &HotBehaviour::__canLateUpdate, ", late update error: ");
}

void HotBehaviourUpdater::HotFixedUpdate() {
    auto& l = lists();
    run_pass<&HotBehaviour::FixedUpdate>(l.fixed, l.arrFixedUpdates, &HotBehaviour::__canFixedUpdate,
                                         ", fixed update error: ");
}

void HotBehaviourUpdater::PrintHotUpdateDetails() {
    auto& l = lists();
    eng::log::warning("---------------------正在update的热更脚本 BEGIN---------------------");
    for (auto* snap : {&l.arrUpdates, &l.arrLateUpdates, &l.arrFixedUpdates}) {
        if (!*snap) continue;  // dropped since the last pass: nothing to list
        for (auto& h : **snap) {
            HotBehaviourRef* host = h->hotRef.get();
            eng::log::warning(host ? host->hotBehaviourName : h->GetClass().full_name, h->gameObject.get());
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
