#pragma once
// Finding, adding and requiring scripts on scene objects, through their hosts.
// A script matches a class when its class is that class or derives from it;
// interfaces never match. Lookups create the scripts of the hosts they pass.
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect.h"
#include "engine/scene.h"
#include "framework/HotBehaviour.h"

struct HotGameObjectExt {
    static std::shared_ptr<HotBehaviour> AddHotComponent(eng::SceneObject& go, const eng::rt::TypeInfo& type);
    template <class T>
    static std::shared_ptr<T> AddHotComponent(eng::SceneObject& go) {
        return cast<T>(AddHotComponent(go, T::StaticClass()));
    }

    static std::shared_ptr<HotBehaviour> GetHotComponent(eng::SceneObject& go, const eng::rt::TypeInfo& type);
    // By full class name; none for a name that names no class.
    static std::shared_ptr<HotBehaviour> GetHotComponent(eng::SceneObject& go, const std::string& type);
    template <class T>
    static std::shared_ptr<T> GetHotComponent(eng::SceneObject& go) {
        return cast<T>(GetHotComponent(go, T::StaticClass()));
    }

    static std::vector<std::shared_ptr<HotBehaviour>> GetHotComponents(eng::SceneObject& go, const eng::rt::TypeInfo& type);
    template <class T>
    static std::vector<std::shared_ptr<T>> GetHotComponents(eng::SceneObject& go) {
        return cast_all<T>(GetHotComponents(go, T::StaticClass()));
    }

    static std::vector<std::shared_ptr<HotBehaviour>> FindInChildren(eng::SceneObject& go, const eng::rt::TypeInfo& type,
                                                                     bool includeInActive, bool firstOnly);
    static std::vector<std::shared_ptr<HotBehaviour>> FindInParent(eng::SceneObject& go, const eng::rt::TypeInfo& type,
                                                                   bool includeInActive, bool firstOnly);
    template <class T>
    static std::shared_ptr<T> GetHotComponentInChildren(eng::SceneObject& go, bool includeInActive = false) {
        auto all = FindInChildren(go, T::StaticClass(), includeInActive, true);
        return all.empty() ? nullptr : cast<T>(all.front());
    }
    template <class T>
    static std::vector<std::shared_ptr<T>> GetHotComponentsInChildren(eng::SceneObject& go, bool includeInActive = false) {
        return cast_all<T>(FindInChildren(go, T::StaticClass(), includeInActive, false));
    }
    template <class T>
    static std::shared_ptr<T> GetHotComponentInParent(eng::SceneObject& go, bool includeInActive = false) {
        auto all = FindInParent(go, T::StaticClass(), includeInActive, true);
        return all.empty() ? nullptr : cast<T>(all.front());
    }
    template <class T>
    static std::vector<std::shared_ptr<T>> GetHotComponentsInParent(eng::SceneObject& go, bool includeInActive = false) {
        return cast_all<T>(FindInParent(go, T::StaticClass(), includeInActive, false));
    }

    template <class T>
    static std::shared_ptr<T> RequireHotComponent(eng::SceneObject& go) {
        auto found = GetHotComponent<T>(go);
        if (!IsNone(found)) return found;
        return AddHotComponent<T>(go);
    }

private:
    template <class T>
    static std::shared_ptr<T> cast(const std::shared_ptr<HotBehaviour>& h) {
        if (!h) return nullptr;
        auto t = std::dynamic_pointer_cast<T>(h);
        if (!t) throw eng::InvalidCastError("Specified cast is not valid.");
        return t;
    }
    template <class T>
    static std::vector<std::shared_ptr<T>> cast_all(const std::vector<std::shared_ptr<HotBehaviour>>& v) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& h : v) out.push_back(cast<T>(h));
        return out;
    }
};
