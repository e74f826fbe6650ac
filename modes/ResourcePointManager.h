#pragma once
// The resource points of the adventure maps the player occupies: their
// records from t_adv_res_info (one row per level), the hang-up times, the
// requests of the server's hang-up logic, the level-up check and the yield
// and halo of the occupied points. The keyword expansion of the
// configuration reads the halo rate.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ZRSqlite.h"
#include "engine/json.h"
#include "engine/routine.h"
#include "framework/BattleEvent.h"
#include "player/ResourceData.h"

// One point's record, from the first row of its id and refreshed to the
// level the server reports.
class ResPointData {
public:
    std::string id;
    std::string itemId;
    // Levels are compared as texts.
    std::string level;
    std::string levelLimit;
    std::string maxLevel;
    bool levelup = false;
    // The maps the halo applies to, joined by ";"; "0" is every map.
    std::string map;
    // levelup_conditions: "battle" (an adventure battle to pass), "res" (a cost).
    std::map<std::string, std::string> conditions;
    int64_t start_time = 0;
    std::string certainAwardRes;
    std::string uncertainAwardRes;
    std::string tips;
    // The preview of certainAwardRes; absent until a row has one.
    std::optional<AwardList> awards;
    int interval = 0;
    int dropInterval = 0;
    std::string dropResImg;
    std::string imgPath;
    bool IsShatter = false;
    // The halo targets, "type,id" entries joined by ";".
    std::string res;

    // The record of the first row of `id`, or null without a row.
    static std::shared_ptr<ResPointData> Parse(const std::string& id);
    void BindValue(const ZRSqliteRow& row);
    // Takes the row of this point with that level and limit; none: unchanged.
    void RefreshLevel(const std::string& level, const std::string& levelLimit);
};

// One per process (back to empty at an engine reset). Headless it needs no
// scene object: nothing of it runs per frame.
class ResourcePointManager {
public:
    static constexpr const char* kTable = "t_adv_res_info";
    static constexpr const char* kOccupyCmd = "main.logic_HangUp.on_occupyResourcePoint";
    static constexpr const char* kPreviewCmd = "main.logic_HangUp.on_previewAwardInfo";
    static constexpr const char* kRewardsCmd = "main.logic_HangUp.on_getHangUpRewards";
    static constexpr const char* kForceInfoCmd = "main.logic_HangUp.on_getHangupForceInfo";
    static constexpr const char* kLevelupCmd = "main.logic_HangUp.on_levelupOccupiedPoint";
    static constexpr float kToastSeconds = 1.7f;

    using CallBackDic = std::function<void(const eng::Json&)>;

    static ResourcePointManager& Instance();
    // The name of a level-up battle's row, for the refusal toast; none (logged)
    // when the row is missing. The resource building dialog shares it.
    static std::optional<std::string> LevelupBattleName(const std::string& battleId);

    // Ids in the order they were occupied.
    std::vector<std::string> occupiedPoints;
    int64_t startTime = 0;
    int64_t lastTime = 0;
    int forceCount = 0;
    BattleLogic::Event<std::shared_ptr<ResPointData>> onOccupy;
    BattleLogic::Event<std::shared_ptr<ResPointData>> onUpgrade;
    BattleLogic::Event<> onHookReward;

    const std::map<std::string, std::shared_ptr<ResPointData>>& PointsCache() const { return pointsCache; }
    // The server's hang-up state: "lastTime", "forceCount" and "respoints".
    void Startup(const eng::Json& data);
    bool TryGetPointData(const std::string& id, std::shared_ptr<ResPointData>& point);
    bool CheckMapItem(const std::string& itemId, std::string& id);
    bool CheckPointOccupied(const std::string& id) const;

    void OnOccupyPoint(const std::string& id, std::function<void()> callBack);
    void OnPreviewAwardsInfo(CallBackDic callback);
    void OnGetHookReward(CallBackDic callback);
    void OnGetForceInfo(std::function<void(int)> callback);
    void RefreshForceCount() { forceCount = 0; }
    void OnResourcePointLevelup(const std::string& id, std::function<void()> callBack);

    // Per minute over the occupied points, halo included.
    int GetProduct(const std::string& type, const std::string& id);
    float GetHaloAdditionRate(const std::string& type, const std::string& id);
    // 1 plus the additions of the occupied points' rows for (type, id) that
    // apply on mapID.
    float GetOneMapHaloAdditionRate(const std::string& type, const std::string& id, const std::string& mapID);

    std::vector<std::shared_ptr<ResPointData>> GetAllOccupiedResPointData();
    std::vector<std::shared_ptr<ResPointData>> GetOccupiedResPointData(const std::string& type, const std::string& id);
    std::vector<std::shared_ptr<ResPointData>> GetOccupiedPlatforml();
    std::vector<std::shared_ptr<ResPointData>> GetHaloDomains();

    // Ends within the frame it starts in; the caller runs it on its own behaviour.
    eng::Routine CheckLevelupConditions(std::string id, bool alert, std::function<void(bool)> callBack);

    void Clear();

private:
    float HaloRate(const std::string& type, const std::string& id, const std::string* mapID);
    void Occupy(const std::string& id, const std::shared_ptr<ResPointData>& point, int64_t start);
    // Answers of requests sent before an engine reset find it gone.
    std::weak_ptr<int> Alive() const { return _alive; }

    std::map<std::string, std::shared_ptr<ResPointData>> pointsCache;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};
