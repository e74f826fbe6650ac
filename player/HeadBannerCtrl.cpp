#include "player/HeadBannerCtrl.h"

#include "engine/runtime.h"

HeadBannerCtrl& HeadBannerCtrl::inst() {
    struct Tag;
    return eng::reset_static<HeadBannerCtrl, Tag>();
}
