#pragma once
// The dialogue step of the map flows. So far its class-wide wait flag: while
// it is true, dialogue that would run waits (a dialog in front, such as the
// level-up award dialog, holds it). The flow subsystem runs the step itself.
#include "engine/runtime.h"

class DialogNode {
public:
    static bool& wait() {
        struct Tag;
        return eng::reset_static<bool, Tag>();
    }
};
