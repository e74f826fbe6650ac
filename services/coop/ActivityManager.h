#pragma once
// The co-operative map activity: the one script on the persistent object
// "ActivityManager", which holds the current activity and its maps' data,
// follows the four activity pushes while enabled, fetches the dynamic data,
// puts the activity battles on the adventure map as flows, and shows the
// count-down tip panel where it belongs.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/json.h"
#include "engine/scene.h"
#include "framework/HotBehaviour.h"
#include "net/NetEvent.h"
#include "services/coop/ActivityData.h"

class ActivityTipsPanleCtrl;
class AdvActivityBattleData;
class Flow;
class TileUnitItem;

namespace activity_commands {
inline constexpr const char* kDynamicData = "main.logic_activity.on_getActivityDynamicData";
inline constexpr const char* kOpen = "OPEN_ACTIVITY";
inline constexpr const char* kPrepare = "PREPARE_ACTIVITY";
inline constexpr const char* kSyncBattle = "SYNC_ACTIVITY_BATTLE_DATA";
inline constexpr const char* kClose = "CLOSE_ACTIVITY";
inline constexpr const char* kFightingOverlay = "BuildOut/ScenePrefabs/Adventure/AdvMapItemUIFighting";
}  // namespace activity_commands

class ActivityManager : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(ActivityManager, HotBehaviour, "ActivityManager")

public:
    // Made on first use, and again, fresh, after its object was destroyed.
    static ActivityManager& Instance();
    // The manager if one lives; never makes one.
    static std::shared_ptr<ActivityManager> Existing();

    NetEvent<> ActivityDataChanged;
    // What the pushes and replies set; a test may place records here too.
    std::shared_ptr<ActivityData> curActivityData;
    std::map<std::string, std::shared_ptr<ActivityMapData>> activityMapDataDic;
    eng::Ref<eng::SceneObject> activityTipsAnchor;
    // The count-down tip panel while one is shown.
    eng::Ref<eng::SceneObject> activityTipsIcon;

    const std::shared_ptr<ActivityData>& CurAcrivityData() const { return curActivityData; }
    const std::map<std::string, std::shared_ptr<ActivityMapData>>& ActivityMapDataDic() const {
        return activityMapDataDic;
    }
    std::shared_ptr<ActivityMapData> GetActivityMapData(const std::string& mapId) const;
    // The shown map's, in the adventure view only; none elsewhere or without data.
    std::shared_ptr<ActivityMapData> CurActivityMapData() const;
    // 0 without CurActivityMapData.
    int CurMapActivityChallengeMaxLevelLimit() const;
    // False without battles on the shown map.
    bool IsAllCommonMonsterInCurMapKilled() const;
    // True also without a boss.
    bool IsAllBossKilled() const;

    // Asks for the shown map's data (and, with `getAllMapData`, the target
    // maps not held or parsed this second); nothing is asked, and `done` runs
    // at once, when no map is wanted. An error is logged and `done` not run.
    void GetActivityDynamicData(std::function<void()> done, bool getAllMapData);
    // With an activity held, the panel rules; otherwise the dynamic data first.
    static void ShowActivityInfo();
    // The panel's removal rules by view and stage; where it stays, it is made
    // when absent (under the anchor, else the default panel) and refilled.
    void ShowOrRehreshActivityTipsIcon();
    std::shared_ptr<ActivityTipsPanleCtrl> TipsPanel() const;
    void DestoryActivityTipsIcon();
    void Init(eng::Ref<eng::SceneObject> anchor) { activityTipsAnchor = std::move(anchor); }
    void RefreshNewMapData(const std::shared_ptr<ActivityMapData>& mapData);
    void RefreshActivityRemainTime();
    void CheckMapItem();
    void DestorySelf();

    // Each battle of the shown map gets a flow on its tile's unit.
    void ShowActivityItem();
    // That flow: named and drawn from the battle's t_map_item_info row,
    // triggered on arrival, open while the battle held under `location` is
    // unbeaten in the fighting stage (a boss once every common corps is).
    // `location` -1: the record's own tile.
    static std::shared_ptr<Flow> MakeActivityBattleFlow(std::shared_ptr<AdvActivityBattleData> record,
                                                        const std::string& name, const std::string& image,
                                                        int location = -1);
    // A battle another party fights is refused (toast 67, false); any other
    // opens its dialog (true).
    static bool OnClickActivityBattle(const std::shared_ptr<AdvActivityBattleData>& record);

    void OnEnable();
    void OnDisable();
    void OnBeginActivity(const eng::Json& payload);
    void OnPrepareActivity(const eng::Json& payload);
    void SyncActivityBattleData(const eng::Json& payload);
    void OnCloseActivity(const eng::Json& payload);

private:
    static void ShowFightingOverlay(TileUnitItem& item, bool beating);
};
