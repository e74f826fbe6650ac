/*
 * Prepares data a battle needs from configuration: the skills that act on the whole field, and
 * hero cards for monsters. Field skills come from the battle's table row, chosen by mode, and for
 * expeditions also from the battle parameters; both end in SkillManager. A monster's record is
 * turned into card JSON, from which a CardHeroModel is built.
 */
#include "battle/core/BattleLoadSteps.h"

#include "battle/skills/SkillManager.h"
#include "data/CardConfigText.h"
#include "cards/CardHeroModel.h"
#include "cards/SkillInfo.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/ZRUtils.h"

namespace BattleLogic {

namespace {
void AddSkill(const std::string& id) {
    SkillManager::Inst().AddBattleFieldSkill(SkillInfo::CreateSkillInfo(eng::cs::parse_int32(id), 1, SkType::BattleField));
}
}  // namespace

void BattleLoadSteps::AddBattleFieldSkills(const std::string& battleId, BattleMode mode,
                                           const eng::Json& battleParamDic) {
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_adv_battle_info", "id", battleId);
    // A missing row or the value "0" means the battle has no field skills of its own.
    if (row && (*row)["battle_field_skill"] != "0") {
        const auto modes = cardcfg::Split((*row)["battleMode"], ';');
        // Groups pair with modes by index. With battleMode "1;3" and skills "11;12#20", mode 1
        // adds 11 and 12 while mode 3 adds only 20.
        const auto groups = cardcfg::Split((*row)["battle_field_skill"], '#');
        // With unequal counts the pairing is unreliable, so none of the row's skills is added. The
        // expedition buffs below are still applied.
        if (modes.size() != groups.size()) {
            eng::log::warning("技能数量和模式数量不一致，战场技能不会生效，请检查配置表t_adv_battle_info");
        } else {
            for (size_t i = 0; i < modes.size(); ++i) {
                if (eng::cs::parse_int32(modes[i]) != static_cast<int>(mode)) continue;
                for (const auto& id : cardcfg::Split(groups[i], ';'))
                    if (id != "0") AddSkill(id);
                // Only the first entry for a mode counts; a repeated one is ignored.
                break;
            }
        }
    }
    // Ids may arrive as strings or numbers. dump() turns 105 into "105", but on a string it would
    // keep the quotes and spoil the parse, hence the two branches.
    if (mode == BattleMode::Expedition && battleParamDic.is_object() && battleParamDic.contains("buffIdList"))
        for (const auto& id : battleParamDic["buffIdList"]) AddSkill(id.is_string() ? id.get<std::string>() : id.dump());
}

eng::Json BattleLoadSteps::TempMonsterCardData(const MonsterInfo& monster) {
    eng::Json passiveIds = eng::Json::array();
    eng::Json passiveLevels = eng::Json::object();
    for (const auto& id : cardcfg::Split(monster.passiveskill_record, ',')) {
        // Skips the gaps left by an empty record or a stray comma. "7,9" gives the array ["7","9"]
        // and the levels {"7":1,"9":1}.
        if (id.empty()) continue;
        passiveIds.push_back(id);
        passiveLevels[id] = 1;
    }
    const auto pawn = cardcfg::Split(monster.pawn_record, ',');
    // Generated once and used twice, as the card's own id and as the soldiers' card_pcid, so the
    // two stay linked. A new id per call keeps two cards made from the same monster apart.
    const std::string pcid = ZRUtils::UUID();
    return {
        {"pcid", pcid},
        {"card_id", eng::cs::parse_int32(monster.card_id)},
        {"card_level", monster.card_level},
        {"card_exp", 0},
        {"card_star", monster.card_star},
        {"breakNum", monster.breakNum},
        {"total_break_num", monster.breakNum},
        {"passiveskillIdArr", passiveIds},
        {"passiveskillLVDic", passiveLevels},
        {"fightingWithoutGroup", monster.fighting},
        {"pawnData",
         {{"ppid", ZRUtils::UUID()},
          {"card_pcid", pcid},
          {"pawn_id", eng::cs::parse_int32(cardcfg::At(pawn, 0))},
          {"pawn_level", monster.pawn_level},
          {"pawn_exp", 0},
          {"star_num", monster.pawn_star},
          {"class_num", monster.pawn_class}}},
    };
}

std::shared_ptr<CardHeroModel> BattleLoadSteps::CreateTempMonsterCard(const MonsterInfo& monster) {
    return std::make_shared<CardHeroModel>(std::make_shared<const eng::Json>(TempMonsterCardData(monster)),
                                           monster.name_remark);
}

}  // namespace BattleLogic
