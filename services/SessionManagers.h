#pragma once
// Session state of the activities and the roll notices: filled at enter-game,
// cleared at every client reset; and the marquee's view checks the screens
// report (the tutorial's manager lives in services/guidance, the team's state
// in player/TeamManager.h, included here for the services that read it). Their
// subsystems fill them in; until then each call only notes itself. The
// activities keep their count-down tip panel.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "framework/CallRecord.h"
#include "net/NetEvent.h"
#include "player/AdvPlayerData.h"
#include "player/TeamManager.h"
#include "services/guidance/GuidanceSystemManager.h"

class AdvActivityBattleData;
class Flow;

// The running co-operative activity. Least form: what the map's battle
// dialogs and tiles read; the activity subsystem fills it.
struct ActivityData {
    // `ActivityStage`: Closed -1, Preparatory 0, Fighting 1, Resting 2.
    static constexpr int kClosed = -1;
    static constexpr int kFighting = 1;
    ActivityData(std::string id = {}, bool needTeam = false, int stage = kClosed)
        : ActivityId(std::move(id)), NeedTeam(needTeam), curActivityStage(stage) {}
    std::string ActivityId;
    bool NeedTeam = false;
    int curActivityStage = kClosed;
};

// One map's part of the activity. Least form, as ActivityData.
struct ActivityMapData {
    std::vector<std::shared_ptr<AdvActivityBattleData>> ActivityBattleDataList;
    int KillBossExploit = 0;
    int KillSoldierExploit = 0;
    // Seconds.
    int BossChanllengeCd = 0;
    // The map's highest level a challenger may have; 0 without a limit row.
    int ChallengeMaxLevelLimit = 0;
};

// The activities' count-down tip panel, while one is shown, and the current
// activity with its map data (least form: filled by the activity subsystem).
class ActivityManager {
public:
    static ActivityManager& Instance() { return eng::reset_static<ActivityManager>(); }
    std::shared_ptr<ActivityData> CurAcrivityData;
    std::map<std::string, std::shared_ptr<ActivityMapData>> ActivityMapDataDic;
    // None without data for that map.
    std::shared_ptr<ActivityMapData> GetActivityMapData(const std::string& mapId) const {
        auto it = ActivityMapDataDic.find(mapId);
        return it == ActivityMapDataDic.end() ? nullptr : it->second;
    }
    // The current map's; 0 without its activity map data.
    int CurMapActivityChallengeMaxLevelLimit() const;
    // The data of the map the map dialog shows; none without.
    std::shared_ptr<ActivityMapData> CurActivityMapData() const;
    // No common corps of the current map is left unbeaten; false without
    // battles.
    bool IsAllCommonMonsterInCurMapKilled() const;
    // Each battle of the current map's data gets a flow on its tile's unit:
    // when the army arrives there it opens the battle's dialog (least form of
    // the activity's map items: no being-fought overlay yet).
    void ShowActivityItem();
    // That flow: named and drawn from the battle's t_map_item_info row,
    // triggered on arrival, open while the battle held for the tile is
    // unbeaten in the fighting stage (a boss once every common corps is).
    static std::shared_ptr<Flow> MakeActivityBattleFlow(std::shared_ptr<AdvActivityBattleData> record,
                                                        const std::string& name, const std::string& image);
    // A battle another party fights is refused (toast 67, false); any other
    // opens its dialog (true).
    static bool OnClickActivityBattle(const std::shared_ptr<AdvActivityBattleData>& record);
    // Shows or refreshes the activity tip icon; noted until activities are built.
    static void ShowActivityInfo() { zr_calls::Note("ActivityManager.ShowActivityInfo"); }
    eng::Ref<eng::SceneObject> activityTipsIcon;
    void DestoryActivityTipsIcon() {
        if (activityTipsIcon) eng::destroy(*activityTipsIcon.get());
        activityTipsIcon = {};
    }
};

// A team leader's last boss challenge on an activity map. Least form: the
// fields the battle dialog reads.
struct ActivityBossChallengeRecordData {
    std::string ActivityId;
    std::string MapId;
    std::string BossStaticId;
    std::string PlayerId;
    // Server seconds.
    int64_t ChallengeTime = 0;
    bool IsKilledBoss = false;
    // "activity_id", "map_id", "boss_static_id", "player_id",
    // "challenge_time", "is_killed_boss"; a missing key keeps its default.
    static std::shared_ptr<ActivityBossChallengeRecordData> Parse(const eng::Json& data);
};

// The activity rule dialog; noted until the activity screens build it.
class ActivityRuleContentDialogCtrl {
public:
    static void Show() { zr_calls::Note("ActivityRuleContentDialogCtrl.Show"); }
};

