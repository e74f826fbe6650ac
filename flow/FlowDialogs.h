#pragma once
// The long-lived dialogs of the scripted map events besides the choice dialog
// (flow/MultiOptionsDialog.h): the title and text of the story-text step,
// resource submission and the story animation. The flow steps fill them in.
#include "ui/core/UIDialog.h"

class OpeningAnimDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(OpeningAnimDialog, UIDialog, "OpeningAnimDialog")
};

class SubmitResourceDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(SubmitResourceDialog, UIDialog, "SubmitResourceDialog")
};

class PlotAnimDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(PlotAnimDialog, UIDialog, "PlotAnimDialog")
};
