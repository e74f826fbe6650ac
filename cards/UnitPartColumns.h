#pragma once
// The columns that weapons, armours and equipment share: their six bonuses,
// skill id lists and model. Weight is not among them: equipment requires a
// whole number there.
#include "data/ZRSqlite.h"
#include "engine/csnum.h"

namespace unitparts {

inline float Float(const ZRSqliteRow& row, const char* column) { return eng::cs::parse_float(row[column]); }
inline int Int(const ZRSqliteRow& row, const char* column) { return eng::cs::parse_int32(row[column]); }

template <class Part>
void ReadBonuses(Part& part, const ZRSqliteRow& row) {
    part.AddForce = Float(row, "add_force");
    part.AddIntell = Float(row, "add_intell");
    part.AddHp = Float(row, "add_hp");
    part.AddCommand = Float(row, "add_command");
    part.AddAtkSp = Float(row, "add_atk_sp");
    part.AddMoveSp = Float(row, "add_move_sp");
}

template <class Part>
void ReadSkillsAndModel(Part& part, const ZRSqliteRow& row) {
    part.AtkSkillStr = row["atk_skill_mem_map"];
    part.PassiveSkillStr = row["passive_skill_mem_map"];
    part.ModelRolePath = row["model_role"];
    part.MatRolePath = row["mat_role"];
    part.Anchor = row["anchor"];
}

}  // namespace unitparts
