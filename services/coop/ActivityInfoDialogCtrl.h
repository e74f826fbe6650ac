#pragma once
// The overview of the running map activity: its stage and count-down, one
// item per target map, and for the selected map its boss, the round progress
// of its battles, whether it is open to the player (with the button that sends
// the player there), and the player's exploit grade and rank with awards.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ZRSqlite.h"
#include "engine/json.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "framework/BattleEvent.h"
#include "framework/HotBehaviour.h"
#include "modes/TerritoryHelper.h"
#include "ui/core/HotBaseDialog.h"

class ActivityMapData;
class AdvActivityBattleData;
enum class ActivityStage : int;

namespace activity_commands {
inline constexpr const char* kPlayerAllMapExploit = "main.logic_activity.on_getPlayerAllMapExploit";
inline constexpr const char* kLoclPlayerExploitRankAward = "main.logic_activity.on_getLoclPlayerExploitRankAwardByMapId";
}  // namespace activity_commands

// The arithmetic and table reads of the dialog, apart from its widgets.
namespace activity_info {
// Beaten commons, unbeaten commons, the boss: a stable sort by that key, in place.
void SortBattleList(std::vector<std::shared_ptr<AdvActivityBattleData>>& list);
// beaten ÷ total, 0.12 in place of 0 (no battles included).
float ProgressFill(int beaten, int total);
// "MM:SS" of the count-down: the "HH:" of the full form dropped.
std::string CountDownText(int seconds);
// "BF8258" above the limit, "35CF32" up to 20 below it, "FF2126" further below.
std::string LevelLimitColour(int limit, int level);

// The grade scan over the activity's rows of every map, in table order.
struct GradeScan {
    ZRSqliteRowPtr current, top, next;
};
GradeScan ScanGrades(const std::string& activityId, int32_t exploit);

// The rank award rows of the activity by map, keyed by minimum rank in table
// order (a later equal key replaces the earlier one in place).
using RankAwardRows = std::map<std::string, std::vector<std::pair<int32_t, ZRSqliteRowPtr>>>;
RankAwardRows ReadRankAwardRows(const std::string& activityId);
// Each row of the map whose minimum rank ≤ rank decides afresh; the last wins.
ZRSqliteRowPtr GetExploitRankConfig(const RankAwardRows& rows, const std::string& mapId, int32_t rank);
}  // namespace activity_info

