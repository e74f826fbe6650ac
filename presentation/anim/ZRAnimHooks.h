#pragma once
// Static state of the animation runtime that goes when a scene of the build
// list unloads (build index other than -1) and at every engine reset. The
// scene listener is registered on first use and again after each reset, which
// drops every scene listener.
#include "engine/runtime.h"
#include "engine/scene.h"

namespace ZRAnimation::detail {

template <void (*Clear)()>
inline void WhenBuildSceneUnloads() {
    static bool hooked = false;
    static bool resetHooked = false;
    if (hooked) return;
    hooked = true;
    if (!resetHooked) {
        resetHooked = true;
        eng::Engine::instance().on_reset([] {
            hooked = false;
            Clear();
        });
    }
    eng::Scenes::on_unloaded([](const std::string&, int buildIndex) {
        if (buildIndex != -1) Clear();
    });
}

}  // namespace ZRAnimation::detail
