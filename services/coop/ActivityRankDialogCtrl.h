#pragma once
// The exploit ranking of one activity map, ten rows a page as the list
// reaches its end, with each rank's award and the local player's own row.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/ZRSqlite.h"
#include "engine/routine.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "player/ResourceData.h"
#include "ui/core/HotBaseDialog.h"

class Player;
class UIWarpContent_V2;

namespace activity_commands {
inline constexpr const char* kExploitRankData = "main.logic_activity.on_getActivityExploitRankData";
}  // namespace activity_commands

class ActivityRankAwardConfig {
public:
    static constexpr const char* kTable = "t_activity_exploit_rank_award";
    int32_t minRank = 0;
    int32_t maxRank = 0;
    ::AwardList awardList;
    std::string rankImgPath;

    // Columns that are no numbers read 0, an award text that does not read
    // gives no awards (both logged).
    static std::shared_ptr<ActivityRankAwardConfig> Parse(const ZRSqliteRow& row);
    bool Holds(int32_t rank) const { return minRank <= rank && rank <= maxRank; }
    // The first bracket of `list` that holds the rank; none without one.
    static std::shared_ptr<ActivityRankAwardConfig> FirstHolding(
        const std::vector<std::shared_ptr<ActivityRankAwardConfig>>& list, int32_t rank);
};

class ActivityExploitRankData {
public:
    std::shared_ptr<Player> playerInfo;
    int32_t rankNum = 0;
    int32_t exploitNum = 0;
    std::shared_ptr<ActivityRankAwardConfig> curRankConfigData;

    static std::shared_ptr<ActivityExploitRankData> Prase(std::shared_ptr<Player> player, int32_t rankNum,
                                                          int32_t exploitNum,
                                                          std::shared_ptr<ActivityRankAwardConfig> config);
};

class ActivityExploitRankItemCtrl : public HotBehaviour {
    ZR_CLASS(ActivityExploitRankItemCtrl, HotBehaviour, "ActivityExploitRankItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Activity/ActivityExploitRankItem";

    eng::Ref<eng::Text> RankNumText;
    eng::Ref<eng::Image> RankImg;
    eng::Ref<eng::RawImage> HeadImg;
    eng::Ref<eng::Text> LevelText;
    eng::Ref<eng::Text> NameText;
    eng::Ref<eng::Text> ExploitText;
    eng::Ref<eng::SceneObject> AwardContent;
    eng::Ref<eng::SceneObject> SelfTag;

    static std::shared_ptr<ActivityExploitRankItemCtrl> Show(eng::Transform* parent);
    // A row without a bracket has no image and no awards; one without a player
    // keeps text 24 and level "0".
    void Refresh(const ActivityExploitRankData& row);
    // " 99 " up to 99, the bare number above.
    static std::string RankText(int32_t rank);
};

class ActivityRankDialogCtrl : public HotBaseDialog {
    ZR_CLASS(ActivityRankDialogCtrl, HotBaseDialog, "ActivityRankDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Activity/ActivityExploitRankDialog";
    static constexpr int kPageCount = 10;
    static constexpr int kPlaceholderRows = 110;

    eng::Ref<eng::RawImage> RawBg;
    eng::Ref<eng::Text> TitleText;
    eng::Ref<eng::Button> CloseButton;
    eng::Ref<UIWarpContent_V2> DragPanel;
    eng::Ref<eng::SceneObject> RankContent;
    eng::Ref<eng::Text> SelfRankTipsText;
    eng::Ref<eng::Text> SelfRankNumText;
    eng::Ref<eng::Image> SelfRankImg;
    eng::Ref<eng::Text> SelfExploitText;
    eng::Ref<eng::Text> SelfLevelText;
    eng::Ref<eng::Text> SelfNameText;
    eng::Ref<eng::RawImage> SelfHeadImg;
    eng::Ref<eng::SceneObject> SelfAwardContent;
    eng::Ref<eng::Text> SelfNoAwardTips;
    eng::Ref<eng::Text> SelfNoExploitTips;

    std::string mapId;
    std::vector<std::shared_ptr<ActivityRankAwardConfig>> activityRankAwardConfigList;
    std::vector<std::shared_ptr<ActivityExploitRankData>> rankInfoDataList;
    std::shared_ptr<ActivityExploitRankData> SelfRankInfoData;
    int hasLoadedMaxPageIndex = -1;
    int curPageIndex = 0;
    bool isEndUpdate = false;
    bool isDoUpdate = false;
    bool isRequestError = false;
    float resetRequestTime = 3;

    // None (logged) without its template.
    static std::shared_ptr<ActivityRankDialogCtrl> Show(const std::string& mapId);
    void Init(const std::string& mapId);
    // Asks for `curPageIndex` unless it is asked for or loaded already.
    void ShowActivityRankItem();
    // The list reached its end.
    void OnUpdateItemData();
    void OnClickClose();

private:
    void InitList();
    void OnPage(const eng::Json& reply);
    void OnPageError(const std::string& err);
    void ShowSelfRankInfo();
    void ShowNullRankInfo();
    void Redraw(int count);
    void FillRow(eng::SceneObject& go, int index);
    void ResetRequestTime();
    eng::Routine ResetRequestRoutine(float seconds);

    std::string _mask;
    eng::RoutineHandle _resetRoutine;
};
