#pragma once
// The award book: a horizontal strip of one segment per award-book entry, the
// player's head marking the highest floor reached, and the claim of each
// entry's award once the server unlocked it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/tween.h"
#include "framework/ZRCallBack.h"
#include "ui/core/UIBase.h"
#include "ui/core/UIDialog.h"

class AwardResItemCtrl;
class EndlessCaveFloorAwardData;
namespace UIWrapper {
struct UIWrapper_EndlessCaveAwardBookDiolag;
struct UIWrapper_EndlessBookAwardProgress;
}  // namespace UIWrapper

// One entry's segment: the fill from the entry before to this one, the arrow
// at the highest floor, the lock, the award and its claim.
class EndlessCaveBookAwardProgressCtrl : public UIBase {
    ZR_CLASS(EndlessCaveBookAwardProgressCtrl, UIBase, "EndlessCaveBookAwardProgressCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/EndlessCave/EndlessBookAwardProgress.prefab";

    static std::shared_ptr<EndlessCaveBookAwardProgressCtrl> Show(
        eng::Transform* parent, std::shared_ptr<EndlessCaveFloorAwardData> curFloorConfig,
        std::shared_ptr<EndlessCaveFloorAwardData> prevFloorConfig, int32_t curFloorNum, ZRCallBackVoid onReceived,
        ZRCallBackVoid onBind, ZRCallBackBool onCloseAwardDialog);

    bool IsNext() const { return isNext; }
    float FillAmount() const { return fillAmount; }
    void OnClickTips();

    // The creation parameters, in order.
    std::shared_ptr<EndlessCaveFloorAwardData> curFloorConfig;
    std::shared_ptr<EndlessCaveFloorAwardData> prevFloorConfig;
    int32_t curFloorNum = 0;
    ZRCallBackVoid onReceivedCb;
    ZRCallBackVoid onBind;
    ZRCallBackBool onCloseAwardDialog;

    std::shared_ptr<UIWrapper::UIWrapper_EndlessBookAwardProgress> wrapper;
    std::shared_ptr<AwardResItemCtrl> awardItem;

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    void Shake();
    void OnClickAward(AwardResItemCtrl& item);
    void OnClaimed(const eng::Json& reply);

    bool isNext = false;
    float fillAmount = 0;
};

class EndlessCaveAwardBookDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(EndlessCaveAwardBookDialog, UIDialog, "EndlessCaveAwardBookDialog")

public:
    // The content moves to a focus only this far away or more.
    static constexpr float kFocusDistance = 360;
    static constexpr float kFocusSeconds = 0.3f;

    // Over a blurred background that hides it when clicked.
    static std::shared_ptr<EndlessCaveAwardBookDialog> Show();

    // Rebuilds every segment; with `needFocus` the strip moves to the
    // current one at once when all are bound.
    void RefreshUI(bool needFocus);
    // After one frame, moves the strip so that the current segment sits in
    // the middle; nothing without a current segment.
    void FocusToCurFloor(bool immediately);
    // Shows the head at the side where the current segment's mark has left
    // the view.
    void RefreshHeadMarkers();

    std::shared_ptr<UIWrapper::UIWrapper_EndlessCaveAwardBookDiolag> wrapper;
    std::vector<std::shared_ptr<EndlessCaveBookAwardProgressCtrl>> progressCtrls;

protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override;

private:
    std::shared_ptr<EndlessCaveBookAwardProgressCtrl> CurrentSegment() const;
    std::weak_ptr<EndlessCaveAwardBookDialog> Weak();
};
