/*
 * Reuses battle effect objects through two pools, each with one queue per effect path. In the
 * first, GetEffect hands out an idle effect or builds one, and Hide parks it again under the path
 * stamped on it. In the second, Fetch returns a placeholder and queues a request, Update later
 * puts the effect under it, and Recycle files the placeholder by its key. Both pass over objects
 * destroyed while they lay idle.
 */
#include "battle/view/BattleEffectWithCtrlPool.h"

#include <algorithm>

#include "data/ZRResources.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"

namespace BattleLogic {

namespace {

// The pool sits behind a pointer so that it can be absent: Clear empties the slot, GetInstance
// fills it again, and HasInstance and Hide look without creating one.
struct PoolSlot {
    std::unique_ptr<BattleEffectWithCtrlPool> inst;
};
PoolSlot& Pool() { return eng::reset_static<PoolSlot>(); }

}  // namespace

BattleEffectWithCtrlPool& BattleEffectWithCtrlPool::GetInstance() {
    auto& slot = Pool();
    if (!slot.inst) slot.inst = std::make_unique<BattleEffectWithCtrlPool>();
    return *slot.inst;
}

bool BattleEffectWithCtrlPool::HasInstance() { return Pool().inst != nullptr; }

std::shared_ptr<AttackEffectBase> BattleEffectWithCtrlPool::Make(const eng::Ref<eng::SceneObject>& prefab,
                                                                const std::string& path) {
    auto eff = std::make_shared<AttackEffectBase>();
    eff->BindGameObject(prefab ? eng::instantiate(*prefab)
                               : eng::SceneObject::create("NullEffect"));  // not even the null effect: a bare object
    // The stamped path decides which queue Hide uses, so a null effect standing in for a missing
    // asset carries the null path, not the requested one.
    eff->SetFxPath(path);
    return eff;
}

std::shared_ptr<AttackEffectBase> BattleEffectWithCtrlPool::TakeIdle(const std::string& key) {
    auto it = _queueDic.find(key);
    while (it != _queueDic.end() && !it->second.empty()) {
        auto eff = std::move(it->second.front());
        it->second.pop_front();
        // A destroyed idle effect (its object gone with a scene) is dropped, not handed out.
        if (eff->gameObject) return eff;
    }
    return nullptr;
}

std::shared_ptr<AttackEffectBase> BattleEffectWithCtrlPool::GetEffect(const std::string& path) {
    const std::string nullPath = kNullEffect;
    const bool missing = path.empty() || _missingPaths.count(path) > 0;
    if (auto eff = TakeIdle(missing ? nullPath : path)) return eff;
    // For a path that fails to load, the first call remembers it and falls back to an idle or new
    // null effect; the next call skips the load and goes straight to the null queue.
    if (!missing) {
        if (eng::Ref<eng::SceneObject> prefab = ZRResources::Load<eng::SceneObject>(path, false)) return Make(prefab, path);
        _missingPaths.insert(path);
        if (auto eff = TakeIdle(nullPath)) return eff;
    }
    return Make(ZRResources::Load<eng::SceneObject>(nullPath, false), nullPath);
}

void BattleEffectWithCtrlPool::Hide(const std::shared_ptr<AttackEffectBase>& eff) {
    if (!eff) return;
    // Reads the slot instead of calling GetInstance, so an effect that returns after Clear does
    // not bring a new pool to life.
    auto& slot = Pool();
    if (!slot.inst) {
        eff->RealDestroy();
        return;
    }
    eng::SceneObject* go = eff->gameObject.get();
    if (!go) return;  // nothing left to reuse
    // The object is only moved away, not deactivated, so whoever takes it next has to place it
    // again.
    go->transform().set_position(_hidePos);
    auto& queue = slot.inst->_queueDic[eff->fxPath()];
    // An effect hidden twice must be queued once, or two callers would later share one object.
    if (std::find(queue.begin(), queue.end(), eff) == queue.end()) queue.push_back(eff);
}

void BattleEffectWithCtrlPool::Clear() {
    // The pool leaves the slot before anything is destroyed, so a Hide during this walk finds no
    // pool and destroys its effect instead of changing the queues being walked.
    if (auto pool = std::move(Pool().inst))
        for (auto& [path, queue] : pool->_queueDic)
            for (auto& eff : queue) eff->RealDestroy();
    // Flights still under way come back now, and with no pool are destroyed.
    AttackEffectBase::EndAllFlights();
}

const std::deque<std::shared_ptr<AttackEffectBase>>* BattleEffectWithCtrlPool::IdleEffects(
    const std::string& path) const {
    auto it = _queueDic.find(path);
    return it == _queueDic.end() ? nullptr : &it->second;
}

size_t BattleEffectWithCtrlPool::IdleCount() const {
    size_t n = 0;
    for (const auto& [path, queue] : _queueDic) n += queue.size();
    return n;
}

// ------------------------------------------------------------------ deferred effects

std::shared_ptr<BFxPoolComp> BFxPoolComp::Create(eng::Transform* parent) {
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(parent, kPrefab);
    if (!go) {
        go = eng::SceneObject::create("BFxPoolComp", parent);
    }
    return HotGameObjectExt::RequireHotComponent<BFxPoolComp>(*go);
}

// A reused placeholder needs no new request: it keeps the effect from its earlier use, or its
// first request is still queued and fills it later. Only a newly built placeholder is added to the
// queue.
eng::Ref<eng::SceneObject> BFxPoolComp::Fetch(const std::string& path) {
    auto cached = _proxyCache.find(path);
    while (cached != _proxyCache.end() && !cached->second.empty()) {
        auto proxy = std::move(cached->second.front());
        cached->second.pop_front();
        eng::SceneObject* go = proxy ? proxy->gameObject.get() : nullptr;
        if (!go) continue;  // destroyed while idle
        proxy->Init(path);
        go->set_active(true);
        return proxy->gameObject;
    }
    eng::Ref<eng::SceneObject> go;
    if (eng::Ref<eng::SceneObject> prefab = ZRResources::Load<eng::SceneObject>(kProxyPrefab)) go = eng::instantiate(*prefab);
    if (!go) go = eng::SceneObject::create("fxProxy");
    auto proxy = HotGameObjectExt::RequireHotComponent<FxProxy>(*go);
    proxy->Init(path);
    auto req = _reqCache.Take();
    if (!req) req = std::make_shared<FxRequest>();
    req->path = path;
    req->fxContainer = go;
    _reqQueue.push_back(std::move(req));
    return go;
}

void BFxPoolComp::Update() {
    if (!_updateTick.TickUnscaled()) return;
    _updateTick.PopDelta();
    // Spreads the instantiation cost: 12 waiting requests take three ticks, with 5, 5 and 2.
    // Requests whose placeholder is gone count towards the limit too.
    for (int n = 0; n < MAX_INSTANTIATE_COUNT_PER_FRAME && !_reqQueue.empty(); ++n) {
        auto req = std::move(_reqQueue.front());
        _reqQueue.pop_front();
        // A placeholder destroyed meanwhile takes nothing.
        if (eng::SceneObject* container = req->fxContainer.get()) {
            if (eng::Ref<eng::SceneObject> prefab = ZRResources::Load<eng::SceneObject>(req->path)) {
                eng::Ref<eng::SceneObject> fx = eng::instantiate(*prefab);
                eng::Transform& t = fx->transform();
                t.set_parent(&container->transform(), false);
                t.set_local_position({0, 0, 0});
                t.set_local_scale({1, 1, 1});
                // Position and scale are local but this rotation is in world space, so a turned
                // placeholder does not tilt the effect when it joins.
                t.set_rotation(eng::Quat::identity());
            }
        }
        // Emptied before caching, so that an idle request holds on to no placeholder.
        req->path.clear();
        req->fxContainer = nullptr;
        _reqCache.Put(std::move(req));
    }
}

void BFxPoolComp::Recycle(const eng::Ref<eng::SceneObject>& proxyGO) {
    eng::SceneObject* go = proxyGO.get();
    std::shared_ptr<FxProxy> proxy = go ? HotGameObjectExt::GetHotComponent<FxProxy>(*go) : nullptr;
    if (!proxy) {
        eng::log::warning("对象不存在FxProxy脚本，无法被回收缓存！");
        return;
    }
    go->set_active(false);
    // Call this once per Fetch: a second entry in the queue would give the same placeholder to two
    // callers.
    _proxyCache[proxy->key].push_back(std::move(proxy));
}

// Pending requests are dropped too, so placeholders still waiting for their effect stay empty.
void BFxPoolComp::Clear() {
    _reqQueue.clear();
    _reqCache.Clear();
    _proxyCache.clear();
}

size_t BFxPoolComp::idleCount() const {
    size_t n = 0;
    for (const auto& [path, queue] : _proxyCache) n += queue.size();
    return n;
}

}  // namespace BattleLogic
