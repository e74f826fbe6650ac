#pragma once
// The bounty board's records: the board level with its limits and level-up
// progress, one condition of the next level-up, and one mission. Each is a
// snapshot of a server record joined with its configuration row; the rules
// of what a mission or level is worth live on the server.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/json.h"
#include "player/AwardData.h"

class CardHeroModel;

enum class BountyListMissionRarity { None = -1, White = 0, Green = 1, Blue = 2, Purple = 3, Orange = 4 };
enum class BountyListMissionState { Unreceived = 0, Underway = 1, Completed = 2 };

class BountyListUpgradeCondition {
public:
    // "rarity:count", or a count alone for any rarity. An unparsable number raises.
    explicit BountyListUpgradeCondition(const std::string& conditionStr);

    BountyListMissionRarity MissionRarity() const { return missionRarity; }
    int NeedNum() const { return needNum; }

private:
    BountyListMissionRarity missionRarity = BountyListMissionRarity::None;
    int needNum = 0;
};

class BountyListData {
public:
    static constexpr const char* kTable = "t_bounty_list_config";

    // From a level record ("level", "resetTime", "todayCompleteMissionNum",
    // "completedMission") and the level's row. A missing key, an unparsable
    // number or a missing row raises; `Parse` is the form that logs instead.
    explicit BountyListData(const eng::Json& dataDic);
    // None, with the reason logged, where the record or its row does not read.
    static std::shared_ptr<BountyListData> Parse(const eng::Json& dataDic);

    int Level() const { return level; }
    const std::string& Title() const { return title; }
    int ResetTime() const { return resetTime; }
    int MaxMissionNum() const { return maxMissionNum; }
    int UpgradeMissionNum() const { return upgradeMissionNum; }
    int TodayCompleteMissionNum() const { return todayCompleteMissionNum; }
    const std::string& LvImg() const { return lvImg; }
    const std::string& RuleStr() const { return ruleStr; }
    const AwardData::List& RefreshCost() const { return refreshCost; }
    const std::vector<BountyListUpgradeCondition>& UpgradeConditions() const { return upgradeConditions; }
    // Level-up progress for display. Sorts the conditions in place, highest
    // rarity first (any rarity last); each rarity key is capped on its own,
    // so the total can pass UpgradeMissionNum.
    int RequestedCompletedMissionNum();

private:
    int level = 0;
    std::string title;
    int resetTime = 0;
    int maxMissionNum = 0;
    int upgradeMissionNum = 0;
    int todayCompleteMissionNum = 0;
    std::string lvImg;
    std::string ruleStr;
    AwardData::List refreshCost;
    // Rarity to count, in the server's key order.
    std::vector<std::pair<int, int>> compeletedMissionDic;
    std::vector<BountyListUpgradeCondition> upgradeConditions;
};

class BountyListMissionData {
public:
    static constexpr const char* kTable = "t_bounty_list_mission";
    static constexpr const char* kCountryTable = "t_country";

    // From a mission record and the mission's row; raises as BountyListData does.
    explicit BountyListMissionData(const eng::Json& netData);
    // None, logged with the record's "_id" and the reason, where it does not read.
    static std::shared_ptr<BountyListMissionData> Parse(const eng::Json& netData);

    const std::string& MgId() const { return mgId; }
    const std::string& StaticId() const { return staticId; }
    BountyListMissionRarity Rarity() const { return rarity; }
    const std::string& Name() const { return name; }
    const std::string& Desc() const { return desc; }
    const std::shared_ptr<AwardData>& Award() const { return award; }
    int EndTime() const { return endTime; }
    BountyListMissionState MissionState() const { return missionState; }
    const std::vector<std::shared_ptr<CardHeroModel>>& SendedCardList() const { return sendedCardList; }
    int PosIndex() const { return posIndex; }
    int RequiredTime() const { return requiredTime; }
    int RequiredTotalCardNum() const { return requiredTotalCardNum; }
    int LimitedStarNum() const { return limitedStarNum; }
    int LimitedStarCardRequiredNum() const { return limitedStarCardRequiredNum; }
    const std::vector<int>& RequiredCountryArray() const { return requiredCountryArray; }
    bool IsChecked() const { return isChecked; }

    // Underway and the server time at or past the end: completed.
    void RefreshState();
    // The cards of the dispatch dialog's slots, in slot order, empty ones skipped.
    void RefreshSendedCardList(const std::vector<std::shared_ptr<CardHeroModel>>& curMissionSendedCards);
    // Developer aid: completed at once, on this client only, in a Debug build.
    void ChangeState();

private:
    std::string mgId;
    std::string staticId;
    BountyListMissionRarity rarity = BountyListMissionRarity::White;
    std::string name;
    std::string desc;
    std::shared_ptr<AwardData> award;
    int endTime = 0;
    BountyListMissionState missionState = BountyListMissionState::Unreceived;
    std::vector<std::shared_ptr<CardHeroModel>> sendedCardList;
    int posIndex = 0;
    int requiredTime = 0;
    int requiredTotalCardNum = 0;
    int limitedStarNum = 0;
    int limitedStarCardRequiredNum = 0;
    std::vector<int> requiredCountryArray;
    bool isChecked = false;
};
