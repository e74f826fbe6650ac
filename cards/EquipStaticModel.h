/*
 * Holds what a piece of equipment gives at star 0 and what each star adds, and works out the bonus
 * when asked. The star is an argument and not a field, so one definition serves pieces of
 * different stars. The fields have to be filled from a row first, which both constructors do; the
 * getters then only read them.
 */
#pragma once
// The static definition of one piece of hero equipment, from one
// t_card_equip_mem_map row: bonuses at star 0 and their growth per star.
#include <memory>
#include <string>
#include <vector>

#include "cards/UnitParts.h"

// The equip_type column is cast straight to these numbers without a range check, so renumbering an
// entry would change what existing rows mean.
enum class EquipType : int {
    None = 0,
    SingleHandWeapon = 1,
    DoubleHandWeapon = 2,
    AssistantHand = 3,
    Head = 4,
    Body = 5,
    Mount = 6,
    Ornament = 7,
};

class EquipStaticModel : public IVisibleModel {
public:
    using Texts = CharactorPart::Texts;

    // An id without a row throws.
    explicit EquipStaticModel(int equipId);
    explicit EquipStaticModel(const ZRSqliteRow& row) { RefreshByStaticData(row); }

    // Overwrites the fields in place, so anyone holding this object sees the new values after a
    // refresh.
    void RefreshByStaticData(const ZRSqliteRow& row);
    void ParseExtraModel(const ZRSqliteRow& row);
    std::shared_ptr<CharactorPart> ConstructVisiblePart() const override;

    float Force(int star) const { return AtStar(AddForce, AddForceGrow, star); }
    float Intell(int star) const { return AtStar(AddIntell, AddIntellGrow, star); }
    float Hp(int star) const { return AtStar(AddHp, AddHpGrow, star); }
    float Command(int star) const { return AtStar(AddCommand, AddCommandGrow, star); }
    float AtkSp(int star) const { return AtStar(AddAtkSp, AddAtkSpGrow, star); }
    float MoveSp(int star) const { return AtStar(AddMoveSp, AddMoveSpGrow, star); }
    // Takes a star like the other getters but ignores it, because this bonus has no growth value.
    float DefenseCrit(int) const { return static_cast<float>(AddDefenseCrit); }
    float PhyDFS(int star) const { return AtStar(AddPhyDFS, AddPhyDFSGrow, star); }
    float MagDFS(int star) const { return AtStar(AddMagDFS, AddMagDFSGrow, star); }
    float PhyPNT(int star) const { return AtStar(AddPhyPNT, AddPhyPNTGrow, star); }
    float MagPNT(int star) const { return AtStar(AddMagPNT, AddMagPNTGrow, star); }

    int EquipID = 0;
    std::string Name;
    std::string Img;
    CardRarity Rarity = CardRarity::White;
    ::EquipType EquipType = ::EquipType::None;
    ::AnchorType AnchorType = ::AnchorType::Other;
    int mountId = 0;
    float AddForceGrow = 0, AddIntellGrow = 0, AddHpGrow = 0, AddCommandGrow = 0, AddAtkSpGrow = 0, AddMoveSpGrow = 0;
    float AddForce = 0, AddIntell = 0, AddHp = 0, AddCommand = 0, AddAtkSp = 0, AddMoveSp = 0;
    float AddPhyDFS = 0, AddMagDFS = 0, AddPhyPNT = 0, AddMagPNT = 0;
    float AddPhyDFSGrow = 0, AddMagDFSGrow = 0, AddPhyPNTGrow = 0, AddMagPNTGrow = 0;
    // The block values have no growth fields and no getter by star; they are used as loaded.
    float BlockValue = 0;
    float BlockValueHpAdd = 0;
    int AddDefenseCrit = 0;
    float AddCritDamage = 0;  // a fraction; the column holds a percentage
    std::string AtkSkillStr;
    std::string PassiveSkillStr;
    float Weight = 0;
    std::string ModelRolePath;
    std::string MatRolePath;
    std::string Anchor;
    Texts ExtraModelAnchor;  // absent when "extra_model" is not valid
    Texts ExtraModelPath;

private:
    // Growth is linear and star 0 gives the bare base: base 10 with growth 2.5 at star 4 is 10 +
    // 10 = 20. The star is not clamped, so the caller chooses the valid range.
    static float AtStar(float base, float growth, int star) {
        const float grown = growth * static_cast<float>(star);
        return base + grown;
    }
};
