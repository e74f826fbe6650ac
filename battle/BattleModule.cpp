#include "battle/BattleModule.h"

#include <fmt/format.h>

#include "cards/CardConfigText.h"
#include "data/ZRSqlite.h"
#include "framework/LogicUtils.h"
#include "framework/ZRUtils.h"

std::shared_ptr<const BattleInfo> BattleModule::GetInfo(const std::string& battleId) {
    if (auto it = infos.find(battleId); it != infos.end()) return it->second;
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_adv_battle_info", "id", battleId);
    if (!row) return nullptr;
    auto info = std::make_shared<BattleInfo>();
    info->id = battleId;
    auto text = [&](const char* column) {
        const std::string* cell = row->Find(column);
        return cell ? *cell : std::string();
    };
    info->name = text("name");
    info->battleMode = text("battleMode");
    info->battleTalkHead = text("battleTalkHead");
    const auto ids = cardcfg::Split((*row)["monster_ids"], ';');
    const auto slots = cardcfg::Split((*row)["formation"], ';');
    for (size_t i = 0; i < ids.size(); ++i) {
        const int slot = eng::cs::parse_int32(cardcfg::At(slots, static_cast<long long>(i)));
        ZRSqliteRowPtr monster = ZRSqlite::inst().CacheQueryOne("t_adv_battle_monster", "id", ids[i]);
        ZRUtils::Assert(monster, fmt::format("no monster row: {}, battleId: {}", ids[i], battleId));
        info->monsters.Set(slot, std::make_shared<const MonsterInfo>(MonsterInfo::Parse(*monster)));
    }
    infos.emplace(battleId, info);
    return info;
}

void BattleModule::Startup(const eng::Json& data) {
    zr_calls::Note("BattleModule.Startup", data);
    passedBattles.clear();
    if (!data.is_array()) return;
    for (const eng::Json& record : data)
        if (record.is_object()) passedBattles.insert(LogicUtils::TryGetString(record, "battleId", ""));
}

std::optional<std::string> BattleModule::GetMapIdByBattleId(const std::string& battleId) const {
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_adv_battle_info", "id", battleId);
    if (!row) return std::nullopt;
    const std::string* itemId = row->Find("itemId");
    if (!itemId || itemId->empty()) return std::nullopt;
    ZRSqliteRowPtr item = ZRSqlite::inst().CacheQueryOne("t_map_item_info", "id", *itemId);
    const std::string* mapId = item ? item->Find("mapId") : nullptr;
    if (!mapId) return std::nullopt;
    return *mapId;
}
