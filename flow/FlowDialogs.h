#pragma once
// The long-lived dialogs of the scripted map events besides the choice dialog
// (flow/MultiOptionsDialog.h): the story text (a description typed out over a
// mask, then the title), resource submission and the story animation.
#include <memory>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "engine/timeline_player.h"
#include "ui/bindings/generated/Adventure.h"
#include "ui/bindings/generated/Common.h"
#include "ui/core/UIDialog.h"

// Shown modally with (title, description). It types the description one
// character every 0.05 s (a space as a no-break space), waits for a press of
// the primary pointer button, shows the title for 1 s and fades out over 1 s.
// A loading mask is held from the show until just before the hide.
class OpeningAnimDialog : public UIDialog {
    ZR_CLASS(OpeningAnimDialog, UIDialog, "OpeningAnimDialog")

public:
    static constexpr float kCharSeconds = 0.05f;
    static constexpr float kTitleSeconds = 1.0f;
    static constexpr float kFadeSeconds = 1.0f;

    std::string tilte;
    std::string desp;
    std::shared_ptr<UIWrapper::UIWrapper_OpeningAnimDialog> wrapper;
    std::vector<std::string> desp_chars;
    std::string uuid;
    bool clicked = false;

protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override;
    void DoViewHideAnimation(Done callback) override;

private:
    eng::Routine Play();
};

class SubmitResourceDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(SubmitResourceDialog, UIDialog, "SubmitResourceDialog")
};

// Shown with (template path): plays the template's timeline in its render
// image and hides when the timeline stops. The skip button (Debug builds
// only) hides it at once.
class PlotAnimDialog : public UIDialog {
    ZR_CLASS(PlotAnimDialog, UIDialog, "PlotAnimDialog")

public:
    static constexpr int kGuidanceStep = 56;
    std::string path;
    std::shared_ptr<UIWrapper::UIWrapper_PlotAnimDialog> wrapper;
    // The timeline of the shown animation; none while none plays.
    eng::Ref<eng::TimelinePlayer> timeline;

protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override;
};
