/*
 * Holds the client's copy of the running activity and its battle records by map, and draws the tip
 * panel, the flows on map items and the fighting overlays from it. Data comes in through the reply
 * in GetActivityDynamicData or through the pushes registered in OnEnable, and is stored before
 * anything is drawn. The drawing steps and flow conditions look the held data up again instead of
 * being handed it, so storing must come first. ActivityDataChanged then has the tilemap dialog
 * check its units. Ending an activity goes through OnCloseActivity, which also drops the map
 * records and resets the time manager.
 */
#include "services/coop/ActivityManager.h"

#include <exception>
#include <utility>
#include <vector>

#include "data/ZRSqlite.h"
#include "engine/error.h"
#include "engine/log.h"
#include "flow/core/Flow.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/ZRPersistentScript.h"
#include "modes/adventure/AdvActivityBattleData.h"
#include "modes/adventure/AdvActivityBattleInfoDialogCtrl.h"
#include "net/RpcClient.h"
#include "services/coop/ActivityTimeManager.h"
#include "services/coop/ActivityTipsPanleCtrl.h"
#include "services/reddot/RedDotManager.h"
#include "services/reddot/RedDotNodes.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/overlays/MapItemUIs.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"

namespace {

// A function-local static, so the slot is constructed on the first call rather than at program
// start.
ZRPersistentScript<ActivityManager>& ActivityManagerSlot() {
    static ZRPersistentScript<ActivityManager> slot("ActivityManager");
    return slot;
}

// Without a UI model the command is empty, which matches no view: InAdventure is false and the tip
// panel is taken down.
std::string ActivityViewCmd() {
    auto model = UIRoot::model();
    return model ? model->cmd : std::string();
}

bool InAdventure() { return ActivityViewCmd() == "Adventure"; }

// Null data is in no stage, so a test for Closed is false as well when no activity is held.
bool IsStage(const std::shared_ptr<ActivityData>& data, ActivityStage stage) {
    return data && data->curActivityStage == stage;
}

// Gives a reference into the map, or to a static null value when the map is no object or lacks the
// key. Callers keep the result by reference, so the payload must outlive it.
const eng::Json& ActivityPayloadValue(const eng::Json& map, const char* key) {
    static const eng::Json none;
    return map.is_object() && map.contains(key) ? map[key] : none;
}

}  // namespace

ActivityManager& ActivityManager::Instance() { return *ActivityManagerSlot().Get(); }

// The result can be null and has to be tested, as the flow condition below does.
std::shared_ptr<ActivityManager> ActivityManager::Existing() { return ActivityManagerSlot().Existing(); }

// Uses find rather than the index operator, so asking for an unknown map adds no empty entry.
std::shared_ptr<ActivityMapData> ActivityManager::GetActivityMapData(const std::string& mapId) const {
    auto it = activityMapDataDic.find(mapId);
    return it == activityMapDataDic.end() ? nullptr : it->second;
}

// Null outside the Adventure view, without a shown map, or when no records are held for that map.
// Callers treat these cases alike.
std::shared_ptr<ActivityMapData> ActivityManager::CurActivityMapData() const {
    if (!InAdventure()) return nullptr;
    auto map = TilemapDialog::Current_Map_ID();
    return map ? GetActivityMapData(*map) : nullptr;
}

// 0 stands for no data of the shown map.
int ActivityManager::CurMapActivityChallengeMaxLevelLimit() const {
    auto data = CurActivityMapData();
    return data ? data->MaxLevelLimit() : 0;
}

// Opens the boss: with three commons of which two are beaten it is false, with all three beaten it
// is true. Missing data or an empty battle list gives false, so a boss stays shut until records
// have arrived. Records without a Property are passed over.
bool ActivityManager::IsAllCommonMonsterInCurMapKilled() const {
    auto data = CurActivityMapData();
    if (!data || data->activityBattleDataList.empty()) return false;
    for (const auto& [tile, battle] : data->activityBattleDataDic)
        if (battle && battle->Property && battle->Property->CorpsType == static_cast<int>(AdvBattleCorpsType::Common) &&
            !battle->IsBeaten)
            return false;
    return true;
}

// Unlike the check on commons, missing data counts as true here: no unbeaten boss is known.
bool ActivityManager::IsAllBossKilled() const {
    auto data = CurActivityMapData();
    if (!data) return true;
    for (const auto& battle : data->activityBattleDataList)
        if (battle && battle->Property && battle->Property->IsBoss() && !battle->IsBeaten) return false;
    return true;
}

// ---------------------------------------------------------------- dynamic data

