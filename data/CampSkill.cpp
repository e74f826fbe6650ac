/*
 * Builds one camp skill from its table row: text cells are copied, numbers parsed, and ';' lists
 * split with empty pieces kept, so an empty piece in a number list still reaches the parser.
 */
#include "data/CampSkill.h"

#include "data/CardConfigText.h"
#include "engine/csnum.h"
#include "engine/log.h"

CampSkill::CampSkill(const ZRSqliteRow& row) {
    using eng::cs::parse_float;
    using eng::cs::parse_int32;
    ID_ = parse_int32(row["id"]);
    Name_ = row["name"];
    Img_ = cardcfg::Split(row["img"], ';');
    TriggerType_ = static_cast<CampSkillTriggerType>(parse_int32(row["triggerType"]));
    TriggerParams_ = row["triggerParams"];
    for (const auto& piece : cardcfg::Split(row["triggerCount"], ';')) TriggerCount_.push_back(parse_int32(piece));
    PassiveSkillIds_ = cardcfg::Split(row["passive_skill_mem_map"], ';');
    AffectRange_ = static_cast<CampSkillAffectRange>(parse_int32(row["campaffectRange"]));
    for (const auto& piece : cardcfg::Split(row["fightAddRatio"], ';')) FightAddRatio_.push_back(parse_float(piece));
    TriggerDesc_ = row["triggerDesc"];
    AffectDesc_ = cardcfg::Split(row["affectDesc"], ';');
    // Thresholds and skill ids pair up by index: "2;4" needs two ids, the second belonging to
    // threshold 4.
    if (TriggerCount_.size() != PassiveSkillIds_.size())
        eng::log::error("阵营技能配置错误！触发等级和技能列表未对应！");
}
