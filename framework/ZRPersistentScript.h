#pragma once
// The slot of a service script that lives on its own persistent scene object
// (the timer manager, the event bus): made on first use, and made again, fresh,
// once that object was destroyed. The host owns the script; the slot only
// points at it.
#include <memory>
#include <string>

#include "engine/runtime.h"
#include "engine/scene.h"
#include "framework/HotBehaviour.h"
#include "framework/HotGameObjectExt.h"

template <class T>
class ZRPersistentScript {
public:
    explicit ZRPersistentScript(std::string objectName) : _objectName(std::move(objectName)) {
        eng::Engine::instance().on_reset([this] { _script = nullptr; });
    }
    ZRPersistentScript(const ZRPersistentScript&) = delete;
    ZRPersistentScript& operator=(const ZRPersistentScript&) = delete;

    std::shared_ptr<T> Get() {
        auto script = _script.lock();
        if (IsNone(script)) {
            auto go = eng::SceneObject::create(_objectName);
            eng::keep_across_loads(*go);
            script = HotGameObjectExt::AddHotComponent<T>(*go);
            _script = script;
        }
        return script;
    }
    // The script, or none before the first use and after its object was destroyed.
    std::shared_ptr<T> Existing() const {
        auto script = _script.lock();
        return IsNone(script) ? nullptr : script;
    }

private:
    std::string _objectName;
    Hot<T> _script;
};
