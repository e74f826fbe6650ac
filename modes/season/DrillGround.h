#pragma once
// The drill ground: the hub of the competitive match types the server offers,
// one labelled toggle each; the seasonal match's card shows the own standing
// and the countdown, and enters the season match screen on top of the hub.
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/ui/widgets.h"
#include "modes/season/JingJiData.h"
#include "ui/core/UIView.h"

class ZrLableToggle;
namespace eng {
class ToggleGroup;
}

enum class DrillGroundMatchType : int32_t { Jingji = 1 };

// One match type of the hub's answer, as read.
class DrillGroundMatchItemData {
public:
    DrillGroundMatchItemData(int32_t id, int32_t type, std::string name, std::string desc, std::string icon,
                             std::string beginTime, std::string endTime, int32_t orderNum, std::string param);
    // "id", "type" and "orderNum" as decimal numbers, the rest as texts
    // (FormatError when one is missing or no number).
    static std::shared_ptr<DrillGroundMatchItemData> Parse(const eng::Json& map);

    int32_t id() const { return _id; }
    int32_t type() const { return _type; }
    const std::string& name() const { return _name; }
    const std::string& desc() const { return _desc; }
    const std::string& icon() const { return _icon; }
    const std::string& beginTime() const { return _beginTime; }
    const std::string& endTime() const { return _endTime; }
    int32_t orderNum() const { return _orderNum; }
    const std::string& param() const { return _param; }

private:
    int32_t _id, _type;
    std::string _name, _desc, _icon, _beginTime, _endTime;
    int32_t _orderNum;
    std::string _param;
};

class DrillGroundSceneCtrl;

// The seasonal match's card on the hub; it follows the season clock.
class JingjiInfoCtrl : public JingjiMatchDescSceneBase {
    ZR_CLASS(JingjiInfoCtrl, JingjiMatchDescSceneBase, "JingjiInfoCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Jingji/JingjiInfo";
    // After a reply that leaves the season's end in the past, the card waits
    // this long of real time before it asks again.
    static constexpr double kStaleRetrySeconds = 30;

    eng::Ref<eng::Text> txtPlayerName, txtPlayerLevel, txtRankTitle, txtRank, txtIntegralTitle, txtIntegral,
        txtRemainTime, txtEnter;
    eng::Ref<eng::RawImage> rawImgPlayerFace;
    std::shared_ptr<PlayerJingJiInfo> playerJingJiInfo;
    std::string maskId;

    static std::shared_ptr<JingjiInfoCtrl> Create(eng::Transform* parent);
    void Init();
    void GetJingJiInfo();
    void RefreshUI();
    void RefreshUIByTime() override;
    // Asks again once the phase ended: one request at a time, and not within
    // the quiet time after a reply that left the end in the past.
    void ProcessWhenTimeDown() override;
    void OnClickGetSeasonAwardList();
    void OnClickEnter();

private:
    void CloseMask();
    bool infoInFlight = false;
    double staleSince = -1;
};

// One toggle of the hub's list.
class JingjiMatchListItemCtrl : public HotBehaviour {
    ZR_CLASS(JingjiMatchListItemCtrl, HotBehaviour, "JingjiMatchListItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Jingji/JingjiMatchListItem";

    eng::Ref<ZrLableToggle> LableToggle;
    std::shared_ptr<DrillGroundMatchItemData> drillGroundMatchItemData;
    std::shared_ptr<JingjiMatchDescSceneBase> _matchDescSceneBase;
    std::weak_ptr<DrillGroundSceneCtrl> _drillGroundSceneCtrl;

    static std::shared_ptr<JingjiMatchListItemCtrl> Create(eng::Transform* parent);
    void Init();
    void RefreshUI(const std::shared_ptr<DrillGroundMatchItemData>& data);
    void ShowMatchDetail();
};

class DrillGroundSceneCtrl : public HotBehaviour {
    ZR_CLASS(DrillGroundSceneCtrl, HotBehaviour, "DrillGroundSceneCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Jingji/DrillGroundScene";
    static constexpr const char* kGetInfo = "main.logic_drill_ground.on_getDrillGroundInfo";
    static constexpr const char* kGuidanceScene = "DrillGround";

    eng::rt::Any ObjParam;
    SceneData sceneData;
    eng::Ref<eng::Text> txtName;
    eng::Ref<eng::SceneObject> goMatchListContent, goMatchContent;
    eng::Ref<eng::ToggleGroup> MatchListToggleGroup;
    std::vector<std::shared_ptr<JingjiMatchListItemCtrl>> matchListItemCtrls;
    std::shared_ptr<JingjiMatchListItemCtrl> matchListItemSelected;
    std::vector<eng::Json> dicMatchInfos;
    std::string maskId;

    static std::weak_ptr<DrillGroundSceneCtrl>& inst();

    void Init() {}
    void OnSceneCreated();
    void RefreshUI();
    void OnSceneForwarded();
    // The view hides: the guidance mask of this show goes.
    void OnSceneHidden();
    void OnDestroy();
    void EnterMatchScene();
    void OnClickClose();
    void DestroySelf();
    // Closes an open season match screen and refuses the return; otherwise allows it.
    void OnSceneWillReturn(const std::function<void(bool)>& allow);
    // The season match screen under the match content, or none.
    std::shared_ptr<JingjiMatchDescSceneBase> OpenMatchScreen() const;

private:
    void OnMatchList(const eng::Json& reply);
    void CloseMask();
    // The match list is asked and not answered yet.
    bool listInFlight = false;
};

class DrillGroundView : public UIView {
    ZR_CLASS(DrillGroundView, UIView, "DrillGroundView")

public:
    static constexpr const char* Command = "DrillGround";
    std::shared_ptr<DrillGroundSceneCtrl> wrapper;

protected:
    void OnEnter(Done callback) override;
    void OnShown() override;
    void OnHide() override;
};
