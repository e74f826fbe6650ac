#pragma once
// What a test reads of the HUD footer a scene showed.
#include "engine/json.h"
#include "modes/maincity/MainCityFooterDialog.h"
#include "ui/Dialogs.h"

namespace testing_support {
namespace footer_templates {

// How often the footer was shown.
inline int FooterShows() { return MainCityFooterDialog::ShowCount(); }
// The footer as its last show left it: [folded, type, mission bar shown].
inline eng::Json FooterState() {
    auto footer = Dialogs::MainCityFooterDialog();
    if (!footer || !footer->wrapper || !footer->wrapper->GO_taskMini) return nullptr;
    return eng::Json::array(
        {footer->curIsFold, static_cast<int>(footer->type), footer->wrapper->GO_taskMini->active_self()});
}

}  // namespace footer_templates
}  // namespace testing_support
