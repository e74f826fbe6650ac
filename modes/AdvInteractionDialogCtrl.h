#pragma once
// The adventure interaction dialog as the battle reaches it. Stand-in (marked):
// only whether it is showing content, until the adventure dialogue issue
// builds the dialog.
#include "engine/runtime.h"

class AdvInteractionDialogCtrl {
public:
    struct State {
        bool showContent = false;
    };
    static bool IsShowContent() { return eng::reset_static<State>().showContent; }
    static void SetShowContent(bool value) { eng::reset_static<State>().showContent = value; }
};
