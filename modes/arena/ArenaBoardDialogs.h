/*
 * Declares dialogs and rows that share one life cycle: a static Show creates the object from the
 * prefab at kPath and calls Init, which fills the widgets. The mission and battle record dialogs
 * then fetch their data by remote call and hand one parsed record to each row, while the rules
 * dialog works from configuration and module data. The widget references are registered by name in
 * RegisterMembers.
 */
#pragma once
// The dialogs of the arena map's boards: the daily missions with their
// collect, the local player's battle records, and the rules with the bands
// of the daily rank award.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "framework/ZRCallBack.h"
#include "modes/arena/ArenaRecords.h"
#include "ui/core/HotBaseDialog.h"

namespace arena_commands {
inline constexpr const char* kGetArenaDailyMission = "main.logic_arena.on_getArenaDailyMission";
inline constexpr const char* kGetDailyMissionAward = "main.logic_arena.on_getDailyMissionAward";
inline constexpr const char* kGetAllArenaBattleRecord = "main.logic_arena.on_getAllArenaBattleRecord";
}  // namespace arena_commands

class ArenaDailyMissionDialogCtrl : public HotBaseDialog {
    ZR_CLASS(ArenaDailyMissionDialogCtrl, HotBaseDialog, "ArenaDailyMissionDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Arena/ArenaDailyMissionDialog";
    // Configuration key of the reset time; the text before its first colon is displayed as the
    // hour.
    static constexpr const char* kResetTimeKey = "dailyMissionResetTime";

    eng::Ref<eng::RawImage> BgRawImg;
    eng::Ref<eng::Text> TitleText;
    eng::Ref<eng::SceneObject> MissionListContainer;
    eng::Ref<eng::Text> ResetTipsText;
    eng::Ref<eng::Text> TodayCountText;

    // Returns null when the prefab could not be created. Otherwise Init has already run, but the
    // missions appear later, with the reply.
    static std::shared_ptr<ArenaDailyMissionDialogCtrl> Show();
    void Init();
    // Serves the first load and the refresh after a collect, when a row's callback calls it again.
    // Without an RpcClient it does nothing.
    void GetMissionList();
    // Open entries first, then the collected ones, each in list order; the
    // entry `missionId` counts as collected.
    void ShowItemMission(const std::string& missionId);
    void OnClickClose();

    const std::vector<std::shared_ptr<ArenaMissionData>>& MissionList() const { return missionList; }

private:
    // A reply without some part builds what is there and leaves the rest as shown (logged).
    void OnMissionList(const eng::Json& reply);

    // Refilled by each reply. The rows share these records instead of copying them, so a state set
    // by ShowItemMission is the one the rows read.
    std::vector<std::shared_ptr<ArenaMissionData>> missionList;
};

class ArenaMissionItemCtrl : public HotBehaviour {
    ZR_CLASS(ArenaMissionItemCtrl, HotBehaviour, "ArenaMissionItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Arena/ArenaMissionItem";

    eng::Ref<eng::Text> MissionContentText;
    eng::Ref<eng::Image> NotReachImg;
    eng::Ref<eng::Image> ReceiveAwardImg;
    // RefreshUI shows it for a Reached mission and hides it for NotReach and ReceivedtAward.
    eng::Ref<eng::Image> GetAwardBtn;
    eng::Ref<eng::SceneObject> AwardListContainerGO;

    static std::shared_ptr<ArenaMissionItemCtrl> Show(eng::Transform* parent,
                                                     const std::shared_ptr<ArenaMissionData>& missionData,
                                                     ZRCallBackVoid OnGetAward);
    // Keeps the record for a later click and draws it at once. The callback may be empty; it is
    // tested before it is called.
    void Init(const std::shared_ptr<ArenaMissionData>& missionData, ZRCallBackVoid OnGetAward);
    // Draws the record passed in without storing it, so a click still collects the one given to
    // Init. A null record changes nothing.
    void RefreshUI(const std::shared_ptr<ArenaMissionData>& missionData);
    // The collect; its award is applied even when the row went meanwhile.
    void OnClickGetAwardBtn();

    const std::shared_ptr<ArenaMissionData>& curMissionData() const { return curMissionData_; }

private:
    // Supplies the id and the type for the collect; while it is null, a click does nothing.
    std::shared_ptr<ArenaMissionData> curMissionData_;
    // Runs after a successful collect, provided the row still exists then.
    ZRCallBackVoid OnGetAward;
};

class ArenaBattleRecordDialogCtrl : public HotBaseDialog {
    ZR_CLASS(ArenaBattleRecordDialogCtrl, HotBaseDialog, "ArenaBattleRecordDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Arena/ArenaBattleRecordDialog";

    eng::Ref<eng::RawImage> BgRawImg;
    eng::Ref<eng::Text> DialogTitleText;
    eng::Ref<eng::Text> WinOrFailText;
    eng::Ref<eng::Text> AttactOrDefenseText;
    eng::Ref<eng::Text> OpponentPlayerText;
    eng::Ref<eng::Text> TimeText;
    eng::Ref<eng::SceneObject> BattleRecordContainerGO;

    static std::shared_ptr<ArenaBattleRecordDialogCtrl> Show();
    void Init();
    // Requests the records and adds a row for each entry that parses; a reply without a "dataList"
    // array is logged and adds none.
    void GetBattleRecorList();
    void OnClickClose();
};

class ArenaBattleRecordItemCtrl : public HotBehaviour {
    ZR_CLASS(ArenaBattleRecordItemCtrl, HotBehaviour, "ArenaBattleRecordItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Arena/ArenaBattleRecordItem";

    eng::Ref<eng::Image> FailImg;
    eng::Ref<eng::Image> SuccessImg;
    eng::Ref<eng::Image> AttackImg;
    eng::Ref<eng::Image> DefenseImg;
    eng::Ref<eng::Image> RankUpImg;
    eng::Ref<eng::Image> RankDownImg;
    eng::Ref<eng::RawImage> OpponentPlayerIcon;
    eng::Ref<eng::Text> OpponentPlayerLevelText;
    eng::Ref<eng::Text> OpponentPlayerNameText;
    eng::Ref<eng::Text> OpponentPlayerFightingText;
    eng::Ref<eng::Text> BattleTimeText;
    eng::Ref<eng::Text> RankChangedText;

    static std::shared_ptr<ArenaBattleRecordItemCtrl> Show(eng::Transform* parent,
                                                          const std::shared_ptr<ArenaBattleRecordData>& battleData);
    // A null record returns at once and leaves the row as the prefab has it.
    void Init(const std::shared_ptr<ArenaBattleRecordData>& data);
    // Only a won attack or a lost defence that moved ranks shows the change.
    void ShowRankNumChanged(const ArenaBattleRecordData& data);
};

class ArenaRuleDialogCtrl : public HotBaseDialog {
    ZR_CLASS(ArenaRuleDialogCtrl, HotBaseDialog, "ArenaRuleDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Arena/ArenaRuleContentDiolag";
    // Configuration key of the rule text; without a value the prefab's own text stays.
    static constexpr const char* kRuleKey = "ruleContent";

    eng::Ref<eng::RawImage> RawBg;
    eng::Ref<eng::Text> RulePanleTitleText;
    eng::Ref<eng::Text> RuleContentTitleText;
    eng::Ref<eng::Text> AwardTitleText;
    eng::Ref<eng::Text> RuleContentText;
    eng::Ref<eng::SceneObject> AwardListContaienr;

    static std::shared_ptr<ArenaRuleDialogCtrl> Show();
    void Init();
    void OnClickClose();
};
