#pragma once
// Invitations to the local player's team and the team news. Least form until
// team news is built: the main city's alerts hang on its two callbacks.
#include <functional>
#include <memory>
#include <string>

#include "engine/json.h"
#include "engine/runtime.h"
#include "framework/CallRecord.h"

struct TeamInvitationData;  // player/TeamInvitationsCtrl.h, beside the alert the HUD keeps

class TeamNewsManagerCtrl {
public:
    static TeamNewsManagerCtrl& GetInstance() { return eng::reset_static<TeamNewsManagerCtrl>(); }
    std::function<void(std::shared_ptr<TeamInvitationData>)> CallMainCityIntiteAlert;
    std::function<void()> CallMainCityClearAlertMsg;

    // Set while the dialog of team news is open.
    bool IsTeamNewOpen = false;
    // Least form until team news is built: the counts the badges add up.
    int invitationCount = 0;
    int newNewsCount = 0;
    // Keeps `callback` (when given) as the main city's count callback and
    // calls it with the invitations plus the new news.
    void SetMainTotalCountAndDoCallBack(std::function<void(int)> callback) {
        if (callback) mainTotalCount = std::move(callback);
        if (mainTotalCount) mainTotalCount(invitationCount + newNewsCount);
    }
    // The badges refreshed: the count callback hears the total again.
    void RefreshBadges() { SetMainTotalCountAndDoCallBack({}); }
    // Moves the invitations collected in the main city into the shared list; noted.
    void CopyTempToStaticList() { zr_calls::Note("TeamNewsManagerCtrl.CopyTempToStaticList"); }
    // An invitation {"TeamMenberId", "CaptainId"} and an application
    // {"BeApplyerid", "Applyerid"}, each behind the wait box.
    void SendInvitationNewsToInvitee(const eng::Json& sendDic);
    void SendBeApplyPalyerApplyMsg(const eng::Json& sendDic);

private:
    std::function<void(int)> mainTotalCount;
};

// The dialog of team news; noted until team news is built.
class TeamNewsDialogCtrl {
public:
    static void Create() { zr_calls::Note("TeamNewsDialogCtrl.Create"); }
};
