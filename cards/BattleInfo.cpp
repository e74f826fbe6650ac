/*
 * Turns one battle row into a definition, looking up the listed monsters as it goes. Text columns
 * are copied, numeric ones go through a whole-number parse, and the monster and formation lists
 * are paired by position into a slot map. An eng::Exception raised on the way leaves as a
 * BattleInfoError, so a caller needs one handler for a bad row.
 */
#include "cards/BattleInfo.h"

#include <fmt/format.h>

#include "data/CardConfigText.h"
#include "engine/csnum.h"

namespace {

int Int(const ZRSqliteRow& row, const char* column) {
    // Read outside the try, so a lacking column is not reported as a bad number; the last handler
    // in Parse converts that error.
    const std::string& cell = row[column];
    try {
        return eng::cs::parse_int32(cell);
    } catch (const eng::Exception&) {
        throw BattleInfoError(fmt::format("column {} is no whole number: \"{}\"", column, cell));
    }
}

std::shared_ptr<const MonsterInfo> Monster(const std::string& monsterId) {
    ZRSqliteRowPtr row = ZRSqlite::inst().SqlQueryOne("select * from t_adv_battle_monster where id = ?", {monsterId});
    if (!row) throw BattleInfoError("no t_adv_battle_monster row: " + monsterId);
    try {
        return std::make_shared<const MonsterInfo>(MonsterInfo::Parse(*row));
    } catch (const eng::Exception& e) {
        // Puts the monster id in front, since the inner error need not say which monster failed.
        throw BattleInfoError("monster " + monsterId + ": " + e.full_text());
    }
}

}  // namespace

std::shared_ptr<BattleInfo> BattleInfo::Parse(const ZRSqliteRow& config) {
    auto info = std::make_shared<BattleInfo>();
    try {
        info->id = config["id"];
        info->name = config["name"];
        info->battleMode = config["battleMode"];
        info->battle_field_skill = config["battle_field_skill"];
        info->corps_type = Int(config, "corps_type");
        info->battleFaceId = config["battleFaceId"];
        info->battleTalkHead = config["battleTalkHead"];

        const auto ids = cardcfg::Split(config["monster_ids"], ';');
        const auto slots = cardcfg::Split(config["formation"], ';');
        // Surplus slots are allowed and ignored: ids "7;9" with formation "2;5;8" put 7 in slot 2
        // and 9 in slot 5, and 8 is never parsed.
        if (slots.size() < ids.size())
            throw BattleInfoError(fmt::format("{} monsters but {} formation slots", ids.size(), slots.size()));
        for (size_t i = 0; i < ids.size(); ++i) {
            int slot = 0;
            try {
                slot = eng::cs::parse_int32(slots[i]);
            } catch (const eng::Exception&) {
                throw BattleInfoError("formation slot is no whole number: \"" + slots[i] + "\"");
            }
            // Checked before the monster lookup, so a repeat such as "3;3" fails without a second
            // query.
            if (info->monsters.ContainsKey(slot)) throw BattleInfoError(fmt::format("formation slot {} repeated", slot));
            info->monsters.Add(slot, Monster(ids[i]));
        }

        info->certain_award_res = ResRecord::GetRecordsByStr(config["certain_award_res"]);
        info->uncertain_award_res = config["uncertain_award_res"];
        info->award_hero_exp = Int(config, "award_hero_exp");
        info->award_pawn_exp = Int(config, "award_pawn_exp");
        info->totalBattleCount = Int(config, "totalBattleCount");
        info->ingotNumForReset = Int(config, "ingotNumForReset");
        info->totalResetBattleCount = Int(config, "totalResetBattleCount");
        info->prestigeNum = Int(config, "prestigeNum");
        info->common_product_config = ResRecord::GetRecordsByStr(config["common_product_config"]);
        info->event_id = config["event_id"];
        info->RandomRewardBags = config["RandomRewardBags"];
        info->battle_limit_time = Int(config, "battle_limit_time");
    } catch (const BattleInfoError&) {
        // This handler must come before the next one: BattleInfoError derives from eng::Exception
        // and would otherwise be wrapped a second time.
        throw;
    } catch (const eng::Exception& e) {
        // A column the row lacks.
        throw BattleInfoError(e.full_text());
    }
    return info;
}
