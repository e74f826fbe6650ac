#pragma once
// The team news dialog with its two tabs (waiting entries, news), the news
// row, and the count-down alert.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "services/team/TeamInvitationData.h"
#include "ui/core/HotBaseDialog.h"

class TeamInvitationsCtrl;
class ZRTimer;

// One entry of the news tab with its state picture.
class TeamInformationCtrl : public HotBaseDialog {
    ZR_CLASS_NO_MEMBERS(TeamInformationCtrl, HotBaseDialog, "TeamInformationCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/TeamNews/TeamInformation";

    eng::Ref<eng::SceneObject> SelfObj;
    eng::Ref<eng::Text> PlayerName;
    eng::Ref<eng::Text> PlayerFight;
    eng::Ref<eng::Image> NewsStateImg;
    eng::Ref<eng::SceneObject> Lable;

    // The row under `parent`, 600 x 188, its widgets found by path; none
    // (warned) without the template.
    static std::shared_ptr<TeamInformationCtrl> Create(eng::Transform* parent);
    void Init(std::shared_ptr<TeamInvitationData> data);
    // A sent entry still waiting expires after `RemainLifeTime` seconds.
    void StartLifeTiming(int RemainLifeTime);
    void DestroySelf();

    const std::shared_ptr<TeamInvitationData>& Data() const { return _PrivateTeamInformationCtrlData; }
    const std::shared_ptr<ZRTimer>& LifeTiming() const { return lifeTiming; }

private:
    std::shared_ptr<TeamInvitationData> _PrivateTeamInformationCtrlData;
    std::shared_ptr<ZRTimer> lifeTiming;
};

class TeamNewsDialogCtrl : public HotBaseDialog {
    ZR_CLASS(TeamNewsDialogCtrl, HotBaseDialog, "TeamNewsDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/TeamNews/TeamNewsDialog";

    eng::Ref<eng::RawImage> RawBg;
    eng::Ref<eng::SceneObject> NoItemImg;
    eng::Ref<eng::SceneObject> InviteActionBeSelected;
    eng::Ref<eng::SceneObject> InviteNewsBeSelected;
    eng::Ref<eng::Text> LeftBtnText;
    eng::Ref<eng::Text> RightBtnText;
    eng::Ref<eng::SceneObject> InviteActionRedPoint;
    eng::Ref<eng::Text> InviteActionRedPointText;
    eng::Ref<eng::SceneObject> InviteNewsRedPoint;
    eng::Ref<eng::Text> InviteNewsRedPointText;
    eng::Ref<eng::SceneObject> RefuseAcceptInvite;
    eng::Ref<eng::Text> RefuseAcceptInviteText;
    eng::Ref<eng::SceneObject> content;

    // The dialog on the default panel, opened on its waiting tab (or on the
    // news tab when new news exist); none (warned) without the template.
    static std::shared_ptr<TeamNewsDialogCtrl> Create();
    void Init();
    // The waiting tab: expired entries move to the news, the others get rows.
    void RefreshInvitationDataList();
    // The news tab: sent entries past their time expire; the news count clears.
    void RefreshInvitationNewsList();
    // Flips the accept-invitations switch and sends it.
    void RefuseAccpetBtn();
    // Closes the dialog; the news stops counting it as open.
    void DestroySelf();
    // The badges the dialog hands the manager: 0 hides, another count shows itself.
    void InviteActionRedPointCount(int count);
    void InviteNewsRedPointCount(int count);

    std::vector<std::shared_ptr<TeamInvitationsCtrl>> lstInviteAction;
    std::vector<std::shared_ptr<TeamInformationCtrl>> lstInviteNotice;

private:
    void DestroyRows();
};

class TeamAlertBoxCountDown : public HotBaseDialog {
    ZR_CLASS(TeamAlertBoxCountDown, HotBaseDialog, "TeamAlertBoxCountDown")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/TeamNews/TeamAlertBoxCountDown.prefab";

    eng::Ref<eng::Text> labelText;
    int countTime = 0;
    std::string showTips;

    // A copy of the template on the default panel; none (warned) without it.
    static std::shared_ptr<TeamAlertBoxCountDown> GetInstanceInactive(bool isBattletip);
    // Shows `msg` with "{0}" as the seconds left, one a second, then calls
    // `timeOut` and destroys the alert; 0 or less calls it at once.
    void Show(const std::string& msg, int countTime, std::function<void()> timeOut);

private:
    void Tick(int left, std::function<void()> timeOut);

    std::shared_ptr<ZRTimer> tick;
};
