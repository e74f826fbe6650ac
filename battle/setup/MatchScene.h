#pragma once
// The match screen as the battle reaches it. Stand-in (marked): it keeps
// whether it was closed, until the battle set-up issue builds the screen.
#include "engine/runtime.h"

class MatchScene {
public:
    struct State {
        int closeCount = 0;
    };
    static void Close() { ++eng::reset_static<State>().closeCount; }
    static int closeCount() { return eng::reset_static<State>().closeCount; }
};
