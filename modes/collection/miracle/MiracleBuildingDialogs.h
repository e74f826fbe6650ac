#pragma once
// The miracle buildings' small screens, each from its own template on the UI
// root's default panel over a blurred copy of the screen: the info dialog of
// a building under construction with its resource lines, the guard game's
// reward log, its award dialog (one award with a tip, or a titled list) and
// its confirmation box (a text, or two texts around an award item).
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics.h"
#include "engine/json.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "framework/ZRCallBack.h"
#include "modes/collection/miracle/BuildingModule.h"
#include "ui/core/HotBaseDialog.h"

class AwardData;

class AdvMiracleBuildingInfoDialogCtrl : public HotBaseDialog {
    ZR_CLASS(AdvMiracleBuildingInfoDialogCtrl, HotBaseDialog, "AdvMiracleBuildingInfoDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/MiracleBuilding/AdvMiracleBuildingDialog";
    static constexpr int kPhaseMarks = 4;

    // Set on the template.
    eng::Ref<eng::RawImage> BgImg;
    eng::Ref<eng::SceneObject> BuildImage;
    eng::Ref<eng::Text> BuildName;
    eng::Ref<eng::SceneObject> LabelImg1, LabelImg2, LabelImg3, LabelImg4;
    eng::Ref<eng::Text> DescText;
    eng::Ref<eng::Image> BuffImage;
    eng::Ref<eng::Text> BuffDescText;
    eng::Ref<eng::SceneObject> NeedResParent;
    eng::Ref<eng::SceneObject> NeedResAnchor;
    eng::Ref<eng::SceneObject> BuffAnchor;

    // Opens the dialog and fetches the record of `buildingId` for it alone.
    static std::shared_ptr<AdvMiracleBuildingInfoDialogCtrl> Show(const std::string& buildingId);
    // The dialog's own record; the module's is never touched.
    const BuildingData& record() const { return record_; }
    void ShowRecord(const BuildingData& record);
    void OnClickClose();

    // A leading "*" becomes two ideographic spaces.
    static std::string Indented(const std::string& decs);

private:
    BuildingData record_;
};

class AdvMiracleBuildingInfoResItemCtrl : public HotBehaviour {
    ZR_CLASS(AdvMiracleBuildingInfoResItemCtrl, HotBehaviour, "AdvMiracleBuildingInfoResItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/MiracleBuilding/AdvMiracleBuildingResItem";
    static constexpr const char* kIconAtlas = "CommonAtlas";

    eng::Ref<eng::Image> Icon;
    eng::Ref<eng::Text> Des;
    eng::Ref<eng::Image> StateImage;
    eng::Ref<eng::Text> StateText;

    // One line under `parent` for the triple "type,id,count"; an empty or
    // unreadable triple adds none.
    static std::shared_ptr<AdvMiracleBuildingInfoResItemCtrl> Show(eng::Transform* parent, const std::string& triple,
                                                                   bool handedIn);

private:
    void Init(const AwardData& award, bool handedIn);
};

class MiracleRewardsLog : public HotBehaviour {
    ZR_CLASS(MiracleRewardsLog, HotBehaviour, "MiracleRewardsLog")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/MiracleBuilding/MiracleRewardsLog.prefab";

    eng::Ref<eng::RawImage> RawBg;
    eng::Ref<eng::Text> TitleText;
    eng::Ref<eng::SceneObject> AwardsContaienr;

    // One entry per element of `entries`, in order.
    static std::shared_ptr<MiracleRewardsLog> Show(const std::string& title, const eng::Json& entries);
    void OnClickClose();
};

class MiracleRewardsLogItem : public HotBehaviour {
    ZR_CLASS(MiracleRewardsLogItem, HotBehaviour, "MiracleRewardsLogItem")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/MiracleBuilding/MiracleRewardsLogItem.prefab";
    static constexpr float kAwardScale = 0.6f;

    eng::Ref<eng::Text> TimeText;
    eng::Ref<eng::SceneObject> ResContainer;

    static std::shared_ptr<MiracleRewardsLogItem> Show(eng::Transform* parent, const eng::Json& entry);
    // The entry's reward with the pray and growth value its kind adds.
    static std::string AwardText(const eng::Json& entry);
};

class MiracleWanderDialogCtrl : public HotBaseDialog {
    ZR_CLASS(MiracleWanderDialogCtrl, HotBaseDialog, "MiracleWanderDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/MiracleBuilding/MiracleWanderDialog";

    eng::Ref<eng::RawImage> BlurMask;
    eng::Ref<eng::Text> TitleTxt;
    eng::Ref<eng::SceneObject> WanderObj;
    eng::Ref<eng::SceneObject> WanderContainer;
    eng::Ref<eng::Text> DescTxt;
    eng::Ref<eng::SceneObject> ResListObj;
    eng::Ref<eng::SceneObject> ResListContainer;

    // One award with a tip.
    static std::shared_ptr<MiracleWanderDialogCtrl> Show(const std::shared_ptr<AwardData>& award,
                                                        const std::string& tip);
    // A titled list of awards, in order.
    static std::shared_ptr<MiracleWanderDialogCtrl> ShowList(const std::string& title,
                                                            const std::vector<std::shared_ptr<AwardData>>& awards);

private:
    static std::shared_ptr<MiracleWanderDialogCtrl> Create();
    void CloseOnMask();
    void ShowOne(const std::shared_ptr<AwardData>& award, const std::string& tip);
};

class MircaleAlertBoxCtrl : public HotBehaviour {
    ZR_CLASS(MircaleAlertBoxCtrl, HotBehaviour, "MircaleAlertBoxCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/MiracleBuilding/MircaleAlertBox";
    static constexpr const char* kGuidancePoint = "BtnSure";
    static constexpr float kAwardScale = 0.6f;

    eng::Ref<eng::RawImage> BGImage;
    eng::Ref<eng::SceneObject> OnlyTextParent;
    eng::Ref<eng::Text> OnlyTextMsg;
    eng::Ref<eng::SceneObject> WithAwardParent;
    eng::Ref<eng::SceneObject> AwardParent;
    eng::Ref<eng::Text> WithAwardMsg;
    eng::Ref<eng::Text> WithAwardQues;
    eng::Ref<eng::Text> TextOk;
    eng::Ref<eng::Button> OnOkBtn;
    eng::Ref<eng::Button> OnCancelBtn;
    ZRCallBackVoid OnOk;

    // A new box from the template; every call makes another.
    static std::shared_ptr<MircaleAlertBoxCtrl> GetInstance();
    void ShowOnlyText(const std::string& msg, ZRCallBackVoid onOk, const std::string& okLabel);
    void ShowWithAward(const std::string& msg, const std::string& question, eng::SceneObject* award,
                       ZRCallBackVoid onOk, const std::string& okLabel);
    void OnClickOk();
    void OnClickClose();

private:
    void Prepare(ZRCallBackVoid onOk, const std::string& okLabel);
};

// The entry selector of the miracle building functions: 0 enters the guard
// view (its map position forgotten), -1 opens the info dialog, any other
// value does nothing.
class MiracleBuildingExtSelector {
public:
    static void Selector(const std::string& buidId, int func);
};
