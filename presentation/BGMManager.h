#pragma once
// Background music sets. So far which set plays; the normal set does not
// restart while it plays. The audio subsystem picks the clips of each set.
#include <string>

#include "engine/runtime.h"

class BGMManager {
public:
    static void PlayLoginBGM() { Start("Login"); }
    static void PlayBattleBGM() { Start("Battle"); }
    static void PlayNormalBGM() {
        if (state().current != "Normal") Start("Normal");
    }
    // The set playing ("" before any) and how many times a set was started.
    static const std::string& Current() { return state().current; }
    static int Starts() { return state().starts; }

private:
    struct State {
        std::string current;
        int starts = 0;
    };
    static State& state() {
        struct Tag;
        return eng::reset_static<State, Tag>();
    }
    static void Start(const char* set) {
        state().current = set;
        ++state().starts;
    }
};
