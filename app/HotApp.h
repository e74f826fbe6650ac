#pragma once
// Application-wide facts of the script side. So far store-review mode, which
// the login subsystem sets from the configuration on iOS.
#include "engine/runtime.h"

class HotApp {
public:
    // Store-review mode: set on iOS while the configuration asks for it.
    static bool IsIOSVerify() { return state().iosVerify; }
    static void SetIOSVerify(bool on) { state().iosVerify = on; }

private:
    struct State {
        bool iosVerify = false;
    };
    static State& state() {
        struct Tag;
        return eng::reset_static<State, Tag>();
    }
};
