#pragma once
// Stored clicks of a template reach engine objects only, so scripts wire
// their own buttons: `onClick` runs on the button's press while the script lives.
#include <memory>

#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

template <class Script>
void WireClick(eng::Button* button, const std::shared_ptr<Script>& script, void (Script::*onClick)()) {
    if (!button) return;
    std::weak_ptr<Script> weak = script;
    button->on_click.add_listener([weak, onClick] {
        if (auto s = weak.lock(); s && !IsNone(s)) (s.get()->*onClick)();
    });
}

template <class Script>
void WireClick(const eng::Ref<eng::Button>& button, const std::shared_ptr<Script>& script, void (Script::*onClick)()) {
    WireClick(button.get(), script, onClick);
}
