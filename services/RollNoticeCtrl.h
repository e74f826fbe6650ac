#pragma once
// The roll-notice marquee. So far the view commands it is asked to judge; the
// notices subsystem opens and closes the marquee.
#include <string>
#include <vector>

#include "engine/runtime.h"

class RollNoticeCtrl {
public:
    static void JudgeShow(const std::string& cmd) { judged().push_back(cmd); }
    static std::vector<std::string>& judged() {
        struct Tag;
        return eng::reset_static<std::vector<std::string>, Tag>();
    }
};
