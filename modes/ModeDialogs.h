#pragma once
// The long-lived dialogs of the adventure, the main city and the domains:
// resource points and idle rewards, the HUD footer
// (modes/maincity/MainCityFooterDialog.h), and the five domain windows.
// Their screens fill them in.
#include <string>

#include "engine/scene.h"
#include "modes/adventure/AdventureResBuildingDialog.h"
#include "modes/domain/DomainDispatchDialog.h"
#include "modes/maincity/MainCityFooterDialog.h"
#include "ui/core/UIDialog.h"

class DomainPopupDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(DomainPopupDialog, UIDialog, "DomainPopupDialog")
};

class DomainUpstarDialog : public UIDialog {
    ZR_CLASS(DomainUpstarDialog, UIDialog, "DomainUpstarDialog")

public:
    // Shown with (domain type, image path, star addition before the advance).
    int type = 0;
    std::string imagePath;
    float starAddition = 0;
};

class DomainResourceDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(DomainResourceDialog, UIDialog, "DomainResourceDialog")
};

class DomainDetailsDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(DomainDetailsDialog, UIDialog, "DomainDetailsDialog")
};
