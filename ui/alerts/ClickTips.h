#pragma once
// Small services feature screens share: the click tip (one shared bubble,
// CommonTip, shown above a hook object when a tip source is touched, which
// fades away by itself), the rule dialog, and a countdown in whole seconds to
// a server end time.
#include <functional>
#include <memory>
#include <string>

#include "engine/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"
#include "framework/ZRCallBack.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/core/UIBase.h"

class ZRTimer;

class CommonTip : public UIBase {
    ZR_CLASS(CommonTip, UIBase, "CommonTip")

public:
    static constexpr const char* kTemplate = "BuildOut/ScenePrefabs/Common/CommonTip";
    static constexpr float kWidth = 480;

    // Set on the template.
    eng::Ref<eng::Text> TxtTip;
    eng::Ref<eng::Image> imgBg;
    eng::Ref<eng::CanvasGroup> FadeCanvasGroup;

    // A new bubble under the default panel, made the UI root's popup; none
    // when the template or its script is missing.
    static std::shared_ptr<CommonTip> Show(const std::string& tip, bool isAutoHide = true);
    // The text, the size (480 wide, the text's height + 65 high) and a new
    // hide: 1.5 s of game time, then a 0.5 s fade, then the bubble goes. A
    // fade already running goes on. `isAutoHide` changes nothing.
    void Refresh(const std::string& tip, bool isAutoHide);

private:
    eng::Routine HideRoutine();
    eng::RoutineHandle _hide;
};

class CommonClickTipManager {
public:
    // The one manager; an engine reset forgets it.
    static CommonClickTipManager& inst();

    // Makes the graphic a tip source: renamed "CommonTipItem", a button added
    // when it has none, a raycast target, with a controller holding the values.
    void SetClickTip(eng::Graphic* obj, const std::string& tip, eng::Transform* tfHook = nullptr, int fontSize = 0,
                     eng::Text::Anchor anchor = eng::Text::Anchor::MiddleCenter, bool isAutoHide = true);
    // Shows the bubble now (a live one is refreshed) above `tfHook`; font size
    // 0 is 34. A hook that is missing or no UI rectangle leaves the bubble where it is.
    void ShowTip(const std::string& tip, eng::Transform* tfHook, int fontSize, eng::Text::Anchor anchor,
                 bool isAutoHide);
    // The live bubble, or none.
    std::shared_ptr<CommonTip> tip() const;

private:
    std::weak_ptr<CommonTip> _tip;
};

class CommonClickTipCtrl : public UIBase {
    ZR_CLASS(CommonClickTipCtrl, UIBase, "CommonClickTipCtrl")

public:
    void SetTipContent(const std::string& tip) { _tipContent = tip; }
    void SetHook(eng::Transform* hook);
    void SetFontSize(int size) { _tipFontSize = size; }
    void SetAnchor(eng::Text::Anchor anchor) { _anchor = anchor; }
    void SetAutoHide(bool isAutoHide) { _isAutoHide = isAutoHide; }
    // Shows the bubble; an empty text logs "未设置提示内容!" and shows the object's name.
    void OnClickThis();

protected:
    void OnCreate() override;

private:
    std::string _tipContent;
    eng::Ref<eng::Transform> _tipHook;
    int _tipFontSize = 0;
    eng::Text::Anchor _anchor = eng::Text::Anchor::MiddleCenter;
    bool _isAutoHide = true;
};

class CommonRuleDialog : public HotBaseDialog {
    ZR_CLASS(CommonRuleDialog, HotBaseDialog, "CommonRuleDialog")

public:
    static constexpr const char* kTemplate = "BuildOut/ScenePrefabs/Dialog/CommonRuleDialog.prefab";

    // Set on the template.
    eng::Ref<eng::RawImage> RawBg;
    eng::Ref<eng::Text> RulePanleTitleText;
    eng::Ref<eng::Text> RuleContentText;
    eng::Ref<eng::SceneObject> AwardListContaienr;

    // A new dialog under the default panel; none when the template or its script is missing.
    static std::shared_ptr<CommonRuleDialog> Show();
    // The two texts, over a blurred copy of the screen.
    void Init(const std::string& title, const std::string& ruleContent);
    void OnClickClose();
};

// Counts whole seconds down to a server end time, one tick per second of real
// time. A tick while the owner's object is inactive is skipped (the count
// pauses, ticks are not made up). CountDownEverySec gets each count from the
// end time's side down to 1, TimeUp runs once at the crossing below 1, then
// nothing more. Destroying the countdown (or its owner) ends the loop.
class CommonTimerCtrl {
public:
    CommonTimerCtrl(int64_t endTime, HotBehaviour* autoDestroyOwner = nullptr);
    ~CommonTimerCtrl();
    CommonTimerCtrl(const CommonTimerCtrl&) = delete;
    CommonTimerCtrl& operator=(const CommonTimerCtrl&) = delete;

    ZRCallBackVoid TimeUp;
    ZRCallBackInt CountDownEverySec;

    // In 64 bits: a far end time must not wrap. CountDownEverySec gets it
    // capped at the largest int.
    int64_t RemainTime() const { return remainTime; }
    // Remaining time 0, both callbacks dropped, the loop cancelled.
    void Destroy();

private:
    void Tick();
    std::shared_ptr<ZRTimer> timer;
    std::weak_ptr<HotBehaviour> owner;
    bool hasOwner = false;
    int64_t remainTime = 0;
    int64_t remainTimePre = 0;
};
