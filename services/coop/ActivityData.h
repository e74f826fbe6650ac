#pragma once
// The co-operative map activity as the client holds it: the activity (its
// dynamic data and t_activity_info row) and its state on one target map (the
// map's battle tiles and t_activity_map_rule row). The manager owns them and
// replaces a record as a whole; the fields are the records' data, the
// accessors what the screens read.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"

class AdvActivityBattleData;
class CardHeroModel;

enum class ActivityStage : int { Closed = -1, Preparatory = 0, Fighting = 1, Resting = 2 };

class ActivityData {
public:
    static constexpr const char* kTable = "t_activity_info";
    std::string activityId;
    // Unix seconds.
    int32_t beginTime = 0;
    int32_t endTime = 0;
    int32_t preparationBeginTime = 0;
    int32_t nextPreparationBeginTime = 0;
    std::vector<std::string> targetMapId;
    ActivityStage curActivityStage = ActivityStage::Closed;
    std::string activityName;
    bool needTeam = false;
    // One image name per stage 0, 1, 2, ";"-separated.
    std::string activityStageImg;
    // Two image names, ";"-separated: a map in play, a map finished.
    std::string territoryStateMarkImgStr;

    // An activity map; a value that is no map reads as a closed activity. The
    // activity's row missing is logged and leaves its columns empty.
    static std::shared_ptr<ActivityData> Parse(const eng::Json& dataObject);

    const std::string& ActivityId() const { return activityId; }
    const std::string& ActivityName() const { return activityName; }
    bool NeedTeam() const { return needTeam; }
    const std::vector<std::string>& TargetMapId() const { return targetMapId; }
    int32_t BeginTime() const { return beginTime; }
    int32_t EndTime() const { return endTime; }
    int32_t PreparationBeginTime() const { return preparationBeginTime; }
    int32_t NextPreparationBeginTime() const { return nextPreparationBeginTime; }
    ActivityStage CurActivityStage() const { return curActivityStage; }
    // Seconds to the stage's end on the device clock: the beginning while
    // preparing, the end while fighting, else 0.
    int RemainTime() const;
    // The stage's image; "" outside stages 0 to 2 or past the list's end.
    std::string CurStageImgName() const;
    // The map's mark on the territory: the second image once its boss is
    // killed in its last round, else the first; "" (logged) for a map not held.
    std::string GetTerritoryStateMarkImgByMapId(const std::string& mapId) const;
};

class ActivityMapData {
public:
    static constexpr const char* kRuleTable = "t_activity_map_rule";
    std::string activityId;
    std::string targetMapId;
    int32_t curRoundNum = 0;
    std::vector<std::shared_ptr<AdvActivityBattleData>> activityBattleDataList;
    // The same records by the decimal text of their tile id.
    std::map<std::string, std::shared_ptr<AdvActivityBattleData>> activityBattleDataDic;
    std::string ruleId;
    int32_t type = 0;
    int32_t maxRepeatRoundTimes = 0;
    int32_t maxLevelLimit = 0;
    int32_t increaseCardLevelPerRound = 0;
    int32_t increaseLevelLimitPerRound = 0;
    // "h:m:s".
    std::string bossChanllengeCd;
    int32_t killSoldierExploit = 0;
    int32_t killBossExploit = 0;
    // Device Unix seconds of the parse.
    int32_t lastUpdateTime = 0;

    // A map's battle map; none (logged) without its rule row. Battle records
    // without their configuration row are left out.
    static std::shared_ptr<ActivityMapData> Parse(const eng::Json& dataObject);

    const std::string& ActivityId() const { return activityId; }
    const std::string& TargetMapId() const { return targetMapId; }
    const std::string& RuleId() const { return ruleId; }
    int32_t Type() const { return type; }
    int32_t CurRoundNum() const { return curRoundNum; }
    int32_t MaxRepeatRoundTimes() const { return maxRepeatRoundTimes; }
    int32_t IncreaseCardLevelPerRound() const { return increaseCardLevelPerRound; }
    int32_t IncreaseLevelLimitPerRound() const { return increaseLevelLimitPerRound; }
    int32_t KillSoldierExploit() const { return killSoldierExploit; }
    int32_t KillBossExploit() const { return killBossExploit; }
    int32_t LastUpdateTime() const { return lastUpdateTime; }
    const std::vector<std::shared_ptr<AdvActivityBattleData>>& ActivityBattleDataList() const {
        return activityBattleDataList;
    }
    const std::map<std::string, std::shared_ptr<AdvActivityBattleData>>& ActivityBattleDataDic() const {
        return activityBattleDataDic;
    }

    // The first round's limit raised by the rounds played before this one.
    int MaxLevelLimit() const;
    // The cool-down in seconds; 0 for a text that is not h:m:s.
    int BossChanllengeCd() const;
    bool IsBossKilled() const;
    bool IsAllCommonKilled() const;
    std::shared_ptr<AdvActivityBattleData> MapBossAdvBattleData() const;
    // The boss deck's first hero; none without a boss battle.
    std::shared_ptr<CardHeroModel> ActivityMapBossCard() const;
    // Parsed in this very device second.
    bool IsOutOfDate() const;
    // The tile's newer record, in the keyed map and in place in the list.
    void RefreshBattleTileData(const std::shared_ptr<AdvActivityBattleData>& data);
    // Adds `data` to the list and the keyed map.
    void AddBattle(const std::shared_ptr<AdvActivityBattleData>& data);
};
