#include "services/SessionManagers.h"

#include <exception>
#include <optional>
#include <utility>

#include "data/ZRSqlite.h"
#include "engine/error.h"
#include "flow/core/Flow.h"
#include "framework/HotBehaviour.h"
#include "framework/HotHelper.h"
#include "framework/LogicUtils.h"
#include "modes/adventure/AdvActivityBattleData.h"
#include "modes/adventure/AdvActivityBattleInfoDialogCtrl.h"
#include "player/HeadBannerCtrl.h"
#include "player/Player.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"

int ActivityManager::CurMapActivityChallengeMaxLevelLimit() const {
    auto map = TilemapDialog::Current_Map_ID();
    auto data = map ? GetActivityMapData(*map) : nullptr;
    return data ? data->ChallengeMaxLevelLimit : 0;
}

std::shared_ptr<ActivityMapData> ActivityManager::CurActivityMapData() const {
    auto map = TilemapDialog::Current_Map_ID();
    return map ? GetActivityMapData(*map) : nullptr;
}

bool ActivityManager::IsAllCommonMonsterInCurMapKilled() const {
    auto data = CurActivityMapData();
    if (!data || data->ActivityBattleDataList.empty()) return false;
    for (const auto& battle : data->ActivityBattleDataList)
        if (battle && battle->Property && battle->Property->CorpsType == static_cast<int>(AdvBattleCorpsType::Common) &&
            !battle->IsBeaten)
            return false;
    return true;
}

std::shared_ptr<Flow> ActivityManager::MakeActivityBattleFlow(std::shared_ptr<AdvActivityBattleData> record,
                                                              const std::string& name, const std::string& image) {
    auto flow = std::make_shared<Flow>();
    flow->name = name;
    flow->image = image;
    flow->trigger = FlowTrigger::Target;
    flow->ui = 1;
    const int tileId = record ? record->TileId : -1;
    // Reads the record held now for the tile: synced changes count at the next refresh.
    flow->condition([tileId] {
        auto& activities = ActivityManager::Instance();
        auto data = activities.CurActivityMapData();
        if (!data) return false;
        std::shared_ptr<AdvActivityBattleData> held;
        for (const auto& battle : data->ActivityBattleDataList)
            if (battle && battle->TileId == tileId) held = battle;
        if (!held || held->IsBeaten) return false;
        if (!activities.CurAcrivityData || activities.CurAcrivityData->curActivityStage != ActivityData::kFighting)
            return false;
        if (held->Property && held->Property->IsBoss()) return activities.IsAllCommonMonsterInCurMapKilled();
        return true;
    });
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

void ActivityManager::ShowActivityItem() {
    auto data = CurActivityMapData();
    if (!data) return;
    auto dialog = Dialogs::TilemapDialog();
    for (const auto& record : data->ActivityBattleDataList) {
        if (!record) continue;
        auto item = dialog ? dialog->GetMapItemByTileId(record->TileId) : nullptr;
        if (!item) {
            eng::log::warning("activity battle " + record->ItemId + ": no map item on tile " +
                              std::to_string(record->TileId));
            continue;
        }
        ZRSqliteRowPtr row;
        try {
            row = ZRSqlite::inst().CacheQueryOne("t_map_item_info", "id", record->ItemId);
        } catch (const std::exception& e) {
            eng::log::error("t_map_item_info cannot be read: " + eng::exception_text(e));
        }
        const std::string* mark = row ? row->Find("mark") : nullptr;
        const std::string* path = row ? row->Find("path") : nullptr;
        item->AddFlow(MakeActivityBattleFlow(record, mark ? *mark : "", path ? *path : ""));
        item->Refresh();
    }
}

std::shared_ptr<ActivityBossChallengeRecordData> ActivityBossChallengeRecordData::Parse(const eng::Json& data) {
    auto r = std::make_shared<ActivityBossChallengeRecordData>();
    r->ActivityId = LogicUtils::TryGetString(data, "activity_id");
    r->MapId = LogicUtils::TryGetString(data, "map_id");
    r->BossStaticId = LogicUtils::TryGetString(data, "boss_static_id");
    r->PlayerId = LogicUtils::TryGetString(data, "player_id");
    r->ChallengeTime = LogicUtils::TryGetLong(data, "challenge_time");
    r->IsKilledBoss = LogicUtils::TryGetBool(data, "is_killed_boss");
    return r;
}
