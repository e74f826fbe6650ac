#pragma once
// The sweep of a train point level: the level, the cost of one and of the
// multiple sweep, the awards and the remaining sweeps; the check and the sweep
// requests, then the results played one entry per sweep, newest on top, and a
// summary of the common resources on top of them all.
#include <memory>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "engine/ui/widgets.h"
#include "modes/adventure/TrainPointLevelData.h"
#include "ui/core/HotBaseDialog.h"

class AdvTrainPointLevelSelectDialogCtrl;
class ScrollRectCtrl;
class ZrCommonButton;

// One entry of the result list: one sweep, or the summary.
class AdvSweepAwardListItemCtrl : public HotBehaviour {
    ZR_CLASS(AdvSweepAwardListItemCtrl, HotBehaviour, "AdvSweepAwardListItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Adventure/AdvSweepAwardListItem";
    static constexpr float kItemScale = 0.7f;

    eng::Ref<eng::Text> Title;
    eng::Ref<eng::SceneObject> AwardResContainer;

    // Seconds per award before the factor.
    float speed = 0.1f;
    std::shared_ptr<AdvSweepAwardData> _sweepAwardData;
    AwardData::List awardDataList;
    // Gold, wood and hero card experience, taken out of the entry.
    AwardData::List CommonAwardList;

    static std::shared_ptr<AdvSweepAwardListItemCtrl> Show(eng::Transform* parent,
                                                          std::shared_ptr<AdvSweepAwardData> sweepAwardData);
    static std::shared_ptr<AdvSweepAwardListItemCtrl> ShowAllCommontAward(eng::Transform* parent,
                                                                          const AwardData::List& commonAwardDatas);
    // Parses the entry's result (its gains reach the player's stores here).
    void Init(std::shared_ptr<AdvSweepAwardData> sweepAwardData);
    void InitCommonAwardList(const AwardData::List& commonAwardDatas);
    eng::Routine ShowAwardResInfo(float animSpeed);
};

class AdvTrainLevelSweepDialogCtrl : public HotBaseDialog {
    ZR_CLASS(AdvTrainLevelSweepDialogCtrl, HotBaseDialog, "AdvTrainLevelSweepDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Adventure/AdvTrainLevelSweepDialog";
    static constexpr const char* kCheckCmd = "main.logic_adventure.on_checkIsCanTrainSweep";
    static constexpr const char* kSweepCmd = "main.logic_adventure.on_sweepOnTrainPoint";
    static constexpr const char* kGuidance = "AdvTrainLevelSweepDialog";
    static constexpr const char* kSound = "BuildOut/Sounds/UI/ui_cardupgrade.asset";
    static constexpr int kMaxMultipleSweep = 10;
    static constexpr float kEntrySeconds = 0.2f;

    // ---- set on the template
    eng::Ref<eng::RawImage> Bg;
    eng::Ref<eng::Image> TrainLevelImg;
    eng::Ref<eng::Text> TrainPointName, SweepNumText, CertainAwardLabelText, PrestigeAwardLabelText;
    eng::Ref<eng::SceneObject> AwardInfoParent, CertainAwardContainer, PrestigeAwardContainer;
    eng::Ref<eng::SceneObject> SweepInfoParent, SweepAwardItemContainer;
    eng::Ref<ScrollRectCtrl> PrestigeAwardDragPanelScrollCtrl, SweepDragPanelScrollCtrl;
    eng::Ref<eng::Button> SweepOnceBtn, SweepTemTimeBtn;
    eng::Ref<eng::SceneObject> SweepOnceCostResContainerGo, SweepTenTimeCostResContainerGo, Btn;
    eng::Ref<eng::Button> PurchaseSweepNumBtn;
    eng::Ref<eng::SceneObject> PurchaseSweepNumImage;
    eng::Ref<eng::Button> SpeedUpBtn;
    // Wired by the script: stored clicks of a template reach engine objects only.
    eng::Ref<eng::Button> CloseBtn;

    static std::shared_ptr<AdvTrainLevelSweepDialogCtrl> Show(TrainPointLevelDataPtr selectLevelData,
                                                             const AwardData::List& certainAwardResList,
                                                             const AwardData::List& costResList,
                                                             const std::string& curTrainPointId,
                                                             std::shared_ptr<AdvTrainPointLevelSelectDialogCtrl> selectDialog);
    // True while a live older dialog carries a sweep dialog.
    static bool IsExisted();

    void Init(TrainPointLevelDataPtr selectLevelData, const AwardData::List& certainAwardResList,
              const AwardData::List& costResList, const std::string& curTrainPointId,
              std::shared_ptr<AdvTrainPointLevelSelectDialogCtrl> selectDialog);
    // Makes the record current and redraws the counts and costs.
    void RefreshUI(TrainPointLevelDataPtr selectLevelData);
    const TrainPointLevelDataPtr& CurTrainLevelData() const { return curTrainLevelData; }

    // The count of the multiple sweep: the surplus when it is at most 9 and
    // not 0, else 10.
    static int MultipleSweepCount(int surplus);
    void CheckTrainSweep(int trainSweepCount);
    void OnClickTrainSweepManyTimes();
    void OnClickPurchaseSweepNum();
    void OnClickSpeedUp() { animSpeed = fastAnimSpeed; }
    void OnClickClose();

    float AnimSpeed() const { return animSpeed; }
    const std::vector<std::shared_ptr<AdvSweepAwardData>>& SweepAwardDataList() const { return _advSweepAwardDataList; }
    const std::string& SweepLoadingId() const { return sweepLoadingId; }
    // The one-sweep cost of the train point's row.
    const AwardData::List& SweepCost() const { return sweepCost; }

protected:
    void OnDestroy();

private:
    void ShowLevelAndAwards();
    void ShowSweepNum();
    void ShowButtons(bool shown);
    bool Affordable(int count) const;
    void OnCheckReply(const eng::Json& reply, int count);
    void SweepBattleCorps(int trainSweepCount);
    eng::Routine UpdateTrainSweepDragPanel();
    int32_t MaxPurchase() const;
    std::shared_ptr<AdvTrainLevelSweepDialogCtrl> Self();

    TrainPointLevelDataPtr curTrainLevelData;
    std::string curTrainPointId;
    AwardData::List costResList, certainAwardResList, sweepCost;
    std::weak_ptr<AdvTrainPointLevelSelectDialogCtrl> advTrainPointLevelSelectDialogCtrl;
    std::vector<std::shared_ptr<AdvSweepAwardData>> _advSweepAwardDataList;
    std::string sweepLoadingId;
    float fastAnimSpeed = 0.4f;
    float animSpeed = 1;
    int32_t headBannerIndex = 0;
};

void RegisterTrainPointClasses();
