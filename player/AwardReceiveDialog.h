#pragma once
// The award receive dialog. So far it keeps what it was last asked to show,
// until the award screens draw it.
#include <string>

#include "engine/runtime.h"
#include "player/AwardData.h"

class AwardReceiveDialog {
public:
    struct Shown {
        std::string title;
        AwardData::List awards;
        bool isPreview = false;
        int count = 0;
    };
    static void Show(const std::string& title, const AwardData::List& awards, bool isPreview) {
        auto& s = eng::reset_static<Shown>();
        s.title = title;
        s.awards = awards;
        s.isPreview = isPreview;
        ++s.count;
    }
    static const Shown& LastShown() { return eng::reset_static<Shown>(); }
};
