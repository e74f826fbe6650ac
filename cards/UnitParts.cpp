/*
 * Fills the soldier, weapon and armour definitions from their configuration rows and makes
 * displayable parts from them. The constructors call ParseData, which reads columns by name;
 * weapons and armours share the bonus, skill and model columns through the unitparts templates,
 * while the soldier's animation clips go through a table of member pointers. ConstructVisiblePart
 * then copies the stored paths into a new part, so it depends on nothing but the parsed fields.
 */
#include "cards/UnitParts.h"

#include "cards/UnitPartColumns.h"
#include "framework/LogicUtils.h"

namespace {

using unitparts::Float;
using unitparts::Int;

// A null anchor leaves the part's default in place, which is how the soldier body asks for one;
// weapons and armours pass their own. The part is new on every call, so changing it does not touch
// the definition.
std::shared_ptr<CharactorPart> Part(const std::string& model, const std::string& mat, const std::string* anchor) {
    auto part = std::make_shared<CharactorPart>();
    part->ModelRolePath = model;
    part->MatRolePath = mat;
    if (anchor) part->Anchor = *anchor;
    return part;
}

}  // namespace

// Field and column names do not follow one pattern: AnimIdle reads a "_down" column, AnimDead
// reads one without a suffix, and AnimAtkDunDown reads "anim_block_attack". The size is fixed at
// 40, here and in the header. Removing a row without lowering it would leave a null member pointer
// at the end, which ParseData would then write through.
const SoldierBaseModel::Clip SoldierBaseModel::kClips[40] = {
    {&SoldierBaseModel::AnimBirth, "anim_birth"},
    {&SoldierBaseModel::AnimIdleUp, "anim_idle_up"},
    {&SoldierBaseModel::AnimIdle, "anim_idle_down"},
    {&SoldierBaseModel::AnimBattleIdleUp, "anim_idle_battle_up"},
    {&SoldierBaseModel::AnimBattleIdle, "anim_idle_battle_down"},
    {&SoldierBaseModel::AnimRunUp, "anim_run_up"},
    {&SoldierBaseModel::AnimRun, "anim_run_down"},
    {&SoldierBaseModel::AnimWalkUp, "anim_walk_up"},
    {&SoldierBaseModel::AnimWalk, "anim_walk_down"},
    {&SoldierBaseModel::AnimIssueUp, "anim_issue_up"},
    {&SoldierBaseModel::AnimIssue, "anim_issue_down"},
    {&SoldierBaseModel::AnimDeadUp, "anim_dead_up"},
    {&SoldierBaseModel::AnimDead, "anim_dead"},
    {&SoldierBaseModel::AnimRepelUp, "anim_repel_up"},
    {&SoldierBaseModel::AnimRepel, "anim_repel"},
    {&SoldierBaseModel::AnimWinUp, "anim_win_up"},
    {&SoldierBaseModel::AnimWin, "anim_win_down"},
    {&SoldierBaseModel::AnimEscapeUp, "anim_escape_up"},
    {&SoldierBaseModel::AnimEscape, "anim_escape_down"},
    {&SoldierBaseModel::AnimFail, "anim_fail"},
    {&SoldierBaseModel::AnimCritUp, "anim_crit_up"},
    {&SoldierBaseModel::AnimCrit, "anim_crit_down"},
    {&SoldierBaseModel::AnimAtkDunDown, "anim_block_attack"},
    {&SoldierBaseModel::AnimAttackOne, "anim_attack_one"},
    {&SoldierBaseModel::AnimAttackTwo, "anim_attack_two"},
    {&SoldierBaseModel::AnimAttackThree, "anim_attack_three"},
    {&SoldierBaseModel::AnimAttackCombo, "anim_attack_combo"},
    {&SoldierBaseModel::AnimCavalryAtkOne, "anim_cavalry_attack_one"},
    {&SoldierBaseModel::AnimCavalryAtkTwo, "anim_cavalry_attack_two"},
    {&SoldierBaseModel::AnimAtkPK, "anim_attack_1v1"},
    {&SoldierBaseModel::AnimChongfeng1Down, "anim_chongfeng_1_down"},
    {&SoldierBaseModel::AnimChongfeng2Down, "anim_chongfeng_2_down"},
    {&SoldierBaseModel::AnimChongfeng3Down, "anim_chongfeng_3_down"},
    {&SoldierBaseModel::AnimChongfeng1Up, "anim_chongfeng_1_up"},
    {&SoldierBaseModel::AnimChongfeng2Up, "anim_chongfeng_2_up"},
    {&SoldierBaseModel::AnimChongfeng3Up, "anim_chongfeng_3_up"},
    {&SoldierBaseModel::AnimBlockIdle, "anim_block_idle"},
    {&SoldierBaseModel::AnimBlockWalk, "anim_block_walk"},
    {&SoldierBaseModel::AnimBlockUp, "anim_block_up"},
    {&SoldierBaseModel::AnimSpecial, "anim_special"},
};

