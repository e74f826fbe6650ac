#pragma once
// The season match's shared pieces: the season row, battle record and award
// band records, the request wrapper with its small cache, and the season
// clock that ticks every open screen of the mode once a second of real time
// against the device's clock.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json.h"
#include "framework/HotBehaviour.h"
#include "player/AwardData.h"
#include "player/PlayerModel.h"

class ZRTimer;

enum class JingJiState : int32_t { NOT_JOIN = 0, MATCHING = 1, END = 2 };

// One player's season row. A row that lacks a required field does not read
// (FormatError) and changes nothing.
class PlayerJingJiInfo {
public:
    std::string playerId;
    std::string group;
    int32_t integral = 0;
    int32_t battleNum = 0;
    int32_t lastBattleTime = 0;
    int32_t rankLv = 0;

    PlayerJingJiInfo() = default;
    // `objPlayerInfo` may be none: the local player's row takes the local record.
    PlayerJingJiInfo(const eng::Json& objJingJiInfo, const eng::Json* objPlayerInfo);
    // "integral" is kept when absent or null.
    void RefreshData(const eng::Json& objJingJiInfo, const eng::Json* objPlayerInfo);
    // The local player's own record for the local row, else the row's; none
    // for an empty row.
    const PlayerModel* playerModel() const;

private:
    bool isLocal = false;
    std::optional<PlayerModel> model;
};

class JingJiBattleRecordData {
public:
    JingJiBattleRecordData(const eng::Json& record, const eng::Json& enemyPlayerInfo);

    PlayerModel enemyPlayerModel;
    bool isAttack = false;
    int32_t changeIntegral = 0;
    bool isVictory = false;
    std::string battleTime;
};

class JingJiSeasonAwardData {
public:
    explicit JingJiSeasonAwardData(const eng::Json& data);

    int32_t id = 0, seasonIndex = 0, groupId = 0, minRankLv = 0, maxRankLv = 0;
    AwardData::List awardList;
};

using CallBackPlayerJingJiInfo = std::function<void(const std::shared_ptr<PlayerJingJiInfo>&)>;
using CallBackLstPlayerJingJiInfo = std::function<void(const std::vector<std::shared_ptr<PlayerJingJiInfo>>&)>;
using CallBackLstJingJiBattleRecordData =
    std::function<void(const std::vector<std::shared_ptr<JingJiBattleRecordData>>&)>;
using CallBackLstJingJiSeasonAwardData =
    std::function<void(const std::vector<std::shared_ptr<JingJiSeasonAwardData>>&)>;
using CallBackDic = std::function<void(const eng::Json&)>;
using CallBackError = std::function<void(const std::string&)>;

// The mode's read requests, through the plain request (no wait box). A reply
// that does not read is the request's error: the error callback hears the
// reason.
class JingJiResManager {
public:
    static JingJiResManager& inst();

    static constexpr const char* kGetJingJiInfo = "main.logic_jingji.on_getJingJiInfo";
    static constexpr const char* kGetPlayerJingJiInfo = "main.logic_jingji.on_GetPlayerJingJiInfo";
    static constexpr const char* kGetPlayerJingJiList = "main.logic_jingji.on_GetPlayerJingJiList";
    static constexpr const char* kGetJingJiBattleRecord = "main.logic_jingji.on_getJingJiBattleRecord";
    static constexpr const char* kGetSeasonAwardList = "main.logic_jingji.on_getSeasonAwardList";

    // The reply map (null when it is no map); sent with null data.
    void GetJingJiInfo(CallBackDic cbSuccess, CallBackError cbError);
    // The row is kept under `playerId`, which is not sent.
    void GetPlayerJingJiInfo(const std::string& playerId, CallBackPlayerJingJiInfo cbSuccess, CallBackError cbError);
    void GetPlayerJingJiInfoSelf(CallBackPlayerJingJiInfo cbSuccess, CallBackError cbError);
    // Sorted by rank; the local row is the cached one, refreshed.
    void GetPlayerJingJiList(const std::string& playerId, CallBackLstPlayerJingJiInfo cbSuccess, CallBackError cbFial);
    // Latest first; an error is only logged.
    void GetJingJiBattleRecord(const std::string& playerId, CallBackLstJingJiBattleRecordData cbSuccess);
    // Fetched until an answer holds bands; an error is only logged.
    void GetSeasonAwardList(CallBackLstJingJiSeasonAwardData cbSuccess);
    // The cached row of the player, or none.
    std::shared_ptr<PlayerJingJiInfo> GetPlayerJingJiInfo(const std::string& playerId) const;
    // Forgets the cache (a logout: the next account's season may differ).
    void Clear();

private:
    std::optional<std::map<std::string, std::shared_ptr<PlayerJingJiInfo>>> playerJingJiInfo;
    std::optional<std::vector<std::shared_ptr<JingJiSeasonAwardData>>> seasonAwardList;
};

class JingjiMatchDescSceneBase;

// The season state and the end of the current phase; a 1 s loop on real time
// calls the open screens with the seconds left on the device's clock.
class JingJiTimeManager {
public:
    static JingJiTimeManager& inst();
    JingJiTimeManager();
    ~JingJiTimeManager();

    JingJiState jingJiState() const { return _jingJiState; }
    void set_JingJiState(JingJiState state) { _jingJiState = state; }
    int32_t RemainTime() const { return remainTime; }
    void set_RemainTime(int32_t time) { remainTime = time; }
    // The state's title (804 while not joined or matching, 805 at the end, the
    // last one for another state) and the time left.
    std::string RemainTimeString();
    // Seconds to the end on the device's clock, 0 without an end or past it.
    int32_t SecondsLeft() const;
    // The screens that follow the clock, in joining order.
    const std::vector<std::weak_ptr<JingjiMatchDescSceneBase>>& LstMatchDescScene() const { return listeners; }
    void Join(const std::shared_ptr<JingjiMatchDescSceneBase>& scene);
    void Leave(const JingjiMatchDescSceneBase* scene);
    void Tick();

private:
    std::string _remainTimeTitle;
    int32_t remainTime = 0;
    JingJiState _jingJiState = JingJiState::NOT_JOIN;
    std::vector<std::weak_ptr<JingjiMatchDescSceneBase>> listeners;
    std::shared_ptr<ZRTimer> loop;
};

// A screen that follows the season clock: it joins when created and leaves
// when destroyed.
class JingjiMatchDescSceneBase : public HotBehaviour {
    ZR_CLASS(JingjiMatchDescSceneBase, HotBehaviour, "JingjiMatchDescSceneBase")

public:
    virtual void RefreshUIByTime() {}
    virtual void ProcessWhenTimeDown() {}
    virtual void DestroySelf();

protected:
    void Awake();
    void OnDestroy();
};
