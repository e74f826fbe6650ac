#pragma once
// The player's mission book, a long-lived dialog opened from the HUD footer:
// the daily tasks with their score bar and reward boxes (an archer shoots the
// boxes open as the score reaches them), the main map mission and the branch
// missions, each with a go-to.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim_events.h"
#include "engine/delegate.h"
#include "engine/json.h"
#include "engine/math.h"
#include "tilemap/MissionModule.h"
#include "ui/core/UIDialog.h"

class ZRSqliteRow;
class DailyMissionGrid;
namespace UIWrapper {
struct UIWrapper_MissionDialog;
class UIWrapper_MissionItem;
class UIWrapper_DailyMissionRewardItem;
}  // namespace UIWrapper

struct MissionTypeData {
    std::string title;
};

// One row of t_dailymission_info.
struct DailyMissionData {
    std::string id;
    int type = 0;
    int count = 0;
    std::string desc;
    std::string condition;
    std::string reward;
    int score = 0;
    // None, logged, when a number cell does not read.
    static std::optional<DailyMissionData> Parse(const ZRSqliteRow& row);
};

// One row of t_dailymission_rewards: a box on the score bar.
struct DailyMissionRewardData {
    std::string id;
    int reach = 0;
    std::string monster;
    eng::Vec3 monster_size{1, 1, 1};
    std::string monster_anim_die;
    std::string close;
    std::string open;
    std::string reward;
    eng::Ref<eng::Animator> anim;
    // None, logged, when "reach" does not read; a "monster_size" that is not
    // three numbers gives (1, 1, 1), logged.
    static std::optional<DailyMissionRewardData> Parse(const ZRSqliteRow& row);
};

// One task's state from the server.
struct DailyMissionInfo {
    std::string id;
    int type = 0;
    int progress = 0;
    bool received = false;
    static DailyMissionInfo Parse(const eng::Json& map);
};

// The daily score and the claimed boxes.
struct DailyInfo {
    int progress = 0;
    std::vector<std::string> rewards;
    // The last box whose reach is not above the score; -1 for none.
    int reachIndex = -1;
    static DailyInfo Parse(const eng::Json& map, const std::vector<DailyMissionRewardData>& boxes);
    bool Claimed(const std::string& id) const;
};

// The last word of `text`, words being separated by runs of white space
// (ASCII and Unicode spaces); `text` itself when it has none.
std::string MissionLastWord(const std::string& text);

class MissionDialog : public UIDialog {
    ZR_CLASS(MissionDialog, UIDialog, "MissionDialog")

public:
    static constexpr const char* kInfoCmd = "main.logic_mission.on_getDailyMissionInfo";
    static constexpr const char* kCompleteCmd = "main.logic_mission.on_dailyMissionCompleted";
    static constexpr const char* kAwardCmd = "main.logic_mission.on_getDailyMissionAward";
    static constexpr const char* kArcher = "BuildOut/Anim_2D/ef_ui_xiaoren_gongjianshou.prefab";
    static constexpr const char* kAnimRoot = "BuildOut/Anim_2D/";
    static constexpr const char* kBoxEffect = "BuildOut/Art/EffectUI_q41/ef_ui_guangy_1.prefab";
    static constexpr const char* kFlyIcon = "BuildOut/ScenePrefabs/Award/ResItem";
    static constexpr float kBoxSpan = 820;
    static constexpr float kToastTime = 1.7f;

    std::array<MissionTypeData, 3> types;
    std::vector<DailyMissionData> dailyMissionDatas;
    ZRCollections::OrderedMap<std::string, DailyMissionInfo> dailyMissionInfos;
    std::vector<DailyMissionRewardData> dailyMissionRewardDatas;
    std::optional<DailyInfo> dailyInfo;
    int max = 0;
    std::optional<Mission> main;
    std::vector<Mission> branches;
    std::optional<Mission> current;
    std::shared_ptr<UIWrapper::UIWrapper_MissionDialog> wrapper;
    bool getting = false;
    eng::Ref<eng::Animator> jianshouAnim;

    // The comparison of the daily sort: negative when a comes first.
    int Compare(const DailyMissionData& a, const DailyMissionData& b) const;
    void SortDailyMissions();
    // Where the go-to of a task of `type` leads; the dialog hides.
    void GotoView(int type);
    void ShowPage(int tab);
    // The box's place along the bar: reach × 820 / max, 0 without boxes.
    float BoxX(int reach) const;
    // The score bar's fill: progress / max, 0 without boxes.
    float BarValue() const;
    // Completes task `index` of the list, unless a completion is under way.
    void Complete(int index);
    void ClickBox(int index);
    void GotoDetails();
    DailyMissionGrid* grid() const;

protected:
    void OnInit() override;
    void DoViewShonAnimation(Done callback) override;
    void OnHide() override;

private:
    std::weak_ptr<MissionDialog> Weak();
    void OnInfo(const eng::Json& reply);
    void OnCompleted(const std::string& id, const eng::Json& reply, UIBase* row);
    void OnBoxAward(int index, const eng::Json& reply);
    void UpdateScore();
    void RenderTab(int index, UIBase* item);
    void RenderBranch(int index, UIBase* item);
    void RenderDaily(int index, UIBase* item);
    void RenderBox(int index, UIBase* item);
    void FillDetails();
    void OpenBoxes(int from, int to);
    void OpenBox(int index);
    UIWrapper::UIWrapper_DailyMissionRewardItem* Box(int index) const;
    void EndGetting();

    // A new number per show, so a late reply or tween touches no later show.
    int showSerial = 0;
    eng::Delegate<void(bool)> onDailyDot;
};
