/*
 * Keeps the parsed values of the three part kinds in plain public fields and puts them behind
 * IVisibleModel, so that code showing a unit can ask for a displayable part without knowing the
 * kind. Construction and parsing are one step: the constructor calls the private ParseData, and an
 * exception there means no object exists, so no half-filled definition can be seen.
 */
#pragma once
// Read-only unit part definitions: the soldier body and the weapons and
// armours of a troop, each built once from one configuration row.
#include <string>

#include "data/CardTypes.h"
#include "data/ZRSqlite.h"
#include "engine/math.h"

// ArmorBaseModel casts a configuration number straight to this type, so the values are part of the
// data format and must not be renumbered.
enum class AnchorType : int { Other = 0, Dun = 1, Kui = 2, Weapon = 3, Back = 4 };

class SoldierBaseModel : public IVisibleModel {
public:
    // A missing column or a number that does not parse throws.
    explicit SoldierBaseModel(const ZRSqliteRow& row) { ParseData(row); }
    std::shared_ptr<CharactorPart> ConstructVisiblePart() const override;
    // Both an empty text and "0" in the column count as having no 2D model.
    bool HasHero2D() const { return !Model2DPath.empty() && Model2DPath != "0"; }

    int ID = 0;
    float ColliderCenter = 0;
    float ColliderRadius = 0;
    float ColliderHeight = 0;
    std::string ModelRolePath;
    std::string Model2DPath;
    eng::Vec3 ModelScaleInCardGroup{};
    float ModelScaleInCardDetail = 0;
    float ModelPositionYInCardGroup = 0;
    float ModelPositionYInCardDetail = 0;
    std::string MatRolePath;
    float Power = 0;
    float Weight = 0;
    // Filled by looping over kClips, not by name, so a new clip needs a field here, a table row in
    // the .cpp and a higher table size.
    std::string AnimBirth, AnimIdleUp, AnimIdle, AnimBattleIdleUp, AnimBattleIdle, AnimRunUp, AnimRun, AnimWalkUp,
        AnimWalk, AnimIssueUp, AnimIssue, AnimDeadUp, AnimDead, AnimRepelUp, AnimRepel, AnimWinUp, AnimWin,
        AnimEscapeUp, AnimEscape, AnimFail, AnimCritUp, AnimCrit, AnimAtkDunDown, AnimAttackOne, AnimAttackTwo,
        AnimAttackThree, AnimAttackCombo, AnimCavalryAtkOne, AnimCavalryAtkTwo, AnimAtkPK, AnimChongfeng1Down,
        AnimChongfeng2Down, AnimChongfeng3Down, AnimChongfeng1Up, AnimChongfeng2Up, AnimChongfeng3Up, AnimBlockIdle,
        AnimBlockWalk, AnimBlockUp, AnimSpecial;
    std::string HeadModel;

    // The clip fields in declared order with their columns.
    struct Clip {
        // A pointer to member names the field without an object; ParseData applies it to the
        // instance being filled.
        std::string SoldierBaseModel::*field;
        const char* column;
    };
    static const Clip kClips[40];

private:
    void ParseData(const ZRSqliteRow& row);
};

class WeaponBaseModel : public IVisibleModel {
public:
    explicit WeaponBaseModel(const ZRSqliteRow& row) { ParseData(row); }
    std::shared_ptr<CharactorPart> ConstructVisiblePart() const override;

    int ID = 0;
    std::string Name;
    float AddForce = 0;
    float AddIntell = 0;
    float AddHp = 0;
    float AddCommand = 0;
    float AddAtkSp = 0;
    float AddMoveSp = 0;
    float CritDamage = 0;
    // Both skill lists stay as the raw column text; this class does not split them.
    std::string AtkSkillStr;
    std::string PassiveSkillStr;
    float Weight = 0;
    std::string ModelRolePath;
    std::string MatRolePath;
    std::string Anchor;

private:
    void ParseData(const ZRSqliteRow& row);
};

class ArmorBaseModel : public IVisibleModel {
public:
    // A row that lacks a column or holds an unreadable number throws here too, as for the soldier.
    explicit ArmorBaseModel(const ZRSqliteRow& row) { ParseData(row); }
    std::shared_ptr<CharactorPart> ConstructVisiblePart() const override;

    int ID = 0;
    std::string Name;
    ::AnchorType AnchorType = ::AnchorType::Other;
    float AddForce = 0;
    float AddIntell = 0;
    float AddHp = 0;
    float AddCommand = 0;
    float AddAtkSp = 0;
    float AddMoveSp = 0;
    float BlockValueHpAdd = 0;
    int DefenseCrit = 0;
    float BlockValue = 0;
    std::string AtkSkillStr;
    std::string PassiveSkillStr;
    float Weight = 0;
    std::string ModelRolePath;
    std::string MatRolePath;
    std::string Anchor;

private:
    void ParseData(const ZRSqliteRow& row);
};