void ActivityManager::GetActivityDynamicData(std::function<void()> done, bool getAllMapData) {
    // In Adventure the shown map is asked for even if its records are fresh. The other target maps
    // are added on getAllMapData, and then just those not held or out of date. Outside Adventure
    // with getAllMapData false the list stays empty.
    std::vector<std::string> wanted;
    if (InAdventure())
        if (auto shown = TilemapDialog::Current_Map_ID()) wanted.push_back(*shown);
    if (getAllMapData && curActivityData)
        for (const std::string& map : curActivityData->targetMapId) {
            auto held = GetActivityMapData(map);
            if (!held || held->IsOutOfDate()) wanted.push_back(map);
        }
    std::string joined;
    // The comma goes before each map but the first: "a" and "b" become "a,b".
    for (const std::string& map : wanted) joined += (joined.empty() ? "" : ",") + map;
    RpcClient* rpc = RpcClient::inst();
    // With nothing to ask for, done runs inside this call, before it returns. Callers must
    // therefore be ready for it both at once and later.
    if (joined.empty() || !rpc) {
        if (done) done();
        return;
    }
    const eng::Json request = {{"activityId", curActivityData ? curActivityData->activityId : std::string()},
                               {"needGetMapId", joined},
                               {"getAllMapData", getAllMapData}};
    // The request may outlast the manager, so the callback holds it weakly. done is captured by
    // copy and runs on a reply even if the manager is gone.
    std::weak_ptr<ActivityManager> weak = std::static_pointer_cast<ActivityManager>(shared_from_this());
    rpc->Rpc(
        activity_commands::kDynamicData, request,
        [weak, done](const eng::Json& reply) {
            auto self = weak.lock();
            if (self && !IsNone(self)) {
                const eng::Json& dyn = ActivityPayloadValue(reply, "activityDynData");
                if (!dyn.is_null()) {
                    self->curActivityData = ActivityData::Parse(dyn);
                    // Maps in the reply replace their held records one by one; maps it does not
                    // mention keep theirs.
                    const eng::Json& maps = ActivityPayloadValue(reply, "activityBattleTilesInMap");
                    if (maps.is_array())
                        for (const eng::Json& map : maps)
                            if (auto parsed = ActivityMapData::Parse(map)) self->RefreshNewMapData(parsed);
                } else if (self->curActivityData) {
                    // A null or absent activityDynData means that nothing is running. The closing
                    // path runs just when an activity was held, so repeated empty replies do not
                    // raise the event again.
                    self->curActivityData = nullptr;
                    self->OnCloseActivity(nullptr);
                }
            }
            if (done) done();
        },
        [](const std::string& error) {
            eng::log::error(std::string(activity_commands::kDynamicData) + ": " + error);
        });
}

// A held activity is shown as it is, without a request; otherwise the panel waits for the reply.
void ActivityManager::ShowActivityInfo() {
    ActivityManager& self = Instance();
    if (self.curActivityData) {
        self.ShowOrRehreshActivityTipsIcon();
        return;
    }
    std::weak_ptr<ActivityManager> weak = std::static_pointer_cast<ActivityManager>(self.shared_from_this());
    self.GetActivityDynamicData(
        [weak] {
            auto manager = weak.lock();
            if (manager && !IsNone(manager)) manager->ShowOrRehreshActivityTipsIcon();
        },
        false);
}

// ---------------------------------------------------------------- the tip panel

void ActivityManager::ShowOrRehreshActivityTipsIcon() {
    const std::string cmd = ActivityViewCmd();
    if (!curActivityData) return DestoryActivityTipsIcon();
    if (cmd != "MainCity" && cmd != "Adventure" && cmd != "Territory") return DestoryActivityTipsIcon();
    // OnCloseActivity drops closed data before it calls here, so this catches a closed stage that
    // was stored by another route, such as a reply.
    if (IsStage(curActivityData, ActivityStage::Closed)) {
        eng::log::warning("error!当前活动已结束，却还要刷新活动提示面板");
        return DestoryActivityTipsIcon();
    }
    // In Adventure the panel is for the fighting stage; MainCity and Territory show it in the
    // other unclosed stages too.
    if (cmd == "Adventure" && !IsStage(curActivityData, ActivityStage::Fighting)) return DestoryActivityTipsIcon();
    auto panel = TipsPanel();
    if (!activityTipsIcon) {
        // The anchor, when set, decides where the panel sits; the default panel is the fallback. A
        // panel that already exists is reused and merely refreshed below.
        eng::Transform* parent = activityTipsAnchor ? &activityTipsAnchor->transform() : UIRootCtrl::DefaultPanel();
        panel = ActivityTipsPanleCtrl::Show(parent);
        if (!panel) return;
        activityTipsIcon = panel->gameObject;
    }
    if (panel) panel->RehreshUI(curActivityData, true);
}

std::shared_ptr<ActivityTipsPanleCtrl> ActivityManager::TipsPanel() const {
    if (!activityTipsIcon) return nullptr;
    return HotGameObjectExt::GetHotComponent<ActivityTipsPanleCtrl>(*activityTipsIcon.get());
}

