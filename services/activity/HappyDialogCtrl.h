#pragma once
// The happy-days (novice carnival) dialog: a fixed number of days, each with
// its missions; a claimed mission pays its awards and activity score, which
// fills a bar of score boxes. Days, missions and boxes come from the
// configuration; the server holds the current day, progress and flags.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/core/UIBase.h"
#include "ui/widgets/UIButton.h"

// One day of the configuration.
struct CumulateAwardData {
    int32_t id = 0;
    std::string day, mission;
    std::vector<std::string> conditions, awardActivityScores;
    // Mission index to its award strings.
    std::map<int, std::vector<std::string>> awardDic;

    // The day of the row's id, day, mission, condition, award_activity_score and award_item cells.
    static CumulateAwardData Parse(const std::string& id, const std::string& day, const std::string& mission,
                                   const std::string& condition, const std::string& scores, const std::string& items);
};

// One score box of the configuration.
struct ScoreRewardData {
    int32_t id = 0;
    int32_t scoreLock = 0;
    std::string awardConfig;
};

class HappyCumulativeItem : public UIBase {
    ZR_CLASS(HappyCumulativeItem, UIBase, "HappyCumulativeItem")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Activity/Happy/HappyCumulativeItem.prefab";
    Hot<CommonButton> btn_receive;
    eng::Ref<eng::SceneObject> progressImg, rewards, GO_got, activityNum;
    eng::Ref<eng::Text> progressTxt, descTxt, UnTips;
    bool showRP = false;

    static std::shared_ptr<HappyCumulativeItem> CreateItem(eng::Transform* parent);
    void ShowGot();
    void ShowUnAchieve();
    void ShowEnd();
    void ShowUnOpen();
    void ShowCanReceive();
    void SetBtnGray(bool flag);

private:
    void State(bool got, bool claim, int tips);
};

class ActivityScoreRewardItem : public UIButton {
    ZR_CLASS(ActivityScoreRewardItem, UIButton, "ActivityScoreRewardItem")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Activity/Happy/ScoreReward.prefab";
    eng::Ref<eng::SceneObject> go_received, go_award, go_mask, go_lock, go_ef_lighting, go_rp;
    eng::Ref<eng::Text> scoreNum;
    eng::Ref<eng::Image> go_kp;
    std::string unAchieve = "#808080ff", onAchieve = "#ffffffff";
    Hot<UIButton> receivedbtn;

    static std::shared_ptr<ActivityScoreRewardItem> CreateItem(eng::Transform* parent);
    void OnUnlock();
    void OnReceived();
    void OnLock();

private:
    void State(bool unlocked, bool received);
};

// A day tab: a toggle of the days' group with its check mark and title.
class ActivityDayItemCtrl : public UIBase {
    ZR_CLASS(ActivityDayItemCtrl, UIBase, "ActivityDayItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Activity/Happy/ActivityDayItemCtrl.prefab";
    eng::Ref<eng::Toggle> toggle;
    eng::Ref<eng::SceneObject> selectedImg, label_recommend, label_hot, isLock, go_rp;
    eng::Ref<eng::Text> day_title;
    std::string txtNormalColor = "#78572Dff", txtSelectedColor = "#9C5B36ff";

    static std::shared_ptr<ActivityDayItemCtrl> CreateItem(eng::Transform* parent);
    void SetTextColor(bool selected);
    void OnState(bool down);
};

class HappyDialogCtrl : public HotBaseDialog {
    ZR_CLASS(HappyDialogCtrl, HotBaseDialog, "HappyDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Activity/Happy/HappyDialog";
    static constexpr const char* kDaySql = "select * from t_activity_happy";
    static constexpr const char* kBoxSql = "select * from t_activity_happy_score";
    static constexpr const char* SCORE_CONFIG = "5,54,5";
    static constexpr const char* kTimeCmd = "main.logic_happy.on_getTimeTips";
    static constexpr const char* kScoreCmd = "main.logic_happy.on_getActivityScore";
    static constexpr const char* kBoxCmd = "main.logic_happy.on_getScoreAwardReceiveInfo";
    static constexpr const char* kToggleCmd = "main.logic_happy.on_getToggleRP";
    static constexpr const char* kDayCmd = "main.logic_happy.on_getCurDayIndex";
    static constexpr const char* kReceivedCmd = "main.logic_happy.on_getHappyAwardReceiveInfo";
    static constexpr const char* kProgressCmd = "main.logic_happy.on_getHappyCumulateDataInfo";
    static constexpr const char* kClaimCmd = "main.logic_happy.on_receiveHappyAward";
    static constexpr const char* kBoxClaimCmd = "main.logic_happy.on_receiveHappyScoreAward";

    // True once the dialog found the activity over: the periodic badge check stops.
    static bool& isEnd() {
        struct Tag;
        return eng::reset_static<bool, Tag>();
    }
    static std::shared_ptr<HappyDialogCtrl> Show();
    // "0n" for n up to 9, else n.
    static std::string Index2Str(int n);
    static std::string MissionKey(int dayId, int mission) { return Index2Str(dayId) + std::to_string(mission); }
    // Every "X" of the template as the green target.
    static std::string MissionText(const std::string& mission, const std::string& target);

    eng::Ref<eng::SceneObject> contents, mainScoreItemAnchor, awards, days, boxes;
    Hot<UIButton> btnClose;
    eng::Ref<eng::Slider> sliderProgress;
    eng::Ref<eng::RawImage> titleBg;
    eng::Ref<eng::Text> curScoreTips, fishText;
    eng::Ref<eng::ScrollRect> scrollRect;
    eng::Ref<eng::SceneObject> contentTransform, viewPointTransform;

    std::map<int, CumulateAwardData> cumulateAwardDataDic;
    std::map<int, ScoreRewardData> scoreRewardDataDic;
    std::map<int, bool> scoreRewardReceiveDic;
    float maxScoreNum = 0;
    int32_t curDayIndex = 0;
    int32_t curScoreNum = 0;
    // The day whose missions are on show; replies of another day are dropped.
    int shownDay = 0;
    std::vector<std::shared_ptr<ActivityDayItemCtrl>> toggles;
    std::vector<std::shared_ptr<HappyCumulativeItem>> happyCumulativeItemList;
    std::vector<std::shared_ptr<ActivityScoreRewardItem>> scoreAwardResItemList;

    void Init();
    void GetHappyRewardInfo();
    void GetScoreInfo();
    void ShowAwardInfo(int day, bool on);
    void InitShow(int day) { ShowAwardInfo(day, true); }
    void InitCumulateItem(int day);
    void ReceiveAward(int day, int mission);
    void ReceiveScoreAward(int box);
    void ReFreshMainCoinItem();
    void ReFreshScoreAward();
    void ReFreshDayItemRP(int day);
    void CenterOnItem(eng::Transform& target);
    void OnClickClose();
    // The bar's share of `score`; 0 with no full value.
    float Share(float score) const { return maxScoreNum > 0 ? score / maxScoreNum : 0.f; }

private:
    std::weak_ptr<HappyDialogCtrl> Self();
    eng::CanvasGroup& Group();
    void ShowScoreFace(eng::SceneObject* anchor, const std::string& number);
    void SetBoxState(int box, int score);
    void OnCurDay(const eng::Json& reply);
    void OnProgress(int day, int mission, bool received, const eng::Json& reply);
};
