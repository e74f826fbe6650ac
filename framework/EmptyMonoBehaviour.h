#pragma once
// An engine component that turns its object's lifecycle notices into
// callbacks; its user adds it where missing and sets the callbacks it needs.
#include <functional>

#include "engine/scene.h"

class EmptyMonoBehaviour final : public eng::Behaviour {
public:
    EmptyMonoBehaviour() : eng::Behaviour(0) {}

    // Once, on the component's first frame.
    std::function<void()> onStart;
    std::function<void()> onDestroy;
    std::function<void()> onEnable;
    std::function<void()> onDisable;

protected:
    void start() override { Call(onStart); }
    void on_destroy() override { Call(onDestroy); }
    void on_enable() override { Call(onEnable); }
    void on_disable() override { Call(onDisable); }

private:
    static void Call(const std::function<void()>& fn) {
        if (fn) fn();
    }
};