// The panel ends itself if the icon carries one, else the bare object is destroyed. Clearing the
// reference afterwards lets the next show build a new panel.
void ActivityManager::DestoryActivityTipsIcon() {
    if (auto panel = TipsPanel()) panel->DestorySelf();
    else if (activityTipsIcon) eng::destroy(*activityTipsIcon.get());
    activityTipsIcon = {};
}

// Replaces the whole record of the map, not single battles; null is ignored.
void ActivityManager::RefreshNewMapData(const std::shared_ptr<ActivityMapData>& mapData) {
    if (mapData) activityMapDataDic[mapData->targetMapId] = mapData;
}

void ActivityManager::RefreshActivityRemainTime() {
    if (auto panel = TipsPanel()) panel->RefreshCountDownText();
}

void ActivityManager::CheckMapItem() {
    if (auto dialog = Dialogs::TilemapDialog()) dialog->CheckAllUnits();
}

void ActivityManager::DestorySelf() {
    if (gameObject) eng::destroy(*gameObject);
}

// ---------------------------------------------------------------- map items

std::shared_ptr<Flow> ActivityManager::MakeActivityBattleFlow(std::shared_ptr<AdvActivityBattleData> record,
                                                              const std::string& name, const std::string& image,
                                                              int location) {
    auto flow = std::make_shared<Flow>();
    flow->name = name;
    flow->image = image;
    flow->trigger = FlowTrigger::Target;
    flow->ui = 1;
    // The location wins if it is not negative: location 37 gives "37", while -1 with a record on
    // tile 52 gives "52". With neither it is "-1". The text form is needed because the battle
    // dictionary is keyed by strings.
    const std::string tile = std::to_string(location >= 0 ? location : (record ? record->TileId : -1));
    // Reads the record held now for the tile: synced changes count at the next refresh.
    flow->condition([tile] {
        auto activities = Existing();
        if (!activities) return false;
        auto data = activities->CurActivityMapData();
        if (!data) return false;
        auto it = data->activityBattleDataDic.find(tile);
        if (it == data->activityBattleDataDic.end() || !it->second || it->second->IsBeaten) return false;
        if (!IsStage(activities->curActivityData, ActivityStage::Fighting)) return false;
        // A boss waits for the commons: with one of two commons beaten, the other common can be
        // fought but the boss cannot. A battle without a Property is treated like a common.
        if (it->second->Property && it->second->Property->IsBoss()) return activities->IsAllCommonMonsterInCurMapKilled();
        return true;
    });
    // done receives whether a dialog really opened, so a battle being fought or a null record
    // reports false.
    flow->AppendCallback([record](const Flow::Callback& done) {
        const bool opened = OnClickActivityBattle(record);
        if (done) done(opened);
    });
    return flow;
}

bool ActivityManager::OnClickActivityBattle(const std::shared_ptr<AdvActivityBattleData>& record) {
    if (!record) return false;
    if (record->IsBeating) {
        AlertManager::ShowMini(HotBehaviour::LANG(67), 1.7f);
        return false;
    }
    return AdvActivityBattleInfoDialogCtrl::Show(record) != nullptr;
}

void ActivityManager::ShowFightingOverlay(TileUnitItem& item, bool beating) {
    if (beating) item.ShowUI<MapItemUI_OnFighting>(activity_commands::kFightingOverlay, {});
    else item.HideUI<MapItemUI_OnFighting>();
}

// Needs the records of the shown map to be stored already. A tile without a map item is logged and
// skipped, and the remaining battles still get their flows.
void ActivityManager::ShowActivityItem() {
    auto data = CurActivityMapData();
    if (!data) return;
    auto dialog = Dialogs::TilemapDialog();
    for (const auto& record : data->activityBattleDataList) {
        if (!record) continue;
        auto item = dialog ? dialog->GetMapItemByTileId(record->TileId) : nullptr;
        if (!item) {
            eng::log::warning("activity battle " + record->ItemId + ": no map item on tile " +
                              std::to_string(record->TileId));
            continue;
        }
        // Declared outside the try so that a failed read leaves it empty. The flow is then still
        // added, with an empty name and image.
        ZRSqliteRowPtr row;
        try {
            row = ZRSqlite::inst().CacheQueryOne("t_map_item_info", "id", record->ItemId);
        } catch (const std::exception& e) {
            eng::log::error("t_map_item_info cannot be read: " + eng::exception_text(e));
        }
        const std::string* mark = row ? row->Find("mark") : nullptr;
        const std::string* path = row ? row->Find("path") : nullptr;
        item->AddFlow(MakeActivityBattleFlow(record, mark ? *mark : "", path ? *path : "", item->location()));
        // Comes after AddFlow so that the new flow's condition counts in this refresh.
        item->Refresh();
        // This can only turn the overlay on; SyncActivityBattleData turns it off when a fight
        // ends.
        if (record->IsBeating) ShowFightingOverlay(*item, true);
    }
}

