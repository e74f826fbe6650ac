#pragma once
// The long-lived dialogs of the scripted map events besides the choice dialog
// (flow/MultiOptionsDialog.h): the story text (a description typed out over a
// mask, then the title), resource submission and the story animation.
#include <memory>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "engine/timeline_player.h"
#include "framework/ZRCallBack.h"
#include "player/ResRecord.h"
#include "ui/bindings/generated/Adventure.h"
#include "ui/bindings/generated/Common.h"
#include "ui/core/UIDialog.h"

// Shown modally with (title, description). It types the description one
// character every 0.05 s (a space as a no-break space), waits for a press of
// the primary pointer button, shows the title for 1 s and fades out over 1 s.
// A loading mask is held from the show until just before the hide. While
// shown it holds the roll notices back; both end however the dialog goes.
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
    void OnDispose() override;
    void DoViewHideAnimation(Done callback) override;

private:
    eng::Routine Play();
    void CloseMask();

    bool holdsNotices = false;
};

// Shown modally with (records, resources text, callback): lists what is to
// be handed in, checks that the player owns all of it, and tells the callback
// at every hide whether the player confirmed. The server takes the
// resources; the dialog takes nothing.
class SubmitResourceDialog : public UIDialog {
    ZR_CLASS(SubmitResourceDialog, UIDialog, "SubmitResourceDialog")

public:
    static constexpr int kTitleText = 197;
    static constexpr int kNotEnoughText = 127;
    static constexpr const char* kHideSound = "BuildOut/Sounds/UI/ui_cardupgrade.asset";
    static constexpr float kHideSoundDelay = 1.0f;

    std::vector<ResRecord> records;
    std::string resources;
    ZRCallBackBool callback;
    bool success = false;
    // An empty or broken resources text is never enough.
    bool enough = false;
    std::shared_ptr<UIWrapper::UIWrapper_SubmitResourceDialog> wrapper;

    // Not enough: the toast, and the dialog stays. Else confirmed and hidden.
    void Submit();

protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override;

private:
    void PlayIconEffect(float gray);
};

// One row of the submission dialog: the resource without count, and its
// count red when the player owns less, else green.
class SubmitResourceItem : public UIBase {
    ZR_CLASS_NO_MEMBERS(SubmitResourceItem, UIBase, "SubmitResourceItem")

public:
    std::shared_ptr<UIWrapper::UIWrapper_SubmitResourceItem> wrapper;
    void BindValue(const ResRecord& record);

protected:
    void OnCreate() override;
};

// Shown with (template path): plays the template's timeline in its render
// image and hides when the timeline stops. The skip button (Debug builds
// only) hides it at once. The roll notices it holds back while shown run
// again however it goes.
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
    void OnDispose() override;

private:
    bool holdsNotices = false;
};
