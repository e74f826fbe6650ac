#pragma once
// The long-lived dialogs of the adventure, the main city and the domains:
// resource points and idle rewards, the HUD footer, and the five domain
// windows. Their screens fill them in.
#include "engine/scene.h"
#include "ui/core/UIDialog.h"

// The footer's look per scene.
enum class FooterToolType { Hook = 0, MAIN_CITY = 1, ADVENTURE_MAP = 2, ENDLESS_CAVE = 3, MIRACLEBUILDING = 4 };

class AdventureResBuildingDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(AdventureResBuildingDialog, UIDialog, "AdventureResBuildingDialog")
};

class MainCityFooterDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(MainCityFooterDialog, UIDialog, "MainCityFooterDialog")

public:
    // The bag button, where awards without a HUD counter fly.
    eng::Ref<eng::Transform> bag_TF;

    // Shows the footer under `parent` for a scene; noted (folded, the parent's
    // name, the type, the mini mission panel) until the footer is built.
    using UIDialog::Show;
    void Show(bool isFold, const eng::Ref<eng::SceneObject>& parent, FooterToolType type, bool showTaskMini);
    using UIDialog::Hide;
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