// ---------------------------------------------------------------- pushes

void ActivityManager::OnEnable() {
    // Subscribed before the client is looked up, so local changes reach the map items even without
    // one. OnDisable binds the same object and method again to remove it.
    ActivityDataChanged += NetEvent<>::Handler::bind(this, &ActivityManager::CheckMapItem);
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    std::weak_ptr<ActivityManager> weak = std::static_pointer_cast<ActivityManager>(shared_from_this());
    using Handler = void (ActivityManager::*)(const eng::Json&);
    const std::pair<const char*, Handler> pushes[] = {
        {activity_commands::kOpen, &ActivityManager::OnBeginActivity},
        {activity_commands::kPrepare, &ActivityManager::OnPrepareActivity},
        {activity_commands::kSyncBattle, &ActivityManager::SyncActivityBattleData},
        {activity_commands::kClose, &ActivityManager::OnCloseActivity},
    };
    // The handler is copied into each callback, since the table is local and gone once OnEnable
    // returns.
    for (const auto& [push, handler] : pushes)
        rpc->On(push, [weak, handler = handler](const eng::Json& data) {
            auto self = weak.lock();
            if (self && !IsNone(self)) (self.get()->*handler)(data);
        });
}

void ActivityManager::OnDisable() {
    ActivityDataChanged -= NetEvent<>::Handler::bind(this, &ActivityManager::CheckMapItem);
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    // Removal goes by push name, so this list has to match the table in OnEnable: a push added
    // there must be added here.
    for (const char* push :
         {activity_commands::kOpen, activity_commands::kPrepare, activity_commands::kSyncBattle, activity_commands::kClose})
        rpc->RemoveOn(push);
}

void ActivityManager::OnBeginActivity(const eng::Json& payload) {
    RedDotManager::activity().Check();
    // The old activity is closed before the new one is parsed. In the reverse order
    // OnCloseActivity would wipe the data just stored.
    if (curActivityData) OnCloseActivity(nullptr);
    curActivityData = ActivityData::Parse(ActivityPayloadValue(payload, "activityDynData"));
    ShowOrRehreshActivityTipsIcon();
    const eng::Json& battles = ActivityPayloadValue(payload, "activityBattleInfo");
    // Stored before ShowActivityItem, which finds its battles through the held map data. Outside
    // Adventure the records are kept, but no map items are touched.
    if (!battles.is_null())
        if (auto map = ActivityMapData::Parse(battles)) RefreshNewMapData(map);
    if (!InAdventure()) return;
    ShowActivityItem();
    ActivityDataChanged.Invoke();
}

void ActivityManager::OnPrepareActivity(const eng::Json& payload) {
    if (curActivityData) OnCloseActivity(nullptr);
    // Here the payload itself is the activity data, whereas the opening push nests it under
    // activityDynData.
    curActivityData = ActivityData::Parse(payload);
    ShowOrRehreshActivityTipsIcon();
    ActivityDataChanged.Invoke();
}

void ActivityManager::SyncActivityBattleData(const eng::Json& payload) {
    if (!InAdventure()) return;
    const eng::Json& tile = ActivityPayloadValue(payload, "tileData");
    auto record = tile.is_object() ? AdvActivityBattleData::Parse(tile) : nullptr;
    auto data = CurActivityMapData();
    if (!record || !data) {
        eng::log::error(std::string(activity_commands::kSyncBattle) + ": no battle record or no data of the shown map");
        return;
    }
    // Stored before the item refresh, because the flow condition reads the held record of its
    // tile.
    data->RefreshBattleTileData(record);
    auto dialog = Dialogs::TilemapDialog();
    if (auto item = dialog ? dialog->GetMapItemByTileId(record->TileId) : nullptr) {
        item->Refresh();
        ShowFightingOverlay(*item, record->IsBeating);
    }
    // The event reaches beyond the changed tile: beating the last common alters the condition of a
    // boss on another one.
    ActivityDataChanged.Invoke();
}

// Takes null or the final activity data. The map records are dropped either way. Data in the
// Closed stage becomes null before the panel call, so the panel is removed without the warning;
// data in another stage stays current and its panel is refreshed if the view allows it.
void ActivityManager::OnCloseActivity(const eng::Json& payload) {
    curActivityData = payload.is_null() ? nullptr : ActivityData::Parse(payload);
    activityMapDataDic.clear();
    if (IsStage(curActivityData, ActivityStage::Closed)) curActivityData = nullptr;
    ShowOrRehreshActivityTipsIcon();
    ActivityTimeManager::inst().Reset();
    ActivityDataChanged.Invoke();
}
