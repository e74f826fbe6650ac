#pragma once
// Base of the manager singletons: one script on its own persistent scene object
// "_" + the class's full name, created on first use.
#include <map>
#include <memory>
#include <string>

#include "engine/runtime.h"
#include "engine/scene.h"
#include "framework/HotBehaviour.h"
#include "framework/HotGameObjectExt.h"

template <class T>
class HotMonoSingleton : public HotBehaviour {
public:
    // The one T. If other code destroys its scene object, the same script keeps
    // coming back, equal to none; no second one is made.
    static std::shared_ptr<T> Instance() {
        auto& map = dicTypeInstance();
        const std::string key = T::StaticClass().full_name;
        auto it = map.find(key);
        if (it == map.end()) {
            auto go = eng::SceneObject::create("_" + key);
            auto script = HotGameObjectExt::RequireHotComponent<T>(*go);
            it = map.emplace(key, script).first;
            static_cast<HotMonoSingleton&>(*script).Init();
            eng::keep_across_loads(*go);
        }
        return std::static_pointer_cast<T>(it->second);
    }

protected:
    HotMonoSingleton() = default;
    virtual void Init() {}

private:
    static std::map<std::string, std::shared_ptr<HotBehaviour>>& dicTypeInstance() {
        struct Tag;
        return eng::reset_static<std::map<std::string, std::shared_ptr<HotBehaviour>>, Tag>();
    }
};
