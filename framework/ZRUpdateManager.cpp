#include "framework/ZRUpdateManager.h"

#include <algorithm>

void ZRUpdateDispatcher::Initialize(std::shared_ptr<ZRTick> updateTick, std::shared_ptr<ZRTick> lateUpdateTick,
                                    std::shared_ptr<ZRTick> fixedUpdateTick) {
    _updateTick = std::move(updateTick);
    _lateUpdateTick = std::move(lateUpdateTick);
    _fixedUpdateTick = std::move(fixedUpdateTick);
}

void ZRUpdateDispatcher::HandleCallbackRegister(const ZRUpdateCallback& cb, bool isRegister, bool iteratingTag,
                                                Set& container) {
    if (!cb) {
        eng::log::error("null callback", this);
        return;
    }
    if (iteratingTag) {
        if (isRegister) AddToRegisterBuffer(cb);
        else AddToUnregisterBuffer(cb);
        return;
    }
    auto it = std::find(container.begin(), container.end(), cb);
    if (!isRegister) {
        if (it != container.end()) container.erase(it);
        return;
    }
    if (it != container.end()) {
        eng::log::warning("callback already registered," + cb.text(), this);
        return;
    }
    container.push_back(cb);
}

void ZRUpdateDispatcher::HandleIteratingCallbacks(Set& container, ZRTick* tick, bool isFixed) {
    if (!tick) return;
    bool fired = isFixed ? tick->TickFixed() : tick->Tick();
    if (!fired) return;
    float delta = tick->PopDelta();
    // Registrations made by the callbacks land in the buffers, so the set does
    // not change under us.
    for (size_t i = 0; i < container.size(); ++i) {
        const ZRUpdateCallback& cb = container[i];
        try {
            cb(delta);
        } catch (...) {
            eng::log::error(eng::current_exception_text(), this);
        }
    }
    if (!_registerBuffer.empty()) {
        for (auto& cb : _registerBuffer) {
            if (std::find(container.begin(), container.end(), cb) != container.end())
                eng::log::warning("callback already registered," + cb.text(), this);
            else
                container.push_back(cb);
        }
        _registerBuffer.clear();
    }
    if (!_unregisterBuffer.empty()) {
        for (auto& cb : _unregisterBuffer) {
            auto it = std::find(container.begin(), container.end(), cb);
            if (it != container.end()) container.erase(it);
        }
        _unregisterBuffer.clear();
    }
}

namespace zr_detail {

eng::Transform& UpdateManagersContainer(eng::Ref<eng::SceneObject>& stored) {
    stored = eng::Scenes::find("ZRUpdateManagers");
    if (!stored) {
        stored = eng::SceneObject::create("ZRUpdateManagers");
        eng::keep_across_loads(*stored);
    }
    return stored->transform();
}

ZRUpdateDispatcher& CreateUpdateDispatcher(const std::string& typeFullName, eng::Ref<eng::SceneObject>& container,
                                           const std::shared_ptr<ZRTick>& u, const std::shared_ptr<ZRTick>& l,
                                           const std::shared_ptr<ZRTick>& f) {
    auto go = eng::SceneObject::create("ZRUpdateManager<" + typeFullName + ">");
    auto& d = go->add<ZRUpdateDispatcher>();
    eng::keep_across_loads(*go);
    go->transform().set_parent(&UpdateManagersContainer(container));
    d.Initialize(u, l, f);
    return d;
}

void RestoreTickDefaults(ZRTick& tick) {
    tick.set_frameRate(60);
    tick.set_epsilon(0.001f);
    tick.PopDelta();
    tick.checkAppTargetFrameRate = true;
}

}  // namespace zr_detail
