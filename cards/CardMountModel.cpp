/*
 * Builds a mount from one configuration row, either handed in or looked up by id. Both
 * constructors assert that the row exists before dereferencing it, then share RefreshByStaticData,
 * which copies the columns and builds soldier, armours and passive skills from the fields it has
 * just filled.
 */
#include "cards/CardMountModel.h"

#include <fmt/format.h>

#include "data/CardConfigText.h"
#include "engine/csnum.h"
#include "framework/ZRUtils.h"

CardMountModel::CardMountModel(const ZRSqliteRow* staticData) {
    ZRUtils::Assert(staticData);
    RefreshByStaticData(*staticData);
}

CardMountModel::CardMountModel(int mountId) {
    const std::string id = fmt::format("{}", mountId);
    auto row = ZRSqlite::inst().CacheQueryOne("t_model_mount_mem_map", "id_mem_map", id);
    ZRUtils::Assert(row, "mountId:" + id);
    RefreshByStaticData(*row);
}

void CardMountModel::RefreshByStaticData(const ZRSqliteRow& dicStatic) {
    using eng::cs::parse_float;
    using eng::cs::parse_int32;
    CardType = ::CardType::Mount;
    mount_id = parse_int32(dicStatic["id_mem_map"]);
    mount_name = dicStatic["mount_name"];
    base_hp_ratio = parse_float(dicStatic["base_hp_ratio"]);
    base_hp_abs = parse_float(dicStatic["base_hp_abs"]);
    base_move_sp = parse_float(dicStatic["base_move_sp"]);
    base_grow_rate = parse_float(dicStatic["base_grow_rate"]);
    soldier_id = parse_int32(dicStatic["soldier_id_mem_map"]);
    armor_id = dicStatic["armor_id_mem_map"];
    passive_skill = dicStatic["passive_skill_mem_map"];
    weight = 0;
    InitSoldier(soldier_id);
    InitArmors(armor_id);
    std::vector<int> ids;
    // Turns "101,102" into the ids 101 and 102; a piece that is no integer throws, with the fields
    // above already replaced.
    for (const auto& piece : cardcfg::Split(passive_skill, ',')) ids.push_back(parse_int32(piece));
    InitPassiveSkills(ids, 0, {});
}
