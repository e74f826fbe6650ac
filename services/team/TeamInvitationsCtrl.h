#pragma once
// One waiting invitation or application with Accept and Refuse: the HUD's
// pop-up over the main screens (hidden after a few seconds), or a row of the
// news dialog's waiting tab (until the entry expires).
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/widgets.h"
#include "services/team/TeamInvitationData.h"
#include "ui/core/HotBaseDialog.h"

class ZRTimer;

class TeamInvitationsCtrl : public HotBaseDialog {
    ZR_CLASS(TeamInvitationsCtrl, HotBaseDialog, "TeamInvitationsCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/TeamNews/TeamInvitations";
    using CloseCallback = std::function<void(const std::string& captainId)>;

    eng::Ref<eng::Button> AcceptBtn;
    eng::Ref<eng::Button> RefuseBtn;
    eng::Ref<eng::Text> InviterName;
    eng::Ref<eng::Text> InviterFightingNumber;
    eng::Ref<eng::Text> Lable;
    eng::Ref<eng::RawImage> PlayeHeadIMG;

    // The template under `parent`, 600 x 188, showing `data`; none (warned)
    // when the template is missing.
    static std::shared_ptr<TeamInvitationsCtrl> Show(eng::Transform* parent, std::shared_ptr<TeamInvitationData> data,
                                                     CloseCallback onClose);
    void Init(std::shared_ptr<TeamInvitationData> data, CloseCallback onClose);

    // Marks the pop-up as the HUD's and starts its auto-hide.
    void StartIEnumerator();
    // A waiting-tab row expires after `RemainLifeTime` seconds.
    void LifeTimingForSendInviter(int RemainLifeTime);
    void OnClickAcceptBtn();
    void OnClickRefuseBtn();
    // Destroys the pop-up; its pending call goes with it.
    void DestroySelf();

    const std::shared_ptr<TeamInvitationData>& CurInvitationData() const { return curInvitationData; }
    bool IsAlert = false;
    // The pending auto-hide or expiry; none.
    const std::shared_ptr<ZRTimer>& Sequence() const { return sequence; }

    // Hides once (the hide destroys it); its pending call is cancelled.
    void HideOnce();

private:
    void StarAutoHideCountDown();

    std::shared_ptr<TeamInvitationData> curInvitationData;
    CloseCallback OnCloseThisNews;
    std::shared_ptr<ZRTimer> sequence;
    bool hidden = false;
};
