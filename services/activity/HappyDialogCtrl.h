#pragma once
// The happy-days (novice carnival) dialog. So far only what the badge tree
// reads of it: whether the dialog found the activity over.
#include "engine/runtime.h"

class HappyDialogCtrl {
public:
    // True once the activity is over: the periodic badge check stops.
    static bool& isEnd() {
        struct Tag;
        return eng::reset_static<bool, Tag>();
    }
};
