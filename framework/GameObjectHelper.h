#pragma once
// Getting or adding, and removing, engine components.
#include "engine/runtime.h"
#include "engine/scene.h"
#include "framework/ZRUtils.h"

class GameObjectHelper {
public:
    GameObjectHelper() = delete;

    template <class T>
    static T& AcquireComponent(eng::SceneObject& gameObject) {
        return ZRUtils::RequireComponent<T>(gameObject);
    }
    template <class T>
    static T& AcquireComponent(eng::Component& behaviour) {
        return ZRUtils::RequireComponent<T>(behaviour.owner());
    }

    // Destroyed at the end of the frame while the application plays, at once
    // otherwise (the development environment outside play).
    template <class T>
    static void DestroyComponent(eng::SceneObject& gameObject) {
        T* c = gameObject.get<T>();
        if (!c) return;
        if (eng::App::is_playing()) eng::destroy(*c);
        else eng::destroy_now(*c);
    }
    template <class T>
    static void DestroyComponent(eng::Component& behaviour) {
        DestroyComponent<T>(behaviour.owner());
    }
};
