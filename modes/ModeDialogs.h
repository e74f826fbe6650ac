#pragma once
// The long-lived dialogs of the adventure, the main city and the domains:
// resource points and idle rewards, the HUD footer, and the five domain
// windows. Their screens fill them in.
#include "ui/core/UIDialog.h"

class AdventureResBuildingDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(AdventureResBuildingDialog, UIDialog, "AdventureResBuildingDialog")
};

class MainCityFooterDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(MainCityFooterDialog, UIDialog, "MainCityFooterDialog")

public:
    // The bag button, where awards without a HUD counter fly.
    eng::Ref<eng::Transform> bag_TF;
};

class DomainDispatchDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(DomainDispatchDialog, UIDialog, "DomainDispatchDialog")
};

class DomainPopupDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(DomainPopupDialog, UIDialog, "DomainPopupDialog")
};

class DomainUpstarDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(DomainUpstarDialog, UIDialog, "DomainUpstarDialog")
};

class DomainResourceDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(DomainResourceDialog, UIDialog, "DomainResourceDialog")
};

class DomainDetailsDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(DomainDetailsDialog, UIDialog, "DomainDetailsDialog")
};
