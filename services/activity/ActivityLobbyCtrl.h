#pragma once
// The activity lobby ("ActivityLobby"): the server's running welfare and
// recharge activities in a daily and a limited tab, with the panel of one
// activity beside the list. The view builds its template and runs the
// template's own controller. The lobby keeps the badges of its items, of its
// two tabs and of the home lobby button it was opened from in step; the
// panels only report through `hideDotAction`.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/scene.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "player/HomeActivityBtn.h"
#include "ui/core/UIView.h"
#include "ui/widgets/UIButton.h"

class UIGrid;

// The kinds of lobby panels; the server names them by their member names.
enum class RechargeActivitiesType : int32_t {
    CumulativeRecharge = 0,
    CumulativeUse = 1,
    GrowthFund = 2,
    SevenDaysSignIn = 3,
    DoubleRecharge = 4,
    MonthSign = 5,
};
std::optional<RechargeActivitiesType> RechargeActivitiesTypeOf(const std::string& name);

// One running activity of the lobby's answer.
struct LobbyInfo {
    std::string title;
    std::string desc;
    std::string actType;
    std::string param;
    std::string label;
    bool isLimit = false;
    std::string startDate;
    std::string endDate;
    std::string areaID;
    bool isDayRefresh = false;
    bool showDot = false;

    static LobbyInfo Parse(const eng::Json& map);
};

// One item of the lobby's list: a selectable button.
class ActivityLobbyItemCtrl : public UIButton {
    ZR_CLASS(ActivityLobbyItemCtrl, UIButton, "ActivityLobbyItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Activity/Lobby/ActivityLobbyItem.prefab";

    eng::Ref<eng::SceneObject> selectedImg;
    eng::Ref<eng::Text> act_title;
    eng::Ref<eng::SceneObject> label_recommend, label_hot, rp;
    std::string txtNormalColor = "#E1C29FFF";
    std::string txtSelectedColor = "#913226FF";

    void ItemSelected(bool flag);
    // Shows the badge when `flag` is true, hides it otherwise.
    void HideRP(bool flag);

protected:
    void OnCreate() override;

private:
    void OnState(const std::string& state);
};

class ActivityLobbyCtrl : public UIView {
    ZR_CLASS(ActivityLobbyCtrl, UIView, "ActivityLobbyCtrl")

public:
    static constexpr const char* Command = "ActivityLobby";
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Activity/Lobby/ActivityLobby";
    static constexpr const char* kLobbyCmd = "main.logic_lobby.on_getLobbyActInfo";
    static constexpr const char* kDailyCmd = "main.logic_lobby.on_getDailyActInfo";
    static constexpr const char* kRechargePush = "BROADCAST_ACTIVITY_CUMULATIVERECHARGE";
    static constexpr const char* kUsePush = "BROADCAST_ACTIVITY_CUMULATIVEUSE";
    static constexpr const char* kFundPush = "BROADCAST_ACTIVITY_GROWTHFUND";
    // The panels are laid out for this area.
    static constexpr float kDesignWidth = 1920, kDesignHeight = 1080;

    using Entries = std::vector<std::shared_ptr<LobbyInfo>>;

    // ---- the template's children
    eng::Ref<eng::Toggle> toggle_daily, toggle_limit;
    Hot<UIGrid> activities;
    eng::Ref<eng::SceneObject> GO_panel, panel_empty, rp_daily, rp_limit;

    // ---- state
    Hot<HomeActivityBtn> homeBtn;
    Entries dailyAct, limitAct, curShowAct;
    std::map<std::string, Hot<ActivityLobbyItemCtrl>> activityBtnDic;
    int32_t rpCount_daily = 0, rpCount_limit = 0;
    // On the view: the template's controller, which runs the lobby.
    Hot<ActivityLobbyCtrl> lobby;

    void Init(Hot<HomeActivityBtn> button);
    void GetLobbyInfo();
    void ShowActivity(int index);
    // The tab count change of one tab.
    void ChangeCount(bool isLimit, bool flag);
    void OnPush(const eng::Json& data);
    // Removes the three push listeners this lobby holds, then the view's own disposal.
    void Dispose() override;

    // The home button of the view's parameter; none without one.
    static Hot<HomeActivityBtn> HomeBtnOf(const eng::rt::Any& param);

protected:
    void OnEnter(Done callback) override;
    void OnShown() override;
    void OnDispose() override;

private:
    std::weak_ptr<ActivityLobbyCtrl> Self();
    void OnLobbyInfo(const eng::Json& data);
    void OnDailyInfo(const eng::Json& data);
    void OnTab(bool isLimit, bool on);
    void FillGrid(const Entries& entries);
    void RenderItem(int index, ActivityLobbyItemCtrl& item);
    void ListenPush(const char* push);
    // The badge handler of the panel of `entry` at list index `index`.
    void OnPanelDot(const std::shared_ptr<LobbyInfo>& entry, int index, bool flag);
    void RemovePushes();

    bool _disposed = false;
};
