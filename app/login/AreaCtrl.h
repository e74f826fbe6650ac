#pragma once
// The server-area choice after a login: the panel AreaCtrl shows the chosen
// area and its state, opens the area list dialog AreaAlertCtrl (a recommended
// tab with the recent and the new areas, then one tab per range of area ids),
// refuses areas under maintenance, and on confirmation opens the TCP session
// to the chosen area with the login identity and hands over to enter-game.
// The panel, the dialog, its items and tabs are instances of the templates
// "BuildOut/ScenePrefabs/AreaServer/…", their widgets set on the templates.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/routine.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "framework/ZRCallBack.h"
#include "ui/core/HotBaseDialog.h"

enum class AreaSerState : int { tending = 1, normal = 2, busy = 3, crowd = 4, maintenance = 5 };

// One area of the area list.
struct AreaItemInfoData {
    std::string pid;  // the player's role there; empty: none
    int playerLv = 0;
    std::string faceId;
    int frameId = 0;
    int state = 0;
    bool isNew = false;
    std::string name = "*";
    int areaId = -1;
    bool idHide = false;
    std::string ip;
    int tcpPort = -1;

    // Each key read through its text; a missing key keeps the default.
    static AreaItemInfoData Read(const eng::Json& map);
};

enum class AreaBtnType : int { recommend = 0, other = 1 };

// One tab of the list dialog.
struct AreaItemBtnData {
    int startAreaId = 0;
    int endAreaId = 0;
    AreaBtnType btnState = AreaBtnType::other;
    std::string BtnName;
};

class AreaCtrl : public HotBehaviour {
    ZR_CLASS(AreaCtrl, HotBehaviour, "AreaCtrl")

public:
    static constexpr const char* kTemplate = "BuildOut/ScenePrefabs/AreaServer/AreaCtrl";
    static constexpr const char* kListCmd = "logon.logic_select_area.on_getAllAreaSerInfos";
    static constexpr const char* kAtlas = "AreaServer";
    static constexpr float kRetrySeconds = 2.0f;
    // The buttons' children, wired at creation.
    static constexpr const char* kChangeButton = "Btn_ChangeArea";
    static constexpr const char* kConfirmButton = "Btn_EnterGame";

    // Set on the template.
    eng::Ref<eng::Text> AreaName;
    eng::Ref<eng::Image> StateImg;
    eng::Ref<eng::Text> StateText;
    eng::Ref<eng::Image> EnterGame;

    std::string ip;
    int tcpPort = -1;
    int selectedAreaId = -1;
    std::string defaultAreaId;
    ZRCallBackVoid cbEnterGame;
    ZRCallBackString cbEnterGameFail;  // kept for the login screen; not called here
    bool initOver = false;
    std::map<std::string, std::string> StateInfoDic;

    // The panel under the login screen's area anchor (made once, then reused), initialised.
    static std::shared_ptr<AreaCtrl> Show(const std::string& areaId, ZRCallBackVoid cbEnterGame,
                                          ZRCallBackString cbEnterGameFail);
    static void Hide();
    // The live panel, or none.
    static std::shared_ptr<AreaCtrl> inst();

    void Init(const std::string& areaId, ZRCallBackVoid cbEnterGame, ZRCallBackString cbEnterGameFail);
    void UpdateEnterGame();
    void OnClickChangeArea();
    void OnClickConfirmArea();
    void RefreshSelectedArea(const AreaItemInfoData& data);
    void RefreshAreaState(const std::string& stateText);

private:
    void Awake();
    void getAreaDataFromNet(bool isInit);
    void OnAreaList(const eng::Json& list, bool isInit);
    void ChooseDefault(const eng::Json& list);
    void OnAreaListError(const std::string& err);
    eng::Routine RetryLater();
    void BindAreaServer();
};

class AreaItemInfoCtrl;
class AreaItemBtnCtrl;

class AreaAlertCtrl : public HotBaseDialog {
    ZR_CLASS(AreaAlertCtrl, HotBaseDialog, "AreaAlertCtrl")

public:
    static constexpr const char* kTemplate = "BuildOut/ScenePrefabs/AreaServer/AreaAlert";
    using RefreshArea = std::function<void(const AreaItemInfoData&)>;

    // Set on the template.
    eng::Ref<eng::SceneObject> RecetAreaPanel, AllAreaPanel, RecommendAreaPanel;
    eng::Ref<eng::SceneObject> RecentAreaGo, AllAreaGo, RecommendAreaGo;
    eng::Ref<eng::SceneObject> AreaItemBtnGo;
    eng::Ref<eng::ToggleGroup> BtnGoToggleGroup, RecentGoToggleGroup, AllGoToggleGroup, RecommendGoToggleGroup;

    std::vector<AreaItemInfoData> allAreaInfoList;
    std::vector<AreaItemBtnData> allBtnData;
    std::vector<eng::Ref<eng::Toggle>> allBtnToggle;
    int PerBtnNum = 5;
    int RecommendAllCount = 3;
    RefreshArea callBackIntRrefreshArea;

    // The dialog under the default UI panel, from the list answer.
    static std::shared_ptr<AreaAlertCtrl> CreateAreaAlertCtrl(const eng::Json& AreaInfoNetObj,
                                                              RefreshArea RefreshSelectArea);
    static std::shared_ptr<AreaAlertCtrl> Create(const eng::Json& AreaInfoNetObj);

    void SelectTab(const AreaItemBtnData& data);
    void ChooseArea(const AreaItemInfoData& data);
    // The items a section lists now, in order.
    static std::vector<std::shared_ptr<AreaItemInfoCtrl>> ItemsOf(const eng::Ref<eng::SceneObject>& section);

private:
    void Fill(const eng::Json& list);
    void AddItem(const AreaItemInfoData& data, const eng::Ref<eng::SceneObject>& section,
                 const eng::Ref<eng::ToggleGroup>& group);
};

class AreaItemInfoCtrl : public HotBehaviour {
    ZR_CLASS(AreaItemInfoCtrl, HotBehaviour, "AreaItemInfoCtrl")

public:
    static constexpr const char* kTemplate = "BuildOut/ScenePrefabs/AreaServer/AreaItemInfo";

    // Set on the template.
    eng::Ref<eng::Text> AreaSerName;
    eng::Ref<eng::SceneObject> NewTips;
    eng::Ref<eng::Image> AreaSerState;
    eng::Ref<eng::Text> PlayerLV;
    eng::Ref<eng::SceneObject> HeadGo;
    eng::Ref<eng::Toggle> selfToggle;
    AreaItemInfoData data;

    static std::shared_ptr<AreaItemInfoCtrl> Create(eng::Transform* parent, const AreaItemInfoData& data);
    void SetGroupToggle(eng::ToggleGroup* group);
    void Show(const AreaItemInfoData& d);
};

class AreaItemBtnCtrl : public HotBehaviour {
    ZR_CLASS(AreaItemBtnCtrl, HotBehaviour, "AreaItemBtnCtrl")

public:
    static constexpr const char* kTemplate = "BuildOut/ScenePrefabs/AreaServer/AreaItemBtn";

    // Set on the template.
    eng::Ref<eng::Text> AreaBtnName;
    eng::Ref<eng::Toggle> selfToggle;
    AreaItemBtnData data;

    static std::shared_ptr<AreaItemBtnCtrl> Create(eng::Transform* parent, const AreaItemBtnData& data);
    void SetGroupToggle(eng::ToggleGroup* group);
};
