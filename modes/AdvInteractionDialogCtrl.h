#pragma once
// The NPC dialogue box: a list of lines, each typed out one character per
// frame in the box (up to two portraits and a name plate) or in a speech
// bubble beside a map object. A click completes the line, the next moves on;
// after the last line the caller's callback runs and the box goes. The box
// lives under the UI root's default panel and goes with a view change (then
// without its callback).
//
// `IsShowContent` counts the live boxes rather than keeping one flag, so a
// dialogue chained from another's callback keeps it true until the last box
// goes (the battle waits on it before its settlement).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/routine.h"
#include "engine/ui/widgets.h"
#include "tilemap/AdvRecords.h"
#include "ui/core/HotBaseDialog.h"

class AdvInteractionDialogCtrl : public HotBaseDialog {
    ZR_CLASS(AdvInteractionDialogCtrl, HotBaseDialog, "AdvInteractionDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Dialog/AdvInteractionDialog";
    // The colour tags the typing keeps whole: "<color=#RRGGBBAA>" and "</color>".
    static constexpr int BeginColorDelta = 16;
    static constexpr int BeginColorLength = 17;
    static constexpr int EndColorDelta = 7;
    static constexpr int BndColorLength = 8;
    static constexpr int EndColor = 8;
    static constexpr float kBubbleMaxWidth = 380;
    static constexpr float kBubbleHeadWidth = 145;
    static constexpr float kBubbleMargin = 40;
    static constexpr float kBubbleRaise = 24;

    using Action = std::function<void()>;

    // Set on the template.
    eng::Ref<eng::SceneObject> ContentDialog;
    eng::Ref<eng::Text> ContentL, ContentR, ContentC;
    eng::Ref<eng::RawImage> TalkerHeadL, TalkerHeadR;
    eng::Ref<eng::Text> TalkerNameL, TalkerNameR;
    eng::Ref<eng::Transform> AnchorTop, AnchorCenter, AnchorButtom;
    eng::Ref<eng::SceneObject> BubbleDialog;
    eng::Ref<eng::RawImage> BubbleHead;
    eng::Ref<eng::Text> BubbleName, BubbleContent;

    // The lines of `dialogueId` in `t_dialogue_pool`, by sort order, with
    // `wildContents` as placeholder values. An id "" or "0", or one without
    // rows, runs the callback at once and leaves no box. None when the
    // template is missing (logged; the callback runs at once so no caller
    // waits forever).
    static std::shared_ptr<AdvInteractionDialogCtrl> Show(const std::string& dialogueId, Action finishBack,
                                                          const std::vector<std::string>& wildContents);
    // The given lines, in order, without placeholder values.
    static std::shared_ptr<AdvInteractionDialogCtrl> Show(Action finishBack, std::vector<AdvDialogData> dialogs);
    // A dialogue box exists.
    static bool IsShowContent();

    // The click on the dialogue (bound in the template).
    void OnClickContinue();

    // What is on show, for the screens that follow the box.
    const std::vector<AdvDialogData>& lines() const { return _showDialogContentList; }
    int nextLineIndex() const { return _curDialogueContentIndex; }
    bool lineFinished() const { return _isFinishCurrentContent; }
    const std::string& talkContent() const { return _talkContent; }
    // Past its last line: the box goes at the end of the frame.
    bool closing() const { return _removing; }

    void Awake();
    void OnDestroy();

private:
    void Init(const std::string& dialogueId, Action finishBack, std::vector<std::string> wildContents);
    void Init(Action finishBack, std::vector<AdvDialogData> dialogs);
    void Begin(Action finishBack);
    void ComputeBubbleAnchors();
    void ShowDialogue();
    std::string FormatContent(const std::string& text) const;
    void SetTalkerHead(HeadPos pos, const std::string& head, bool turnOver);
    void SetTalkerName(HeadPos pos, const std::string& name);
    void SetDialogueContent(HeadPos pos, const std::string& head);
    void SetBubbleDialog(const AdvDialogData& line);
    void StartTyping();
    void StopTyping();
    eng::Routine showContentOneByOne(std::string text);
    void FinishShowContent();
    void QuickFinishShowContent();
    void DestroyDialog();
    // Leaves the live count once, on whichever way the box goes first.
    void Uncount();

    std::string _curDialogueId;
    std::vector<AdvDialogData> _showDialogContentList;
    int _curDialogueContentIndex = 0;
    std::string _talkContent;
    eng::Ref<eng::Text> Content;
    eng::RoutineHandle _talkContentCoroutine;
    bool _isFinishCurrentContent = false;
    Action _finishCallBack;
    std::map<std::string, eng::Vec2> _UIPosDic;
    std::vector<std::string> _wildContents;
    bool _hasWildContents = false;
    bool _counted = false;
    bool _removing = false;
    // The picture each portrait last loaded (a texture is named by its file
    // name, never by its path, so the path is kept here).
    std::string _loadedHeadL, _loadedHeadR;
};