void SoldierBaseModel::ParseData(const ZRSqliteRow& row) {
    ID = Int(row, "id_mem_map");
    ColliderCenter = Float(row, "collider_center");
    ColliderRadius = Float(row, "collider_radius");
    ColliderHeight = Float(row, "collider_height");
    ModelRolePath = row["model_role"];
    Model2DPath = row["hero_2d"];
    // The group scale is a vector written as text with ";" between its components, whereas the
    // detail scale below is a single number.
    ModelScaleInCardGroup = LogicUtils::StringToVector3(row["scale_card_group"], ";");
    ModelScaleInCardDetail = Float(row, "scale_card_detail");
    ModelPositionYInCardGroup = Float(row, "pos_card_group");
    ModelPositionYInCardDetail = Float(row, "pos_card_detail");
    MatRolePath = row["mat_role"];
    Power = Float(row, "power");
    Weight = Float(row, "weight");
    for (const Clip& clip : kClips) this->*clip.field = row[clip.column];
    HeadModel = row["head_model"];
}

std::shared_ptr<CharactorPart> SoldierBaseModel::ConstructVisiblePart() const {
    return Part(ModelRolePath, MatRolePath, nullptr);
}

void WeaponBaseModel::ParseData(const ZRSqliteRow& row) {
    ID = Int(row, "id_mem_map");
    Name = row["weapon_name"];
    // The template assigns the Add fields by name, so a renamed field in this class stops
    // compiling there rather than here.
    unitparts::ReadBonuses(*this, row);
    CritDamage = Float(row, "crit_damage");
    Weight = Float(row, "weight");
    unitparts::ReadSkillsAndModel(*this, row);
}

std::shared_ptr<CharactorPart> WeaponBaseModel::ConstructVisiblePart() const {
    return Part(ModelRolePath, MatRolePath, &Anchor);
}

void ArmorBaseModel::ParseData(const ZRSqliteRow& row) {
    ID = Int(row, "id_mem_map");
    Name = row["armor_name"];
    // The column holds the enumerator's number, so 1 gives Dun and 3 gives Weapon. The leading ::
    // is needed because the member of the same name hides the type inside this class.
    AnchorType = static_cast<::AnchorType>(Int(row, "anchor_type"));
    unitparts::ReadBonuses(*this, row);
    BlockValueHpAdd = Float(row, "block_value_hp_add");
    // Read as a whole number, unlike the float block values on either side of it.
    DefenseCrit = Int(row, "defense_crit");
    BlockValue = Float(row, "block_value");
    Weight = Float(row, "weight");
    unitparts::ReadSkillsAndModel(*this, row);
}

std::shared_ptr<CharactorPart> ArmorBaseModel::ConstructVisiblePart() const {
    return Part(ModelRolePath, MatRolePath, &Anchor);
}