class ActivityMapItemCtrl : public HotBehaviour {
    ZR_CLASS(ActivityMapItemCtrl, HotBehaviour, "ActivityMapItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Activity/ActivityMapItem";
    using ClickHandler = std::function<void(const std::string& mapId)>;

    eng::Ref<eng::Toggle> ItemToggle;
    eng::Ref<eng::SceneObject> SelectedMark;
    eng::Ref<eng::Text> BossNameText;
    eng::Ref<eng::Text> SelectedBossNameText;
    eng::Ref<eng::Text> BossKilledText;
    eng::Ref<eng::Text> LevelLimitText;
    eng::Ref<eng::SceneObject> BossShowingMark;

    std::shared_ptr<ActivityMapData> data;
    ClickHandler OnClickMapItem;

    // Under `parent`, its toggle in the parent's toggle group.
    static std::shared_ptr<ActivityMapItemCtrl> Show(eng::Transform* parent, std::shared_ptr<ActivityMapData> data,
                                                     ClickHandler onClick);
    void Init(std::shared_ptr<ActivityMapData> data, ClickHandler onClick, eng::ToggleGroup* group);
    void Refresh();
};

class ActivityProcessBarNodeItemCtrl : public HotBehaviour {
    ZR_CLASS(ActivityProcessBarNodeItemCtrl, HotBehaviour, "ActivityProcessBarNodeItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Activity/ActivityProcessBarNodeItem";
    static constexpr const char* kBeatenTint = "#FF7F7FFF";

    eng::Ref<eng::Image> NodeImg;
    eng::Ref<eng::Button> NodeButton;
    eng::Ref<eng::SceneObject> KilledTips;
    eng::Ref<eng::SceneObject> LockImg;
    eng::Ref<eng::SceneObject> BossFire1;
    eng::Ref<eng::SceneObject> BossFire2;

    static std::shared_ptr<ActivityProcessBarNodeItemCtrl> Show(eng::Transform* parent, const std::string& battleId,
                                                                std::shared_ptr<ActivityMapData> data);
    void RefreshUI(const std::string& battleId, const std::shared_ptr<ActivityMapData>& data);
};

class ActivityInfoDialogCtrl : public HotBaseDialog {
    ZR_CLASS(ActivityInfoDialogCtrl, HotBaseDialog, "ActivityInfoDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Activity/ActivityInfoDialog";
    static constexpr const char* kMapTable = "t_adv_map_info";

    eng::Ref<eng::RawImage> RawBg;
    eng::Ref<eng::Button> CloseButton;
    // Stage.
    eng::Ref<eng::Text> ActivityStageText;
    eng::Ref<eng::Button> ActivityStageButton;
    eng::Ref<eng::Image> ActivityTitleBg;
    eng::Ref<eng::SceneObject> CountDownImg;
    eng::Ref<eng::Text> CountDownText;
    eng::Ref<eng::SceneObject> RestingMark;
    // Maps and the selected map.
    eng::Ref<eng::SceneObject> MapContent;
    eng::Ref<eng::Text> MapTitleText;
    eng::Ref<eng::Text> BossNameText;
    eng::Ref<eng::Text> BossLevelText;
    eng::Ref<eng::SceneObject> StarContent;
    eng::Ref<eng::Image> BossImg;
    eng::Ref<eng::Button> BossImgButton;
    eng::Ref<eng::SceneObject> BossRestingMark;
    eng::Ref<eng::Text> MapNameText;
    eng::Ref<eng::Text> BossStateText;
    eng::Ref<eng::Button> BossStateButton;
    eng::Ref<eng::Slider> BossHpSlider;
    eng::Ref<eng::Image> BossHpFillImg;
    eng::Ref<eng::SceneObject> MapLockImg;
    eng::Ref<eng::Button> SendToMapButton;
    eng::Ref<eng::Text> SendToMapText;
    eng::Ref<eng::Button> KillRecordButton;
    // Progress.
    eng::Ref<eng::Text> BeginTipsText;
    eng::Ref<eng::Button> ProgressBarButton;
    eng::Ref<eng::SceneObject> NodeContent;
    eng::Ref<eng::Text> NonFightingTipsText;
    // Grade summary.
    eng::Ref<eng::Text> GradeTipsText;
    eng::Ref<eng::Text> GradeMailTipsText;
    eng::Ref<eng::Text> GradeNoAwardText;
    eng::Ref<eng::Button> GradeNoAwardButton;
    eng::Ref<eng::SceneObject> GradeExploitImg;
    eng::Ref<eng::Text> GradeFirstTipsText;
    eng::Ref<eng::Button> GradeTreasureBox;
    eng::Ref<eng::Text> GradeExploitText;
    eng::Ref<eng::Text> GradeGrowText;
    eng::Ref<eng::Button> GradeGrowButton;
    eng::Ref<eng::Text> GradeNextTipsText;
    eng::Ref<eng::Image> GradeImg;
    eng::Ref<eng::Text> GradeReachText;
    // Rank summary.
    eng::Ref<eng::Text> RankTipsText;
    eng::Ref<eng::Text> RankMailTipsText;
    eng::Ref<eng::Text> RankNoAwardText;
    eng::Ref<eng::Button> RankNoAwardButton;
    eng::Ref<eng::Text> RankNoExploitText;
    eng::Ref<eng::SceneObject> RankExploitImg;
    eng::Ref<eng::Text> RankClosestTipsText;
    eng::Ref<eng::Text> RankFirstTipsText;
    eng::Ref<eng::Button> RankTreasureBox;
    eng::Ref<eng::Text> RankExploitText;
    eng::Ref<eng::Image> RankImg;
    eng::Ref<eng::Text> RankGrowText;
    eng::Ref<eng::Button> RankGrowButton;
    eng::Ref<eng::Text> RankNumText;
    eng::Ref<eng::Text> RankReachText;

    std::shared_ptr<ActivityMapData> selecteaActivityMapData;
    std::map<std::string, int32_t> allMapExploitDic;
    std::map<std::string, std::shared_ptr<ActivityMapItemCtrl>> activityMapItemCtrlDic;
    std::map<std::string, std::string> advMapIdNameDic;
    std::map<int32_t, std::shared_ptr<TerritoryDynData>> territoryDynDataDic;
    activity_info::RankAwardRows exploitRankAwardAllMapConfigDic;
    std::function<void()> GetAllMapOpenStateFinished;
    BattleLogic::Event<> GetAllMapExploitFinished;
    // The round images, 1 to 3, with their two texts.
    struct RoundImage {
        eng::Ref<eng::Image> fill;
        eng::Ref<eng::Text> tips, num;
    };
    std::vector<RoundImage> roundImages;
    std::vector<eng::Ref<eng::SceneObject>> StarGoList;

    // None (logged) without its template; without an activity: toast 25, closed.
    static std::shared_ptr<ActivityInfoDialogCtrl> Show();
    void Init();
    void RefreshWholePanel();
    void ShowActivityStageTitleInfo();
    void RefrehCountDownText();
    void ShowAllMapItem();
    void SelectMap(const std::string& mapId);
    void OnClickSendToMap();
    void OnClickClose();
    void OnHide() override;

    void OnEnable();
    void OnDisable();

private:
    void RefreshMapDataInfoUI();
    void ShowBossInfo();
    void ShowMapUnlock();
    void ShowMapBattleProgress();
    void ShowExploitGradeAwardInfo();
    void ShowExploitGradeAwardDnyInfo();
    void ShowExploitRankAwardInfo();
    void OnRankSummary(const std::string& mapId, const eng::Json& reply);
    void ShowLastRoundState(eng::Text* grow, eng::Text* reach);
    bool IsMapOpen() const;
    bool LastRoundWon() const;
    void Listen(bool on);
    std::weak_ptr<ActivityInfoDialogCtrl> Weak();
    bool _listening = false;
};
